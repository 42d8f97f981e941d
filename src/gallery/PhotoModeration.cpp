#include "PhotoModeration.h"

#include "LiveImageParser.h"
#include "StoredPicture.h"

#include "platform/database/Database.h"
#include "platform/database/remote/ModeratorCredential.h"
#include "platform/storage/Storage.h"
#include "screenkit/StoredNames.h"

#include <QDateTime>

namespace {
DatabaseReference live(Database *database)
{
    return database->reference().child(DatabaseNames::Gallery);
}

// The node's value once, or why it could not be read.
void readOnce(const DatabaseReference &reference, std::function<void(std::variant<DataSnapshot, QString>)> done)
{
    reference.observeSingleEvent(
        DataEventType::Value, [done](const DataSnapshot &snapshot) { done(snapshot); },
        [done](const DatabaseError &error) { done(error.message); });
}

PhotoModeration::Failure failureOf(const std::optional<DatabaseError> &error)
{
    return error ? std::optional(error->message) : std::nullopt;
}

QString text(const QVariantMap &record, const char *key)
{
    return record.value(QString::fromLatin1(key)).toString();
}

bool isPending(const QVariantMap &record)
{
    const QVariant approve = record.value(QStringLiteral("approve"));
    return approve.typeId() != QMetaType::QString || LiveImageParser::approveNumber(approve.toString()) < 1;
}

// The record a snapshot of it holds, or why there is none at `key`.
std::variant<QVariantMap, QString> recordOf(const DataSnapshot &snapshot, const QString &key)
{
    if (snapshot.value().typeId() != QMetaType::QVariantMap)
        return QStringLiteral("there is no photo record \"%1\"").arg(key);
    return snapshot.value().toMap();
}

// Why `key` cannot name a record of "Live": a deeper path or nothing.
std::optional<QString> keyProblem(const QString &key)
{
    if (key.isEmpty() || key.contains(QLatin1Char('/')))
        return QStringLiteral("\"%1\" is not a record key").arg(key);
    return std::nullopt;
}

// Reads the record at "Live"/KEY.
void readRecord(Database *database, const QString &key, std::function<void(std::variant<QVariantMap, QString>)> done)
{
    readOnce(live(database).child(key), [done, key](std::variant<DataSnapshot, QString> read) {
        if (const QString *problem = std::get_if<QString>(&read))
            done(*problem);
        else
            done(recordOf(std::get<DataSnapshot>(read), key));
    });
}

// The key of a record other than `key` whose picture is `object`, if any.
std::optional<QString> otherRecordShowing(const DataSnapshot &all, const QString &key, const QString &object,
                                          const Storage &store)
{
    for (const DataSnapshot &child : all.children()) {
        if (child.key() != key && StoredPicture::objectName(text(child.value().toMap(), "URL"), store) == object)
            return child.key();
    }
    return std::nullopt;
}

// Why the picture of the record at `key` must stay in the store; nullopt when it may go.
std::optional<QString> reasonToKeepPicture(const DataSnapshot &all, const QString &key,
                                           const std::optional<QString> &object, const Storage &store)
{
    if (!object)
        return QStringLiteral("its address is not a picture in this app's photo folder of the file store");
    if (const std::optional<QString> other = otherRecordShowing(all, key, *object, store))
        return QStringLiteral("the record \"%1\" shows it too").arg(*other);
    return std::nullopt;
}
}

PhotoModeration::PhotoModeration(Database *database, Storage *store) : m_database(database), m_store(store)
{}

void PhotoModeration::signIn(Done done) const
{
    if (!m_database->isConnected().has_value()) {
        done(std::nullopt);
        return;
    }
    QString problem;
    const std::optional<QByteArray> secret = ModeratorCredential::secretFromEnvironment(&problem);
    if (!secret) {
        done(problem);
        return;
    }
    const QString token = ModeratorCredential::token(*secret, QDateTime::currentSecsSinceEpoch());
    m_database->authenticate(token, [done](std::optional<DatabaseError> error) { done(failureOf(error)); });
}

void PhotoModeration::pending(PendingDone done) const
{
    readOnce(live(m_database), [done](std::variant<DataSnapshot, QString> read) {
        if (const QString *problem = std::get_if<QString>(&read)) {
            done(*problem);
            return;
        }
        QList<PendingPhoto> photos;
        for (const DataSnapshot &child : std::get<DataSnapshot>(read).children()) {
            const QVariantMap record = child.value().toMap();
            if (isPending(record))
                photos.append({child.key(), text(record, "time"), text(record, "message"), text(record, "URL")});
        }
        done(photos);
    });
}

void PhotoModeration::approve(const QString &key, Done done) const
{
    if (const std::optional<QString> problem = keyProblem(key)) {
        done(problem);
        return;
    }
    const DatabaseReference approval = live(m_database).child(key).child(QStringLiteral("approve"));
    readRecord(m_database, key, [approval, done](std::variant<QVariantMap, QString> found) {
        if (const QString *problem = std::get_if<QString>(&found)) {
            done(*problem);
            return;
        }
        approval.setValue(QStringLiteral("1"), [done](std::optional<DatabaseError> error) { done(failureOf(error)); });
    });
}

void PhotoModeration::reject(const QString &key, RejectDone done) const
{
    if (const std::optional<QString> problem = keyProblem(key)) {
        done(*problem);
        return;
    }
    // The whole list is read: whether another record shows the same picture decides whether it may go.
    const DatabaseReference record = live(m_database).child(key);
    Storage *store = m_store;
    readOnce(live(m_database), [record, key, store, done](std::variant<DataSnapshot, QString> read) {
        if (const QString *problem = std::get_if<QString>(&read)) {
            done(*problem);
            return;
        }
        const DataSnapshot &all = std::get<DataSnapshot>(read);
        const std::variant<QVariantMap, QString> found = recordOf(all.childSnapshot(key), key);
        if (const QString *problem = std::get_if<QString>(&found)) {
            done(*problem);
            return;
        }
        const std::optional<QString> object =
            StoredPicture::objectName(text(std::get<QVariantMap>(found), "URL"), *store);
        const std::optional<QString> keep = reasonToKeepPicture(all, key, object, *store);
        record.removeValue([object, keep, store, done](std::optional<DatabaseError> error) {
            if (error) {
                done(error->message);
            } else if (keep) {
                done(Rejection{false, *keep});
            } else {
                store->reference().child(*object).deleteObject([object, done](std::optional<StorageError> failed) {
                    if (failed)
                        done(QStringLiteral("the record is removed, but not its picture \"%1\": %2")
                                 .arg(*object, failed->message));
                    else
                        done(Rejection{true, QString()});
                });
            }
        });
    });
}
