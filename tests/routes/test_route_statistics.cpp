/*
 * Tests how stored point records turn into the figures, lines, charts and GPX tracks of a route,
 * with records built in memory and no database. A route can be read in two ways: parse() followed
 * by sortByOrder(), or record by record through RoutePoints::read() and RouteSummary::ofRecords().
 * Several tests run both on the same data and require equal results, since the list and the detail
 * screen must agree. Positions are laid out northward at chosen distances in metres, so expected
 * lengths and breaks can be written down as plain numbers.
 */
#include "routes/RouteCoordinates.h"
#include "routes/RouteDuration.h"
#include "screenkit/RoutePoints.h"
#include "routes/RouteTrack.h"
#include "routes/SpeedFigures.h"
#include "routes/SpeedProfile.h"
#include "routes/SpeedProfileView.h"
#include "screenkit/PointRecordReader.h"
#include "screenkit/RouteSummary.h"
#include "screenkit/routegpx/RouteGpx.h"
#include "platform/location/CLLocation.h"
#include "platform/location/SpeedUnits.h"

#include <QTest>
#include <limits>

namespace {

// The fields are QVariants so that a test can give one of them the wrong type, such as Order as
// text or XY as a list.
QVariantMap record(const QVariant &order, const QVariant &speed, const QVariant &time, const QVariant &xy,
                   const QString &unit = QStringLiteral("km/h"))
{
    return {{"Order", order}, {"Speed", speed}, {"Time", time}, {"XY", xy}, {"UnitLabel", unit}};
}

// A record that passes the reader's checks; tests change or remove one field of it, so that the
// changed field alone explains the outcome.
QVariantMap goodRecord(int order, const QString &speed = QStringLiteral("10"))
{
    return record(order, speed, QStringLiteral("14.06.2024 08:15"), QStringLiteral("28.97953,41.015137"));
}

// Positions due north of (41, 29) at the given distances in metres from each other.
RouteTrack::Coordinates northwardSteps(const QList<double> &stepsMetres)
{
    const CLLocationCoordinate2D origin{41, 29};
    const double probe = 0.01;
    // Measures a degree with the same CLLocation distance that positions are built on, instead of
    // a constant. At about 111 km per degree a 20 m step is roughly 0.00018 degrees. A rounded
    // constant would blur steps such as 14.9 m and 15.1 m, which must fall on either side of a
    // limit.
    const double metresPerDegree =
        CLLocation(origin.latitude, origin.longitude).distanceFromLocation(CLLocation(origin.latitude + probe, origin.longitude)) / probe;
    RouteTrack::Coordinates coordinates{origin};
    for (double metres : stepsMetres)
        coordinates.append({coordinates.last().latitude + metres / metresPerDegree, origin.longitude});
    // There is one position more than there are steps, so an empty list gives the origin alone.
    return coordinates;
}

// The stored "longitude,latitude" text of a position, to the last bit.
QString xy(const CLLocationCoordinate2D &position)
{
    // Seventeen significant digits are enough for a double to be read back as the same value; the
    // default six would move a position by metres.
    return QStringLiteral("%1,%2").arg(position.longitude, 0, 'g', 17).arg(position.latitude, 0, 'g', 17);
}

// A point as reading its record gives it: with the position its XY text holds, if any.
DrawLine point(qint64 order, qint64 speed, const QString &time, const QString &xyText)
{
    // Text that does not read leaves the position empty but still makes a point, with its order,
    // speed and time.
    return DrawLine{order, speed, time, PointRecordReader::position(xyText)};
}

}

// Each _data slot feeds the test named after it. The tests share no state, so they can run alone
// or in another order.
class RouteStatisticsTest : public QObject
{
    Q_OBJECT
private slots:
    void malformedRecordsAreLeftOut_data();
    void malformedRecordsAreLeftOut();
    void speedReadsOnlyWholeNumberTexts_data();
    void speedReadsOnlyWholeNumberTexts();
    void routeThatIsNotADictionaryHasNoPoints();
    void sortByOrderIsStable();
    void unitComesFromTheFirstRecord_data();
    void unitComesFromTheFirstRecord();
    void speedFigures_data();
    void speedFigures();
    void positionsFromXY_data();
    void positionsFromXY();
    void distanceText_data();
    void distanceText();
    void segmentation_data();
    void segmentation();
    void duration_data();
    void duration();
    void gpxTrackKeepsEachPointsTimeAndSpeed();
    void summaryEqualsTheDetailsFigures_data();
    void summaryEqualsTheDetailsFigures();
    void speedProfileRunsAlongTheWay();
    void denseSpeedProfileIsDrawnAsItsBand();
};

