#include "ModerateCommand.h"

#include "app/CloudConfiguration.h"
#include "gallery/LiveImageParser.h"
#include "platform/database/Database.h"
#include "platform/database/remote/ModeratorCredential.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/media/images/ImageAddressPolicy.h"
#include "platform/storage/Storage.h"
#include "platform/storage/remote/FileStoreAddress.h"
#include "screenkit/StoredNames.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
constexpr int TimeoutMilliseconds = 60000;
constexpr int Failure = 1;
constexpr int UsageError = 2;

Database *photoDatabase()
{
    return Database::databaseWithURL(photoDatabaseURL());
}

DatabaseReference liveReference()
{
    return photoDatabase()->reference().child(DatabaseNames::Gallery);
}

// The node's value once, or the error; nullopt in both when the database did not answer.
struct Read
{
    std::optional<DataSnapshot> snapshot;
    std::optional<QString> error;
};

Read readOnce(const DatabaseReference &reference)
{
    Read read;
    reference.observeSingleEvent(
        DataEventType::Value, [&](const DataSnapshot &snapshot) { read.snapshot = snapshot; },
        [&](const DatabaseError &error) { read.error = error.message; });
    if (!runMainQueueUntil([&] { return read.snapshot || read.error; }, TimeoutMilliseconds))
        read.error = QStringLiteral("the database did not answer in time");
    return read;
}

std::optional<QString> waitFor(const std::function<void(std::function<void(std::optional<QString>)>)> &operation)
{
    bool done = false;
    std::optional<QString> failure;
    operation([&](std::optional<QString> error) {
        failure = error;
        done = true;
    });
    if (!runMainQueueUntil([&] { return done; }, TimeoutMilliseconds))
        return QStringLiteral("no answer came in time");
    return failure;
}

// A hosted database's rules let only the moderator change or remove a record: the moderator's
// token, signed with the secret from the environment, goes first. The embedded database has no
// rules and needs none.
std::optional<QString> signInAsModerator()
{
    Database *database = photoDatabase();
    if (!database->isConnected().has_value())
        return std::nullopt;
    QString problem;
    const std::optional<QByteArray> secret = ModeratorCredential::secretFromEnvironment(&problem);
    if (!secret)
        return problem;
    const QString token = ModeratorCredential::token(*secret, QDateTime::currentSecsSinceEpoch());
    return waitFor([&](auto done) {
        database->authenticate(token, [done](std::optional<DatabaseError> e) { done(e ? std::optional(e->message) : std::nullopt); });
    });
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

int list(QTextStream &out, QTextStream &err)
{
    const Read read = readOnce(liveReference());
    if (read.error) {
        err << "tachora moderate: " << *read.error << '\n';
        return Failure;
    }
    QJsonArray pending;
    for (const DataSnapshot &child : read.snapshot->children()) {
        const QVariantMap record = child.value().toMap();
        if (isPending(record)) {
            pending.append(QJsonObject{{"key", child.key()}, {"time", text(record, "time")},
                                       {"message", text(record, "message")}, {"URL", text(record, "URL")}});
        }
    }
    out << QJsonDocument(pending).toJson(QJsonDocument::Compact) << '\n';
    return 0;
}

// The record at "Live"/KEY; an error when there is none or KEY is not one key.
std::variant<QVariantMap, QString> record(const QString &key)
{
    if (key.isEmpty() || key.contains(QLatin1Char('/')))
        return QStringLiteral("\"%1\" is not a record key").arg(key);
    const Read read = readOnce(liveReference().child(key));
    if (read.error)
        return *read.error;
    if (read.snapshot->value().typeId() != QMetaType::QVariantMap)
        return QStringLiteral("there is no photo record \"%1\"").arg(key);
    return read.snapshot->value().toMap();
}

std::optional<QString> problemOf(const std::variant<QVariantMap, QString> &found)
{
    if (const QString *problem = std::get_if<QString>(&found))
        return *problem;
    return std::nullopt;
}

int approve(const QString &key, QTextStream &err)
{
    const std::variant<QVariantMap, QString> found = record(key);
    std::optional<QString> error = problemOf(found);
    if (!error) {
        error = waitFor([&](auto done) {
            liveReference().child(key).child(QStringLiteral("approve")).setValue(
                QStringLiteral("1"), [done](std::optional<DatabaseError> e) {
                    done(e ? std::optional(e->message) : std::nullopt);
                });
        });
    }
    if (error) {
        err << "tachora moderate: " << *error << '\n';
        return Failure;
    }
    return 0;
}

// The object name of a picture file inside the embedded store's folder.
std::optional<QString> embeddedObjectName(const QUrl &url)
{
    const QString folder = Storage::embeddedFolder();
    if (!url.isLocalFile() || ImageAddressPolicy::refusal(url, folder))
        return std::nullopt;
    return QDir(QFileInfo(folder).canonicalFilePath()).relativeFilePath(QFileInfo(url.toLocalFile()).canonicalFilePath());
}

// The object name of a download address of the hosted store's bucket at `store`.
std::optional<QString> hostedObjectName(const QUrl &url, const QString &store)
{
    QString notAStore;
    const std::optional<FileStoreAddress> bucket = FileStoreAddress::parse(store, &notAStore);
    if (!bucket)
        return std::nullopt;
    const QByteArray objects = bucket->objectUrl(QString()).toEncoded();
    const QByteArray object = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toEncoded();
    if (!object.startsWith(objects) || object.size() == objects.size())
        return std::nullopt;
    return QUrl::fromPercentEncoding(object.mid(objects.size()));
}

// The object name of a record's picture when it lies in this installation's file store.
std::optional<QString> storedObjectName(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString store = Storage::storage()->url();
    return store == QLatin1String("embedded") ? embeddedObjectName(url) : hostedObjectName(url, store);
}

int reject(const QString &key, QTextStream &err)
{
    const std::variant<QVariantMap, QString> found = record(key);
    std::optional<QString> error = problemOf(found);
    if (!error) {
        error = waitFor([&](auto done) {
            liveReference().child(key).removeValue([done](std::optional<DatabaseError> e) {
                done(e ? std::optional(e->message) : std::nullopt);
            });
        });
    }
    if (!error) {
        if (const std::optional<QString> object = storedObjectName(text(std::get<QVariantMap>(found), "URL"))) {
            error = waitFor([&](auto done) {
                Storage::storage()->reference().child(*object).deleteObject([done](std::optional<StorageError> e) {
                    done(e ? std::optional(e->message) : std::nullopt);
                });
            });
        }
    }
    if (error) {
        err << "tachora moderate: " << *error << '\n';
        return Failure;
    }
    return 0;
}
}

int runModerateCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    const QString action = arguments.value(0);
    const bool known = (action == QLatin1String("list") && arguments.size() == 1)
                       || ((action == QLatin1String("approve") || action == QLatin1String("reject")) && arguments.size() == 2);
    if (!known) {
        err << "tachora: moderate needs list, approve KEY or reject KEY\n";
        return UsageError;
    }
    if (const std::optional<QString> refused = signInAsModerator()) {
        err << "tachora moderate: " << *refused << '\n';
        return Failure;
    }
    if (action == QLatin1String("list"))
        return list(out, err);
    if (action == QLatin1String("approve"))
        return approve(arguments.at(1), err);
    return reject(arguments.at(1), err);
}
