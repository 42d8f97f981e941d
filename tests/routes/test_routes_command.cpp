/*
 * Runs the tachora binary as a child process against temporary data directories and checks the
 * JSON, error text, GPX files and stored tree it leaves. Routes typed in as JSON test listing,
 * detail and export; GPX files built here or taken from a fixture test import, and a real log
 * tests drive. The seeded directory is filled once by initTestCase and from then on only read, so
 * rows 0 and 1 keep their meaning in the tests that use it. Tests that import or record make
 * directories of their own.
 */
#include "platform/location/gpx/GpxTrack.h"
#include "support/GpsBabel.h"
#include "support/TachoraRun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A file that cannot be opened comes back as a track with its error set and no segments, so a
// caller checks one field for both an opening failure and a parse failure.
GpxTrack readGpx(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        GpxTrack unread;
        unread.error = file.errorString();
        return unread;
    }
    return GpxTrack::read(file);
}

// Six points a few seconds apart heading north (fixtures/small-trip.gpx); the second lies 5 m
// from the first and is not recorded, the fourth comes without a speed, the last without a time.
QByteArray smallTrip()
{
    // ROUTES_FIXTURES must be defined by the build as a string literal, as it is joined to the
    // file name at compile time. An unreadable fixture gives empty bytes.
    QFile file(QStringLiteral(ROUTES_FIXTURES "/small-trip.gpx"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// `points` track points a second apart heading north, each 20 m from the one before but every
// seventh only 5 m (not recorded), with speeds of their own: a track longer than the few
// thousand records the import stores at a time.
QByteArray longTrack(int points)
{
    const QDateTime start(QDate(2024, 6, 14), QTime(8, 0), Qt::UTC);
    QByteArray gpx = "<gpx version=\"1.1\"><trk><name>Long</name><trkseg>\n";
    double latitude = 45;
    for (int i = 0; i < points; ++i) {
        // A degree of latitude is taken as 111132 m. Of 10000 points, the 1428 with i % 7 == 6 lie
        // only 5 m on, which leaves the 8572 records the expected summary counts. The point after
        // a short step is 25 m from the last record and is recorded again.
        latitude += (i % 7 == 6 ? 5.0 : 20.0) / 111132;
        // Speeds run from 5 to 27 m/s in a cycle of 23, which become the summary's 18 and 97 km/h.
        // Seven decimals keep the latitude to about a centimetre, fine enough for the 5 m steps.
        gpx += QStringLiteral(
                   "<trkpt lat=\"%1\" lon=\"13\"><time>%2</time><extensions><speed>%3</speed></extensions></trkpt>\n")
                   .arg(latitude, 0, 'f', 7)
                   .arg(start.addSecs(i).toString(Qt::ISODate))
                   .arg(5 + i % 23)
                   .toUtf8();
    }
    return gpx + "</trkseg></trk></gpx>\n";
}

// The install's node with each route's generated point keys replaced by their rank ("0", "1",
// ...), which the records' Order must follow; empty when the keys are out of Order.
QJsonObject withRankedKeys(QJsonObject install)
{
    // QJsonObject iterates its keys in sorted order, so the loop below meets the records as a
    // reader going by key would.
    QJsonObject routes = install.value("RecordList").toObject();
    for (auto route = routes.begin(); route != routes.end(); ++route) {
        const QJsonObject records = route->toObject();
        QJsonObject ranked;
        int rank = 0;
        for (auto record = records.begin(); record != records.end(); ++record, ++rank) {
            // Order counts from 1 and the rank from 0. One record out of step empties the whole
            // result, which the caller must tell apart from a real tree.
            if (record.value().toObject().value("Order").toInt() != rank + 1)
                return {};
            ranked.insert(QString::number(rank), record.value());
        }
        *route = ranked;
    }
    install.insert("RecordList", routes);
    return install;
}

// The point records of a data directory's only route, in their order, without generated keys.
QVariantList recordsIn(const QJsonObject &routes)
{
    // No route, or more than one, gives an empty list, so a test that expects records also proves
    // that a single route was stored.
    if (routes.size() != 1)
        return {};
    QVariantList records = routes.begin()->toObject().toVariantMap().values();
    // The values arrive sorted by key, which need not be the recorded order, as with the seeded
    // keys "a" and "b". Sorting by Order puts them right, and records of equal Order keep their
    // key order.
    std::stable_sort(records.begin(), records.end(), [](const QVariant &a, const QVariant &b) {
        return a.toMap().value("Order").toInt() < b.toMap().value("Order").toInt();
    });
    return records;
}
}

// Qt Test runs the private slots in the order declared and calls a slot once for each row of its
// _data partner. Helpers stay outside the slots section, or they would be run as tests.
class RoutesCommandTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs before the other slots; if it fails, Qt Test runs none of them, so they can rely on the
    // seeded routes.
    void initTestCase();
    void routesListsTitlesNewestFirst();
    void routeShowsWhatTheDetailShows();
    void badRowsAreRefused_data();
    void badRowsAreRefused();
    void replayedRealDriveShowsItsTrack();
    void routeExportsGpxThroughTheShareSheet();
    void gpxExportFailuresAreReported_data();
    void gpxExportFailuresAreReported();
    void importStoresATrackAsRecorded();
    void importStoresTheSameTreeBatchByBatch_data();
    void importStoresTheSameTreeBatchByBatch();
    void importExportImportKeepsTheRecords();
    void importKeepsWhatAReplayShows();
    void importMeasuresStepsFromTheLastRecordedPoint();
    void importRefusesWhatItCannotStore_data();
    void importRefusesWhatItCannotStore();

private:
    // For tests of the seeded directory only. A command that writes here would change what later
    // tests see.
    TachoraRun tachora(const QStringList &arguments) { return runTachora(m_dir.path(), arguments); }

    static QJsonObject routesIn(const QString &dataDir) { return installIn(dataDir).value("RecordList").toObject(); }

    // The install's node: its routes and their summaries.
    static QJsonObject installIn(const QString &dataDir)
    {
        // The node's key is generated per data directory, so it has to be asked for with a first
        // run before the second can fetch the node. Output that is no JSON object ends as an empty
        // object instead of an error.
        const QString installKey =
            QJsonDocument::fromJson(runTachora(dataDir, {"info"}).out).object().value("installKey").toString();
        const TachoraRun get = runTachora(dataDir, {"db", "get", installKey});
        return QJsonDocument::fromJson(get.out).object();
    }

    static void writeFile(const QString &path, const QByteArray &contents)
    {
        QFile file(path);
        // A failed check returns from this helper alone: the test is marked failed, but the caller
        // carries on with its next line.
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(contents), contents.size());
    }

    static TachoraRun runTachora(const QString &dataDir, const QStringList &arguments)
    {
        QProcess process;
        // Arguments go to the process as a list with no shell between, so names with spaces such
        // as "Coast road.gpx" need no quoting.
        process.start(QStringLiteral(TACHORA_BINARY), QStringList{"--data-dir", dataDir} + arguments);
        process.waitForFinished(60000);
        // A crash is reported as -1, which no test accepts as success or as a proper refusal.
        // Standard output is trimmed so that splitting it into lines leaves no empty last one; the
        // error text is kept as written.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput().trimmed(), process.readAllStandardError()};
    }

    // Holds the seeded routes for the whole run and is deleted with the test object.
    QTemporaryDir m_dir;
};