void RouteStatisticsTest::malformedRecordsAreLeftOut_data()
{
    QTest::addColumn<QVariant>("bad");
    const QString time = QStringLiteral("14.06.2024 08:15");
    const QString xy = QStringLiteral("29.0,41.0");
    // Order, Time and XY are each tried missing and with the wrong type. Speed is not among them,
    // because a record without a usable speed is kept and reads as 0.
    QTest::newRow("no Order") << QVariant(QVariantMap{{"Speed", "1"}, {"Time", time}, {"XY", xy}});
    QTest::newRow("Order as text") << QVariant(record(QStringLiteral("2"), "1", time, xy));
    QTest::newRow("no Time") << QVariant(QVariantMap{{"Order", 2}, {"Speed", "1"}, {"XY", xy}});
    // The digits resemble a date, but a number is not converted to text, so the record is dropped.
    QTest::newRow("Time as number") << QVariant(record(2, "1", 202406140815LL, xy));
    QTest::newRow("no XY") << QVariant(QVariantMap{{"Order", 2}, {"Speed", "1"}, {"Time", time}});
    QTest::newRow("XY as list") << QVariant(record(2, "1", time, QVariantList{29.0, 41.0}));
    QTest::newRow("record is text") << QVariant(QStringLiteral("29.0,41.0"));
}

void RouteStatisticsTest::malformedRecordsAreLeftOut()
{
    QFETCH(QVariant, bad);
    // The bad record sits between two good ones in key order, so it must neither end the reading
    // nor take a neighbour with it.
    const QVariantMap route{{"a", goodRecord(1)}, {"b", bad}, {"c", goodRecord(3)}};
    // Both ways of reading go through the same checks, so that a record rejected by one is not
    // counted by the other.
    for (const QList<DrawLine> &points : {RoutePoints::parse(route), RoutePoints::read(DataSnapshot(QString(), route)).points}) {
        QCOMPARE(points.size(), 2);
        QCOMPARE(points[0].Order, 1);
        QCOMPARE(points[1].Order, 3);
    }
}

void RouteStatisticsTest::speedReadsOnlyWholeNumberTexts_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<qint64>("speed");
    // Speed is read only from text made of an optional sign and decimal digits, within the range
    // of qint64. Whatever breaks this gives 0 and is neither rounded nor cut to the nearest limit.
    QTest::newRow("text") << QVariant(QStringLiteral("37")) << qint64(37);
    QTest::newRow("negative text") << QVariant(QStringLiteral("-4")) << qint64(-4);
    // A stored number gives 0 even though its value would fit, because speeds are expected as
    // text.
    QTest::newRow("number") << QVariant(37) << qint64(0);
    QTest::newRow("empty") << QVariant(QString()) << qint64(0);
    QTest::newRow("fraction") << QVariant(QStringLiteral("37.5")) << qint64(0);
    QTest::newRow("spaces") << QVariant(QStringLiteral(" 37")) << qint64(0);
    QTest::newRow("missing") << QVariant() << qint64(0);
    QTest::newRow("plus sign") << QVariant(QStringLiteral("+12")) << qint64(12);
    QTest::newRow("sign alone") << QVariant(QStringLiteral("-")) << qint64(0);
    QTest::newRow("two signs") << QVariant(QStringLiteral("+-3")) << qint64(0);
    // This has more digits than the largest qint64, which has 19, yet its value is 42. The length
    // of the text therefore cannot decide whether it overflows.
    QTest::newRow("leading zeros") << QVariant(QStringLiteral("00000000000000000000042")) << qint64(42);
    QTest::newRow("largest") << QVariant(QStringLiteral("9223372036854775807")) << std::numeric_limits<qint64>::max();
    QTest::newRow("past largest") << QVariant(QStringLiteral("9223372036854775808")) << qint64(0);
    // The smallest value lies one further from zero than the largest, so reading the digits as a
    // positive qint64 and negating afterwards would overflow here.
    QTest::newRow("smallest") << QVariant(QStringLiteral("-9223372036854775808")) << std::numeric_limits<qint64>::min();
    QTest::newRow("past smallest") << QVariant(QStringLiteral("-9223372036854775809")) << qint64(0);
    QTest::newRow("far past") << QVariant(QStringLiteral("99999999999999999999")) << qint64(0);
}

