#include "LineStroking.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <array>
#include <cmath>
#include <optional>

namespace {
constexpr double kExactCloseness = 0.5;
// Discs are kept for this many positions within a pixel each way: a joint lands within an
// eighth of a pixel of its place.
constexpr int kPhases = 4;

// One stroke's round joints, drawn once: a disc as wide as the line at each sub-pixel phase.
class Joints
{
public:
    Joints(const QColor &color, double width) : m_offset(int(std::ceil(width / 2)) + 1)
    {
        const int side = 2 * m_offset + 2;
        for (int y = 0; y < kPhases; ++y) {
            for (int x = 0; x < kPhases; ++x) {
                QImage &disc = m_discs[size_t(y * kPhases + x)];
                disc = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
                disc.fill(Qt::transparent);
                QPainter painter(&disc);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                painter.setBrush(color);
                const QPointF centre(m_offset + double(x) / kPhases, m_offset + double(y) / kPhases);
                painter.drawEllipse(centre, width / 2, width / 2);
            }
        }
    }

    // Draws a joint centred on `at`, in device pixels, with the painter's transform reset.
    void draw(QPainter &painter, QPointF at) const
    {
        const double x = std::round(at.x() * kPhases) / kPhases, y = std::round(at.y() * kPhases) / kPhases;
        const double column = std::floor(x), row = std::floor(y);
        const auto phase = [](double within) { return int(within * kPhases); };
        painter.drawImage(QPointF(column - m_offset, row - m_offset),
                          m_discs[size_t(phase(y - row) * kPhases + phase(x - column))]);
    }

private:
    int m_offset;
    std::array<QImage, kPhases * kPhases> m_discs;
};

// An opaque stroke on a painter that only moves what it draws can take the raster engine's fast
// path for single lines: each step a flat-capped line, with a disc at every point for the round
// joins and caps. Their union is the round-joined polyline's shape; stroking that as one path
// costs several times more on long tracks, where overlapping loops make a complex outline.
bool takesFastPath(const QPainter &painter, const MapLines::Stroke &stroke)
{
    return stroke.color.alpha() == 255 && painter.opacity() == 1
        && painter.deviceTransform().type() <= QTransform::TxTranslate;
}

void strokeFast(QPainter &painter, const MapLines::Stroke &stroke, const Joints &joints, const QPolygonF &line)
{
    QList<QLineF> steps;
    steps.reserve(line.size());
    for (qsizetype i = 1; i < line.size(); ++i)
        steps.append(QLineF(line[i - 1], line[i]));
    painter.setPen(QPen(stroke.color, stroke.width, Qt::SolidLine, Qt::FlatCap));
    painter.drawLines(steps);
    const QTransform toDevice = painter.deviceTransform();
    painter.save();
    painter.resetTransform();
    for (const QPointF &point : line)
        joints.draw(painter, toDevice.map(point));
    painter.restore();
}

// One stroke's runs in view: a step at a time when the painter allows it, else as polylines.
void strokeOne(QPainter &painter, const MapLines &lines, const MapLines::Stroke &stroke, QPointF offset, double margin)
{
    std::optional<Joints> joints;
    if (takesFastPath(painter, stroke))
        joints.emplace(stroke.color, stroke.width);
    const QPen round(stroke.color, stroke.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Until a line is reduced, a point within half a view point of the last one drawn is left
    // out: the frames before the reduction is ready cost what the view shows.
    const double closest = stroke.lines.pyramid->isReduced() ? 0 : kExactCloseness * kExactCloseness;
    lines.forEachVisibleRun(stroke, [&](const QList<MKMapPoint> &run, const LineChunk *) {
        QPolygonF line;
        line.reserve(run.size());
        for (qsizetype index = 0; index < run.size(); ++index) {
            const QPointF at = lines.viewport.pointForMapPoint(run[index]) + offset;
            const QPointF step = line.isEmpty() ? QPointF() : at - line.last();
            if (line.isEmpty() || index + 1 == run.size() || QPointF::dotProduct(step, step) >= closest)
                line.append(at);
        }
        if (joints) {
            strokeFast(painter, stroke, *joints, line);
            return;
        }
        painter.setPen(round);
        if (line.size() == 1)
            painter.drawPoint(line.first());
        else
            painter.drawPolyline(line);
    }, margin);
}
}

void strokeLines(QPainter &painter, const MapLines &lines, QPointF offset, double margin)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    for (const MapLines::Stroke &stroke : lines.strokes) {
        if (stroke.color.alpha() == 255 && painter.opacity() == 1) {
            strokeOne(painter, lines, stroke, offset, margin);
            continue;
        }
        // A see-through stroke is drawn solid into a layer that is laid down see-through: where
        // the line crosses itself or its stretches meet it is no darker than elsewhere, and the
        // solid stroke can take the fast path.
        const QRectF area(offset - QPointF(margin, margin), lines.viewport.size() + QSizeF(2 * margin, 2 * margin));
        const double ratio = painter.device()->devicePixelRatio();
        QImage layer((area.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(ratio);
        layer.fill(Qt::transparent);
        {
            QPainter solidPainter(&layer);
            solidPainter.setRenderHint(QPainter::Antialiasing);
            solidPainter.translate(-area.topLeft());
            MapLines::Stroke solid = stroke;
            solid.color.setAlpha(255);
            strokeOne(solidPainter, lines, solid, offset, margin);
        }
        painter.save();
        painter.setOpacity(painter.opacity() * stroke.color.alphaF());
        painter.drawImage(area.topLeft(), layer);
        painter.restore();
    }
}
