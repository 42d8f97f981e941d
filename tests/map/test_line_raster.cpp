#include "platform/foundation/DispatchQueue.h"
#include "platform/map/LineRaster.h"
#include "platform/map/LineStroking.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTest>
#include <cmath>

namespace {
constexpr CLLocationCoordinate2D kCenter{41.0, 29.0};
const QSizeF kView(240, 320);

constexpr double kScale = 0.1;

// A zigzag through the view and past its edges, seen turned by a heading so that placing the
// picture must follow the rotation too; panning keeps the scale, as the map view does.
MapLines zigzag(MKMapPoint center, const std::shared_ptr<const LinePyramid> &pyramid, double scale = kScale)
{
    MKMapCamera camera;
    camera.centerCoordinate = MKCoordinateForMapPoint(center);
    camera.centerCoordinateDistance = MapViewport::distanceForScale(scale, camera.centerCoordinate.latitude, kView.height());
    camera.heading = 30;
    return {MapViewport(camera, kView), {{QColor(29, 25, 55), 4, {pyramid, {}}}}};
}

std::shared_ptr<const LinePyramid> zigzagPyramid()
{
    const MKMapPoint middle = MKMapPointForCoordinate(kCenter);
    const double step = MKMapPointsPerMeterAtLatitude(kCenter.latitude) * 40;
    QList<MKMapPoint> points;
    for (int i = -30; i <= 30; ++i)
        points.append({middle.x + i * step, middle.y + (i % 2 ? step : -step) * 1.5});
    return LinePyramid::build({points}, true);
}

QImage blank()
{
    QImage image(kView.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage stroked(const MapLines &lines)
{
    QImage image = blank();
    QPainter painter(&image);
    strokeLines(painter, lines);
    return image;
}

QImage placedPicture(const LineRaster::Placed &placed)
{
    QImage image = blank();
    QPainter painter(&image);
    painter.drawImage(placed.topLeft, placed.image);
    return image;
}

// Pixels that `solid` covers fully and `other` leaves bare: none while the two lines lie
// within a pixel of each other, since the line is four pixels wide.
int bareUnderSolid(const QImage &solid, const QImage &other)
{
    int bare = 0;
    for (int y = 0; y < solid.height(); ++y) {
        for (int x = 0; x < solid.width(); ++x)
            bare += qAlpha(solid.pixel(x, y)) > 240 && qAlpha(other.pixel(x, y)) < 16 ? 1 : 0;
    }
    return bare;
}

// The largest difference in coverage between two pictures of the same size, out of 255: the
// raster engine's rounding differs by a few where a line is cut at another image's edge.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            largest = std::max(largest, std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))));
    }
    return largest;
}

int solidPixels(const QImage &image)
{
    int solid = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            solid += qAlpha(image.pixel(x, y)) > 240 ? 1 : 0;
    }
    return solid;
}

std::optional<LineRaster::Placed> preparedPlacement(LineRaster &raster, const MapLines &drawnFor, const MapLines &seen)
{
    bool ready = false;
    raster.prepare(drawnFor, 1, [&] { ready = true; });
    if (!runMainQueueUntil([&] { return ready; }, 10000))
        return std::nullopt;
    return raster.placed(seen);
}
}

class LineRasterTest : public QObject
{
    Q_OBJECT

private slots:
    // The picture placed where the view is now shows the line the painter would stroke: the same
    // pixels at the view it was drawn for, and within half a pixel after panning both ways.
    void placedPictureMatchesTheStrokedLines()
    {
        const std::shared_ptr<const LinePyramid> pyramid = zigzagPyramid();
        const MapLines drawnFor = zigzag(MKMapPointForCoordinate(kCenter), pyramid);
        for (QPointF pan : {QPointF(0, 0), QPointF(37.3, -12.6), QPointF(-200.4, 180.7)}) {
            const MKMapPoint center = drawnFor.viewport.mapPointForPoint(
                QPointF(kView.width() / 2, kView.height() / 2) + pan);
            const MapLines seen = zigzag(center, pyramid);
            LineRaster raster;
            const std::optional<LineRaster::Placed> placed = preparedPlacement(raster, drawnFor, seen);
            QVERIFY2(placed, qPrintable(QStringLiteral("no picture after a pan of %1,%2").arg(pan.x()).arg(pan.y())));
            const QImage fromPicture = placedPicture(*placed);
            const QImage direct = stroked(seen);
            if (pan.isNull()) {
                QVERIFY2(largestDifference(fromPicture, direct) <= 4,
                         qPrintable(QString::number(largestDifference(fromPicture, direct))));
                continue;
            }
            QVERIFY(solidPixels(direct) > 500);
            QCOMPARE(bareUnderSolid(direct, fromPicture), 0);
            QCOMPARE(bareUnderSolid(fromPicture, direct), 0);
        }
    }