void RoutesCommandTest::initTestCase()
{
    const TachoraRun info = tachora({"info"});
    QCOMPARE(info.status, 0);
    const QString installKey = QJsonDocument::fromJson(info.out).object().value("installKey").toString();
    QVERIFY(!installKey.isEmpty());
    // Key "a" carries Order 2 and "b" Order 1, so code that went by key would start the route at
    // the wrong end. The second route is a bare string with no points, to cover a route without a
    // track.
    const QByteArray routes = R"({
        "1718352000-Morning": {
            "a": {"Order": 2, "Speed": "31", "Time": "15.06.2024 01:05", "XY": "29.0,41.0", "UnitLabel": "mph"},
            "b": {"Order": 1, "Speed": "0", "Time": "14.06.2024 23:50", "XY": "29.0,41.01", "UnitLabel": "mph"}},
        "1718438400_Evening_x": "plain"})";
    QCOMPARE(tachora({"db", "set", installKey + "/RecordList", QString::fromUtf8(routes)}).status, 0);
}

void RoutesCommandTest::routesListsTitlesNewestFirst()
{
    const TachoraRun run = tachora({"routes"});
    QCOMPARE(run.status, 0);
    // The larger number in front comes first, which makes Evening row 0 and Morning row 1 in the
    // tests below. A key with underscores is listed by its middle part, one without them in full.
    QCOMPARE(QJsonDocument::fromJson(run.out).array(), QJsonArray({"Evening", "1718352000-Morning"}));
}

