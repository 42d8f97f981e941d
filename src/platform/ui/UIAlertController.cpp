/*
 * Gathers an alert's actions and text fields, and turns a tap, a key or a title into one answer.
 * Keys and titles are first resolved to an index into m_actions, so userDidTapAction alone checks
 * the range and sets m_answered. The chosen action then travels in the completion of the
 * dismissal.
 */
#include "UIAlertController.h"

#include <QPointer>

UIAlertController::UIAlertController(QString title, QString message, Style style, QObject *parent)
    : UIViewController(parent), m_title(std::move(title)), m_message(std::move(message)), m_style(style)
{
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
}

void UIAlertController::addAction(UIAlertAction *action)
{
    // The alert becomes the QObject parent and deletes the action with itself, so the pointer must
    // not be null.
    action->setParent(this);
    m_actions.append(action);
    emit contentChanged();
}

QList<QObject *> UIAlertController::actionObjects() const
{
    return {m_actions.cbegin(), m_actions.cend()};
}

void UIAlertController::addTextField(const std::function<void(UITextField *)> &configure)
{
    auto *field = new UITextField(view());
    if (configure)
        configure(field);
    m_textFields.append(field);
    emit contentChanged();
}

QList<QObject *> UIAlertController::textFieldObjects() const
{
    return {m_textFields.cbegin(), m_textFields.cend()};
}

bool UIAlertController::userDidTapAction(int index)
{
    if (m_answered || index < 0 || index >= m_actions.size())
        return false;
    // Set before the dismissal starts, so a second tap or key press is refused.
    m_answered = true;
    // The action may be deleted along with the alert before the completion runs; the QPointer is
    // then null and no handler is called.
    QPointer<UIAlertAction> action = m_actions.at(index);
    dismissViewControllerAnimated(true, [action] {
        if (action)
            action->run();
    });
    return true;
}

UIAlertAction *UIAlertController::preferredAction() const
{
    if (m_preferred)
        return m_preferred;
    UIAlertAction *only = nullptr;
    for (UIAlertAction *action : m_actions) {
        if (action->style() == UIAlertAction::Style::Cancel)
            continue;
        // With Cancel and Delete, Enter takes Delete; with Cancel, Save and Delete no single
        // choice stands out, so the result is null.
        if (only)
            return nullptr;
        only = action;
    }
    return only;
}

UIAlertAction *UIAlertController::cancelAction() const
{
    for (UIAlertAction *action : m_actions) {
        if (action->style() == UIAlertAction::Style::Cancel)
            return action;
    }
    return m_actions.size() == 1 ? m_actions.constFirst() : nullptr;
}

bool UIAlertController::keyPressed(UIKeyInput key)
{
    UIAlertAction *action = key == UIKeyInput::Enter    ? preferredAction()
                            : key == UIKeyInput::Escape ? cancelAction()
                                                        : nullptr;
    // For a preferred action that was not added, indexOf gives -1 and the range check refuses it.
    return action && userDidTapAction(int(m_actions.indexOf(action)));
}

bool UIAlertController::tapAction(const QString &title)
{
    for (int i = 0; i < m_actions.size(); ++i) {
        if (m_actions.at(i)->title() == title)
            return userDidTapAction(i);
    }
    return false;
}
