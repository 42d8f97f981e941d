#pragma once

#include <QString>
#include <QVariantMap>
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

private:
    PushClient() = default;
    int m_logLevel = 0;
    QString m_appId;
    bool m_initialized = false;
};
