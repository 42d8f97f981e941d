#include "ImportCommand.h"

#include "CommandLine.h"
#include "RouteBatchWriter.h"
#include "screenkit/routegpx/GpxRouteImport.h"
#include "platform/location/gpx/GpxReader.h"
#include "screenkit/InstallKey.h"
#include "platform/database/Database.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "screenkit/StoredNames.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

namespace {
constexpr int kTimeoutMilliseconds = 60000;

// The unit the app shows: miles per hour once the setting holds anything but "km/h".
bool showsKilometresPerHour()
{
    return UserDefaults::standard().string(DefaultsKeys::SpeedUnit).value_or(QStringLiteral("km/h"))
        == QLatin1String("km/h");
}

// Why the reader stopped: a file that does not read as XML, or one without timed points.
QString readFailure(const QString &path, const GpxReader &reader)
{
    if (reader.isUnreadable())
        return QStringLiteral("%1 is not a GPX file: %2").arg(path, reader.error());
    return QStringLiteral("%1: %2").arg(path, reader.error());
}

// Whether the node holds a value; an error when the database does not answer or refuses.
std::optional<QString> checkAbsent(const DatabaseReference &route)
{
    std::optional<QString> failure;
    bool done = false;
    route.observeSingleEvent(DataEventType::Value, [&](const DataSnapshot &snapshot) {
        if (snapshot.exists())
            failure = QStringLiteral("the archive already holds the route \"%1\"").arg(route.key());
        done = true;
    }, [&](const DatabaseError &error) {
        failure = error.message;
        done = true;
    });
    if (!runMainQueueUntil([&] { return done; }, kTimeoutMilliseconds))
        return QStringLiteral("the database did not answer in time");
    return failure;
}

// Stores the route's records as the reader hands out their fixes, starting with `first`. A file
// found broken part way, or a write that fails, removes what was stored of the route again.
std::optional<QString> store(const QString &path, GpxReader &reader, const CLLocation &first, GpxRouteImport &route,
                             RouteBatchWriter &writer)
{
    std::optional<QString> failure;
    for (std::optional<CLLocation> fix = first; fix && !failure; fix = reader.next()) {
        if (const std::optional<PointRecord> record = route.record(*fix))
            failure = writer.add(*record);
    }
    if (!failure && !reader.error().isEmpty())
        failure = readFailure(path, reader);
    if (!failure)
        failure = writer.finish();
    if (!failure)
        return std::nullopt;
    if (const std::optional<QString> left = writer.discard())
        return QStringLiteral("%1; what was stored of the route could not be removed: %2").arg(*failure, *left);
    return failure;
}
}

int runImportCommand(const CommandLine &line, QTextStream &out, QTextStream &err)
{
    if (line.arguments.size() != 1) {
        err << "tachora: import needs one GPX file\n";
        return 2;
    }
    const QString path = line.arguments.first();
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        err << "tachora: cannot read " << path << ": " << file->errorString() << '\n';
        return 1;
    }
    // Read as a replay reads it, so the route holds what a replay of the file shows; one fix
    // at a time, so a file of any length takes the memory of a short one.
    GpxReader reader(std::move(file));
    const std::optional<CLLocation> first = reader.next();
    if (!first) {
        err << "tachora: " << readFailure(path, reader) << '\n';
        return 1;
    }
    // The track's name comes before its points; a track without one is named after its file.
    const QString name = !line.name.isEmpty()            ? line.name
                         : !reader.trackName().isEmpty() ? reader.trackName()
                                                         : QFileInfo(path).completeBaseName();
    GpxRouteImport route(*first, name, showsKilometresPerHour());
    if (!route.error().isEmpty()) {
        err << "tachora: " << path << ": " << route.error() << '\n';
        return 1;
    }
    const DatabaseReference install = Database::database()->reference().child(InstallKey::value());
    RouteBatchWriter writer(install, route.key());
    std::optional<QString> failure = checkAbsent(install.child(DatabaseNames::RouteList).child(route.key()));
    if (!failure)
        failure = store(path, reader, *first, route, writer);
    if (failure) {
        err << "tachora: " << *failure << '\n';
        return 1;
    }
    out << QJsonDocument(QJsonObject{{QStringLiteral("route"), route.key()},
                                     {QStringLiteral("records"), writer.recordCount()}})
               .toJson(QJsonDocument::Compact)
        << '\n';
    return 0;
}
