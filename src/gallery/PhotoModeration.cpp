/*
 * Carries out moderation as chains of asynchronous database and file-store calls, with keys and
 * completions copied into each callback so that they outlive the call that began the chain. Reads
 * go through readOnce, which folds a success and an error callback into one variant; a failed step
 * ends the chain and tells the caller's completion. Rejection is the longest chain: read the list,
 * decide whether the picture may go, remove the record, read the list again, delete the picture.
 * The database and the store are held as plain pointers and must outlive any operation in
 * progress.
 */
#include "PhotoModeration.h"

#include "LiveImageParser.h"
#include "PhotoObjectName.h"

#include "platform/database/Database.h"
#include "platform/database/remote/ModeratorCredential.h"
#include "platform/storage/Storage.h"
#include "platform/storage/StoredObjectAddress.h"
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

// No error becomes an empty Failure, which is how Done reports success.
PhotoModeration::Failure failureOf(const std::optional<DatabaseError> &error)
{
    return error ? std::optional(error->message) : std::nullopt;
}

// A missing key gives an empty string, because an invalid QVariant converts to one; callers use
// this on records whose fields have not been checked.
QString text(const QVariantMap &record, const char *key)
{
    return record.value(QString::fromLatin1(key)).toString();
}

// A record whose "approve" is missing or not a text counts as pending, although the gallery's
// parser drops such a record altogether. So "0", "abc" and a numeric 1 are pending, while the
// texts "1" and "2" are not.
bool isPending(const QVariantMap &record)
{
    const QVariant approve = record.value(QStringLiteral("approve"));
    return approve.typeId() != QMetaType::QString || LiveImageParser::approveNumber(approve.toString()) < 1;
}

// The record a snapshot of it holds, or why there is none at `key`.
std::variant<QVariantMap, QString> recordOf(const DataSnapshot &snapshot, const QString &key)
{
    // Anything but a map counts as no record, so a bare text stored at the key can be neither
    // approved nor rejected.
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

// Why a record other than `key` keeps the picture `object`: it shows it, or its address may be
// another name of it. Nothing when no other record names it.
std::optional<QString> otherRecordShowing(const DataSnapshot &all, const QString &key, const QString &object,
                                          const Storage &store)
{
    for (const DataSnapshot &child : all.children()) {
        // The record being rejected names the picture itself and must not count as a reason to
        // keep it.
        if (child.key() == key)
            continue;
        const StoredObjectAddress other = StoredObjectAddress::resolve(text(child.value().toMap(), "URL"), store);
        // Resolved object names are compared, not address texts, so two spellings of one object
        // match. An address that only may belong to this store passes this test too, which errs on
        // the side of keeping the picture.
        if (other.kind == StoredObjectAddress::Kind::Elsewhere || other.name != object)
            continue;
        if (other.kind == StoredObjectAddress::Kind::Object)
            return QStringLiteral("the record \"%1\" shows it too").arg(child.key());
        return QStringLiteral("the record \"%1\" may show it too: %2").arg(child.key(), other.doubt);
    }
    return std::nullopt;
}

// What a rejection may do with the picture a record shows: delete `object`, one of this app's
// photos, or keep it for `keptBecause`.
struct OwnPicture
{
    // Empty whenever keptBecause is set, so look at keptBecause first.
    QString object;
    std::optional<QString> keptBecause;
};

// Two tests in turn: the address must resolve to a file directly in the photo folder, and it must
// do so without doubt. A name like "images/a/x.jpg" fails the first; a MayBeObject address with a
// fitting name fails the second and passes on the resolver's doubt.
OwnPicture ownPicture(const QVariantMap &record, const Storage &store)
{
    const StoredObjectAddress own = StoredObjectAddress::resolve(text(record, "URL"), store);
    if (own.kind == StoredObjectAddress::Kind::Elsewhere || !PhotoObjectName::isInFolder(own.name))
        return {{}, QStringLiteral("its address is not a picture in this app's photo folder of the file store")};
    if (own.kind == StoredObjectAddress::Kind::MayBeObject)
        return {{}, QStringLiteral("its address may not be this file store's: %1").arg(own.doubt)};
    return {own.name, std::nullopt};
}

// The record is already gone when this runs, so a file that is missing too still makes a completed
// rejection, only with pictureDeleted false. Any other store error is reported as a failure that
// names the object, because the key no longer leads to it.
void deletePicture(Storage *store, const QString &object, const PhotoModeration::RejectDone &done)
{
    store->reference().child(object).deleteObject([object, done](std::optional<StorageError> failed) {
        if (!failed)
            done(PhotoModeration::Rejection{true, QString()});
        else if (failed->kind == StorageError::Kind::NotFound)
            done(PhotoModeration::Rejection{false, QStringLiteral("the file store no longer holds it")});
        else
            done(QStringLiteral("the record is removed, but not its picture \"%1\": %2").arg(object, failed->message));
    });
}

// Once the record is gone, the records are read again right before the picture goes: one that
// came to name it since the first reading keeps it. Only a record that arrives during the delete
// request itself can still lose its picture.
void deletePictureUnlessShown(Database *database, Storage *store, const QString &key, const QString &object,
                              const PhotoModeration::RejectDone &done)
{
    readOnce(live(database), [store, key, object, done](std::variant<DataSnapshot, QString> read) {
        // If the second reading fails, nothing shows whether another record uses the picture, so
        // the picture stays. The rejection itself still counts as done, since the record has been
        // removed.
        if (const QString *problem = std::get_if<QString>(&read)) {
            done(PhotoModeration::Rejection{
                false,
                QStringLiteral("the records could not be read again to see that none shows it now: %1").arg(*problem)});
        } else if (const std::optional<QString> other =
                       otherRecordShowing(std::get<DataSnapshot>(read), key, object, *store)) {
            done(PhotoModeration::Rejection{false, *other});
        } else {
            deletePicture(store, object, done);
        }
    });
}
}