void RoutesCommandTest::routeShowsWhatTheDetailShows()
{
    const TachoraRun run = tachora({"route", "1"});
    QCOMPARE(run.status, 0);
    const QJsonObject shown = QJsonDocument::fromJson(run.out).object();
    QCOMPARE(shown.value("unit").toString(), QStringLiteral("mph"));
    QCOMPARE(shown.value("min").toString(), QStringLiteral("0"));
    // The mean of 0 and 31 is 15.5 and is shown cut to 15.
    QCOMPARE(shown.value("avg").toString(), QStringLiteral("15"));
    QCOMPARE(shown.value("max").toString(), QStringLiteral("31"));
    // The points lie 0.01 degrees of latitude apart, about 1.11 km; the distance stays in
    // kilometres although the speeds are in mph.
    QCOMPARE(shown.value("distance").toString(), QStringLiteral("1.11"));
    // From 23:50 to 01:05 is 75 minutes across midnight, so the dates must count and not just the
    // clock times.
    QCOMPARE(shown.value("time").toString(), QStringLiteral("01:15"));
    // One segment of two points: the detail does not break at the 75 minute gap, while the GPX
    // export does.
    QCOMPARE(shown.value("segments").toArray(), QJsonArray({2}));
    const QJsonArray markers = shown.value("markers").toArray();
    QCOMPARE(markers.size(), 2);
    QCOMPARE(markers[0].toObject().value("title").toString(), QStringLiteral("Start"));
    // XY holds longitude before latitude. 41.01 belongs to the record with Order 1, which shows
    // that the start marker follows Order.
    QCOMPARE(markers[0].toObject().value("latitude").toDouble(), 41.01);

    const QJsonObject plain = QJsonDocument::fromJson(tachora({"route", "0"}).out).object();
    // With no record to give a unit, the detail falls back to km/h and has no markers.
    QCOMPARE(plain.value("unit").toString(), QStringLiteral("km/h"));
    QVERIFY(plain.value("markers").toArray().isEmpty());
}

void RoutesCommandTest::badRowsAreRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Two routes are seeded, so 2 is the first row that does not exist.
    QTest::newRow("past the end") << QStringList{"route", "2"};
    QTest::newRow("negative") << QStringList{"route", "-1"};
    QTest::newRow("not a number") << QStringList{"route", "first"};
    QTest::newRow("missing") << QStringList{"route"};
}

void RoutesCommandTest::badRowsAreRefused()
{
    QFETCH(QStringList, arguments);
    const TachoraRun run = tachora(arguments);
    // Any failing status will do here; what counts is that nothing reaches standard output and
    // that the error names the row.
    QVERIFY(run.status != 0);
    QVERIFY(run.out.isEmpty());
    QVERIFY(run.err.contains("row"));
}

