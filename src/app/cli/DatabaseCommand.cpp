/*
 * Runs one read or write against the default database and turns its asynchronous answer into an
 * exit status. The verb picks get() or set(), which start the operation, run the main queue until
 * a callback sets a flag or a minute passes, and hand the result to finish(). JSON from the
 * command line goes through parseJson() first, so a value it refuses never reaches the database.
 * What was read goes to `out`, problems go to `err` as one line.
 */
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
    // Cuts the brackets off again: 5 is written as [5] and comes back as 5.
    return array.mid(1, array.size() - 2);
}

// Where in `value` a text holds a lone surrogate (a JSON escape such as "\ud800" without its
// pair): that is no character, and would be stored as a replacement character. "" for the value
// itself; nothing when all its text is valid.
std::optional<QString> invalidTextIn(const QVariant &value, const QString &where = QString())
{
    // Joins map keys and list indexes with slashes: bad text in the second item of the list under
    // "a" is reported at a/1.
    const auto below = [&where](const QString &key) { return where.isEmpty() ? key : where + u'/' + key; };
    switch (value.typeId()) {
    case QMetaType::QString:
        // An empty `where` still makes a filled optional, which is how bad text in the top-level
        // value differs from nothing found.
        return value.toString().isValidUtf16() ? std::nullopt : std::optional(where);
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        for (auto entry = map.cbegin(); entry != map.cend(); ++entry) {
            if (!entry.key().isValidUtf16())
                return below(entry.key());
            if (auto found = invalidTextIn(entry.value(), below(entry.key())))
                return found;
        }
        return std::nullopt;
    }
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (auto found = invalidTextIn(list[i], below(QString::number(i))))
                return found;
        }
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// The start of a value given on the command line, short enough for a one-line error.
QString excerpt(const QString &text)
{
    constexpr qsizetype kShown = 60;
    if (text.size() <= kShown)
        return text;
    return QStringLiteral("%1... (%2 characters)").arg(text.left(kShown)).arg(text.size());
}

std::optional<QVariant> parseJson(const QString &text, QString *error)
{
    QJsonParseError parseError;
    // The brackets let a bare scalar parse as a document. They also let "1,2" or empty text
    // through the parser, as two elements or none, so the count must be exactly one.
    const QJsonDocument document = QJsonDocument::fromJson("[" + text.toUtf8() + "]", &parseError);
    if (parseError.error != QJsonParseError::NoError || document.array().size() != 1) {
        *error = QStringLiteral("invalid JSON value %1").arg(excerpt(text));
        if (parseError.error != QJsonParseError::NoError)
            *error += QStringLiteral(": ") + parseError.errorString();
        return std::nullopt;
    }
    QVariant value = document.array().first().toVariant();
    if (const std::optional<QString> where = invalidTextIn(value)) {
        *error = where->isEmpty() ? QStringLiteral("the value is text that is not valid UTF-8")
                                  : QStringLiteral("the value holds text that is not valid UTF-8 at %1").arg(*where);
        return std::nullopt;
    }
    return value;
}

DatabaseReference referenceAt(const QString &path)
{
    return Database::database()->reference().child(path);
}

int finish(bool completed, const std::optional<DatabaseError> &error, QTextStream &err)
{
    // The timeout is tested first: when no callback has run, `error` is still empty and would read
    // as success.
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
    // One callback prints the value and the other keeps the error; both set `done`, without which
    // the wait would run to its limit.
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
    // Removal is a write too: an empty QVariant stands for null, and set() waits and reports as
    // for a stored value.
    if (verb == QLatin1String("remove") && arguments.size() == 2)
        return set(arguments[1], QVariant(), err);
    if (verb == QLatin1String("set") && arguments.size() == 3) {
        QString error;
        // Bad JSON gives status 1, while an unknown verb or a wrong number of words falls through
        // to the usage line and status 2.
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