void RouteStatisticsTest::speedReadsOnlyWholeNumberTexts()
{
    QFETCH(QVariant, stored);
    QFETCH(qint64, speed);
    QVariantMap point = goodRecord(1);
    // An invalid QVariant marks the "missing" row: the key is taken out, so the test covers an
    // absent field and not an empty value.
    if (stored.isValid())
        point.insert(QStringLiteral("Speed"), stored);
    else
        point.remove(QStringLiteral("Speed"));
    const QList<DrawLine> points = RoutePoints::parse(QVariantMap{{"k", point}});
    // The point has to survive an unreadable speed, unlike a bad Order, Time or XY, which drops
    // the record.
    QCOMPARE(points.size(), 1);
    QCOMPARE(points[0].Speed, speed);
}

void RouteStatisticsTest::routeThatIsNotADictionaryHasNoPoints()
{
    QVERIFY(RoutePoints::parse(QVariant()).isEmpty());
    QVERIFY(RoutePoints::parse(QStringLiteral("route")).isEmpty());
    // A value that is no dictionary has no record to take a unit from, so km/h is the fallback.
    QCOMPARE(PointRecordReader::unitOfRoute(QStringLiteral("route")), QStringLiteral("km/h"));
}

void RouteStatisticsTest::sortByOrderIsStable()
{
    // Enough points that an unstable sort would reorder equal Orders, and that each core sorts a
    // share before the shares are merged; keys give the map's order, and each point's position
    // tells which record it came from.
    QVariantMap route;
    QList<double> expected[3];
    for (int i = 0; i < 20000; ++i) {
        // Since 7 leaves remainder 1 when divided by 3, the orders run 0, 1, 2, 0, 1, 2 and so on.
        // Equal orders are thus spread over the whole list, with more than 6600 points for each.
        const int order = (i * 7) % 3;
        // Padding to five digits makes the map's text order the same as the counting order;
        // without it "k10" would come before "k2".
        route.insert(QStringLiteral("k%1").arg(i, 5, 10, QLatin1Char('0')),
                     record(order, "1", "14.06.2024 08:15", QStringLiteral("%1,%2").arg(i % 360 - 180).arg(i / 360 - 45)));
        expected[order] << i;
    }
    // Recovers the record's number from its position. Record 725 was stored at longitude 725 % 360
    // - 180 = -175 and latitude 725 / 360 - 45 = -43, and (−43 + 45) * 360 + (−175 + 180) gives
    // 725 again. All positions are on the globe, so each point has one to read.
    const auto longitudes = [](const QList<DrawLine> &points) {
        QList<double> read;
        for (const DrawLine &point : points)
            read << (point.position->latitude + 45) * 360 + point.position->longitude + 180;
        return read;
    };
    QList<DrawLine> points = RoutePoints::parse(route);
    RoutePoints::sortByOrder(points);
    // A stable sort yields all points of order 0, then 1, then 2, and within each group the
    // numbers still rise as they did in the map.
    QCOMPARE(longitudes(points), expected[0] + expected[1] + expected[2]);
    // Read one record at a time, the route comes out the same.
    QCOMPARE(longitudes(RoutePoints::read(DataSnapshot(QString(), route)).points), longitudes(points));
}

void RouteStatisticsTest::unitComesFromTheFirstRecord_data()
{
    QTest::addColumn<QVariant>("firstUnit");
    QTest::addColumn<QString>("unit");
    QTest::newRow("km/h") << QVariant(QStringLiteral("km/h")) << QStringLiteral("km/h");
    QTest::newRow("mph") << QVariant(QStringLiteral("mph")) << QStringLiteral("mph");
    // The comparison is exact and case matters: text other than "km/h" counts as mph, while a
    // value that is not text falls back to km/h.
    QTest::newRow("other text") << QVariant(QStringLiteral("KM/H")) << QStringLiteral("mph");
    QTest::newRow("not text") << QVariant(1) << QStringLiteral("km/h");
}

