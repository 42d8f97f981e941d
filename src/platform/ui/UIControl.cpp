#include "UIControl.h"

void UIControl::sendActions(Event event)
{
    if (!m_enabled || !isUserInteractionEnabled())
        return;
    // Actions may add targets or close the screen: run a copy.
    const auto actions = m_actions;
    for (const auto &target : actions) {
        if (target.event == event)
            target.action(this);
    }
}