// A real car log replayed and recorded through the map screen, then read back through the
// archive: the detail's distance agrees with the recorder's own count, and its GPX export holds
// each record once. Replayed again into the same route (a resume after a crash), the export
// starts a second segment where the second run begins.
void RoutesCommandTest::replayedRealDriveShowsItsTrack()
{
    const QString shared = qEnvironmentVariable("TACHORA_SHARED_DATA");
    const QString log = shared + QStringLiteral("/gps/around-visnjan-with-car.gpx");
    // The log lies outside the test's own fixtures, so a machine without it skips this test
    // instead of failing it.
    if (shared.isEmpty() || !QFileInfo::exists(log))
        QSKIP("the shared GPS logs are not available");
    QTemporaryDir dir;
    const TachoraRun drive = runTachora(dir.path(), {"drive", "--gps", "gpx:" + log, "--record", "Visnjan", "--keep-recording", "--speedup", "1000"});
    QVERIFY2(drive.status == 0, drive.err.constData());
    const QList<QByteArray> lines = drive.out.split('\n');
    // The drive prints one JSON object per line, and the last one holds the final totals.
    const QJsonObject last = QJsonDocument::fromJson(lines.last()).object();
    // The distance is text with its unit after a space, so only the part before the space is a
    // number.
    const double recordedKm = last.value("distance").toString().split(' ').first().toDouble();
    QVERIFY(last.value("stored").toInt() >= 2);

    const QJsonArray titles = QJsonDocument::fromJson(runTachora(dir.path(), {"routes"}).out).array();
    QCOMPARE(titles.size(), 1);
    QVERIFY(titles[0].toString().endsWith("-Visnjan"));
    const QJsonObject shown = QJsonDocument::fromJson(runTachora(dir.path(), {"route", "0"}).out).object();
    QCOMPARE(shown.value("unit").toString(), QStringLiteral("km/h"));
    QCOMPARE(shown.value("markers").toArray().size(), 2);
    QVERIFY(!shown.value("segments").toArray().isEmpty());
    // The two distances are worked out separately and may differ by up to 5 percent, for example
    // 0.5 km on a 10 km drive.
    QVERIFY(qAbs(shown.value("distance").toString().toDouble() - recordedKm) < 0.05 * recordedKm);
    QVERIFY(shown.value("min").toString().toInt() <= shown.value("avg").toString().toInt());
    QVERIFY(shown.value("avg").toString().toInt() <= shown.value("max").toString().toInt());

    const QString path = dir.filePath("visnjan.gpx");
    // Exports the route anew over the same path, compares it point by point with the stored
    // records and returns the segment sizes. A failure gives a single negative number that no size
    // can equal: -1 for a failed export, -2 for a point that does not match its record, -3 for
    // records left over.
    const auto exportedSegments = [&]() -> QList<qsizetype> {
        const TachoraRun exported = runTachora(dir.path(), {"route", "0", "--gpx", path});
        if (exported.status != 0)
            return {-1};
        const GpxTrack gpx = readGpx(path);
        const QVariantList records = recordsIn(routesIn(dir.path()));
        QList<qsizetype> sizes;
        // Runs on across segments, since the records are one list however the export divides them.
        qsizetype at = 0;
        for (const QList<GpxTrackPoint> &segment : gpx.segments) {
            sizes.append(segment.size());
            for (const GpxTrackPoint &point : segment) {
                // Past the last record, value() gives an empty entry whose XY does not split in
                // two, so a surplus point ends as -2 and not as an access out of range.
                const QStringList xy = records.value(at++).toMap().value("XY").toString().split(',');
                if (!point.time.isValid() || !point.speed || xy.size() != 2 ||
                    std::abs(point.coordinate.longitude - xy[0].toDouble()) > 1e-7 ||
                    std::abs(point.coordinate.latitude - xy[1].toDouble()) > 1e-7)
                    return {-2};
            }
        }
        return at == records.size() ? sizes : QList<qsizetype>{-3};
    };
    // Stops of up to two minutes are no break: one segment, every record once, in Order.
    const qsizetype firstRun = recordsIn(routesIn(dir.path())).size();
    QCOMPARE(exportedSegments(), QList<qsizetype>{firstRun});
    // The same log again: the resumed run's times start eight minutes before the last record's.
    const TachoraRun resumed = runTachora(dir.path(), {"drive", "--gps", "gpx:" + log, "--speedup", "1000"});
    QVERIFY2(resumed.status == 0, resumed.err.constData());
    const qsizetype secondRun = recordsIn(routesIn(dir.path())).size() - firstRun;
    QVERIFY(secondRun >= 2);
    QCOMPARE(exportedSegments(), (QList<qsizetype>{firstRun, secondRun}));
    // Reads the file written by the latest exportedSegments call, so it holds both runs.
    const GpxTrack gpx = readGpx(path);

    // GPSBabel serves as a second, independent reader: it must accept the export without a
    // warning, and with tracks on it must list as many points as GpxTrack found.
    for (bool withTracks : {false, true}) {
        const std::optional<GpsBabel::Run> babel = GpsBabel::readGpx(path, withTracks);
        if (!babel)
            QSKIP("gpsbabel is not installed");
        QVERIFY2(babel->warnings.isEmpty(), babel->warnings.constData());
        QCOMPARE(babel->exitCode, 0);
        if (withTracks)
            QCOMPARE(babel->out.count('\n'), gpx.pointCount());  // below the header
    }
}

