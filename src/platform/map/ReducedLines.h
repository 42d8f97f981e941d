#pragma once

#include "LinePyramid.h"
#include "platform/foundation/SingleBackgroundJob.h"

#include <QList>
#include <functional>
#include <memory>

class MKPolyline;

// The drawing form of one renderer's polylines, kept for as long as the renderer lives so that
// every frame at a zoom level reuses it. Reducing runs off the main thread; until it is done,
// frames draw the exact lines. A polyline that grows at its end (the live recording) keeps its
// pyramid: the points past it are drawn exact, and once there are enough of them they alone are
// reduced and added.
class ReducedLines
{
public:
    // Exact points past the pyramid that are drawn as they are before they are reduced.
    static constexpr qsizetype kOpenStretch = 512;

    struct Frame
    {
        std::shared_ptr<const LinePyramid> pyramid;
        // The last polyline's points past the pyramid, starting with the one it ends at; empty
        // when there are none.
        QList<MKMapPoint> tail;
    };

    // What to draw for `polylines` now. Starts a reduction when they changed since the last one;
    // `ready` runs on the main thread once it is done.
    Frame frame(const QList<const MKPolyline *> &polylines, const std::function<void()> &ready);

private:
    void takeFinished();

    SingleBackgroundJob<std::shared_ptr<const LinePyramid>> m_reduction;
    std::shared_ptr<const LinePyramid> m_pyramid;
};
