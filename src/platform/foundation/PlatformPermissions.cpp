/*
 * Keeps the user's answer for each kind of permission in memory and in a JSON file in the data
 * directory. A request is answered from the stored status if there is one, and otherwise goes to
 * the prompter, whose choice is stored, announced and then passed to the caller.
 */
#include "PlatformPermissions.h"

#include "DataDirectory.h"
#include "DispatchQueue.h"
#include "NotificationCenter.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <map>
#include <memory>

PlatformPermissions &PlatformPermissions::shared()
{
    // One instance per file, so moving the data directory switches to a separate set of answers.
    // Entries are not removed, which keeps returned references and the pointer captured by a
    // pending prompt valid.
    static std::map<QString, std::unique_ptr<PlatformPermissions>> byDirectory;
    const QString file = DataDirectory::filePath(QStringLiteral("platform-permissions.json"));
    auto &slot = byDirectory[file];
    if (!slot)
        slot.reset(new PlatformPermissions(file));
    return *slot;
}

PlatformPermissions::PlatformPermissions(QString filePath) : m_filePath(std::move(filePath))
{
    QFile file(m_filePath);
    // With no readable file the table stays empty, and every kind reads as NotDetermined.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = stored.begin(); it != stored.end(); ++it)
        m_statuses.insert(it.key(), it.value().toInt());
}

QString PlatformPermissions::kindName(PermissionKind kind)
{
    switch (kind) {
    case PermissionKind::Location: return QStringLiteral("location");
    case PermissionKind::Notifications: return QStringLiteral("notifications");
    case PermissionKind::Camera: return QStringLiteral("camera");
    case PermissionKind::Tracking: return QStringLiteral("tracking");
    }
    return {};
}

int PlatformPermissions::status(PermissionKind kind) const
{
    return m_statuses.value(kindName(kind), NotDetermined);
}

void PlatformPermissions::setStatus(PermissionKind kind, int status)
{
    const int before = this->status(kind);
    // Stored and saved before the notification, so an observer that asks for the status gets the
    // new one. Setting the same status again rewrites the file but notifies nobody.
    m_statuses.insert(kindName(kind), status);
    save();
    if (status != before)
        NotificationCenter::defaultCenter().post(changedNotification(kind));
}

QString PlatformPermissions::changedNotification(PermissionKind kind)
{
    return QStringLiteral("PlatformPermissionChanged.") + kindName(kind);
}

void PlatformPermissions::request(PermissionKind kind, const QString &detail, Answer answer)
{
    const int current = status(kind);
    // Without a prompter, an undecided kind is answered as NotDetermined and nothing is stored, so
    // a later request can still ask. The answer is posted to the main queue so that it does not
    // run inside this call.
    if (current != NotDetermined || !m_prompter) {
        DispatchQueue::main().async([answer, current] { answer(current); });
        return;
    }
    m_prompter(kind, detail, [this, kind, answer](int chosen) {
        // Observers of the change are notified before the requester gets its answer.
        setStatus(kind, chosen);
        answer(chosen);
    });
}

void PlatformPermissions::setPrompter(Prompter prompter)
{
    m_prompter = std::move(prompter);
}

void PlatformPermissions::save() const
{
    QJsonObject stored;
    for (auto it = m_statuses.constBegin(); it != m_statuses.constEnd(); ++it)
        stored.insert(it.key(), it.value());
    // QSaveFile writes to a temporary file and replaces the real one on commit(), so an
    // interrupted save leaves the earlier answers intact.
    QSaveFile file(m_filePath);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(stored).toJson());
        file.commit();
    }
}