void RouteStatisticsTest::unitComesFromTheFirstRecord()
{
    QFETCH(QVariant, firstUnit);
    QFETCH(QString, unit);
    // The record under key "a" has the higher Order on purpose. The unit goes by key, so "mph" in
    // it must win over "km/h" in the record that comes first by Order.
    QVariantMap first = goodRecord(2);
    first.insert(QStringLiteral("UnitLabel"), firstUnit);
    QVariantMap second = goodRecord(1);
    second.insert(QStringLiteral("UnitLabel"), QStringLiteral("km/h"));
    const QVariantMap route{{"a", first}, {"b", second}};
    QCOMPARE(PointRecordReader::unitOfRoute(route), unit);
    QCOMPARE(RoutePoints::read(DataSnapshot(QString(), route)).unit, unit);
}

void RouteStatisticsTest::speedFigures_data()
{
    QTest::addColumn<QList<qint64>>("speeds");
    QTest::addColumn<qint64>("min");
    QTest::addColumn<qint64>("avg");
    QTest::addColumn<qint64>("max");
    // The sum is 43, and 43 / 3 = 14.33 is cut to 14.
    QTest::newRow("mean truncated") << QList<qint64>{0, 12, 31} << qint64(0) << qint64(14) << qint64(31);
    QTest::newRow("one point") << QList<qint64>{7} << qint64(7) << qint64(7) << qint64(7);
    // The mean is -1.5, and integer division cuts toward zero, giving -1. Rounding down would give
    // -2.
    QTest::newRow("negative mean toward zero") << QList<qint64>{-1, -2} << qint64(-2) << qint64(-1) << qint64(-1);
}

void RouteStatisticsTest::speedFigures()
{
    QFETCH(QList<qint64>, speeds);
    // The points carry no time or position, so the figures must depend on the speeds alone and
    // count points that have no place on the map.
    QList<DrawLine> points;
    for (qint64 speed : speeds)
        points.append(DrawLine{points.size(), speed, {}, {}});
    QFETCH(qint64, min);
    QFETCH(qint64, avg);
    QFETCH(qint64, max);
    const SpeedFigures figures = SpeedFigures::of(points);
    QCOMPARE(figures.min, min);
    QCOMPARE(figures.avg, avg);
    QCOMPARE(figures.max, max);
}

void RouteStatisticsTest::positionsFromXY_data()
{
    QTest::addColumn<QString>("xy");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    // XY is longitude, then latitude, so the expected values appear here in the opposite order to
    // the text. Rows that do not read carry zeros only to fill the columns.
    QTest::newRow("longitude first") << "28.97953,41.015137" << true << 41.015137 << 28.97953;
    // Empty pieces are removed before counting, so stray commas do not shift latitude and
    // longitude.
    QTest::newRow("empty pieces dropped") << ",29.0,,41.0" << true << 41.0 << 29.0;
    QTest::newRow("extra pieces ignored") << "29,41,junk" << true << 41.0 << 29.0;
    QTest::newRow("trailing comma") << "29,41," << true << 41.0 << 29.0;
    QTest::newRow("exponent") << "1e-05,41" << true << 41.0 << 1e-05;
    // Pieces are not trimmed: the space before 41.0 makes the whole position unreadable.
    QTest::newRow("space inside a piece") << "29.0, 41.0" << false << 0.0 << 0.0;
    QTest::newRow("one piece") << "29.0" << false << 0.0 << 0.0;
    QTest::newRow("not a number") << "east,41" << false << 0.0 << 0.0;
    QTest::newRow("empty") << "" << false << 0.0 << 0.0;
    // Both pieces are valid spellings of floating-point values, so a successful conversion is not
    // enough; the result must also be finite.
    QTest::newRow("not finite") << "nan,inf" << false << 0.0 << 0.0;
    QTest::newRow("longitude off the globe") << "180.5,41" << false << 0.0 << 0.0;
    QTest::newRow("latitude off the globe") << "29,-1e308" << false << 0.0 << 0.0;
    // The limits themselves, 180 degrees of longitude and 90 of latitude, belong to the accepted
    // range.
    QTest::newRow("the globe's edges") << "-180,90" << true << 90.0 << -180.0;
    QTest::newRow("plus signs") << "+29,+41" << true << 41.0 << 29.0;
    QTest::newRow("two plus signs") << "++29,41" << false << 0.0 << 0.0;
    // A piece may have 64 characters, not counting one leading plus. "29." and 61 zeros make
    // exactly 64; the next row has 62 zeros and no plus, which makes 65 and is refused.
    QTest::newRow("64 characters after a plus") << "+29." + QString(61, u'0') + ",41" << true << 41.0 << 29.0;
    QTest::newRow("65 characters") << "29." + QString(62, u'0') + ",41" << false << 0.0 << 0.0;
    QTest::newRow("beyond ASCII in a position") << QString::fromUtf8("29,41\u00b0") << false << 0.0 << 0.0;
    // Only the first two pieces matter, so a character that spoils a position is harmless in the
    // third.
    QTest::newRow("beyond ASCII after the position") << QString::fromUtf8("29,41,\u00b0") << true << 41.0 << 29.0;
}

