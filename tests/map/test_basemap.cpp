#include "platform/map/MapViewport.h"
#include "platform/map/basemap/BasemapPainter.h"
#include "platform/map/basemap/BasemapReader.h"
#include "platform/map/basemap/TopoJson.h"

#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A square island from 5° W to 5° E and 5° S to 5° N with a square lake from 2° W to 2° E and
// 2° S to 2° N, quantized in tenths of a degree from (10° W, 10° S) and delta-encoded. Two
// countries share arc 2, a line from (0°, 5° S) to (0°, 2° S); arc 0 is coast only.
const QByteArray kIsland = R"({
  "type": "Topology",
  "transform": {"scale": [0.1, 0.1], "translate": [-10, -10]},
  "arcs": [
    [[50, 50], [100, 0], [0, 100], [-100, 0], [0, -100]],
    [[80, 80], [0, 40], [40, 0], [0, -40], [-40, 0]],
    [[100, 50], [0, 30]]
  ],
  "objects": {
    "land": {"type": "GeometryCollection", "geometries": [{"type": "Polygon", "arcs": [[0], [1]]}]},
    "countries": {"type": "GeometryCollection", "geometries": [
      {"type": "Polygon", "arcs": [[2, 0]]},
      {"type": "Polygon", "arcs": [[-3]]}
    ]}
  }
})";

// Without a transform: an island across the antimeridian from 175° E to 175° W, and a coast
// around the south pole at about 70° S, its ring closed across the antimeridian as Natural
// Earth's Antarctica is.
const QByteArray kAcrossTheWorld = R"({
  "type": "Topology",
  "arcs": [
    [[175, 0], [-175, 0], [-175, 10], [175, 10], [175, 0]],
    [[-180, -70], [-90, -72], [0, -70], [90, -72], [180, -70], [-180, -70]]
  ],
  "objects": {
    "land": {"type": "GeometryCollection", "geometries": [
      {"type": "Polygon", "arcs": [[0]]},
      {"type": "Polygon", "arcs": [[1]]}
    ]}
  }
})";

MKMapPoint at(double longitude, double latitude)
{
    return MKMapPointForCoordinate({latitude, longitude});
}

std::shared_ptr<const Basemap> island()
{
    const BasemapReader::Result result = BasemapReader::fromTopoJson(kIsland);
    if (!result.basemap)
        qFatal("the island fixture does not read: %s", qPrintable(result.error));
    return result.basemap;
}

MapViewport viewportAt(MKMapPoint center, int zoom, double heading)
{
    constexpr double kViewSide = 300;
    // Tile zoom z shows the world 256 * 2^z view points wide.
    const double scale = 256.0 * std::exp2(zoom) / kMKMapSizeWorld;
    const CLLocationCoordinate2D coordinate = MKCoordinateForMapPoint(center);
    MKMapCamera camera;
    camera.centerCoordinate = coordinate;
    camera.heading = heading;
    camera.centerCoordinateDistance = MapViewport::distanceForScale(scale, coordinate.latitude, kViewSide);
    return MapViewport(camera, QSizeF(kViewSide, kViewSide));
}

QImage drawn(const Basemap &basemap, const MapViewport &viewport)
{
    QImage image(viewport.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    BasemapPainter::paint(&painter, viewport, basemap, 0);
    return image;
}

QRgb pixelAt(const QImage &image, const MapViewport &viewport, MKMapPoint point)
{
    return image.pixel(viewport.pointForMapPoint(point).toPoint());
}
}

class BasemapTest : public QObject
{
    Q_OBJECT

private slots:
    void joinsArcsEndToStart_data()
    {
        QTest::addColumn<QList<int>>("indexes");
        QTest::addColumn<QList<QPointF>>("expected");
        QTest::newRow("forwards") << QList<int>{0, 1} << QList<QPointF>{{0, 0}, {1, 0}, {1, 1}};
        QTest::newRow("second reversed") << QList<int>{0, ~2} << QList<QPointF>{{0, 0}, {1, 0}, {2, 0}};
        QTest::newRow("first reversed") << QList<int>{~0} << QList<QPointF>{{1, 0}, {0, 0}};
        QTest::newRow("out of range skipped") << QList<int>{0, 7} << QList<QPointF>{{0, 0}, {1, 0}};
    }