PhotoModeration::PhotoModeration(Database *database, Storage *store) : m_database(database), m_store(store)
{}

void PhotoModeration::signIn(Done done) const
{
    // An isConnected() without a value marks a database that needs no sign-in. Success is then
    // reported at once, before signIn returns, as is a missing secret below.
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
    // The token is made from the current time in seconds, so a fresh one is built for each sign-in
    // instead of being stored.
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
            // The raw map is used instead of LiveImageParser::parse, so a record with missing
            // fields is still listed, with empty texts in their place, and the moderator gets its
            // key.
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
    // The record is read first because writing "approve" under an unknown key would create a node
    // holding nothing but that field.
    readRecord(m_database, key, [approval, done](std::variant<QVariantMap, QString> found) {
        if (const QString *problem = std::get_if<QString>(&found)) {
            done(*problem);
            return;
        }
        // The value has to be the text "1", not a number: LiveImageParser::parse drops a record
        // whose "approve" is not a text.
        approval.setValue(QStringLiteral("1"), [done](std::optional<DatabaseError> error) { done(failureOf(error)); });
    });
}

// For example, if records "a" and "b" both resolve to "images/x.jpg", rejecting "a" removes that
// record and reports that the picture stays because "b" shows it too. Rejecting "b" afterwards
// finds no other user and deletes the file.
void PhotoModeration::reject(const QString &key, RejectDone done) const
{
    if (const std::optional<QString> problem = keyProblem(key)) {
        done(*problem);
        return;
    }
    // The whole list is read: whether another record shows the same picture decides whether it may go.
    Database *database = m_database;
    // The callbacks capture these copies in place of this, so the PhotoModeration object itself
    // may go away while a rejection is running.
    Storage *store = m_store;
    readOnce(live(database), [database, key, store, done](std::variant<DataSnapshot, QString> read) {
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
        const OwnPicture own = ownPicture(std::get<QVariantMap>(found), *store);
        // This is settled before the removal because the picture's address comes from the record.
        // The other records are searched only when ownPicture has given an object to look for.
        const std::optional<QString> keep =
            own.keptBecause ? own.keptBecause : otherRecordShowing(all, key, own.object, *store);
        const QString object = own.object;
        // The record goes before its picture, so a failure in between leaves an unused file and
        // not a card without a picture. When a reason to keep the picture is already known, the
        // second reading is skipped.
        live(database).child(key).removeValue(
            [database, key, object, keep, store, done](std::optional<DatabaseError> error) {
                if (error)
                    done(error->message);
                else if (keep)
                    done(Rejection{false, *keep});
                else
                    deletePictureUnlessShown(database, store, key, object, done);
            });
    });
}
