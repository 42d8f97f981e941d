/*
 * Takes a snapshot of the map screen without waiting for anything, so the caller has to let the
 * main queue run first if it expects a change. Whether a recording runs comes from the stored
 * defaults, where the key's presence alone counts.
 */
#include "MapReadout.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "speedometer/MapViewController.h"
#include "screenkit/StoredNames.h"

namespace {
// A hidden label may still hold text, which must not be reported as shown.
QString shownText(const UILabel *label)
{
    return label->isHidden() ? QString() : label->text();
}
}

QJsonObject mapReadout(const MapViewController *map)
{
    return {
        {QStringLiteral("speed"), map->speedNewlabelValue->text()},
        {QStringLiteral("unit"), map->speedUnitLabel->text()},
        {QStringLiteral("gps"), map->gpsImageView->imageName()},
        {QStringLiteral("distance"), map->kmCalculateLabel->text()},
        {QStringLiteral("recording"), UserDefaults::standard().contains(DefaultsKeys::RecordingRoute)},
        {QStringLiteral("stored"), map->recorder().storedPointCount()},
        {QStringLiteral("source"), shownText(map->sourceLabel)},
        {QStringLiteral("sourceStatus"), shownText(map->sourceStatusLabel)},
    };
}
