// The line drawn for a zoom level against the exact one: no point of the exact line may lie more
// than half a view point from the drawn line, as the reduction promises, over a real recorded track (skipped when the shared
// logs are absent) and over a line that grows fix by fix, as the live recording does.
#include "platform/foundation/DispatchQueue.h"
#include "platform/location/gpx/GpxTrack.h"
#include "platform/map/LinePyramid.h"
#include "platform/map/LineSimplifier.h"
#include "platform/map/MapLines.h"
#include "platform/map/MKPolyline.h"
#include "platform/map/ReducedLines.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <cmath>

namespace {
// How far, in view points, the drawn line may stray from the exact one.
constexpr double kPromisedStray = 0.5;

QList<MKMapPoint> realTrack()
{
    QFile file(QDir(qEnvironmentVariable("TACHORA_SHARED_DATA")).filePath(QStringLiteral("gps/mtk_logger_m241.gpx")));
    QList<MKMapPoint> points;
    if (qEnvironmentVariableIsEmpty("TACHORA_SHARED_DATA") || !file.open(QIODevice::ReadOnly))
        return points;
    for (const QList<GpxTrackPoint> &segment : GpxTrack::read(file).segments) {
        for (const GpxTrackPoint &point : segment) {
            if (point.hasPosition)
                points.append(MKMapPointForCoordinate(point.coordinate));
        }
    }
    return points;
}

// The drawn line: the chunks' points, each chunk's first point being the last one's end.
QList<MKMapPoint> drawnLine(const QList<LineChunk> &chunks)
{
    QList<MKMapPoint> line;
    for (const LineChunk &chunk : chunks)
        line.append(chunk.points.mid(line.isEmpty() ? 0 : 1));
    return line;
}

// How far, in view points at `scale`, an exact point strays farthest from the drawn line.
double worstStray(const QList<MKMapPoint> &exact, const QList<MKMapPoint> &drawn, double scale)
{
    double worst = 0;
    for (const MKMapPoint &point : exact) {
        double nearest = std::hypot(point.x - drawn.first().x, point.y - drawn.first().y);
        for (qsizetype index = 1; index < drawn.size(); ++index)
            nearest = std::min(nearest, LineSimplifier::distanceToSegment(point, drawn[index - 1], drawn[index]));
        worst = std::max(worst, nearest * scale);
    }
    return worst;
}

// A winding drive with a zigzag on it, so that every level drops some points and keeps others.
QList<MKMapPoint> windingDrive(int count)
{
    QList<MKMapPoint> points;
    for (int index = 0; index < count; ++index)
        points.append(MKMapPointForCoordinate(
            {41.0 + index * 1e-5 * std::cos(index / 300.0), 28.9 + index * 2e-6 + 2e-5 * ((index % 7) - 3)}));
    return points;
}

void addScales()
{
    QTest::addColumn<double>("scale");
    // From a whole region in view down to single streets, on both sides of level boundaries.
    for (double exponent : {-16.0, -13.5, -12.0, -10.0, -9.3, -8.0, -6.0, -4.0, -2.0, -0.5, 1.7})
        QTest::addRow("2^%g", exponent) << std::exp2(exponent);
}
}

class LineSimplificationTest : public QObject
{
    Q_OBJECT

private slots:
    void realTrackStaysWithinAPixel_data() { addScales(); }
    void realTrackStaysWithinAPixel()
    {
        const QList<MKMapPoint> exact = realTrack();
        if (exact.isEmpty())
            QSKIP("no shared GPS logs here (TACHORA_SHARED_DATA/gps)");
        QFETCH(double, scale);
        // As the route detail hands it over: one polyline per step, meeting end to start.
        QList<QList<MKMapPoint>> steps;
        for (qsizetype index = 1; index < exact.size(); ++index)
            steps.append({exact[index - 1], exact[index]});
        const QList<MKMapPoint> drawn = drawnLine(LinePyramid::build(steps, true)->chunksForScale(scale));
        QCOMPARE(drawn.first(), exact.first());
        QCOMPARE(drawn.last(), exact.last());
        QVERIFY2(worstStray(exact, drawn, scale) <= kPromisedStray, qPrintable(QString::number(worstStray(exact, drawn, scale))));
        if (scale < std::exp2(-12)) // a whole town in view: most points go
            QVERIFY(drawn.size() < exact.size() / 4);
    }

