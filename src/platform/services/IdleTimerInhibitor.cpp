/*
 * Mirrors the application's idle-timer setting to the session bus. install() creates one
 * inhibitor, parented to the application, and connects it to the change signal; apply() then asks
 * for or releases the inhibition. m_cookie holds a value exactly while an inhibition is recorded,
 * so repeated calls with the same setting send nothing more.
 */
#include "IdleTimerInhibitor.h"

#include "platform/ui/UIApplication.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>

namespace {
QDBusInterface screenSaver()
{
    return QDBusInterface(QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                          QStringLiteral("org.freedesktop.ScreenSaver"), QDBusConnection::sessionBus());
}
}

IdleTimerInhibitor::IdleTimerInhibitor(QObject *parent) : QObject(parent) {}

void IdleTimerInhibitor::install()
{
    static IdleTimerInhibitor *inhibitor = nullptr;
    if (inhibitor)
        return;
    inhibitor = new IdleTimerInhibitor(&UIApplication::shared());
    connect(&UIApplication::shared(), &UIApplication::idleTimerChanged, inhibitor, &IdleTimerInhibitor::apply);
    // The signal reports later changes; a timer disabled before install() is picked up here.
    inhibitor->apply(UIApplication::shared().isIdleTimerDisabled());
}

void IdleTimerInhibitor::apply(bool disabled)
{
    if (!QDBusConnection::sessionBus().isConnected())
        return;
    auto service = screenSaver();
    if (!service.isValid())
        return;
    if (disabled && !m_cookie) {
        QDBusReply<uint> reply = service.call(QStringLiteral("Inhibit"), QStringLiteral("Tachora"),
                                              QStringLiteral("Showing the live speed"));
        // After a failed call the cookie stays empty, so the next apply(true) asks again.
        if (reply.isValid())
            m_cookie = reply.value();
    } else if (!disabled && m_cookie) {
        // The service releases an inhibition by the cookie it gave out for it.
        service.call(QStringLiteral("UnInhibit"), *m_cookie);
        m_cookie.reset();
    }
}
