/*
 * Runs the built program's drive command as a child process and checks the JSON lines it prints,
 * one for each GPS fix. The helper drive() starts the program on a given data directory, waits for
 * it to end and hands back its exit code and parsed lines. Runs that share a directory also share
 * what the program stored there, which the recording test relies on; the others start from an
 * empty one. Expected speeds are either written out by hand or worked out here by decoding the
 * same log in the test's own process.
 */
#include "platform/location/nmea/NmeaDecoder.h"
#include "screenkit/SpeedReadout.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The result of one child process. An exit code of -1 means that it did not finish, so a
// comparison with 0 or 2 fails without a separate check.
struct DriveRun
{
    int exitCode = -1;
    QList<QJsonObject> lines;
};

// Arguments go after the drive command, while the data directory goes before it. Output is read
// only once the process has ended; QProcess buffers it until then.
DriveRun drive(const QString &dataDir, const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(TACHORA_BINARY),
                  QStringList{QStringLiteral("--data-dir"), dataDir, QStringLiteral("drive")} + arguments);
    DriveRun run;
    // The wait is up to four minutes, as a whole recorded log may be replayed. On a timeout the
    // QProcess destructor kills the child, so it doesn't outlive the test.
    if (!process.waitForFinished(240000))
        return run;
    run.exitCode = process.exitCode();
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        // The output ends in a newline, so split() gives an empty last piece, which would
        // otherwise count as one more fix.
        if (!line.isEmpty())
            run.lines << QJsonDocument::fromJson(line).object();
    }
    return run;
}

// Gives an empty list when the file can't be opened, just as for a log without fixes.
QList<CLLocation> decodedFixes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? NmeaDecoder::decode(file.readAll()).fixes : QList<CLLocation>();
}
}

class DriveCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void printsWhatTheScreenShowsForEveryFix();
    void refusesABadSource();
    void recordsOnEveryLaunchPastTheReviewPrompt();
    void replaysEachRecordedLog_data();
    void replaysEachRecordedLog();
    void showsTheFixesAfterTheReceiversClockStepsBack();
};

void DriveCommandTest::printsWhatTheScreenShowsForEveryFix()
{
    QTemporaryDir data;
    const QString fixture = QStringLiteral(TACHORA_SOURCE_DIR "/tests/location/fixtures/epochs.nmea");
    // The fixture's readings in mph: 10 and 12.5 knots, one without a speed, 12.5 knots again
    // after the receiver's clock stepped back, then 20 knots; every one with a small HDOP.
    const QStringList speeds{"12", "14", "0", "14", "23"};
    // A speedup of 0 is used for every replay here.
    const DriveRun run = drive(data.path(), {QStringLiteral("--gps"), QStringLiteral("nmea:") + fixture,
                                             QStringLiteral("--speedup"), QStringLiteral("0"), QStringLiteral("--unit"),
                                             QStringLiteral("mph")});
    QCOMPARE(run.exitCode, 0);
    // The sizes are compared first because QCOMPARE leaves the test on a mismatch, which keeps
    // at(i) below within the list.
    QCOMPARE(run.lines.size(), speeds.size());
    for (int i = 0; i < speeds.size(); ++i) {
        const QJsonObject &line = run.lines.at(i);
        // 10 knots are 18.52 km/h; divided by 1.6 that is 11.575, shown as 12. 12.5 knots give
        // 14.47, shown as 14, and 20 knots give 23.15, shown as 23.
        QCOMPARE(line.value(QStringLiteral("speed")).toString(), speeds.at(i));
        QCOMPARE(line.value(QStringLiteral("unit")).toString(), QStringLiteral("mph"));
        QCOMPARE(line.value(QStringLiteral("gps")).toString(), QStringLiteral("ic_gpsFull"));
        // The distance stays in kilometres although the speed unit is mph.
        QCOMPARE(line.value(QStringLiteral("distance")).toString(), QStringLiteral("0.0 km"));
        QCOMPARE(line.value(QStringLiteral("recording")).toBool(), false);
    }
}