// The mph route of two points 75 minutes apart: a segment each, times from local to UTC, mph back
// to metres per second by the readout's own factor (km/h = mph x 1.6).
void RoutesCommandTest::routeExportsGpxThroughTheShareSheet()
{
    QTemporaryDir out;
    const QString path = out.filePath("morning.gpx");
    const TachoraRun run = tachora({"route", "1", "--gpx", path});
    QVERIFY2(run.status == 0, run.err.constData());
    QCOMPARE(QJsonDocument::fromJson(run.out).object().value("gpx").toString(), path);
    const GpxTrack gpx = readGpx(path);
    QVERIFY2(gpx.error.isEmpty(), qPrintable(gpx.error));
    QCOMPARE(gpx.name, QStringLiteral("1718352000-Morning"));
    QCOMPARE(gpx.segments.size(), 2);
    QCOMPARE(gpx.pointCount(), 2);
    const GpxTrackPoint &first = gpx.segments[0][0];
    const GpxTrackPoint &last = gpx.segments[1][0];
    // The coordinate takes latitude first, the reverse of the stored "29.0,41.01".
    QCOMPARE(first.coordinate, (CLLocationCoordinate2D{41.01, 29.0}));
    QCOMPARE(last.coordinate, (CLLocationCoordinate2D{41.0, 29.0}));
    // Reads the text as local time and converts it, just as the export must, so the comparison
    // holds in whatever time zone the test runs.
    const auto local = [](const char *text) {
        return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("dd.MM.yyyy HH:mm")).toUTC();
    };
    QCOMPARE(first.time, local("14.06.2024 23:50"));
    QCOMPARE(last.time, local("15.06.2024 01:05"));
    // A standstill is a known speed: 0 has to be written out, not dropped as if it were missing.
    QCOMPARE(*first.speed, 0.0);
    // 31 mph x 1.6 is 49.6 km/h, or 13.778 m/s. The exact mile would give about 13.858, well
    // outside the tolerance, so the factor itself is tested.
    QVERIFY(std::abs(*last.speed - 31 * 1.6 / 3.6) < 0.001);
}

void RoutesCommandTest::gpxExportFailuresAreReported_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("message");
    // Row 0 is the seeded bare string, which fails before a file is needed; the next row has a
    // track but nowhere to put it, as the export does not create folders.
    QTest::newRow("a route without a track") << "0" << "plain.gpx" << QByteArray("no track to export");
    QTest::newRow("a folder that does not exist") << "1" << "missing/morning.gpx" << QByteArray("could not be saved to");
}

void RoutesCommandTest::gpxExportFailuresAreReported()
{
    QFETCH(QString, row);
    QFETCH(QString, file);
    QFETCH(QByteArray, message);
    QTemporaryDir out;
    const TachoraRun run = tachora({"route", row, "--gpx", out.filePath(file)});
    QCOMPARE(run.status, 1);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains(message), run.err.constData());
    // A failed export must not leave an empty or partial file behind.
    QVERIFY(!QFileInfo::exists(out.filePath(file)));
}

