/*
 * Pins the text formats of stored routes without launching the app: coordinates and positions,
 * route keys with the names they refuse, and the members of a point record. Other stored data is
 * compared with these texts literally, so a changed expectation here means a changed storage
 * format.
 */
#include "screenkit/CoordinateText.h"
#include "screenkit/PointRecord.h"
#include "screenkit/RouteKey.h"

#include <QTest>

using Refusal = std::optional<RouteKey::Refusal>;
// Makes the optional usable as a data column, since addColumn() and QFETCH pass values through
// QMetaType.
Q_DECLARE_METATYPE(Refusal)

class RouteFormatTest : public QObject
{
    Q_OBJECT

private slots:
    void coordinateText_data();
    void coordinateText();
    void coordinateTextReadsBack();
    void positionIsLongitudeFirst();
    void routeKey_data();
    void routeKey();
    void keyLengthLimitCountsUtf8Bytes();
    void pointRecordHasExactlyFiveMembers();
    void pointRecordFillsEmptyReadouts();
};

void RouteFormatTest::coordinateText_data()
{
    QTest::addColumn<double>("degrees");
    QTest::addColumn<QString>("text");
    // Numbers keep the digits they need: whole ones get ".0", and values below 0.0001 switch to an
    // exponent of at least two digits.
    QTest::newRow("five decimals") << 28.97953 << "28.97953";
    QTest::newRow("six decimals") << 41.015137 << "41.015137";
    QTest::newRow("whole keeps .0") << 29.0 << "29.0";
    QTest::newRow("whole 180") << 180.0 << "180.0";
    QTest::newRow("negative whole") << -73.0 << "-73.0";
    QTest::newRow("zero") << 0.0 << "0.0";
    // -0.0 compares equal to 0.0, so the sign cannot be found with a plain "less than zero" test.
    QTest::newRow("negative zero") << -0.0 << "-0.0";
    QTest::newRow("below 1e-4 takes exponent") << 1e-05 << "1e-05";
    QTest::newRow("negative small") << -2.5e-07 << "-2.5e-07";
    QTest::newRow("1e-4 stays fixed") << 0.0001 << "0.0001";
    QTest::newRow("small fixed") << 0.00012 << "0.00012";
    // Differs from 15.43012 only in the fifteenth decimal and must not be rounded to it.
    QTest::newRow("binary noise kept") << 15.430119999999999 << "15.430119999999999";
    QTest::newRow("one tenth") << 0.1 << "0.1";
    QTest::newRow("long fraction") << 47.06604000000001 << "47.06604000000001";
}

void RouteFormatTest::coordinateText()
{
    QFETCH(double, degrees);
    QFETCH(QString, text);
    QCOMPARE(CoordinateText::number(degrees), text);
}

void RouteFormatTest::coordinateTextReadsBack()
{
    // One third has no finite decimal form, 3e-300 needs the exponent form, and 12345.678901234567
    // shows that number() does not limit its input to valid degrees.
    for (double degrees : {1.0 / 3, -179.99999999999997, 41.015137, 3e-300, 12345.678901234567})
        QCOMPARE(CoordinateText::number(degrees).toDouble(), degrees);
}

void RouteFormatTest::positionIsLongitudeFirst()
{
    QCOMPARE(CoordinateText::position(41.015137, 28.97953), QStringLiteral("28.97953,41.015137"));
    QCOMPARE(CoordinateText::position(41.0, 29.0), QStringLiteral("29.0,41.0"));
}

void RouteFormatTest::routeKey_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Refusal>("refusal");
    // An empty optional means that the name is not refused.
    const Refusal accepted;
    const Refusal forbidden = RouteKey::Refusal::ForbiddenCharacter;
    QTest::newRow("plain") << "Morning drive" << accepted;
    QTest::newRow("empty") << "" << accepted;
    QTest::newRow("turkish letters") << "Sabah sürüşü İstanbul" << accepted;
    QTest::newRow("emoji") << "Trip 🚗💨" << accepted;
    QTest::newRow("hyphen and comma") << "a-b, c" << accepted;
    // The hex escapes stand at the end of their strings because such an escape also takes in any
    // hex digits that follow it.
    for (const char *bad : {"a.b", "a#b", "a$b", "a[b", "a]b", "a/b", "tab\tname", "new\nline", "del\x7f", "unit sep\x1f"})
        QTest::newRow(bad) << QString::fromUtf8(bad) << forbidden;
    // Built from a QChar because a C string ends at NUL: the name would arrive empty and be
    // accepted.
    QTest::newRow("NUL") << QString(QChar(0)) << forbidden;
    // The lone byte 0x85 is not valid UTF-8, so fromUtf8() could not produce this character from
    // it.
    QTest::newRow("C1 control") << QString(QChar(0x85)) << forbidden;
}