    // The pictures are stroked a step at a time with a disc at every point, which must give the
    // shape of the line stroked whole with round joins and caps: at the zigzag's sharp turns a
    // missing or misplaced joint leaves pixels bare that the whole stroke covers.
    void stepsAndJointsMakeTheRoundJoinedLine()
    {
        const std::shared_ptr<const LinePyramid> pyramid = zigzagPyramid();
        const MapLines lines = zigzag(MKMapPointForCoordinate(kCenter), pyramid);
        QImage whole = blank();
        {
            QPainter painter(&whole);
            painter.setRenderHint(QPainter::Antialiasing);
            const MapLines::Stroke &stroke = lines.strokes.first();
            painter.setPen(QPen(stroke.color, stroke.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            lines.forEachVisibleRun(stroke, [&](const QList<MKMapPoint> &run, const LineChunk *) {
                QPolygonF line;
                for (const MKMapPoint &point : run)
                    line.append(lines.viewport.pointForMapPoint(point));
                painter.drawPolyline(line);
            });
        }
        const QImage stepped = stroked(lines);
        QVERIFY(solidPixels(whole) > 500);
        QCOMPARE(bareUnderSolid(whole, stepped), 0);
        QCOMPARE(bareUnderSolid(stepped, whole), 0);
        QVERIFY2(largestDifference(whole, stepped) < 128, qPrintable(QString::number(largestDifference(whole, stepped))));
    }

    // A see-through line is equally see-through all along: the steps and discs it is drawn
    // with overlap at every point, and must not darken there.
    void seeThroughLineCoversEvenly()
    {
        MapLines lines = zigzag(MKMapPointForCoordinate(kCenter), zigzagPyramid());
        lines.strokes[0].color.setAlpha(128);
        const QImage image = stroked(lines);
        int darkest = 0, covered = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                darkest = std::max(darkest, qAlpha(image.pixel(x, y)));
                covered += qAlpha(image.pixel(x, y)) >= 126 ? 1 : 0;
            }
        }
        QVERIFY(covered > 500);
        QVERIFY2(darkest <= 130, qPrintable(QString::number(darkest)));
    }

    // A picture is only placed for the lines and the zoom it shows, and while it covers the view.
    void noPictureForOtherLinesZoomOrAPanPastItsMargin()
    {
        const std::shared_ptr<const LinePyramid> pyramid = zigzagPyramid();
        const MapLines drawnFor = zigzag(MKMapPointForCoordinate(kCenter), pyramid);
        const MapLines zoomed = zigzag(MKMapPointForCoordinate(kCenter), pyramid, kScale * 1.01);
        MapLines grown = drawnFor;
        grown.strokes[0].lines.tail = {MKMapPointForCoordinate(kCenter), MKMapPointForCoordinate({41.001, 29.0})};
        const MapLines otherLine = zigzag(MKMapPointForCoordinate(kCenter), zigzagPyramid());
        const MapLines farAway = zigzag(
            drawnFor.viewport.mapPointForPoint(QPointF(kView.width() / 2 + LineRaster::kMargin + 1, kView.height() / 2)),
            pyramid);
        for (const MapLines &seen : {zoomed, grown, otherLine, farAway}) {
            LineRaster raster;
            QVERIFY(!preparedPlacement(raster, drawnFor, seen));
        }
    }

    // Before a line is reduced no picture is drawn: its exact points would take longer than
    // the frames it would serve.
    void waitsForTheReduction()
    {
        const MKMapPoint middle = MKMapPointForCoordinate(kCenter);
        const MapLines exact = zigzag(middle, LinePyramid::build({{middle, {middle.x + 100, middle.y}}}, false));
        LineRaster raster;
        bool ready = false;
        raster.prepare(exact, 1, [&] { ready = true; });
        runMainQueueFor(200);
        QVERIFY(!ready);
        QVERIFY(!raster.placed(exact));
    }
};

QTEST_MAIN(LineRasterTest)
#include "test_line_raster.moc"
