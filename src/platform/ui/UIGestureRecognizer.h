#pragma once

#include <QObject>
#include <functional>

class UIView;

// A tap recogniser: the renderer reports taps on its view; the action runs with the recogniser.
class UIGestureRecognizer : public QObject
{
    Q_OBJECT
public:
    using Action = std::function<void(UIGestureRecognizer *)>;

    explicit UIGestureRecognizer(Action action, QObject *parent = nullptr)
        : QObject(parent), m_action(std::move(action)) {}

    UIView *view() const { return m_view; }
    void setView(UIView *view) { m_view = view; }
    // Whether touches still reach the view's controls (the platform's default is to cancel them).
    bool cancelsTouchesInView() const { return m_cancelsTouchesInView; }
    void setCancelsTouchesInView(bool cancels) { m_cancelsTouchesInView = cancels; }

    void recognize()
    {
        if (m_action)
            m_action(this);
    }

private:
    Action m_action;
    UIView *m_view = nullptr;
    bool m_cancelsTouchesInView = true;
};

using UITapGestureRecognizer = UIGestureRecognizer;
