#pragma once

#include "platform/location/CLLocation.h"
#include "screenkit/PointRecord.h"

#include <QList>
#include <optional>

// What one delivered batch of fixes does to a running recording. It only decides; the map
// screen draws, moves the camera and writes from the outcome.
struct RecordingStep
{
    // The stretch between the last two collected fixes, newest first.
    struct Segment
    {
        CLLocationCoordinate2D newest;
        CLLocationCoordinate2D previous;
        friend bool operator==(const Segment &, const Segment &) = default;
    };
    // A point to write: the last collected fix before this batch, and how far the batch moved.
    struct Point
    {
        CLLocationCoordinate2D position;
        double distance = 0;
    };

    std::optional<Segment> segment;
    std::optional<Point> point;

    // Measures `locations` (newest last) against `collected` and collects the batch's first fix
    // when it counts: always while fewer than two are collected, afterwards only with a point,
    // which a batch nearer than PointRecord::MinimumStepMetres to the last collected fix never
    // makes, so standing still writes nothing.
    static RecordingStep take(QList<CLLocation> &collected, const QList<CLLocation> &locations);
};
