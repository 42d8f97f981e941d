#include "MapReadout.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "speedometer/MapViewController.h"
#include "screenkit/StoredNames.h"

QJsonObject mapReadout(const MapViewController *map)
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
