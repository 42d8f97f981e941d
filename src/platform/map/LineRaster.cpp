/*
 * Keeps one finished picture of the stroked lines and answers frames with it, moved by however far
 * the map has panned since it was drawn. prepare() starts a drawing in the background, and a later
 * placed() call collects the result. A picture is matched by view size, scale, heading and line
 * content; a change in any of these makes placed() give nothing, and the picture is not stretched
 * to fit.
 */
#include "LineRaster.h"

#include "LineStroking.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
// Two zooms whose scales differ by less than this draw the same picture to a thousandth of a
// pixel across any view; panning recomputes the scale and may change its last bits.
constexpr double kSameScale = 1e-6;
// Compared with the sine of the heading difference, which for so small an angle is the difference
// in radians.
constexpr double kSameHeading = 1e-9;
}

std::optional<LineRaster::Placed> LineRaster::placed(const MapLines &lines)
{
    if (std::optional<Picture> finished = m_drawing.takeFinished())
        m_picture = std::move(finished);
    if (!m_picture || !sameZoom(m_picture->viewport, lines.viewport) || !sameContent(m_picture->content, contentOf(lines)))
        return std::nullopt;
    const QSizeF size = lines.viewport.size();
    // Where the picture's centre now lies, measured from the middle of the view: zero until the
    // map moves.
    const QPointF shift = lines.viewport.pointForMapPoint(m_picture->viewport.center())
                          - QPointF(size.width() / 2, size.height() / 2);
    if (std::abs(shift.x()) > kMargin || std::abs(shift.y()) > kMargin)
        return std::nullopt;
    const double ratio = m_picture->image.devicePixelRatio();
    const QPointF topLeft = shift - QPointF(kMargin, kMargin);
    // At a pixel ratio of 2, a shift of 10.3 gives -245.7 view points or -491.4 pixels, which
    // rounds to -491 and is placed at -245.5.
    return Placed{m_picture->image, QPointF(std::round(topLeft.x() * ratio), std::round(topLeft.y() * ratio)) / ratio};
}

void LineRaster::prepare(const MapLines &lines, double devicePixelRatio, const std::function<void()> &ready)
{
    for (const MapLines::Stroke &stroke : lines.strokes) {
        if (stroke.lines.pyramid && !stroke.lines.pyramid->isReduced())
            return;
    }
    m_drawing.start([lines, devicePixelRatio] { return drawn(lines, devicePixelRatio); }, ready);
}

LineRaster::Picture LineRaster::drawn(const MapLines &lines, double devicePixelRatio)
{
    const QSizeF size = lines.viewport.size() + QSizeF(2 * kMargin, 2 * kMargin);
    QImage image((size * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    strokeLines(painter, lines, QPointF(kMargin, kMargin), kMargin);
    painter.end();
    return Picture{image, lines.viewport, contentOf(lines)};
}

QList<LineRaster::StrokeContent> LineRaster::contentOf(const MapLines &lines)
{
    QList<StrokeContent> content;
    for (const MapLines::Stroke &stroke : lines.strokes) {
        // The tail's length and last point stand for the whole tail, so an appended point is
        // noticed without walking the list.
        const QList<MKMapPoint> &tail = stroke.lines.tail;
        content.append({stroke.color, stroke.width, stroke.lines.pyramid, tail.size(),
                        tail.isEmpty() ? MKMapPoint{} : tail.last()});
    }
    return content;
}

bool LineRaster::sameContent(const QList<StrokeContent> &a, const QList<StrokeContent> &b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const StrokeContent &x, const StrokeContent &y) {
        // Two weak pointers share an owner when neither orders before the other; this needs no
        // lock and still works once the pyramid is gone.
        const bool samePyramid = !x.pyramid.owner_before(y.pyramid) && !y.pyramid.owner_before(x.pyramid);
        return samePyramid && x.color == y.color && x.width == y.width && x.tailSize == y.tailSize
               && x.tailEnd == y.tailEnd;
    });
}

bool LineRaster::sameZoom(const MapViewport &a, const MapViewport &b)
{
    // Sine and cosine make 359.9999999999 and 0 degrees count as equal; the cosine rules out
    // opposite headings, whose sine is near zero too.
    const double headingA = a.camera().heading * M_PI / 180, headingB = b.camera().heading * M_PI / 180;
    return a.size() == b.size() && std::abs(a.scale() / b.scale() - 1) < kSameScale
           && std::abs(std::sin(headingA - headingB)) < kSameHeading && std::cos(headingA - headingB) > 0;
}
