#pragma once

#include "MapLines.h"
#include "platform/foundation/SingleBackgroundJob.h"

#include <QImage>
#include <functional>
#include <memory>
#include <optional>

// A picture of the line layer at one zoom level and heading, drawn off the main thread with a
// margin around the view, so that frames while the map pans place it instead of stroking every
// line again: a long track seen whole is tens of thousands of view points of antialiased stroke.
// The picture is only used for the lines and the zoom it was drawn for; a frame that has none
// strokes the lines itself.
class LineRaster
{
public:
    // View points drawn beyond each edge of the view: how far the map pans on one picture.
    static constexpr double kMargin = 256;

    struct Placed
    {
        QImage image;
        // Where the picture's top left corner goes in the view, on a whole device pixel.
        QPointF topLeft;
    };

    // The picture for `lines` as they are and where they are seen now, if one is ready.
    std::optional<Placed> placed(const MapLines &lines);
    // Starts drawing `lines` as they are seen now, unless a picture is being drawn already or
    // a line is not reduced yet (its exact points would cost more than one frame each).
    // `ready` runs on the main thread once the picture is done.
    void prepare(const MapLines &lines, double devicePixelRatio, const std::function<void()> &ready);

private:
    // What a picture shows: each stroke's look and the points it was drawn from.
    struct StrokeContent
    {
        QColor color;
        double width = 0;
        std::weak_ptr<const LinePyramid> pyramid;
        qsizetype tailSize = 0;
        MKMapPoint tailEnd{};
    };
    struct Picture
    {
        QImage image;
        MapViewport viewport;
        QList<StrokeContent> content;
    };

    static QList<StrokeContent> contentOf(const MapLines &lines);
    static bool sameContent(const QList<StrokeContent> &a, const QList<StrokeContent> &b);
    static bool sameZoom(const MapViewport &a, const MapViewport &b);
    static Picture drawn(const MapLines &lines, double devicePixelRatio);

    SingleBackgroundJob<Picture> m_drawing;
    std::optional<Picture> m_picture;
};
