/*
 * Stores new text, announcing real changes even from code, and refuses every edit action.
 */
#include "UITextField.h"

void UITextField::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit changed();
    sendActions(Event::EditingChanged);
}

bool UITextField::canPerformAction(const QString &) const
{
    return false;
}
