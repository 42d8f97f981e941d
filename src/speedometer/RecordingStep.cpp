/*
 * Turns one batch of fixes into a segment to draw and perhaps a point to write, growing the
 * collected list by at most one fix.
 */
#include "RecordingStep.h"

RecordingStep RecordingStep::take(QList<CLLocation> &collected, const QList<CLLocation> &locations)
{
    RecordingStep step;
    if (collected.size() < 2) {
        if (!locations.isEmpty())
            collected.append(locations.first());
        return step;
    }
    const CLLocation &last = collected.last();
    step.segment = Segment{last.coordinate(), collected.at(collected.size() - 2).coordinate()};
    if (locations.isEmpty())
        return step;
    const double distance = locations.last().distanceFromLocation(last);
    if (distance < PointRecord::MinimumStepMetres)
        return step;
    // Taken before the append, which may move the list and leave `last` dangling.
    step.point = Point{last.coordinate(), distance};
    collected.append(locations.first());
    return step;
}
