/*
 * Checks that a sorted map can be cut into consecutive ranges without losing, repeating or
 * reordering a record, and that a long route parses in the order of its keys. The data rows supply
 * key lists, which become a map with null values; the bounds returned for it are walked pair by
 * pair and compared with the map's own keys.
 */
#include "screenkit/RecordRanges.h"
#include "screenkit/RoutePoints.h"

#include <QTest>

namespace {

QVariantMap recordsUnder(const QStringList &keys)
{
    QVariantMap records;
    for (const QString &key : keys)
        records.insert(key, QVariant());
    return records;
}

QStringList keysNumbered(int count, const std::function<QString(int)> &key)
{
    QStringList keys;
    for (int i = 0; i < count; ++i)
        keys << key(i);
    return keys;
}

}

class RecordRangesTest : public QObject
{
    Q_OBJECT

private slots:
    void rangesHoldEveryRecordOnceInOrder_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("count");
        // Generated keys: a long shared prefix, then characters that grow with time.
        QTest::newRow("generated keys") << keysNumbered(10000, [](int i) {
            return QStringLiteral("-NzQ%1").arg(i, 6, 36, QLatin1Char('0'));
        }) << 2;
        QTest::newRow("many ranges") << keysNumbered(10000, [](int i) { return QString::number(100000 + i); }) << 7;
        // Most keys crowd the start: the ranges are uneven, but still whole.
        QTest::newRow("crowded start") << keysNumbered(5000, [](int i) {
            return i < 4990 ? QStringLiteral("a%1").arg(i, 5, 10, QLatin1Char('0')) : QStringLiteral("z%1").arg(i);
        }) << 4;
        QTest::newRow("differ only at the end") << keysNumbered(300, [](int i) {
            return QStringLiteral("same-prefix-") + QChar(char16_t(0x20 + i));
        }) << 3;
        // In UTF-16 these characters are surrogate pairs, D83D DE00 and D83D DE01, so all three
        // keys share their first unit and part only at the second or third.
        QTest::newRow("texts beyond 16 bits") << QStringList{QStringLiteral("\U0001F600a"), QStringLiteral("\U0001F600b"),
                                                              QStringLiteral("\U0001F601")} << 2;
        QTest::newRow("one key") << QStringList{QStringLiteral("only")} << 4;
        // With no keys cbegin() equals cend(), so the checks allow a single bound: a second one
        // would close an empty range.
        QTest::newRow("no keys") << QStringList{} << 2;
    }
    void rangesHoldEveryRecordOnceInOrder()
    {
        QFETCH(QStringList, keys);
        QFETCH(int, count);
        // The bounds are iterators into this map, so it has to outlive them and stay unchanged.
        const QVariantMap records = recordsUnder(keys);
        const QList<QVariantMap::const_iterator> bounds = RecordRanges::bounds(records, count);
        QVERIFY(!bounds.isEmpty());
        QCOMPARE(bounds.first(), records.cbegin());
        QCOMPARE(bounds.last(), records.cend());
        // Fewer ranges than asked for are accepted: one key with a count of 4 can only give one.
        QVERIFY(bounds.size() - 1 <= qMax(count, 1));
        QStringList walked;
        for (qsizetype range = 0; range + 1 < bounds.size(); ++range) {
            QVERIFY2(bounds[range] != bounds[range + 1], "an empty range");
            for (auto record = bounds[range]; record != bounds[range + 1]; ++record)
                walked << record.key();
        }
        QCOMPARE(walked, records.keys());
    }

    // A route long enough to be read on several threads comes back whole and in key order, the
    // records that are not points left out wherever they fall.
    void longRouteReadsInKeyOrder()
    {
        QVariantMap route;
        for (int i = 0; i < 20000; ++i) {
            const QString key = QStringLiteral("-N%1").arg(i, 6, 10, QLatin1Char('0'));
            // Indexes 5, 1002 and so on up to 19945 hold text instead of a point, 21 in all.
            route.insert(key, i % 997 == 5 ? QVariant(QStringLiteral("stray"))
                                           : QVariant(QVariantMap{{"Order", 20000 - i}, {"Speed", "7"},
                                                                  {"Time", "14.06.2024 08:15"}, {"XY", "29.0,41.0"}}));
        }
        const QList<DrawLine> points = RoutePoints::parse(route);
        QCOMPARE(points.size(), 20000 - 21);
        // Order falls as the key rises, so this would expose a repeated point or a sort by Order.
        for (qsizetype i = 1; i < points.size(); ++i)
            QVERIFY(points[i - 1].Order > points[i].Order);
        QCOMPARE(points.first().Order, 20000);
        QVERIFY(points.last().position.has_value());
    }
};

QTEST_GUILESS_MAIN(RecordRangesTest)
#include "test_record_ranges.moc"