// Points under 15 m from the last recorded one are left out; speeds from the file or from the
// way over the time, in the unit shown; times in local time to the minute.
void RoutesCommandTest::importStoresATrackAsRecorded()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("trip.gpx"), smallTrip());
    const TachoraRun run = runTachora(dir.path(), {"import", dir.filePath("trip.gpx")});
    QVERIFY2(run.status == 0, run.err.constData());
    // The key starts with the first point's time in seconds, 20:50:05 UTC. Four of the six points
    // remain, without the one too near and the one with no time.
    QCOMPARE(QJsonDocument::fromJson(run.out).object(), (QJsonObject{{"route", "1718398205-Trip"}, {"records", 4}}));
    const QVariantList records = recordsIn(routesIn(dir.path()));
    QCOMPARE(records.size(), 4);
    // Builds the expected text from UTC through the machine's own zone, so these records match
    // wherever the test runs.
    const auto time = [](int minute) {
        return QDateTime(QDate(2024, 6, 14), QTime(20, minute), Qt::UTC).toLocalTime().toString("dd.MM.yyyy HH:mm");
    };
    const QList<QVariantMap> expected = {
        {{"Order", 1}, {"Speed", "18"}, {"Time", time(50)}, {"XY", "13.0,45.0"}, {"UnitLabel", "km/h"}},
        {{"Order", 2}, {"Speed", "21"}, {"Time", time(50)}, {"XY", "13.0,45.0003"}, {"UnitLabel", "km/h"}},
        {{"Order", 3}, {"Speed", "6"}, {"Time", time(51)}, {"XY", "13.0,45.0012"}, {"UnitLabel", "km/h"}},
        {{"Order", 4}, {"Speed", "11"}, {"Time", time(51)}, {"XY", "13.0005,45.002"}, {"UnitLabel", "km/h"}},
    };
    for (qsizetype i = 0; i < expected.size(); ++i)
        QCOMPARE(records[i].toMap(), expected[i]);
    QCOMPARE(QJsonDocument::fromJson(runTachora(dir.path(), {"routes"}).out).array(), QJsonArray({"1718398205-Trip"}));

    // A track without a name takes its file's.
    writeFile(dir.filePath("Coast road.gpx"), smallTrip().replace("<name>Trip</name>", ""));
    // This adds a second route to the directory, so the name is taken from the command's answer;
    // recordsIn would now return nothing.
    const TachoraRun unnamed = runTachora(dir.path(), {"import", dir.filePath("Coast road.gpx")});
    QCOMPARE(QJsonDocument::fromJson(unnamed.out).object().value("route").toString(), QStringLiteral("1718398205-Coast road"));
}

void RoutesCommandTest::importStoresTheSameTreeBatchByBatch_data()
{
    QTest::addColumn<QByteArray>("gpx");
    QTest::addColumn<QByteArray>("summary");
    QTest::addColumn<QByteArray>("treeDigest");
    // Average 14 is (18 + 21 + 6 + 11) / 4, and the distance is in metres. The times are local at
    // three hours ahead of UTC, 20:50 becoming 23:50, so summary and digest hold only in such a
    // zone. Keys stand in alphabetical order because QJsonObject sorts them.
    QTest::newRow("a few points")
        << smallTrip()
        << QByteArray(R"({"1718398205-Trip":{"AvgSpeed":14,"Distance":230.61192753923774,"EndTime":"14.06.2024 23:51",)"
                      R"("MaxSpeed":21,"MinSpeed":6,"Points":4,"StartTime":"14.06.2024 23:50","UnitLabel":"km/h"}})")
        << QByteArray("22a4e56c997a9714e2b800eb6cd0402827969c0f300e34f8615932fa2f7960da");
    // The last point comes 9999 seconds after 08:00 UTC, at 10:46:39, hence the end time 13:46.
    QTest::newRow("several batches")
        << longTrack(10000)
        << QByteArray(
               R"({"1718352000-Long":{"AvgSpeed":57,"Distance":178584.86679304676,"EndTime":"14.06.2024 13:46",)"
               R"("MaxSpeed":97,"MinSpeed":18,"Points":8572,"StartTime":"14.06.2024 11:00","UnitLabel":"km/h"}})")
        << QByteArray("1d565e7eedaba29c7277184f6af04e9682d7b38640945cea5151f619704db007");
}