void RouteFormatTest::routeKey()
{
    QFETCH(QString, name);
    QFETCH(Refusal, refusal);
    QCOMPARE(RouteKey::refusalFor(name, 1718352000), refusal);
    // Checked for refused names too: make() joins whatever it is given, so the refusal has to be
    // asked for separately.
    QCOMPARE(RouteKey::make(1718352000, name), QStringLiteral("1718352000-") + name);
}

void RouteFormatTest::keyLengthLimitCountsUtf8Bytes()
{
    const QString prefix = QStringLiteral("1718352000-");
    // The prefix takes 11 bytes, which leaves 757 for the name: 757 letters make exactly 768 bytes
    // and pass, one more is refused.
    const QString fits(768 - prefix.size(), QLatin1Char('a'));
    QCOMPARE(RouteKey::refusalFor(fits, 1718352000), Refusal());
    QCOMPARE(RouteKey::refusalFor(fits + QLatin1Char('a'), 1718352000), Refusal(RouteKey::Refusal::TooLong));
    // "ü" is two bytes: half as many letters already reach the limit.
    const QString wide((768 - prefix.size()) / 2 + 1, QChar(0xfc));
    // 757 / 2 + 1 is 379 letters, or 758 bytes; with the prefix that is 769, one over the limit,
    // although the key has only 390 characters.
    QCOMPARE(RouteKey::refusalFor(wide, 1718352000), Refusal(RouteKey::Refusal::TooLong));
}

void RouteFormatTest::pointRecordHasExactlyFiveMembers()
{
    // A local time, so the expected text does not depend on the time zone. The 59 seconds show
    // that the minute is cut off, not rounded up to 08:06.
    const QDateTime moment(QDate(2024, 6, 14), QTime(8, 5, 59));
    const PointRecord record{{41.015137, 28.97953}, QStringLiteral("37"), moment, 12, QStringLiteral("mph")};
    const QVariantMap value = record.toValue();
    // QVariantMap returns its keys sorted, hence the alphabetical list.
    QCOMPARE(value.keys(), (QStringList{"Order", "Speed", "Time", "UnitLabel", "XY"}));
    QCOMPARE(value.value("XY"), QVariant(QStringLiteral("28.97953,41.015137")));
    QCOMPARE(value.value("Speed"), QVariant(QStringLiteral("37")));
    QCOMPARE(value.value("Time"), QVariant(QStringLiteral("14.06.2024 08:05")));
    QCOMPARE(value.value("Order").typeId(), QMetaType::LongLong); // Orders run on past 2^31
    QCOMPARE(value.value("Order").toInt(), 12);
    QCOMPARE(value.value("UnitLabel"), QVariant(QStringLiteral("mph")));
}

void RouteFormatTest::pointRecordFillsEmptyReadouts()
{
    // Speed and unit are empty, as before any readout exists; the record still gets all members,
    // with "0" and "km/h" filled in.
    const PointRecord record{{0, 0}, QString(), QDateTime(QDate(2024, 1, 2), QTime(3, 4)), 1, QString()};
    const QVariantMap value = record.toValue();
    QCOMPARE(value.value("Speed"), QVariant(QStringLiteral("0")));
    QCOMPARE(value.value("UnitLabel"), QVariant(QStringLiteral("km/h")));
    // Day before month: this is 2 January.
    QCOMPARE(value.value("Time"), QVariant(QStringLiteral("02.01.2024 03:04")));
}

QTEST_GUILESS_MAIN(RouteFormatTest)
#include "test_route_format.moc"
