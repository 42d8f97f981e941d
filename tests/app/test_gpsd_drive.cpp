#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString Fixture = QStringLiteral(TACHORA_SOURCE_DIR "/tests/location/fixtures/speeds.nmea");
constexpr int ProcessTimeoutMs = 60000;
// gpsfake's pause between sentences: three sentences an epoch make about 1.5 s per epoch, so
// that the app, trying gpsd every 2 s, misses at most the first epoch or two.
const QString SentenceDelay = QStringLiteral("0.5");
constexpr int MinimumSharedEpochs = 8;
constexpr int QuietMs = 5000;

QStringList speedsOf(const QByteArray &driveOutput)
{
    QStringList speeds;
    for (const QByteArray &line : driveOutput.split('\n')) {
        if (!line.isEmpty())
            speeds << QJsonDocument::fromJson(line).object().value(QStringLiteral("speed")).toString();
    }
    return speeds;
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

QStringList driveArguments(const QString &dataDir, const QString &source)
{
    return {QStringLiteral("--data-dir"), dataDir, QStringLiteral("drive"), QStringLiteral("--gps"), source,
            QStringLiteral("--speedup"), QStringLiteral("0")};
}
}

// `tachora drive --gps gpsd:...` against a real gpsd that gpsfake feeds with our fixture shows
// the speeds that replaying the fixture itself shows.
class GpsdDriveTest : public QObject
{
    Q_OBJECT

private slots:
    void gpsdShowsTheFixturesSpeeds()
    {
        const QString gpsfake = QStandardPaths::findExecutable(QStringLiteral("gpsfake"));
        if (gpsfake.isEmpty())
            QSKIP("gpsfake is not installed (Debian gpsd-clients)");
        QTemporaryDir dataDir;

        QProcess replay;
        replay.start(QStringLiteral(TACHORA_BINARY),
                     driveArguments(dataDir.filePath(QStringLiteral("nmea")), QStringLiteral("nmea:") + Fixture));
        QVERIFY(replay.waitForFinished(ProcessTimeoutMs));
        QCOMPARE(replay.exitCode(), 0);
        const QStringList expected = speedsOf(replay.readAllStandardOutput());
        QCOMPARE(expected.size(), 12);

        // The app first, so it watches gpsd as soon as gpsd listens: gpsfake feeds its log from
        // the start whether or not anyone watches.
        const quint16 port = freePort();
        QProcess app;
        app.start(QStringLiteral(TACHORA_BINARY),
                  driveArguments(dataDir.filePath(QStringLiteral("gpsd")), QStringLiteral("gpsd:127.0.0.1:%1").arg(port)));
        QVERIFY(app.waitForStarted());
        QProcess daemon;
        daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        daemon.start(gpsfake, {QStringLiteral("-1"), QStringLiteral("-q"), QStringLiteral("-c"), SentenceDelay,
                               QStringLiteral("-P"), QString::number(port), Fixture});
        // gpsfake stays while a client watches: the drive is over once no fix came for a while.
        QByteArray output;
        QElapsedTimer total;
        QElapsedTimer sinceLastFix;
        total.start();
        sinceLastFix.start();
        while (total.elapsed() < ProcessTimeoutMs && !(!output.isEmpty() && sinceLastFix.elapsed() > QuietMs)) {
            if (app.waitForReadyRead(250)) {
                output += app.readAllStandardOutput();
                sinceLastFix.restart();
            }
        }
        QVERIFY2(app.state() == QProcess::Running, app.readAllStandardError().constData());
        daemon.terminate();
        if (!daemon.waitForFinished(5000))
            daemon.kill();
        app.terminate();
        QVERIFY(app.waitForFinished());
        QStringList shown = speedsOf(output + app.readAllStandardOutput());

        // The first report may come from the middle of an epoch, before its speed was read.
        if (!shown.isEmpty())
            shown.removeFirst();
        QVERIFY2(shown.size() >= MinimumSharedEpochs, qPrintable(shown.join(QLatin1Char(' '))));
        QCOMPARE(shown, expected.mid(expected.size() - shown.size()));
    }
};

QTEST_GUILESS_MAIN(GpsdDriveTest)
#include "test_gpsd_drive.moc"
