/*
 * Calls matching handlers directly inside post(), in the order they were registered, so a post
 * returns after its handlers have run. Registrations of destroyed observers are cleared out at the
 * next post.
 */
#include "NotificationCenter.h"

#include <algorithm>

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(QObject *observer, const QString &name, Handler handler, QObject *sender)
{
    // The "any sender" choice is stored apart because a destroyed sender's pointer also turns
    // null, and would otherwise match everyone.
    m_registrations.push_back({observer, name, sender, sender == nullptr, std::move(handler)});
}

void NotificationCenter::removeObserver(QObject *observer)
{
    std::erase_if(m_registrations, [observer](const Registration &r) { return r.observer == observer; });
}

void NotificationCenter::post(const QString &name, QObject *sender)
{
    std::erase_if(m_registrations, [](const Registration &r) { return r.observer.isNull(); });
    // Handlers may add or remove observers: deliver to a snapshot of the current registrations.
    const auto registrations = m_registrations;
    const Notification notification{name, sender};
    for (const auto &r : registrations) {
        // Checked again here because an earlier handler may have destroyed this observer.
        if (r.name != name || r.observer.isNull())
            continue;
        if (!r.anySender && r.sender != sender)
            continue;
        r.handler(notification);
    }
}
