/*
 * Checks the routes and route commands by running the tachora binary and parsing the JSON it
 * prints. initTestCase stores two routes in one shared directory, and the listing, detail and
 * refusal tests only read them, by row number. The drive test records a real GPS log into a
 * directory of its own and reads it back through the same commands.
 */
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// What one run of the binary left behind. The status starts at -1, the value also used for a
// crash, so an unfilled result does not pass for success.
struct Run
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};
}

class RoutesCommandTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void routesListsTitlesNewestFirst();
    void routeShowsWhatTheDetailShows();
    void badRowsAreRefused_data();
    void badRowsAreRefused();
    void replayedRealDriveShowsItsTrack();

private:
    // Works on the seeded directory, so commands given here should only read once initTestCase is
    // done.
    Run tachora(const QStringList &arguments) { return tachoraIn(m_dir.path(), arguments); }

    static Run tachoraIn(const QString &dataDir, const QStringList &arguments)
    {
        QProcess process;
        process.start(QStringLiteral(TACHORA_BINARY), QStringList{"--data-dir", dataDir} + arguments);
        process.waitForFinished(60000);
        // Exit codes count only after a normal exit. Trimming the output removes the final line
        // break, which lets the drive test take the last piece of a split as the last JSON line.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput().trimmed(), process.readAllStandardError()};
    }

    QTemporaryDir m_dir;
};

void RoutesCommandTest::initTestCase()
{
    const Run info = tachora({"info"});
    QCOMPARE(info.status, 0);
    const QString installKey = QJsonDocument::fromJson(info.out).object().value("installKey").toString();
    QVERIFY(!installKey.isEmpty());
    // The records' Order runs against their keys, and the second route is a plain string, so both
    // ordering and a route without points are covered.
    const QByteArray routes = R"({
        "1718352000-Morning": {
            "a": {"Order": 2, "Speed": "31", "Time": "15.06.2024 01:05", "XY": "29.0,41.0", "UnitLabel": "mph"},
            "b": {"Order": 1, "Speed": "0", "Time": "14.06.2024 23:50", "XY": "29.0,41.01", "UnitLabel": "mph"}},
        "1718438400_Evening_x": "plain"})";
    QCOMPARE(tachora({"db", "set", installKey + "/RecordList", QString::fromUtf8(routes)}).status, 0);
}

void RoutesCommandTest::routesListsTitlesNewestFirst()
{
    const Run run = tachora({"routes"});
    QCOMPARE(run.status, 0);
    // Sorted by the leading number, highest first: Evening is row 0 and Morning row 1. Only the
    // key with underscores is shortened to its middle part.
    QCOMPARE(QJsonDocument::fromJson(run.out).array(), QJsonArray({"Evening", "1718352000-Morning"}));
}

void RoutesCommandTest::routeShowsWhatTheDetailShows()
{
    const Run run = tachora({"route", "1"});
    QCOMPARE(run.status, 0);
    const QJsonObject shown = QJsonDocument::fromJson(run.out).object();
    QCOMPARE(shown.value("unit").toString(), QStringLiteral("mph"));
    QCOMPARE(shown.value("min").toString(), QStringLiteral("0"));
    // (0 + 31) / 2 is 15.5, shown without its fraction.
    QCOMPARE(shown.value("avg").toString(), QStringLiteral("15"));
    QCOMPARE(shown.value("max").toString(), QStringLiteral("31"));
    // 0.01 degrees of latitude is about 1.11 km, not converted to miles.
    QCOMPARE(shown.value("distance").toString(), QStringLiteral("1.11"));
    // The ride passes midnight, 23:50 to 01:05, so the dates are needed to get 75 minutes.
    QCOMPARE(shown.value("time").toString(), QStringLiteral("01:15"));
    QCOMPARE(shown.value("segments").toArray(), QJsonArray({2}));
    const QJsonArray markers = shown.value("markers").toArray();
    QCOMPARE(markers.size(), 2);
    QCOMPARE(markers[0].toObject().value("title").toString(), QStringLiteral("Start"));
    // The latitude is the second number in XY, and 41.01 comes from the record with Order 1.
    QCOMPARE(markers[0].toObject().value("latitude").toDouble(), 41.01);

    const QJsonObject plain = QJsonDocument::fromJson(tachora({"route", "0"}).out).object();
    QCOMPARE(plain.value("unit").toString(), QStringLiteral("km/h"));
    QVERIFY(plain.value("markers").toArray().isEmpty());
}

void RoutesCommandTest::badRowsAreRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Rows count from 0, so with two routes 2 is just past the end.
    QTest::newRow("past the end") << QStringList{"route", "2"};
    QTest::newRow("negative") << QStringList{"route", "-1"};
    QTest::newRow("not a number") << QStringList{"route", "first"};
    QTest::newRow("missing") << QStringList{"route"};
}

void RoutesCommandTest::badRowsAreRefused()
{
    QFETCH(QStringList, arguments);
    const Run run = tachora(arguments);
    QVERIFY(run.status != 0);
    // A refused row prints no JSON at all; the explanation goes to the error stream.
    QVERIFY(run.out.isEmpty());
    QVERIFY(run.err.contains("row"));
}

// A real car log replayed and recorded through the map screen, then read back through the
// archive: the detail's distance agrees with the recorder's own count.
void RoutesCommandTest::replayedRealDriveShowsItsTrack()
{
    const QString shared = qEnvironmentVariable("TACHORA_SHARED_DATA");
    const QString log = shared + QStringLiteral("/gps/around-visnjan-with-car.gpx");
    // Skips where the shared logs are not set up, since the test cannot supply them itself.
    if (shared.isEmpty() || !QFileInfo::exists(log))
        QSKIP("the shared GPS logs are not available");
    QTemporaryDir dir;
    const Run drive = tachoraIn(dir.path(), {"drive", "--gps", "gpx:" + log, "--record", "Visnjan", "--keep-recording", "--speedup", "1000"});
    QVERIFY2(drive.status == 0, drive.err.constData());
    const QList<QByteArray> lines = drive.out.split('\n');
    const QJsonObject last = QJsonDocument::fromJson(lines.last()).object();
    // Takes the number from text such as "12.3 km".
    const double recordedKm = last.value("distance").toString().split(' ').first().toDouble();
    // Two records are the least that can give both a start and an end marker below.
    QVERIFY(last.value("stored").toInt() >= 2);

    const QJsonArray titles = QJsonDocument::fromJson(tachoraIn(dir.path(), {"routes"}).out).array();
    QCOMPARE(titles.size(), 1);
    // Only the ending is compared, as the part before the name is generated.
    QVERIFY(titles[0].toString().endsWith("-Visnjan"));
    const QJsonObject shown = QJsonDocument::fromJson(tachoraIn(dir.path(), {"route", "0"}).out).object();
    QCOMPARE(shown.value("unit").toString(), QStringLiteral("km/h"));
    QCOMPARE(shown.value("markers").toArray().size(), 2);
    QVERIFY(!shown.value("segments").toArray().isEmpty());
    // Allows 5 percent between the recorder's running count and the distance worked out from the
    // stored points.
    QVERIFY(qAbs(shown.value("distance").toString().toDouble() - recordedKm) < 0.05 * recordedKm);
    QVERIFY(shown.value("min").toString().toInt() <= shown.value("avg").toString().toInt());
    QVERIFY(shown.value("avg").toString().toInt() <= shown.value("max").toString().toInt());
}

// Runs the slots without a GUI application; the include below supplies the moc code for the class
// defined here.
QTEST_GUILESS_MAIN(RoutesCommandTest)
#include "tst_routes_command.moc"
