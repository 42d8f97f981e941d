// A second start of the window on the same data directory hands over to the running window,
// which comes to the front, and ends without opening another.
#include "support/TachoraRun.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
constexpr int kStepTimeoutMs = 60000;
const QString kHandedOver = QStringLiteral("handed over to its window");
const QString kRaised = QStringLiteral("raised by a second start");

// The app in its window (offscreen), with the window's own log.
class RunningWindow
{
public:
    explicit RunningWindow(const QString &dataDir)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tachora.window=true"));
        m_process.setProcessEnvironment(environment);
        m_process.start(QStringLiteral(TACHORA_BINARY), {"--data-dir", dataDir, "--gps", "demo"});
        m_process.waitForStarted();
    }
    ~RunningWindow() { crash(); }

    // Waits until `text` has been logged `times` times in all.
    bool waitForLog(const QString &text, int times = 1)
    {
        QDeadlineTimer deadline(kStepTimeoutMs);
        while (log().count(text) < times && running() && !deadline.hasExpired())
            QTest::qWait(100);
        return log().count(text) >= times;
    }
    QString log()
    {
        m_log += QString::fromUtf8(m_process.readAllStandardError());
        return m_log;
    }
    bool running() const { return m_process.state() == QProcess::Running; }
    // Ends it without letting it clean up, as a crash or a power cut does.
    void crash()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
    QString m_log;
};

void expectHandOverTo(RunningWindow &window, const QString &dataDir)
{
    const int raisedBefore = int(window.log().count(kRaised));
    const TachoraRun second = runTachora(dataDir, {});
    QCOMPARE(second.status, 0);
    QVERIFY2(second.out.contains(kHandedOver.toUtf8()), second.out + second.err);
    QVERIFY2(window.waitForLog(kRaised, raisedBefore + 1), qPrintable(window.log()));
    QVERIFY(window.running());
}
}

class WindowHandOverTest : public QObject
{
    Q_OBJECT

private slots:
    void secondStartRaisesTheRunningWindow()
    {
        QTemporaryDir data;
        RunningWindow window(data.path());
        QVERIFY2(window.waitForLog(QStringLiteral("first frame")), qPrintable(window.log()));
        expectHandOverTo(window, data.path());
        // Each later start is answered too.
        expectHandOverTo(window, data.path());
    }

    // A window that crashed left its lock and its socket behind: the next window takes both over.
    void windowAfterACrashedOneTakesOverItsChannel()
    {
        QTemporaryDir data;
        RunningWindow crashed(data.path());
        QVERIFY2(crashed.waitForLog(QStringLiteral("first frame")), qPrintable(crashed.log()));
        crashed.crash();

        RunningWindow window(data.path());
        QVERIFY2(window.waitForLog(QStringLiteral("first frame")), qPrintable(window.log()));
        QVERIFY2(!window.log().contains(QStringLiteral("cannot hand over")), qPrintable(window.log()));
        expectHandOverTo(window, data.path());
    }
};

QTEST_MAIN(WindowHandOverTest)
#include "test_window_handover.moc"
