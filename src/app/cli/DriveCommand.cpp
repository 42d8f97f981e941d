#include "DriveCommand.h"

#include "CommandLine.h"
#include "FixSourceOption.h"
#include "MapReadout.h"
#include "MapScreenDriver.h"
#include "app/RepeatedLogFolding.h"
#include "platform/database/Database.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/location/CLLocationManager.h"
#include "platform/location/LocationService.h"
#include "platform/ui/UIAlertController.h"
#include "screenkit/StoredNames.h"
#include "speedometer/MapViewController.h"

#include <QJsonDocument>
#include <limits>

namespace {
// Completions of the last writes reach the main thread shortly after the database is idle.
constexpr int StoreOutcomeWaitMs = 100;

// Answers the platform's location prompt as a user would, if it is showing.
bool allowLocation()
{
    if (CLLocationManager::isAuthorized(CLLocationManager::authorizationStatus()))
        return true;
    // The prompt comes up over the map screen once that is shown.
    runMainQueueUntil([] { return MapScreenDriver::topAlert() != nullptr; }, 2000);
    MapScreenDriver::answerTopAlert(QStringLiteral("Allow While Using App"));
    return CLLocationManager::isAuthorized(CLLocationManager::authorizationStatus());
}

// A hosted database that did not answer everything in time keeps the rest queued on disk for
// the next start; the user learns how much, as the last line.
void sayWhatWaitsInTheQueue(QTextStream &err)
{
    const Database *database = Database::database();
    const qsizetype waiting = database->pendingWriteCount();
    if (waiting == 0)
        return;
    RepeatedLogFolding::flush();
    err << "tachora: " << waiting << (waiting == 1 ? " write waits" : " writes wait") << " in the queue for "
        << database->url() << "; they are sent with the next start\n";
    err.flush();
}
}

int runDriveCommand(const CommandLine &line, QTextStream &out, QTextStream &err)
{
    auto made = makeFixSource(line);
    if (!made.source) {
        err << "tachora: " << made.error << '\n';
        return 2;
    }

    MapViewController *map = MapScreenDriver::waitForMapScreen();
    if (!map) {
        err << "tachora: the map screen did not appear\n";
        return 1;
    }
    MapScreenDriver::declineReview();
    if (!allowLocation()) {
        err << "tachora: location use is not allowed; allow it in the platform settings of the app\n";
        return 1;
    }
    MapScreenDriver::declineTracking();
    MapScreenDriver::declineReview();
    // Fixes flow only once the source is set below, so the unit is switched before the first.
    if (!line.unit.isEmpty() && !MapScreenDriver::switchUnit(map, line.unit)) {
        err << "tachora: could not switch the unit to " << line.unit << '\n';
        return 1;
    }

    // A recording left running by an earlier drive (or a killed app) goes on under its key,
    // unless --record asks for a new one: then that one is closed first, as the stop button
    // would, and its points stay in the archive as they are.
    if (line.record) {
        if (const auto left = UserDefaults::standard().string(DefaultsKeys::RecordingRoute)) {
            if (!MapScreenDriver::stopRecording(map)) {
                err << "tachora: could not close the recording \"" << *left << "\" left running by an earlier run\n";
                return 1;
            }
            err << "tachora: the recording \"" << *left << "\" left running by an earlier run is closed; \""
                << *line.record << "\" starts as a new route\n";
        }
        QString recordError;
        if (!MapScreenDriver::startRecording(map, *line.record, &recordError)) {
            err << "tachora: " << recordError << '\n';
            return 2;
        }
    }

    FixSource *source = made.source.get();
    LocationService::shared().setSource(std::move(made.source));
    QObject::connect(source, &FixSource::fixAvailable, map, [&out, map](const CLLocation &) {
        out << QJsonDocument(mapReadout(map)).toJson(QJsonDocument::Compact) << '\n';
        out.flush();
    });
    std::optional<FixSourceEnd> end;
    QObject::connect(&LocationService::shared(), &LocationService::sourceFinished, map,
                     [&end](const FixSourceEnd &finished) { end = finished; });
    // A recording whose points cannot be stored ends the drive; the screen says why.
    const RouteRecorder &recorder = map->recorder();
    runMainQueueUntil([&] { return end.has_value() || recorder.writeFailure(); }, std::numeric_limits<int>::max());
    // The route's last points are on disk (or refused) before the outcome is read.
    Database::database()->waitUntilIdle();
    runMainQueueFor(StoreOutcomeWaitMs);
    if (const auto failure = recorder.writeFailure()) {
        // The error is what the screen's alert says; a user would close it and stop.
        const UIAlertController *alert = MapScreenDriver::topAlert();
        const QString said = alert ? alert->title() + QStringLiteral(": ") + alert->message()
                                   : QStringLiteral("the route is not being saved (and no alert said so): ") + *failure;
        MapScreenDriver::answerTopAlert(QStringLiteral("Ok"));
        if (!line.keepRecording)
            MapScreenDriver::stopRecording(map);
        // Stopping writes too, and fails the same way: its log lines come before the last line.
        Database::database()->waitUntilIdle();
        RepeatedLogFolding::flush();
        err << "tachora: " << said << '\n';
        return 1;
    }
    if (line.record && !line.keepRecording && !MapScreenDriver::stopRecording(map)) {
        err << "tachora: could not stop the recording\n";
        return 1;
    }
    Database::database()->waitUntilIdle();
    sayWhatWaitsInTheQueue(err);
    return end && end->kind == FixSourceEnd::Kind::Failed ? 1 : 0;
}
