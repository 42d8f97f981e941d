/*
 * Places its drawings in view points measured from the view's edges, so moving or zooming the
 * camera does not shift them. The viewport supplies the size and, for the compass, the heading
 * too. Each function restores the painter's state after changing it, so the calls can come in any
 * order.
 */
#include "MapOrnaments.h"

#include "MapViewport.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
constexpr double kMargin = 12;
constexpr double kCompassRadius = 18;
constexpr double kNeedleLength = 12;
constexpr double kNeedleHalfWidth = 4.5;
constexpr double kTurnedEnough = 0.5; // degrees
constexpr int kAttributionPixelSize = 11;
constexpr double kAttributionPadding = 4;

// View y grows downwards, so direction -1 puts the tip at (0, -12), above the centre, and 1 puts
// it below. Both halves share the base through the centre.
QPainterPath needleHalf(double direction)
{
    QPainterPath path;
    path.moveTo(0, direction * kNeedleLength);
    path.lineTo(kNeedleHalfWidth, 0);
    path.lineTo(-kNeedleHalfWidth, 0);
    path.closeSubpath();
    return path;
}
}

namespace MapOrnaments {

void paintCompass(QPainter *painter, const MapViewport &viewport)
{
    // The turn is measured the shorter way round, so 359.8 counts as 0.2 degrees and hides the
    // compass just as 0.2 does. This expects a heading from 0 to 360.
    const double heading = viewport.camera().heading;
    if (std::min(heading, 360 - heading) < kTurnedEnough)
        return;
    painter->save();
    painter->translate(viewport.size().width() - kMargin - kCompassRadius, kMargin + kCompassRadius);
    painter->setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter->setBrush(QColor(255, 255, 255, 230));
    painter->drawEllipse(QPointF(), kCompassRadius, kCompassRadius);
    // The origin is the compass's centre by now, so only the needle turns. At heading 90 east is
    // up, and the red tip points left.
    painter->rotate(-heading);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(230, 57, 70));
    painter->drawPath(needleHalf(-1));
    painter->setBrush(QColor(150, 150, 160));
    painter->drawPath(needleHalf(1));
    painter->restore();
}

void paintNotice(QPainter *painter, const MapViewport &viewport, const QString &notice)
{
    constexpr double pixelSize = 13, padding = 8, top = 16;
    QFont font = painter->font();
    font.setPixelSize(int(pixelSize));
    const QFontMetricsF metrics(font);
    // The padding is full at each side but half above and below.
    const QSizeF box(metrics.horizontalAdvance(notice) + 2 * padding, metrics.height() + padding);
    const QRectF pill(QPointF((viewport.size().width() - box.width()) / 2, top), box);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setFont(font);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(30, 30, 30, 200));
    painter->drawRoundedRect(pill, box.height() / 2, box.height() / 2);
    painter->setPen(Qt::white);
    painter->drawText(pill, Qt::AlignCenter, notice);
    painter->restore();
}

void paintAttribution(QPainter *painter, const MapViewport &viewport, const QString &attribution)
{
    // Without this an empty credit would still fill a box 8 points wide.
    if (attribution.isEmpty())
        return;
    QFont font = painter->font();
    font.setPixelSize(kAttributionPixelSize);
    const QFontMetricsF metrics(font);
    const QSizeF text(metrics.horizontalAdvance(attribution), metrics.height());
    const QRectF box(viewport.size().width() - text.width() - 2 * kAttributionPadding,
                     viewport.size().height() - text.height() - 2 * kAttributionPadding,
                     text.width() + 2 * kAttributionPadding, text.height() + 2 * kAttributionPadding);
    painter->save();
    painter->setFont(font);
    painter->fillRect(box, QColor(255, 255, 255, 200));
    painter->setPen(QColor(40, 40, 40));
    painter->drawText(box, Qt::AlignCenter, attribution);
    painter->restore();
}

}
