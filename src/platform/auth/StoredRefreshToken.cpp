/*
 * Keeps one account as a small JSON object in the data directory. load() has three results: an
 * account, nullopt with *error untouched when there is no file, and nullopt with *error set when
 * the file is unreadable or incomplete. Callers must look at *error to tell the last two apart.
 */
#include "StoredRefreshToken.h"

#include "platform/foundation/DataDirectory.h"
#include "platform/foundation/DurableFile.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
QString filePath()
{
    return DataDirectory::filePath(QString::fromLatin1(StoredRefreshToken::kFileName));
}
}

std::optional<StoredRefreshToken> StoredRefreshToken::load(QString *error)
{
    QFile file(filePath());
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read %1: %2").arg(file.fileName(), file.errorString());
        return std::nullopt;
    }
    // Malformed JSON yields an empty object, and a missing or non-text field an empty string, so
    // the check below catches them all.
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    StoredRefreshToken stored{object.value(QStringLiteral("uid")).toString(),
                              object.value(QStringLiteral("refreshToken")).toString()};
    if (stored.uid.isEmpty() || stored.refreshToken.isEmpty()) {
        *error = QStringLiteral("%1 is damaged: it names no account").arg(file.fileName());
        return std::nullopt;
    }
    return stored;
}

std::optional<QString> StoredRefreshToken::save() const
{
    const QJsonObject object{{QStringLiteral("uid"), uid}, {QStringLiteral("refreshToken"), refreshToken}};
    return DurableFile::replace(filePath(), QJsonDocument(object).toJson(QJsonDocument::Compact), {},
                                DurableFile::Readers::OwnerOnly);
}

std::optional<QString> StoredRefreshToken::remove()
{
    QFile file(filePath());
    // A file that is already absent counts as removed, so calling this twice is no error.
    if (!file.exists() || file.remove())
        return std::nullopt;
    return QStringLiteral("Cannot remove %1: %2").arg(file.fileName(), file.errorString());
}
