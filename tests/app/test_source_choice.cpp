/*
 * Runs the app's binary to see which position source it picks by itself and how a source that is
 * not there fails. Both tests go through tachora(), which starts the program on a throwaway data
 * directory and returns its exit code, output lines, errors and run time. What they find depends
 * on the machine, so each one skips where a real position source answers.
 */
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Three times the bound below, so a source that fails too late is still measured and not cut
// short.
constexpr int ProcessTimeoutMs = 60000;
// A source that fails within its 10 s, plus the launch.
constexpr int SystemFailureWithinMs = 20000;

// What one run left: `lines` holds a JSON object for each non-empty line of output.
struct Run
{
    int exitCode = -1;
    QList<QJsonObject> lines;
    QString errors;
    qint64 elapsedMs = 0;
};

Run tachora(const QStringList &arguments)
{
    // Removed when the function returns, so no run sees the defaults or routes of an earlier one.
    QTemporaryDir dataDir;
    QProcess process;
    QElapsedTimer elapsed;
    elapsed.start();
    process.start(QStringLiteral(TACHORA_BINARY),
                  QStringList{QStringLiteral("--data-dir"), dataDir.path()} + arguments);
    process.waitForFinished(ProcessTimeoutMs);
    Run run{process.exitCode(), {}, QString::fromUtf8(process.readAllStandardError()), elapsed.elapsed()};
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        // The newline at the end of the output leaves an empty last piece, which is not a line.
        if (!line.isEmpty())
            run.lines << QJsonDocument::fromJson(line).object();
    }
    return run;
}
}

// The source the app takes when none is named, and the system's source where there is none.
class SourceChoiceTest : public QObject
{
    Q_OBJECT

private slots:
    // Where neither gpsd nor a system position service answers, `drive` without --gps plays the
    // demo drive, and every line says so, as the map screen does.
    void withoutASourceTheDemoPlaysLabelled()
    {
        const Run info = tachora({QStringLiteral("info")});
        QCOMPARE(info.exitCode, 0);
        // value(0) gives an empty object when nothing was printed, so the checks below fail
        // instead of the access.
        const QJsonObject choice = info.lines.value(0).value(QStringLiteral("gps")).toObject();
        const QString picked = choice.value(QStringLiteral("source")).toString();
        if (picked == QLatin1String("gpsd") || picked == QLatin1String("system"))
            QSKIP(qPrintable(QStringLiteral("this machine has a position source: ") +
                             QString::fromUtf8(QJsonDocument(choice).toJson(QJsonDocument::Compact))));
        QCOMPARE(picked, QStringLiteral("demo"));
        QVERIFY2(choice.value(QStringLiteral("reason")).toString().contains(QStringLiteral("gpsd at localhost:2947")),
                 qPrintable(choice.value(QStringLiteral("reason")).toString()));

        const Run drive = tachora({QStringLiteral("drive"), QStringLiteral("--speedup"), QStringLiteral("0")});
        QCOMPARE(drive.exitCode, 0);
        QVERIFY(drive.errors.contains(QStringLiteral("GPS source auto: using demo: ")));
        // Keeps the loop below from passing without having checked a single line.
        QVERIFY(drive.lines.size() > 100);
        for (const QJsonObject &line : drive.lines) {
            QCOMPARE(line.value(QStringLiteral("source")).toString(), QStringLiteral("Demo drive"));
            QVERIFY(
                line.value(QStringLiteral("sourceStatus")).toString().contains(QStringLiteral("(tried gpsd, system)")));
        }
    }

    void systemWithoutAPositionServiceFailsInTime()
    {
        const Run drive = tachora({QStringLiteral("drive"), QStringLiteral("--gps"), QStringLiteral("system")});
        // Any line of output means that the system did deliver positions, and then there is no
        // failure to test.
        if (!drive.lines.isEmpty())
            QSKIP("this machine has a working position service");
        QCOMPARE(drive.exitCode, 1);
        // The time includes the launch, which is why the bound is above the source's own 10 s.
        QVERIFY2(drive.elapsedMs < SystemFailureWithinMs, qPrintable(QString::number(drive.elapsedMs)));
        QVERIFY2(drive.errors.contains(QStringLiteral("GPS source system failed: ")), qPrintable(drive.errors));
    }
};

QTEST_GUILESS_MAIN(SourceChoiceTest)
#include "test_source_choice.moc"