void RouteStatisticsTest::positionsFromXY()
{
    QFETCH(QString, xy);
    QFETCH(bool, reads);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    const std::optional<CLLocationCoordinate2D> coordinate = PointRecordReader::position(xy);
    QCOMPARE(coordinate.has_value(), reads);
    // The check above has returned if the two disagreed, so the optional holds a value inside this
    // branch.
    if (reads) {
        QCOMPARE(coordinate->latitude, latitude);
        QCOMPARE(coordinate->longitude, longitude);
    }
}

void RouteStatisticsTest::distanceText_data()
{
    QTest::addColumn<QList<double>>("steps");
    QTest::addColumn<QString>("kilometres");
    QTest::newRow("1250 m") << QList<double>{1250} << "1.25";
    // Steps are added up before the text is made: 500 m and 750 m give 1.25 km.
    QTest::newRow("summed over steps") << QList<double>{500, 750} << "1.25";
    QTest::newRow("standing still") << QList<double>{0} << "0.00";
    QTest::newRow("single position") << QList<double>{} << "0.00";
}

void RouteStatisticsTest::distanceText()
{
    QFETCH(QList<double>, steps);
    QFETCH(QString, kilometres);
    QCOMPARE(RouteTrack::of(northwardSteps(steps)).kilometresText(), kilometres);
}

void RouteStatisticsTest::segmentation_data()
{
    QTest::addColumn<QList<double>>("steps");
    QTest::addColumn<QList<QList<int>>>("segments"); // indices into the positions
    QTest::newRow("20 m") << QList<double>{20} << QList<QList<int>>{{0, 1}};
    QTest::newRow("10 m") << QList<double>{10} << QList<QList<int>>{{0, 1}};
    // A step over the 15 m limit puts both its ends into the open segment and then closes it. Here
    // the short step leaves 0 and 1, the long one adds 1 and 2, so index 1 appears twice.
    QTest::newRow("10 m then 20 m") << QList<double>{10, 20} << QList<QList<int>>{{0, 1, 1, 2}};
    // The long step comes first and closes its segment at once. The next one starts again at
    // position 1, which keeps the drawn line connected.
    QTest::newRow("20 m then 10 m") << QList<double>{20, 10} << QList<QList<int>>{{0, 1}, {1, 2}};
    QTest::newRow("10 m twice") << QList<double>{10, 10} << QList<QList<int>>{{0, 1, 2}};
    // The limit is tested from just above and just below; exactly 15 m is left out, as steps
    // converted to degrees and back are not exact.
    QTest::newRow("just over 15 m breaks") << QList<double>{15.1, 15.1} << QList<QList<int>>{{0, 1}, {1, 2}};
    QTest::newRow("just under 15 m joins") << QList<double>{14.9, 14.9} << QList<QList<int>>{{0, 1, 2}};
    // A single position has nothing to connect, so there is no segment, not even an empty one.
    QTest::newRow("single position") << QList<double>{} << QList<QList<int>>{};
}

void RouteStatisticsTest::segmentation()
{
    QFETCH(QList<double>, steps);
    QFETCH(QList<QList<int>>, segments);
    const RouteTrack::Coordinates positions = northwardSteps(steps);
    QList<RouteTrack::Coordinates> expected;
    // Turns the table's indices into positions, keeping repeated ones, so the test can compare
    // coordinates and not just counts.
    for (const QList<int> &indices : segments) {
        expected.append(RouteTrack::Coordinates());
        for (int index : indices)
            expected.last().append(positions[index]);
    }
    QCOMPARE(RouteTrack::of(positions).segments, expected);
    // segmentIndexes() returns qsizetype lists while the table holds int, so the values are copied
    // over. Both functions have to cut the way at the same places.
    QList<QList<qsizetype>> indexes;
    for (const QList<int> &indices : segments)
        indexes.append(QList<qsizetype>(indices.begin(), indices.end()));
    QCOMPARE(RouteTrack::segmentIndexes(positions), indexes);
}