// The install's whole tree after an import (route key, records and their order, summary) is the
// one the import stored when it wrote the route in one piece, pinned here by its digest.
void RoutesCommandTest::importStoresTheSameTreeBatchByBatch()
{
    QFETCH(QByteArray, gpx);
    QFETCH(QByteArray, summary);
    QFETCH(QByteArray, treeDigest);
    QTemporaryDir dir;
    writeFile(dir.filePath("in.gpx"), gpx);
    const TachoraRun run = runTachora(dir.path(), {"import", dir.filePath("in.gpx")});
    QVERIFY2(run.status == 0, run.err.constData());
    // Generated keys differ from run to run and would change the digest each time; their ranks do
    // not.
    const QJsonObject install = withRankedKeys(installIn(dir.path()));
    // Catches keys out of order as well as a tree that could not be read, both of which give an
    // empty object.
    QVERIFY(!install.isEmpty());
    // Compared before the digest because a wrong summary shows its values on failure, whereas a
    // digest only tells that something differs.
    QCOMPARE(QJsonDocument(install.value("RouteSummaries").toObject()).toJson(QJsonDocument::Compact), summary);
    const QByteArray tree = QJsonDocument(install).toJson(QJsonDocument::Compact);
    QCOMPARE(QCryptographicHash::hash(tree, QCryptographicHash::Sha256).toHex(), treeDigest);
}

// What leaves as GPX comes back as the same records; only the key's seconds, which the records
// do not keep, move to the start of the minute.
void RoutesCommandTest::importExportImportKeepsTheRecords()
{
    QTemporaryDir first;
    // The second import needs an empty archive, or recordsIn would find two routes and return
    // nothing.
    QTemporaryDir second;
    writeFile(first.filePath("trip.gpx"), smallTrip());
    QCOMPARE(runTachora(first.path(), {"import", first.filePath("trip.gpx"), "--name", "Trip"}).status, 0);
    const TachoraRun exported = runTachora(first.path(), {"route", "0", "--gpx", first.filePath("out.gpx")});
    QVERIFY2(exported.status == 0, exported.err.constData());
    const TachoraRun again = runTachora(second.path(), {"import", first.filePath("out.gpx"), "--name", "Trip"});
    QVERIFY2(again.status == 0, again.err.constData());
    // The first key began with 1718398205, at 20:50:05. The export knows only 20:50, so the new
    // key is five seconds lower.
    QCOMPARE(QJsonDocument::fromJson(again.out).object().value("route").toString(), QStringLiteral("1718398200-Trip"));
    const QVariantList records = recordsIn(routesIn(first.path()));
    QCOMPARE(records.size(), 4);
    QCOMPARE(recordsIn(routesIn(second.path())), records);
}

// Import and replay read a file alike: a point from 1970 or 2079 is untimed, a point without a
// fix is no reading, and a speed worked out from a jump no car makes is unknown (shown as 0).
void RoutesCommandTest::importKeepsWhatAReplayShows()
{
    const auto point = [](const char *latitude, const char *time, const char *more = "") {
        return QStringLiteral("<trkpt lat=\"%1\" lon=\"13\"><time>%2</time>%3</trkpt>").arg(latitude, time, more);
    };
    // The third point's 55 m/s would show as 198 if it were counted. The fourth makes 100 m in 20
    // s, 5 m/s or 18 km/h, only when measured from the first point, so the two between must not
    // serve as a base.
    const QString track = point("45.0000", "2024-06-14T20:50:00Z", "<speed>5</speed>") +
                          point("45.0003", "1970-01-01T00:00:00Z") +
                          point("45.0006", "2024-06-14T20:50:10Z", "<speed>55</speed><fix>none</fix>") +
                          point("45.0009", "2024-06-14T20:50:20Z")   // 100 m in 20 s from the first
                          + point("45.0300", "2024-06-14T20:50:21Z") // 3 km in a second
                          + point("45.0303", "2079-06-14T20:50:22Z");
    QTemporaryDir dir;
    const QString path = dir.filePath("odd.gpx");
    writeFile(path, ("<gpx version=\"1.1\"><trk><name>Odd</name><trkseg>" + track + "</trkseg></trk></gpx>").toUtf8());

    const TachoraRun imported = runTachora(dir.path(), {"import", path});
    QVERIFY2(imported.status == 0, imported.err.constData());
    QStringList stored;
    for (const QVariant &record : recordsIn(routesIn(dir.path())))
        stored << record.toMap().value("XY").toString() + ' ' + record.toMap().value("Speed").toString();
    // The jump costs the fifth point its speed but not its place: it is still recorded, with 0.
    QCOMPARE(stored, (QStringList{"13.0,45.0 18", "13.0,45.0009 18", "13.0,45.03 0"}));

    // Replays without recording, so only the printed speeds are compared; one line per reading
    // also shows that the same three points were dropped.
    const TachoraRun replayed = runTachora(dir.path(), {"drive", "--gps", "gpx:" + path, "--speedup", "0"});
    QVERIFY2(replayed.status == 0, replayed.err.constData());
    QStringList shown;
    for (const QByteArray &line : replayed.out.trimmed().split('\n'))
        shown << QJsonDocument::fromJson(line).object().value("speed").toString();
    QCOMPARE(shown, (QStringList{"18", "18", "0"}));
}