    // Reduced in stretches as a recording grows, the line stays as close as one reduced at once.
    void growingLineStaysWithinAPixel_data() { addScales(); }
    void growingLineStaysWithinAPixel()
    {
        QFETCH(double, scale);
        const QList<MKMapPoint> all = windingDrive(3000);
        std::shared_ptr<const LinePyramid> pyramid = LinePyramid::build({all.mid(0, 2)}, true);
        for (qsizetype from = 1; from < all.size() - 1; from += 700)
            pyramid = pyramid->extended(all.mid(from, 701));
        QCOMPARE(pyramid->lastPolylinePoints(), all.size());
        const QList<MKMapPoint> drawn = drawnLine(pyramid->chunksForScale(scale));
        QCOMPARE(drawn.last(), all.last());
        QVERIFY2(worstStray(all, drawn, scale) <= kPromisedStray, qPrintable(QString::number(worstStray(all, drawn, scale))));
    }

    // One reduction drops a point within its tolerance of the chord and keeps one beyond it.
    void reductionKeepsExactlyWhatStraysBeyondTheTolerance_data()
    {
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<double>("offset");
        QTest::addColumn<bool>("kept");
        for (double tolerance : {0.25, 0.5, 2.0}) {
            QTest::addRow("%g: just inside", tolerance) << tolerance << tolerance * 0.96 << false;
            QTest::addRow("%g: just beyond", tolerance) << tolerance << tolerance * 1.04 << true;
        }
    }
    void reductionKeepsExactlyWhatStraysBeyondTheTolerance()
    {
        QFETCH(double, tolerance);
        QFETCH(double, offset);
        QFETCH(bool, kept);
        const QList<MKMapPoint> line{{0, 0}, {5, offset}, {10, 0}};
        QCOMPARE(LineSimplifier::reduced(line, tolerance).size(), kept ? 3 : 2);
    }

    // Until the reduction is ready the exact lines are drawn thinned for the frame's scale: as
    // close to the exact line as the reduction promises, each line whole from its first point to
    // its last, few points with a whole region in view, and two lines never joined into one run.
    void unreducedLinesAreThinnedWithinAPixel_data() { addScales(); }
    void unreducedLinesAreThinnedWithinAPixel()
    {
        QFETCH(double, scale);
        const QList<MKMapPoint> drive = windingDrive(3000);
        const QList<MKMapPoint> apart{{drive.last().x + 1e4, drive.last().y}, {drive.last().x + 2e4, drive.last().y + 1e4}};
        const MKMapRect area = MKMapRectBounding(drive + apart);
        MKMapCamera camera;
        camera.centerCoordinate = MKCoordinateForMapPoint(area.midpoint());
        const QSizeF view(area.size.width * scale * 1.2 + 20, area.size.height * scale * 1.2 + 20);
        camera.centerCoordinateDistance = MapViewport::distanceForScale(scale, camera.centerCoordinate.latitude, view.height());
        const MapLines lines{MapViewport(camera, view), {{Qt::blue, 4, {LinePyramid::build({drive, apart}, false), {}}}}};

        QList<MKMapPoint> drawnDrive, drawnApart;
        lines.forEachVisibleRun(lines.strokes.first(), [&](const QList<MKMapPoint> &run, const LineChunk *chunk) {
            QVERIFY(!chunk);
            const bool ofDrive = drive.contains(run.first());
            for (const MKMapPoint &point : run)
                QVERIFY2((ofDrive ? drive : apart).contains(point), "a run joins two lines");
            QList<MKMapPoint> &drawn = ofDrive ? drawnDrive : drawnApart;
            QVERIFY(drawn.isEmpty() || drawn.last() == run.first());
            drawn.append(run.mid(drawn.isEmpty() ? 0 : 1));
        });
        QCOMPARE(drawnDrive.first(), drive.first());
        QCOMPARE(drawnDrive.last(), drive.last());
        QCOMPARE(drawnApart, apart);
        QVERIFY2(worstStray(drive, drawnDrive, scale) <= kPromisedStray, qPrintable(QString::number(worstStray(drive, drawnDrive, scale))));
        if (scale < std::exp2(-12))
            QVERIFY(drawnDrive.size() < drive.size() / 4);
    }

