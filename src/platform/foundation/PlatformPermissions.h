#pragma once

#include <QHash>
#include <QString>
#include <functional>

enum class PermissionKind { Location, Notifications, Camera, Tracking };

// The platform's permission state, kept in its own state file in the data directory.
// Status codes: 0 not determined; for location 1 restricted, 2 denied, 3 always, 4 when in use;
// for the other kinds 2 denied and 3 granted. A request for an undetermined permission shows
// the platform prompt, which the window installs; without one it stays undetermined.
class PlatformPermissions
{
public:
    static constexpr int NotDetermined = 0;
    static constexpr int Denied = 2;
    static constexpr int Granted = 3;

    using Answer = std::function<void(int status)>;
    using Prompter = std::function<void(PermissionKind kind, const QString &detail, Answer answer)>;

    static PlatformPermissions &shared();

    int status(PermissionKind kind) const;
    // Stores the status; a change is posted as changedNotification(kind) to the default center,
    // whoever made it (a prompt's answer, the settings page, a test).
    void setStatus(PermissionKind kind, int status);
    static QString changedNotification(PermissionKind kind);

    // `detail` tells the prompt what is asked (for location "whenInUse" or "always").
    // The answer runs once, on the main thread, with the resulting status.
    void request(PermissionKind kind, const QString &detail, Answer answer);
    void setPrompter(Prompter prompter);

    static QString kindName(PermissionKind kind);

private:
    explicit PlatformPermissions(QString filePath);
    void save() const;

    QString m_filePath;
    QHash<QString, int> m_statuses;
    Prompter m_prompter;
};