// Points 10 m apart, each nearer than 15 m to the one before, move on all the same: every second
// one lies 20 m from the last recorded point and is recorded.
void RoutesCommandTest::importMeasuresStepsFromTheLastRecordedPoint()
{
    QString track;
    // The index fills the last digit of the seconds, so the loop must stay below ten points.
    for (int i = 0; i < 7; ++i)
        track += QStringLiteral("<trkpt lat=\"%1\" lon=\"13\"><time>2024-06-14T20:50:0%2Z</time></trkpt>")
                     .arg(45 + i * 0.00009, 0, 'f', 5)
                     .arg(i);
    QTemporaryDir dir;
    const QString path = dir.filePath("creep.gpx");
    writeFile(path, ("<gpx version=\"1.1\"><trk><name>Creep</name><trkseg>" + track + "</trkseg></trk></gpx>").toUtf8());

    const TachoraRun imported = runTachora(dir.path(), {"import", path});
    QVERIFY2(imported.status == 0, imported.err.constData());
    QStringList stored;
    for (const QVariant &record : recordsIn(routesIn(dir.path())))
        stored << record.toMap().value("XY").toString();
    // Points 0, 2, 4 and 6. Measured from the point before instead, no step would reach 15 m and
    // only the first would be stored.
    QCOMPARE(stored, (QStringList{"13.0,45.0", "13.0,45.00018", "13.0,45.00036", "13.0,45.00054"}));
}

void RoutesCommandTest::importRefusesWhatItCannotStore_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("not GPX") << QByteArray("$GPRMC,120000,A,4807.0,N,01131.0,E,0,0,150324,,,A*00\n") << QStringList()
                             << QByteArray("is not a GPX file");
    QTest::newRow("cut off") << smallTrip().left(400) << QStringList() << QByteArray("is not a GPX file");
    // The 40 bytes dropped take the closing tags and a piece of the last point, so the fault shows
    // only after thousands of good points, when earlier batches must be taken back.
    QTest::newRow("cut off after batches were stored")
        << longTrack(10000).chopped(40) << QStringList() << QByteArray("is not a GPX file");
    QTest::newRow("no timed points")
        << QByteArray("<gpx version=\"1.1\"><trk><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk></gpx>")
        << QStringList() << QByteArray("no timed track points");
    // The slash separates the parts of a database path, as in the one initTestCase writes to.
    QTest::newRow("a name a key cannot hold") << smallTrip() << QStringList{"--name", "a/b"}
                                              << QByteArray("A name cannot contain");
    // Empty contents tell the test not to create the file at all.
    QTest::newRow("no file") << QByteArray() << QStringList() << QByteArray("cannot read");
}

void RoutesCommandTest::importRefusesWhatItCannotStore()
{
    QFETCH(QByteArray, contents);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, message);
    QTemporaryDir dir;
    const QString path = dir.filePath("in.gpx");
    if (!contents.isEmpty())
        writeFile(path, contents);
    const TachoraRun run = runTachora(dir.path(), QStringList{"import", path} + options);
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(message), run.err.constData());
    QCOMPARE(run.err.count("tachora: "), 1);  // one line of its own among the app's log
    // Whatever was stored before the refusal must be gone, both the records and their summary.
    const QJsonObject install = installIn(dir.path());
    QVERIFY(install.value("RecordList").toObject().isEmpty());
    QVERIFY(install.value("RouteSummaries").toObject().isEmpty());
}

// Starts without a GUI application, so no display is needed. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(RoutesCommandTest)
#include "test_routes_command.moc"
