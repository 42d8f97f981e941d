#include "platform/location/nmea/NmeaDecoder.h"
#include "screenkit/StoredNames.h"
#include "screenkit/CoordinateText.h"
#include "screenkit/SpeedReadout.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

namespace {
const QString DemoDrive = QStringLiteral(TACHORA_SOURCE_DIR "/resources/drives/demo.nmea");
constexpr int ProcessTimeoutMs = 240000;

QStringList tachoraArguments(const QString &dataDir, const QStringList &arguments)
{
    return QStringList{QStringLiteral("--data-dir"), dataDir} + arguments;
}

QByteArray runTachora(const QString &dataDir, const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(TACHORA_BINARY), tachoraArguments(dataDir, arguments));
    if (!process.waitForFinished(ProcessTimeoutMs) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

QStringList drive(const QString &dataDir, const QStringList &arguments, const QString &log = DemoDrive)
{
    return QString::fromUtf8(runTachora(dataDir, QStringList{QStringLiteral("drive"), QStringLiteral("--gps"),
                                                             QStringLiteral("nmea:") + log}
                                                     + arguments))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The routes of the data directory's only installation, as "tachora db get" shows them.
QJsonObject storedRoutes(const QString &dataDir)
{
    const QJsonObject root = QJsonDocument::fromJson(runTachora(dataDir, {QStringLiteral("db"), QStringLiteral("get"), QStringLiteral("/")})).object();
    if (root.size() != 1)
        return {};
    return root.begin()->toObject().value(DatabaseNames::RouteList).toObject();
}

// A recorded drive of the demo as NAME, fast; its exit code, and its stderr in `errors`.
int recordDemo(const QString &dataDir, const QString &name, QString *errors)
{
    QProcess app;
    app.start(QStringLiteral(TACHORA_BINARY),
              tachoraArguments(dataDir, {QStringLiteral("drive"), QStringLiteral("--gps"), QStringLiteral("nmea:") + DemoDrive,
                                         QStringLiteral("--speedup"), QStringLiteral("0"), QStringLiteral("--record"), name}));
    if (!app.waitForFinished(ProcessTimeoutMs))
        return -1;
    *errors = QString::fromUtf8(app.readAllStandardError());
    return app.exitCode();
}

QList<QJsonObject> byOrder(const QJsonObject &route)
{
    QList<QJsonObject> records;
    for (const QJsonValue &record : route)
        records << record.toObject();
    std::stable_sort(records.begin(), records.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value("Order").toInt() < b.value("Order").toInt();
    });
    return records;
}

// The records one recording run writes for `fixes`, one fix per update: the first two fixes
// are only collected; later a fix 15 m or more from the last collected one writes the
// position of that collected fix and is collected itself.
QList<QJsonObject> expectedRecords(const QList<CLLocation> &fixes)
{
    QList<QJsonObject> records;
    QList<CLLocation> collected;
    for (const CLLocation &fix : fixes) {
        if (collected.size() >= 2 && fix.distanceFromLocation(collected.last()) < 15)
            continue;
        if (collected.size() >= 2) {
            const CLLocationCoordinate2D at = collected.last().coordinate();
            records << QJsonObject{
                {"XY", CoordinateText::position(at.latitude, at.longitude)},
                {"Speed", SpeedReadout::speedFigure(fix.speed(), true)},
                {"Time", fix.timestamp().toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"))},
                {"Order", int(records.size()) + 1},
                {"UnitLabel", "km/h"},
            };
        }
        collected << fix;
    }
    return records;
}

QList<CLLocation> decodedFixes(const QString &log = DemoDrive)
{
    QFile file(log);
    return file.open(QIODevice::ReadOnly) ? NmeaDecoder::decode(file.readAll()).fixes : QList<CLLocation>();
}
}

class RecordingDriveTest : public QObject
{
    Q_OBJECT

private slots:
    void storesWhatTheRecordingStepGivesForTheDrive_data();
    void storesWhatTheRecordingStepGivesForTheDrive();
    void killedRecordingKeepsItsPointsAndGoesOn();
    void recordAfterALeftRecordingClosesItAndStartsTheNewRoute();
    void failingDatabaseAlertsAndEndsTheDriveWithAnError();
};

QJsonObject record(int order, const char *speed, const char *time, const char *xy)
{
    return {{"Order", order}, {"Speed", speed}, {"Time", time}, {"UnitLabel", "km/h"}, {"XY", xy}};
}

// The packed demo drive, and the recorded receiver logs of the shared data when they are here.
// The demo's records are also pinned as written out once (times local to the tests' zone, UTC+3),
// so a mistake shared by the product and the rule above still shows.
void RecordingDriveTest::storesWhatTheRecordingStepGivesForTheDrive_data()
{
    QTest::addColumn<QString>("log");
    QTest::addColumn<int>("count"); // -1: not pinned
    QTest::addColumn<QList<QJsonObject>>("pinned");
    QTest::newRow("demo") << DemoDrive << 255
                          << QList<QJsonObject>{
                                 record(1, "32", "14.06.2024 11:15", "15.43012,47.06604"),
                                 record(2, "40", "14.06.2024 11:15", "15.430414666666668,47.0660755"),
                                 record(128, "105", "14.06.2024 11:18", "15.454383,47.0688395"),
                                 record(255, "23", "14.06.2024 11:21", "15.465464833333334,47.09026216666667"),
                             };
    const QString shared = qEnvironmentVariable("TACHORA_SHARED_DATA");
    const QDir logs(shared + QStringLiteral("/gps"));
    if (shared.isEmpty() || !logs.exists())
        return;
    for (const QString &name : logs.entryList({QStringLiteral("*.nmea"), QStringLiteral("*.log"), QStringLiteral("*.txt")}))
        QTest::newRow(qPrintable(name)) << logs.filePath(name) << -1 << QList<QJsonObject>();
}

void RecordingDriveTest::storesWhatTheRecordingStepGivesForTheDrive()
{
    QFETCH(QString, log);
    QFETCH(int, count);
    QFETCH(QList<QJsonObject>, pinned);
    QTemporaryDir data;
    const QList<CLLocation> fixes = decodedFixes(log);
    QVERIFY(fixes.size() > 2);
    const QStringList lines = drive(data.path(), {QStringLiteral("--speedup"), QStringLiteral("0"), QStringLiteral("--record"), QStringLiteral("Trip")}, log);
    QCOMPARE(lines.size(), fixes.size());

    const QJsonObject routes = storedRoutes(data.path());
    const QString key = QString::number(fixes.first().timestamp().toSecsSinceEpoch()) + QStringLiteral("-Trip");
    const QList<QJsonObject> expected = expectedRecords(fixes);
    // A drive that never moves 15 m writes nothing, so the route never comes into being.
    QCOMPARE(routes.keys(), expected.isEmpty() ? QStringList() : QStringList{key});
    const QList<QJsonObject> stored = byOrder(routes.value(key).toObject());
    QCOMPARE(stored.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        QCOMPARE(stored.at(i), expected.at(i));
    if (count >= 0)
        QCOMPARE(stored.size(), count);
    for (const QJsonObject &record : pinned)
        QCOMPARE(stored.value(record.value("Order").toInt() - 1), record);

    // The drive stopped the recording at its end.
    QCOMPARE(drive(data.path(), {QStringLiteral("--speedup"), QStringLiteral("0")}, log).size(), fixes.size());
    QCOMPARE(storedRoutes(data.path()).value(key).toObject().size(), expected.size());
}

void RecordingDriveTest::killedRecordingKeepsItsPointsAndGoesOn()
{
    QTemporaryDir data;
    QProcess app;
    app.start(QStringLiteral(TACHORA_BINARY),
              tachoraArguments(data.path(), {QStringLiteral("drive"), QStringLiteral("--gps"), QStringLiteral("nmea:") + DemoDrive,
                                             QStringLiteral("--speedup"), QStringLiteral("30"), QStringLiteral("--record"),
                                             QStringLiteral("Trip"), QStringLiteral("--keep-recording")}));
    int storedBeforeKill = 0;
    QByteArray pending;
    while (storedBeforeKill < 10 && app.waitForReadyRead(30000)) {
        pending += app.readAllStandardOutput();
        while (pending.contains('\n')) {
            const qsizetype end = pending.indexOf('\n');
            storedBeforeKill = QJsonDocument::fromJson(pending.left(end)).object().value("stored").toInt();
            pending.remove(0, end + 1);
        }
    }
    QVERIFY2(storedBeforeKill >= 10, "the drive never stored ten points");
    app.kill(); // SIGKILL: nothing is flushed on the way out
    QVERIFY(app.waitForFinished(10000));
    QCOMPARE(app.exitStatus(), QProcess::CrashExit);

    const QJsonObject routes = storedRoutes(data.path());
    QCOMPARE(routes.size(), 1);
    const QString key = routes.begin().key();
    QVERIFY(key.endsWith(QStringLiteral("-Trip")));
    const QList<QJsonObject> kept = byOrder(routes.value(key).toObject());
    QVERIFY(kept.size() >= storedBeforeKill);
    for (int i = 0; i < storedBeforeKill; ++i)
        QCOMPARE(kept.at(i).value("Order").toInt(), i + 1);

    // The next launch goes on recording under the same key; its points carry on the numbering
    // after the highest stored one, so the route reads as the first run followed by the second.
    const QStringList lines = drive(data.path(), {QStringLiteral("--speedup"), QStringLiteral("0")});
    QVERIFY(!lines.isEmpty());
    QCOMPARE(QJsonDocument::fromJson(lines.first().toUtf8()).object().value("recording").toBool(), true);
    const QJsonObject after = storedRoutes(data.path());
    QCOMPARE(after.keys(), QStringList{key});
    const QList<QJsonObject> all = byOrder(after.value(key).toObject());
    const QList<QJsonObject> secondRun = expectedRecords(decodedFixes());
    QCOMPARE(all.size(), kept.size() + secondRun.size());
    for (int i = 0; i < all.size(); ++i)
        QCOMPARE(all.at(i).value("Order").toInt(), i + 1);
    for (int i = 0; i < kept.size(); ++i)
        QCOMPARE(all.at(i), kept.at(i));
    for (int i = 0; i < secondRun.size(); ++i)
        QCOMPARE(all.at(kept.size() + i).value("XY"), secondRun.at(i).value("XY"));
}

// `--record B` while route A was left running (a crash, or --keep-recording) records B as asked:
// A is closed with the points it has, says the drive, and B is numbered from 1.
void RecordingDriveTest::recordAfterALeftRecordingClosesItAndStartsTheNewRoute()
{
    QTemporaryDir data;
    const QStringList firstRun = drive(data.path(), {QStringLiteral("--speedup"), QStringLiteral("0"), QStringLiteral("--record"),
                                                     QStringLiteral("A"), QStringLiteral("--keep-recording")});
    QVERIFY(!firstRun.isEmpty());
    const QStringList left = storedRoutes(data.path()).keys();
    QCOMPARE(left.size(), 1);

    QString errors;
    QCOMPARE(recordDemo(data.path(), QStringLiteral("B"), &errors), 0);
    QVERIFY2(errors.contains(QStringLiteral("tachora: the recording \"%1\" left running by an earlier run is closed; \"B\" starts "
                                            "as a new route").arg(left.first())),
             qPrintable(errors));

    const QJsonObject routes = storedRoutes(data.path());
    QCOMPARE(routes.size(), 2);
    const qsizetype perRun = expectedRecords(decodedFixes()).size();
    for (const QString &key : routes.keys()) {
        const QList<QJsonObject> records = byOrder(routes.value(key).toObject());
        QCOMPARE(records.size(), perRun);
        QCOMPARE(records.last().value("Order").toInt(), perRun);
    }
    QVERIFY(routes.keys().last().endsWith(QStringLiteral("-B")));
    // B was stopped at the end of its drive: the next drive records nothing.
    QCOMPARE(QJsonDocument::fromJson(drive(data.path(), {QStringLiteral("--speedup"), QStringLiteral("0")}).value(0).toUtf8())
                 .object().value("recording").toBool(), false);
}

// A database that refuses every write (a database that cannot be opened at all stops the start
// instead) fails every point write: the map screen says so and the command ends with that line.
void RecordingDriveTest::failingDatabaseAlertsAndEndsTheDriveWithAnError()
{
    QTemporaryDir data;
    sqlite3 *refusing = nullptr;
    const QByteArray file = data.filePath(QStringLiteral("database.sqlite")).toUtf8();
    QCOMPARE(sqlite3_open(file.constData(), &refusing), SQLITE_OK);
    const char *schema = "CREATE TABLE nodes (path TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL)"
                         " WITHOUT ROWID;"
                         "CREATE TRIGGER full BEFORE INSERT ON nodes BEGIN SELECT RAISE(ABORT, 'disk is full'); END;";
    QCOMPARE(sqlite3_exec(refusing, schema, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(refusing);
    QProcess app;
    app.start(QStringLiteral(TACHORA_BINARY),
              tachoraArguments(data.path(), {QStringLiteral("drive"), QStringLiteral("--gps"), QStringLiteral("nmea:") + DemoDrive,
                                             QStringLiteral("--speedup"), QStringLiteral("0"), QStringLiteral("--record"),
                                             QStringLiteral("Trip")}));
    QVERIFY(app.waitForFinished(ProcessTimeoutMs));
    QCOMPARE(app.exitCode(), 1);
    const QStringList errors = QString::fromUtf8(app.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    // The one line is what the map screen's alert says.
    QVERIFY2(errors.last().startsWith(QStringLiteral("tachora: The route is not being saved: Its points cannot be stored: ")),
             qPrintable(errors.last()));
}

QTEST_GUILESS_MAIN(RecordingDriveTest)
#include "test_recording_drive.moc"