    void joinsArcsEndToStart()
    {
        QFETCH(QList<int>, indexes);
        QFETCH(QList<QPointF>, expected);
        const QList<TopoJson::Path> arcs = {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{2, 0}, {1, 0}}};
        QJsonArray json;
        for (int index : indexes)
            json.append(index);
        QCOMPARE(TopoJson::join(json, arcs), expected);
    }

    // Delta-encoded, quantized positions come back as degrees.
    void decodesQuantizedArcs()
    {
        QString error;
        const std::optional<TopoJson::Topology> topology = TopoJson::decode(kIsland, &error);
        QVERIFY2(topology, qPrintable(error));
        QCOMPARE(topology->arcs.size(), 3);
        const QList<QPointF> expected = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}, {-5, -5}};
        QCOMPARE(topology->arcs[0].size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QVERIFY(qFuzzyCompare(topology->arcs[0][i].x() + 100, expected[i].x() + 100));
            QVERIFY(qFuzzyCompare(topology->arcs[0][i].y() + 100, expected[i].y() + 100));
        }
    }

    // The arcs are read from the text itself, the rest of the topology as a JSON document: the
    // arcs found are the top-level member's, whatever the strings and other members around them
    // hold, and anything but arrays of [x, y] positions is refused.
    void readsTheTopLevelArcsFromTheText_data()
    {
        QTest::addColumn<QByteArray>("members"); // after "type": "Topology"
        QTest::addColumn<QList<TopoJson::Path>>("arcs");
        QTest::addColumn<bool>("read");
        const auto row = [](const char *name, const QByteArray &members, QList<TopoJson::Path> arcs, bool read = true) {
            QTest::newRow(name) << members << arcs << read;
        };
        row("degrees, a third coordinate left out, an empty arc", R"("arcs": [[[1.5, 2], [3, -4e1, 99]], []])",
            {{{1.5, 2}, {3, -40}}, {}});
        row("quantized steps", R"("transform": {"scale": [0.5, 2], "translate": [10, 20]}, "arcs": [[[2, 1], [2, -1]]])",
            {{{11, 22}, {12, 20}}});
        row("brackets and the name inside strings before",
            "\"note\": \"]} \\\"arcs\\\": [[[9, 9]]]\", \"arcs\" :\n [ [ [ 1 , 2 ] ] ]", {{{1, 2}}});
        row("a member named so deeper down", R"("objects": {"arcs": [[[9, 9]]]}, "arcs": [[[1, 2]]])", {{{1, 2}}});
        row("no arcs", R"("objects": {})", {}, false);
        row("a position of one number", R"("arcs": [[[1]]])", {}, false);
        row("text for a number", R"("arcs": [[["1", 2]]])", {}, false);
        row("a number too large", R"("arcs": [[[1e999, 2]]])", {}, false);
        row("a position outside an arc", R"("arcs": [[1, 2]])", {}, false);
        row("an arc never closed", R"("arcs": [[[1, 2])", {}, false);
    }
    void readsTheTopLevelArcsFromTheText()
    {
        QFETCH(QByteArray, members);
        QFETCH(QList<TopoJson::Path>, arcs);
        QFETCH(bool, read);
        QString error;
        const std::optional<TopoJson::Topology> topology =
            TopoJson::decode(R"({"type": "Topology", )" + members + "}", &error);
        QCOMPARE(topology.has_value(), read);
        if (read)
            QCOMPARE(topology->arcs, arcs);
        else
            QVERIFY2(error.contains(QStringLiteral("not")), qPrintable(error));
    }

    // The index finds the island at a point on it, and not in its lake or out at sea; only the
    // arc both countries use is a border.
    void findsLandAroundTheLake_data()
    {
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<bool>("land");
        QTest::newRow("on the island") << 3.5 << 3.5 << true;
        QTest::newRow("west shore") << -4.9 << 0.0 << true;
        QTest::newRow("in the lake") << 0.0 << 0.0 << false;
        QTest::newRow("out at sea") << 7.0 << 0.0 << false;
        QTest::newRow("far away") << 120.0 << 40.0 << false;
    }

    void findsLandAroundTheLake()
    {
        QFETCH(double, longitude);
        QFETCH(double, latitude);
        QFETCH(bool, land);
        const std::shared_ptr<const Basemap> basemap = island();
        QCOMPARE(basemap->isLand(at(longitude, latitude)), land);
        QCOMPARE(basemap->polygonCount(), 1);
    }

    void wrapsAroundTheWorld_data()
    {
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<bool>("land");
        QTest::newRow("island, east of the antimeridian") << 178.0 << 5.0 << true;
        QTest::newRow("island, west of it") << -178.0 << 5.0 << true;
        QTest::newRow("not a band round the world") << 0.0 << 5.0 << false;
        QTest::newRow("beside the island") << 170.0 << 5.0 << false;
        QTest::newRow("between coast and pole") << 0.0 << -80.0 << true;
        QTest::newRow("near the pole, far east") << 179.0 << -84.0 << true;
        QTest::newRow("north of the coast") << 0.0 << -60.0 << false;
    }

    void wrapsAroundTheWorld()
    {
        QFETCH(double, longitude);
        QFETCH(double, latitude);
        QFETCH(bool, land);
        const BasemapReader::Result result = BasemapReader::fromTopoJson(kAcrossTheWorld);
        QVERIFY2(result.basemap, qPrintable(result.error));
        QCOMPARE(result.basemap->isLand(at(longitude, latitude)), land);
    }

    void keepsOnlySharedArcsAsBorders()
    {
        const std::shared_ptr<const Basemap> basemap = island();
        const QList<LineChunk> &borders = basemap->bordersForScale(1);
        QCOMPARE(borders.size(), 1);
        QCOMPARE(borders.first().points.size(), 2);
        QCOMPARE(borders.first().points.first(), at(0, -5));
    }

    void refusesWhatIsNoBasemap_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        QTest::newRow("not JSON") << QByteArray("{\"type\": ") << QStringLiteral("not JSON");
        QTest::newRow("not a topology") << QByteArray(R"({"type": "FeatureCollection"})")
                                        << QStringLiteral("not a TopoJSON topology");
        QTest::newRow("no land") << QByteArray(R"({"type": "Topology", "arcs": [], "objects": {}})")
                                 << QStringLiteral("no \"land\"");
    }

    void refusesWhatIsNoBasemap()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        const BasemapReader::Result result = BasemapReader::fromTopoJson(json);
        QVERIFY(!result.basemap);
        QVERIFY2(result.error.contains(error), qPrintable(result.error));
    }

    void namesAMissingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("absent.json"));
        const BasemapReader::Result result = BasemapReader::read(path);
        QVERIFY(!result.basemap);
        QVERIFY2(result.error.contains(path), qPrintable(result.error));
    }

    // Centred on the east shore, the land lies on one side of it and the sea on the other at
    // every zoom, turned with the map: whole (zoom 3), with its lake in view (zoom 5), and clipped