void DriveCommandTest::refusesABadSource()
{
    QTemporaryDir data;
    // The program has to end by itself with code 2; a hang would give -1 instead.
    QCOMPARE(drive(data.path(), {QStringLiteral("--gps"), QStringLiteral("carrier-pigeon")}).exitCode, 2);
}

// From the third launch on the store's review prompt shows at start-up; the command declines
// it as a user would, and the name dialog and the location prompt still come.
void DriveCommandTest::recordsOnEveryLaunchPastTheReviewPrompt()
{
    // One directory serves all three runs, so the launches add up and the third one meets the
    // review prompt.
    QTemporaryDir data;
    for (const QString &name : {QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")}) {
        const DriveRun run = drive(data.path(), {QStringLiteral("--gps"), QStringLiteral("demo"), QStringLiteral("--speedup"),
                                                 QStringLiteral("0"), QStringLiteral("--record"), name});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(!run.lines.isEmpty());
        // The last line is the one checked, since recording only has to be on by the end of the
        // run.
        QVERIFY(run.lines.last().value(QStringLiteral("recording")).toBool());
    }
    QProcess routes;
    routes.start(QStringLiteral(TACHORA_BINARY), {QStringLiteral("--data-dir"), data.path(), QStringLiteral("routes")});
    QVERIFY(routes.waitForFinished(60000));
    // The routes command prints a JSON array with one entry for each route, so three entries show
    // that every launch stored its own recording.
    QCOMPARE(QJsonDocument::fromJson(routes.readAllStandardOutput()).array().size(), 3);
}

void DriveCommandTest::replaysEachRecordedLog_data()
{
    QTest::addColumn<QString>("path");
    const QString shared = qEnvironmentVariable("TACHORA_SHARED_DATA");
    const QDir logs(shared + QStringLiteral("/gps"));
    if (shared.isEmpty() || !logs.exists()) {
        // The empty path tells the test to skip, so a machine without the recordings reports a
        // skip and not a failure.
        QTest::newRow("no shared data") << QString();
        return;
    }
    for (const QString &name : logs.entryList({QStringLiteral("*.nmea"), QStringLiteral("*.log"), QStringLiteral("*.txt")}))
        QTest::newRow(qPrintable(name)) << logs.filePath(name);
}

void DriveCommandTest::replaysEachRecordedLog()
{
    QFETCH(QString, path);
    if (path.isEmpty())
        QSKIP("the shared GPS recordings are not here");
    QTemporaryDir data;
    // The expected fixes come from the log itself, so a new recording can be dropped into the
    // folder without writing down any numbers for it.
    const QList<CLLocation> fixes = decodedFixes(path);
    const DriveRun run = drive(data.path(), {QStringLiteral("--gps"), QStringLiteral("nmea:") + path,
                                             QStringLiteral("--speedup"), QStringLiteral("0")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines.size(), fixes.size());
    for (int i = 0; i < fixes.size(); ++i)
        QCOMPARE(run.lines.at(i).value(QStringLiteral("speed")).toString(),
                 SpeedReadout::speedFigure(fixes.at(i).speed(), true));
}

// The Munich receiver's time steps back a second twice while the car moves on: those fixes are
// readings too, shown as they come, so the log's 1 847 fixes with status A are all shown.
void DriveCommandTest::showsTheFixesAfterTheReceiversClockStepsBack()
{
    const QString path = qEnvironmentVariable("TACHORA_SHARED_DATA") + QStringLiteral("/gps/munich-gps.nmea");
    // The variable is checked on its own because an empty one would leave the path
    // "/gps/munich-gps.nmea", at the root of the disk.
    if (qEnvironmentVariableIsEmpty("TACHORA_SHARED_DATA") || !QFile::exists(path))
        QSKIP("the shared GPS recordings are not here");
    QTemporaryDir data;
    const DriveRun run = drive(data.path(), {QStringLiteral("--gps"), QStringLiteral("nmea:") + path,
                                             QStringLiteral("--speedup"), QStringLiteral("0")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines.size(), 1847);
}

// No GUI application is needed here, since the screens live in the child process.
QTEST_GUILESS_MAIN(DriveCommandTest)
#include "test_drive_command.moc"
