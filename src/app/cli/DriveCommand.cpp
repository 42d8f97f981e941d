#include "DriveCommand.h"

#include "CommandLine.h"
#include "MapScreenDriver.h"
#include "platform/database/Database.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/location/CLLocationManager.h"
#include "platform/location/LocationService.h"
#include "platform/location/sources/FixSourceFactory.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "screenkit/StoredNames.h"
#include "speedometer/MapViewController.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <limits>

namespace {
QJsonObject readout(const MapViewController *map)
{
    return {
        {QStringLiteral("speed"), map->speedNewlabelValue->text()},
        {QStringLiteral("unit"), map->speedUnitLabel->text()},
        {QStringLiteral("gps"), map->gpsImageView->imageName()},
        {QStringLiteral("distance"), map->kmCalculateLabel->text()},
        {QStringLiteral("recording"), UserDefaults::standard().contains(DefaultsKeys::RecordingRoute)},
        {QStringLiteral("stored"), map->recorder().storedPointCount()},
    };
}

// Answers the platform's location prompt as a user would, if it is showing.
bool allowLocation()
{
    if (CLLocationManager::isAuthorized(CLLocationManager::authorizationStatus()))
        return true;
    MapScreenDriver::answerTopAlert(QStringLiteral("Allow While Using App"));
    return CLLocationManager::isAuthorized(CLLocationManager::authorizationStatus());
}
}

int runDriveCommand(const CommandLine &line, QTextStream &out, QTextStream &err)
{
    if (line.gps.isEmpty()) {
        err << "tachora: drive needs --gps SOURCE\n";
        return 2;
    }
    auto made = FixSourceFactory::make(line.gps, line.speedup);
    if (!made.source) {
        err << "tachora: " << made.error << '\n';
        return 2;
    }
    if (auto first = made.source->firstFixTime())
        Clock::setSimulatedTime(*first);

    MapViewController *map = MapScreenDriver::waitForMapScreen();
    if (!map) {
        err << "tachora: the map screen did not appear\n";
        return 1;
    }
    if (!allowLocation()) {
        err << "tachora: location use is not allowed; allow it in the platform settings of the app\n";
        return 1;
    }
    MapScreenDriver::declineTracking();
    // Fixes flow only once the source is set below, so the unit is switched before the first.
    if (!line.unit.isEmpty() && !MapScreenDriver::switchUnit(map, line.unit)) {
        err << "tachora: could not switch the unit to " << line.unit << '\n';
        return 1;
    }

    // A recording left running by an earlier drive (or a killed app) goes on under its key.
    if (!line.record.isEmpty() && !UserDefaults::standard().contains(DefaultsKeys::RecordingRoute)
        && !MapScreenDriver::startRecording(map, line.record)) {
        err << "tachora: the route name was refused: " << line.record << '\n';
        return 2;
    }

    FixSource *source = made.source.get();
    LocationService::shared().setSource(std::move(made.source));
    QObject::connect(source, &FixSource::fixAvailable, map, [&out, map](const CLLocation &) {
        out << QJsonDocument(readout(map)).toJson(QJsonDocument::Compact) << '\n';
        out.flush();
    });
    std::optional<FixSourceEnd> end;
    QObject::connect(&LocationService::shared(), &LocationService::sourceFinished, map,
                     [&end](const FixSourceEnd &finished) { end = finished; });
    runMainQueueUntil([&] { return end.has_value(); }, std::numeric_limits<int>::max());
    if (!line.record.isEmpty() && !line.keepRecording && !MapScreenDriver::stopRecording(map)) {
        err << "tachora: could not stop the recording\n";
        return 1;
    }
    // The route's last points are on disk before the process ends.
    Database::database()->waitUntilIdle();
    return end->kind == FixSourceEnd::Kind::Failed ? 1 : 0;
}
