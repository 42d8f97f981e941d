#pragma once

#include <QObject>
#include <optional>

// Keeps the desktop's screen saver away while the app has its idle timer disabled, through the
// freedesktop screen-saver service on the session bus when there is one.
class IdleTimerInhibitor : public QObject
{
    Q_OBJECT
public:
    static void install();

private:
    explicit IdleTimerInhibitor(QObject *parent = nullptr);
    void apply(bool disabled);

    std::optional<uint> m_cookie;
};
