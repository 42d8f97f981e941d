#include "ImportCommand.h"

#include "CommandLine.h"
#include "screenkit/routegpx/GpxRouteImport.h"
#include "platform/location/gpx/GpxReader.h"
#include "screenkit/InstallKey.h"
#include "screenkit/RouteSummary.h"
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

// The whole route and its summary in one write, so a failure leaves no part of them behind.
std::optional<QString> store(const DatabaseReference &install, const QString &key, const QList<PointRecord> &records)
{
    const DatabaseReference route = install.child(DatabaseNames::RouteList).child(key);
    QVariantMap points;
    for (const PointRecord &record : records)
        points.insert(route.childByAutoId().key(), record.toValue());
    const QVariantMap routeAndSummary{
        {DatabaseNames::RouteList + u'/' + key, points},
        {DatabaseNames::RouteSummaries + u'/' + key, RouteSummary::ofRecords(points).toValue()}};
    std::optional<QString> failure;
    bool done = false;
    install.updateChildValues(routeAndSummary, [&](std::optional<DatabaseError> error) {
        if (error)
            failure = error->message;
        done = true;
    });
    if (!runMainQueueUntil([&] { return done; }, kTimeoutMilliseconds))
        return QStringLiteral("the database did not answer in time");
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
    // Read as a replay reads it, so the route holds what a replay of the file shows.
    GpxReader reader(std::move(file));
    const RecordedFixes recorded = reader.readAll();
    if (reader.isUnreadable()) {
        err << "tachora: " << path << " is not a GPX file: " << recorded.error << '\n';
        return 1;
    }
    if (!recorded.error.isEmpty()) {
        err << "tachora: " << path << ": " << recorded.error << '\n';
        return 1;
    }
    // A track without a name of its own is named after its file.
    const QString name = !line.name.isEmpty()            ? line.name
                         : !reader.trackName().isEmpty() ? reader.trackName()
                                                         : QFileInfo(path).completeBaseName();
    const GpxRouteImport route = GpxRouteImport::of(recorded.fixes, name, showsKilometresPerHour());
    if (!route.error.isEmpty()) {
        err << "tachora: " << path << ": " << route.error << '\n';
        return 1;
    }
    const DatabaseReference install = Database::database()->reference().child(InstallKey::value());
    std::optional<QString> failure = checkAbsent(install.child(DatabaseNames::RouteList).child(route.key));
    if (!failure)
        failure = store(install, route.key, route.records);
    if (failure) {
        err << "tachora: " << *failure << '\n';
        return 1;
    }
    out << QJsonDocument(QJsonObject{{QStringLiteral("route"), route.key},
                                     {QStringLiteral("records"), static_cast<qint64>(route.records.size())}})
               .toJson(QJsonDocument::Compact)
        << '\n';
    return 0;
}