// to the view (zoom 9).
    void drawsLandAndSea_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<double>("heading");
        QTest::newRow("island whole") << 3 << 0.0;
        QTest::newRow("lake in view, turned") << 5 << 90.0;
        QTest::newRow("close up, clipped") << 9 << 30.0;
    }

    void drawsLandAndSea()
    {
        QFETCH(int, zoom);
        QFETCH(double, heading);
        const std::shared_ptr<const Basemap> basemap = island();
        const MKMapPoint shore = at(5, 0);
        const MapViewport viewport = viewportAt(shore, zoom, heading);
        const QImage image = drawn(*basemap, viewport);
        const MapViewport open = viewportAt(at(100, 0), zoom, heading);
        const QRgb sea = drawn(*basemap, open).pixel(150, 150);

        const double tenPoints = 10 / viewport.scale();
        QCOMPARE(pixelAt(image, viewport, {shore.x + tenPoints, shore.y}), sea);
        QVERIFY(pixelAt(image, viewport, {shore.x - tenPoints, shore.y}) != sea);
        const QPointF lake = viewport.pointForMapPoint(at(0, 0));
        if (QRectF(QPointF(), viewport.size()).contains(lake))
            QCOMPARE(image.pixel(lake.toPoint()), sea);
    }
};

QTEST_MAIN(BasemapTest)
#include "test_basemap.moc"
