#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

// The push-notification client. There is no push service on this platform: the client keeps
// its configuration and asks the platform for the notification permission when told to.
class PushClient
{
public:
    static PushClient &shared();

    void setLogLevel(int level) { m_logLevel = level; }
    int logLevel() const { return m_logLevel; }
    void initialize(const QString &appId, const std::optional<QVariantMap> &launchOptions);
    QString appId() const { return m_appId; }
    bool isInitialized() const { return m_initialized; }

    using PermissionAnswer = std::function<void(bool accepted)>;
    // Asks the platform for the notification permission; `answer` runs once, on the main thread.
    // When the user refused it before, the platform does not ask again: with
    // `fallbackToSettings` the client offers to open the app's settings page instead (answering
    // false whatever the user picks there), without it the answer is false at once.
    void promptForPushNotifications(const PermissionAnswer &answer, bool fallbackToSettings);

private:
    PushClient() = default;
    int m_logLevel = 0;
    QString m_appId;
    bool m_initialized = false;
};