void RouteStatisticsTest::duration_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("shown"); // empty: no figure
    // From 23:50 to 01:05 is 75 minutes, shown as 01:15; the dates must be taken into account or
    // the result would be negative.
    QTest::newRow("over midnight") << "14.06.2024 23:50" << "15.06.2024 01:05" << "01:15";
    QTest::newRow("hours past a day") << "14.06.2024 08:00" << "15.06.2024 10:05" << "26:05";
    QTest::newRow("same minute") << "14.06.2024 08:00" << "14.06.2024 08:00" << "00:00";
    QTest::newRow("first unreadable") << "14/06/2024 08:00" << "14.06.2024 09:00" << "";
    QTest::newRow("last unreadable") << "14.06.2024 08:00" << "" << "";
    // Times running backwards give 00:00, whereas an unreadable time gives no figure at all.
    QTest::newRow("last before the first") << "14.06.2024 08:00" << "14.06.2024 07:59" << "00:00";
}

void RouteStatisticsTest::duration()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, shown);
    // A missing result becomes an empty text, which lets one column hold both kinds of
    // expectation.
    QCOMPARE(routeDurationText(first, last).value_or(QString()), shown);
}

// A point whose position does not read is left out without shifting the others' times and
// speeds; a break of 20 m starts a new segment at the point that ended the last one.
void RouteStatisticsTest::summaryEqualsTheDetailsFigures_data()
{
    QTest::addColumn<QVariantMap>("route");
    QTest::addColumn<qint64>("points");
    // Five steps make six positions. Lengths on both sides of the 15 m limit are mixed, so the
    // total must not depend on where the drawn line breaks.
    const RouteTrack::Coordinates way = northwardSteps({12.5, 40, 7.25, 1000.125, 3});
    QVariantMap shuffled;
    // Keys against the "Order": the summary goes by Order, as the detail does.
    const int orders[] = {4, 1, 6, 3, 5, 2};
    // Key k0 gets Order 4, k1 Order 1 and k2 Order 6, so by Order the route starts at k1 and ends
    // at k2. The speeds by Order are 7, 3, 10, 6, 2 and 9, all different, and the position follows
    // the Order as well.
    for (int i = 0; i < 6; ++i)
        shuffled.insert(QStringLiteral("k%1").arg(i), record(orders[i], QString::number(orders[i] * 7 % 11),
                                                             QStringLiteral("14.06.2024 08:%1").arg(10 + orders[i]),
                                                             xy(way[orders[i] - 1])));
    QTest::newRow("keys against the order") << shuffled << qint64(6);
    QVariantMap gaps = shuffled;
    // This replaces the record with Order 1. Its time still opens the route and its speed counts
    // as 0, but the distance starts at Order 2. The unit stays km/h, as it comes from k0, the
    // first key.
    gaps.insert("k1", record(1, "fast", "14.06.2024 07:00", "no position", "mph"));
    gaps.insert("k9", QStringLiteral("not a record"));
    // The point without a position is still counted and the stray text is not, so the number
    // remains 6.
    QTest::newRow("unreadable speed and position, a stray leaf") << gaps << qint64(6);
    QTest::newRow("one point") << QVariantMap{{"a", goodRecord(1, "12")}} << qint64(1);
    // Ties are resolved by key, so the way runs a, b, c: 59.75 m out and 47.25 m back, 107 m
    // together. Going a, c, b would give only 59.75 m, so a wrong order shows in the distance.
    QTest::newRow("equal orders") << QVariantMap{{"a", record(1, "5", "14.06.2024 08:15", xy(way[0]))},
                                                 {"b", record(1, "9", "14.06.2024 08:20", xy(way[3]))},
                                                 {"c", record(1, "2", "14.06.2024 08:25", xy(way[1]))}}
                                  << qint64(3);
}

