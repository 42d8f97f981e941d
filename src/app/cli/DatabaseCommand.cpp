#include "DatabaseCommand.h"

#include "platform/database/Database.h"
#include "platform/foundation/DispatchQueue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace {
constexpr int kTimeoutMilliseconds = 60000;
constexpr int kFailure = 1;
constexpr int kUsageError = 2;

// Scalars have no document form of their own: write them as the only element of an array.
QByteArray compactJson(const QVariant &value)
{
    const QByteArray array = QJsonDocument(QJsonArray{QJsonValue::fromVariant(value)}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

std::optional<QVariant> parseJson(const QString &text, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson("[" + text.toUtf8() + "]", &parseError);
    if (parseError.error != QJsonParseError::NoError || document.array().size() != 1) {
        *error = QStringLiteral("invalid JSON value %1").arg(text);
        if (parseError.error != QJsonParseError::NoError)
            *error += QStringLiteral(": ") + parseError.errorString();
        return std::nullopt;
    }
    return document.array().first().toVariant();
}

DatabaseReference referenceAt(const QString &path)
{
    return Database::database()->reference().child(path);
}

int finish(bool completed, const std::optional<DatabaseError> &error, QTextStream &err)
{
    if (!completed) {
        err << "tachora db: the database did not answer in time\n";
        return kFailure;
    }
    if (error) {
        err << "tachora db: " << error->message << '\n';
        return kFailure;
    }
    return 0;
}

int get(const QString &path, QTextStream &out, QTextStream &err)
{
    bool done = false;
    std::optional<DatabaseError> failure;
    referenceAt(path).observeSingleEvent(DataEventType::Value, [&](const DataSnapshot &snapshot) {
        out << compactJson(snapshot.value()) << '\n';
        done = true;
    }, [&](const DatabaseError &error) {
        failure = error;
        done = true;
    });
    return finish(runMainQueueUntil([&] { return done; }, kTimeoutMilliseconds), failure, err);
}

int set(const QString &path, const QVariant &value, QTextStream &err)
{
    bool done = false;
    std::optional<DatabaseError> failure;
    referenceAt(path).setValue(value, [&](std::optional<DatabaseError> error) {
        failure = error;
        done = true;
    });
    return finish(runMainQueueUntil([&] { return done; }, kTimeoutMilliseconds), failure, err);
}
}

int runDatabaseCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    const QString verb = arguments.value(0);
    if (verb == QLatin1String("get") && arguments.size() == 2)
        return get(arguments[1], out, err);
    if (verb == QLatin1String("remove") && arguments.size() == 2)
        return set(arguments[1], QVariant(), err);
    if (verb == QLatin1String("set") && arguments.size() == 3) {
        QString error;
        const std::optional<QVariant> value = parseJson(arguments[2], &error);
        if (!value) {
            err << "tachora db: " << error << '\n';
            return kFailure;
        }
        return set(arguments[1], *value, err);
    }
    err << "tachora db: usage: tachora db get|set|remove PATH [JSON]\n";
    return kUsageError;
}
