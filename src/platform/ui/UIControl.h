#pragma once

#include "UIView.h"

#include <functional>
#include <vector>

// A view with target-actions for its control events.
class UIControl : public UIView
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY changed)

public:
    enum class Event { TouchUpInside, ValueChanged, EditingChanged };
    using Action = std::function<void(UIControl *sender)>;

    using UIView::UIView;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { assign(m_enabled, enabled); }

    void addTarget(Event event, Action action) { m_actions.push_back({event, std::move(action)}); }
    void sendActions(Event event);

    // A finger lifted inside the control (renderer, tests, scripted commands).
    Q_INVOKABLE void touchUpInside() { sendActions(Event::TouchUpInside); }

private:
    struct Target
    {
        Event event;
        Action action;
    };
    bool m_enabled = true;
    std::vector<Target> m_actions;
};