// What the list shows from a summary is what the detail shows from the points: the same
// distance to the last bit, the same speeds, times and unit.
void RouteStatisticsTest::summaryEqualsTheDetailsFigures()
{
    QFETCH(QVariantMap, route);
    QFETCH(qint64, points);
    // This is the detail's path: parse the records, sort them, then compute from the list. The
    // summary below receives the unsorted route and must reach the same figures by itself.
    QList<DrawLine> sorted = RoutePoints::parse(route);
    RoutePoints::sortByOrder(sorted);
    const RouteSummary summary = RouteSummary::ofRecords(route);
    QCOMPARE(summary.points, points);
    QCOMPARE(summary.distanceMetres, RouteTrack::of(RouteCoordinates::of(sorted)).distanceMetres);
    const SpeedFigures figures = SpeedFigures::of(sorted);
    QCOMPARE(summary.minSpeed, figures.min);
    QCOMPARE(summary.avgSpeed(), figures.avg);
    QCOMPARE(summary.maxSpeed, figures.max);
    QCOMPARE(summary.startTime, sorted.first().Time);
    QCOMPARE(summary.endTime, sorted.last().Time);
    QCOMPARE(summary.unit, PointRecordReader::unitOfRoute(route));
    // And it reads back as it was written.
    const std::optional<RouteSummary> stored = RouteSummary::fromValue(summary.toValue());
    QVERIFY(stored);
    QCOMPARE(stored->toValue(), summary.toValue());
}

// One track point per record with a position, in Order, each with its own time and speed (a
// 20 m step that breaks the detail's drawn line breaks nothing here). A segment ends only where
// the records fall silent for more than five minutes, as where a recording was resumed; a point
// without a time does not decide.
void RouteStatisticsTest::gpxTrackKeepsEachPointsTimeAndSpeed()
{
    // Four steps give five positions for six points; the second point is the one without a
    // position.
    const RouteTrack::Coordinates at = northwardSteps({10, 20, 10, 10});
    const QList<DrawLine> points = {
        point(1, 16, QStringLiteral("14.06.2024 23:50"), xy(at[0])),
        point(2, 99, QStringLiteral("14.06.2024 23:55"), QStringLiteral("nowhere")),
        point(3, 32, QStringLiteral("14.06.2024 23:55"), xy(at[1])),
        point(4, 48, QStringLiteral("14.06.2024 23:55"), xy(at[2])), // 20 m on
        point(5, 40, QStringLiteral("not a time"), xy(at[3])),
        point(6, 24, QStringLiteral("15.06.2024 00:01"), xy(at[4])), // six minutes after 23:55
    };
    // The second point's 99 must appear nowhere in the track, and dropping it must not hand its
    // speed or time to a neighbour.
    const GpxTrack km = RouteGpx::track(points, QStringLiteral("km/h"), QStringLiteral("Night"));
    QCOMPARE(km.name, QStringLiteral("Night"));
    QList<QList<double>> speeds;
    QList<CLLocationCoordinate2D> positions;
    for (const QList<GpxTrackPoint> &segment : km.segments) {
        speeds.emplaceBack();
        for (const GpxTrackPoint &point : segment) {
            // The speed is converted for the track and back to km/h here, which can leave a tiny
            // error, so it is rounded to nine decimals before the exact comparison.
            speeds.last().append(std::round(SpeedUnits::kilometresPerHour(*point.speed) * 1e9) / 1e9);
            positions.append(point.coordinate);
        }
    }
    // The gap is measured from 23:55 at the fourth point to 00:01 at the sixth, six minutes. The
    // fifth has no readable time, stays in the first segment and does not hide the gap.
    QCOMPARE(speeds, (QList<QList<double>>{{16, 32, 48, 40}, {24}}));
    QCOMPARE(positions, (QList<CLLocationCoordinate2D>(at.begin(), at.end())));
    // The stored texts name no time zone. They are read as local time and converted to UTC, so the
    // expectation holds in whatever zone the test runs.
    const auto local = [](const QString &text) { return QDateTime::fromString(text, "dd.MM.yyyy HH:mm").toUTC(); };
    QCOMPARE(km.segments[0][0].time, local("14.06.2024 23:50"));
    // An unreadable time leaves the track point in place with an invalid time, not with a borrowed
    // one.
    QVERIFY(!km.segments[0][3].time.isValid());
    QCOMPARE(km.segments[1][0].time, local("15.06.2024 00:01"));

    // Five minutes exactly is no break, nor is a step back of five; more than five back is one.
    const auto segmentsWith = [&](const QString &time) {
        // The first point is fixed at 23:50 and the distance is the same in each call, so only the
        // second time can cause a break.
        return RouteGpx::track({points[0], point(2, 20, time, xy(at[1]))}, "km/h", "").segments.size();
    };
    QCOMPARE(segmentsWith(QStringLiteral("14.06.2024 23:55")), 1);
    QCOMPARE(segmentsWith(QStringLiteral("14.06.2024 23:45")), 1);
    QCOMPARE(segmentsWith(QStringLiteral("14.06.2024 23:44")), 2);
    // Taking 1.6 km to the mile, 16 mph is 25.6 km/h, and divided by 3.6 that is about 7.11 metres
    // per second, the unit held in the track.
    QVERIFY(std::abs(*RouteGpx::track(points, "mph", "").segments[0][0].speed - 16 * 1.6 / 3.6) < 1e-9);
    // Of the first two points only one has a position, so a single track point remains.
    QCOMPARE(RouteGpx::track(points.mid(0, 2), "km/h", "").pointCount(), 1);
}