    // The reduction made from an exact pyramid (sharing its chunks, and each level sharing those
    // of the level above where it drops nothing) draws what a reduction made at once draws.
    void reductionOfAnExactPyramidDrawsTheSame_data() { addScales(); }
    void reductionOfAnExactPyramidDrawsTheSame()
    {
        QFETCH(double, scale);
        const QList<MKMapPoint> drive = windingDrive(3000);
        const QList<QList<MKMapPoint>> lines{drive.mid(0, 1000), {{0, 0}}, drive.mid(1200), {{5, 5}, {6, 7}}};
        const auto pointsOf = [](const QList<LineChunk> &chunks) {
            QList<QList<MKMapPoint>> points;
            for (const LineChunk &chunk : chunks)
                points << chunk.points;
            return points;
        };
        const std::shared_ptr<const LinePyramid> shared = LinePyramid::build(lines, false)->withReductions(lines);
        QVERIFY(shared->isReduced());
        QCOMPARE(pointsOf(shared->chunksForScale(scale)), pointsOf(LinePyramid::build(lines, true)->chunksForScale(scale)));
    }

    // Polylines that do not meet stay apart; one that meets the last is drawn on with it.
    void joinsOnlyLinesThatMeet()
    {
        const MKMapPoint a{0, 0}, b{10, 0}, c{20, 0}, d{40, 0};
        const QList<LineChunk> chunks = LinePyramid::build({{a, b}, {b, c}, {d}}, false)->chunksForScale(1);
        QCOMPARE(chunks.size(), 2);
        QCOMPARE(chunks[0].points, (QList<MKMapPoint>{a, b, c}));
        QCOMPARE(chunks[1].points, QList<MKMapPoint>{d});
    }

    // The renderer's view of a growing line: exact at first, reduced off the main thread, then
    // the points past the reduction as an exact tail that starts where the reduction ends.
    void liveLineKeepsItsReductionAndDrawsItsTail()
    {
        const QList<MKMapPoint> all = windingDrive(int(ReducedLines::kOpenStretch) * 3);
        std::unique_ptr<MKPolyline> line(MKPolyline::polylineWithCoordinates(nullptr, 0));
        for (qsizetype index = 0; index < 2; ++index)
            line->appendCoordinate(MKCoordinateForMapPoint(all[index]));
        ReducedLines lines;
        int readies = 0;
        const auto ready = [&readies] { ++readies; };
        QVERIFY(!lines.frame({line.get()}, ready).pyramid->isReduced());
        QVERIFY(runMainQueueUntil([&] { return readies == 1; }));
        QVERIFY(lines.frame({line.get()}, ready).pyramid->isReduced());

        for (qsizetype index = 2; index < all.size(); ++index)
            line->appendCoordinate(MKCoordinateForMapPoint(all[index]));
        const ReducedLines::Frame growing = lines.frame({line.get()}, ready);
        QCOMPARE(growing.pyramid->lastPolylinePoints(), 2);
        QCOMPARE(growing.tail.size(), all.size() - 1);
        QVERIFY(runMainQueueUntil([&] { return readies == 2; }));
        const ReducedLines::Frame settled = lines.frame({line.get()}, ready);
        QCOMPARE(settled.pyramid->lastPolylinePoints(), all.size());
        QVERIFY(settled.tail.isEmpty());
        QVERIFY(worstStray(line->points(), drawnLine(settled.pyramid->chunksForScale(std::exp2(-9))), std::exp2(-9)) <= kPromisedStray);
    }
};

QTEST_GUILESS_MAIN(LineSimplificationTest)
#include "test_line_simplification.moc"
