/*
 * Turns the gallery's moderation calls, which answer through completions, into a command that
 * blocks until it has an exit status. runModerateCommand checks the arguments, signs in, and only
 * then starts the one operation asked for. Each operation goes through waitFor, which keeps the
 * main queue running so that the completion can be delivered while the command waits. Problems go
 * to `err` through fail, results to `out` as one line of JSON.
 */
#include "ModerateCommand.h"

#include "app/CloudConfiguration.h"
#include "gallery/PhotoModeration.h"
#include "platform/database/Database.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/storage/Storage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Applies to each operation on its own, so the sign-in and the action after it may take up to a
// minute each.
constexpr int TimeoutMilliseconds = 60000;
constexpr int Failure = 1;
constexpr int UsageError = 2;
const QString NoAnswer = QStringLiteral("no answer came in time");

// Starts `operation` and runs the main queue until its completion gives the result; nullopt
// when none came in time.
template<typename Result>
std::optional<Result> waitFor(const std::function<void(std::function<void(Result)>)> &operation)
{
    // Stays empty until the completion runs, which keeps "no answer" apart from an answer that
    // reports a failure.
    std::optional<Result> result;
    operation([&](Result answer) { result = std::move(answer); });
    runMainQueueUntil([&] { return result.has_value(); }, TimeoutMilliseconds);
    return result;
}

int fail(QTextStream &err, const QString &problem)
{
    err << "tachora moderate: " << problem << '\n';
    return Failure;
}

// Runs an operation that answers with a failure or none; the exit status.
int run(const std::function<void(PhotoModeration::Done)> &operation, QTextStream &err)
{
    const std::optional<PhotoModeration::Failure> outcome = waitFor<PhotoModeration::Failure>(operation);
    if (!outcome)
        return fail(err, NoAnswer);
    // Two levels of optional meet here. An empty `outcome` was a timeout; an answer that holds
    // nothing is success and gives 0; an answer that holds a text is the problem to print.
    return *outcome ? fail(err, **outcome) : 0;
}

int list(const PhotoModeration &moderation, QTextStream &out, QTextStream &err)
{
    using Answer = std::variant<QList<PhotoModeration::PendingPhoto>, QString>;
    const std::optional<Answer> answer = waitFor<Answer>([&](auto done) { moderation.pending(done); });
    if (!answer)
        return fail(err, NoAnswer);
    if (const QString *problem = std::get_if<QString>(&*answer))
        return fail(err, *problem);
    QJsonArray pending;
    for (const PhotoModeration::PendingPhoto &photo : std::get<QList<PhotoModeration::PendingPhoto>>(*answer))
        pending.append(
            QJsonObject{{"key", photo.key}, {"time", photo.time}, {"message", photo.message}, {"URL", photo.URL}});
    out << QJsonDocument(pending).toJson(QJsonDocument::Compact) << '\n';
    return 0;
}

// Prints what became of the record and its picture: {"key", "picture": "deleted"} or
// {"key", "picture": "kept", "reason"}.
int reject(const PhotoModeration &moderation, const QString &key, QTextStream &out, QTextStream &err)
{
    using Answer = std::variant<PhotoModeration::Rejection, QString>;
    const std::optional<Answer> answer = waitFor<Answer>([&](auto done) { moderation.reject(key, done); });
    if (!answer)
        return fail(err, NoAnswer);
    if (const QString *problem = std::get_if<QString>(&*answer))
        return fail(err, *problem);
    const PhotoModeration::Rejection &rejection = std::get<PhotoModeration::Rejection>(*answer);
    // A picture that was kept is still a successful rejection with status 0; only the report tells
    // the difference.
    QJsonObject report{{"key", key}, {"picture", rejection.pictureDeleted ? "deleted" : "kept"}};
    if (!rejection.pictureDeleted)
        report.insert("reason", rejection.pictureKeptBecause);
    out << QJsonDocument(report).toJson(QJsonDocument::Compact) << '\n';
    return 0;
}
}

int runModerateCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    const QString action = arguments.value(0);
    // The argument count is part of the test: "list" with a key, or "approve" without one, is a
    // usage error and gives 2 before anything is contacted.
    const bool known =
        (action == QLatin1String("list") && arguments.size() == 1) ||
        ((action == QLatin1String("approve") || action == QLatin1String("reject")) && arguments.size() == 2);
    if (!known) {
        err << "tachora: moderate needs list, approve KEY or reject KEY\n";
        return UsageError;
    }
    const PhotoModeration moderation(Database::databaseWithURL(photoDatabaseURL()), Storage::storage());
    // A failed sign-in ends the command with its own status, so no action is tried without a
    // signed-in moderator.
    if (const int status = run([&](auto done) { moderation.signIn(done); }, err))
        return status;
    if (action == QLatin1String("list"))
        return list(moderation, out, err);
    if (action == QLatin1String("approve"))
        return run([&](auto done) { moderation.approve(arguments.at(1), done); }, err);
    return reject(moderation, arguments.at(1), out, err);
}