void RouteStatisticsTest::speedProfileRunsAlongTheWay()
{
    const RouteTrack::Coordinates at = northwardSteps({100, 400});
    // The second point has the highest speed but no position. It must be left out of both the
    // curve and the maximum.
    const SpeedProfile profile = SpeedProfile::of({point(1, 12, {}, xy(at[0])), point(2, 70, {}, QStringLiteral("x")),
                                                   point(3, 30, {}, xy(at[1])), point(4, 18, {}, xy(at[2]))});
    QCOMPARE(profile.points.size(), 3);
    // x is the distance travelled in kilometres: 0, then 100 m, then 100 + 400 = 500 m. y is the
    // speed as recorded.
    const QList<QPointF> expected = {{0, 12}, {0.1, 30}, {0.5, 18}};
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QVERIFY(std::abs(profile.points[i].x() - expected[i].x()) < 1e-6);
        QCOMPARE(profile.points[i].y(), expected[i].y());
    }
    QVERIFY(std::abs(profile.kilometres - 0.5) < 1e-6);
    // The maximum is 30, taken from the points that are drawn, and not the 70 of the point left
    // out.
    QCOMPARE(profile.maxSpeed, 30.0);
}

// A profile with more points than the chart's stretches can show one by one is drawn as the band
// between each stretch's slowest and fastest speed, going out along the fastest and back along
// the slowest; a sparse one is its points as they are.
void RouteStatisticsTest::denseSpeedProfileIsDrawnAsItsBand()
{
    constexpr int stretches = SpeedProfileView::kChartStretches;
    SpeedProfile dense;
    dense.kilometres = 10;
    // Each stretch gets five points, placed at the middles of its fifths so that none lies on a
    // border. The third is fast, 90 to 96, and the other four are slow, 10 to 12, so the extremes
    // of a stretch are known in advance.
    for (int i = 0; i < stretches * 5; ++i)
        dense.points.append({dense.kilometres * (i + 0.5) / (stretches * 5), double(i % 5 == 2 ? 90 + i % 7 : 10 + i % 3)});
    SpeedProfileView view;
    view.show(dense, 40, QStringLiteral("km/h"));
    QVERIFY(view.banded());
    const QVariantList band = view.points();
    // Each stretch contributes one fastest and one slowest point, whatever the number of points
    // behind it.
    QCOMPARE(band.size(), 2 * stretches);
    for (int i = 0; i < stretches; ++i) {
        // The slow side is stored backwards, so the partner of entry i is counted from the end:
        // stretch 0 owns the first and the last entry.
        const QPointF fastest = band[i].toPointF(), slowest = band[2 * stretches - 1 - i].toPointF();
        QVERIFY2(fastest.y() >= 90 && slowest.y() <= 12, qPrintable(QStringLiteral("stretch %1").arg(i)));
        // Dividing x by the width of a stretch and cutting the fraction gives the stretch it lies
        // in. Both points must come from stretch i itself and not from a neighbour.
        QVERIFY(int(fastest.x() / (dense.kilometres / stretches)) == i && int(slowest.x() / (dense.kilometres / stretches)) == i);
    }

    SpeedProfile sparse;
    sparse.kilometres = 1;
    sparse.points = {{0, 5}, {0.5, 50}, {1, 20}};
    // The same view is used again after a dense profile, so show() must also drop the band from
    // before.
    view.show(sparse, 25, QStringLiteral("km/h"));
    QVERIFY(!view.banded());
    QCOMPARE(view.points(), (QVariantList{QPointF(0, 5), QPointF(0.5, 50), QPointF(1, 20)}));
}

// Only a core application is created, without GUI support. The chart view above is built under it
// as well, so it must work without a window.
QTEST_GUILESS_MAIN(RouteStatisticsTest)
#include "test_route_statistics.moc"
