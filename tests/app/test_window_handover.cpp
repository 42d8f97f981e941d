// A second start of the window on the same data directory hands over to the running window,
// which comes to the front, and ends without opening another. Only the window's own answer on
// its private socket counts, and the socket goes with the window however it is asked to end.
#include "support/TachoraRun.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr int kStepTimeoutMs = 60000;
const QString kHandedOver = QStringLiteral("handed over to its window");
const QString kRaised = QStringLiteral("raised by a second start");

// The app in its window (offscreen), with the window's own log.
class RunningWindow
{
public:
    explicit RunningWindow(const QString &dataDir,
                           QProcessEnvironment environment = QProcessEnvironment::systemEnvironment())
    {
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
    // Sends `number` and waits for the end: the exit status, or -1 when it did not end on its own.
    int endBySignal(int number)
    {
        ::kill(pid_t(m_process.processId()), number);
        if (!m_process.waitForFinished(kStepTimeoutMs) || m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        return m_process.exitCode();
    }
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

// A start of the window while the folder is held, run to its end with this process's event
// loop turning, so that a socket served here can answer it.
TachoraRun secondStart(const QString &dataDir,
                       const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(QStringLiteral(TACHORA_BINARY), {"--data-dir", dataDir});
    const bool ended = finished.wait(kStepTimeoutMs);
    return {ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().trimmed(), process.readAllStandardError()};
}

void expectHandOverTo(RunningWindow &window, const QString &dataDir,
                      const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    const int raisedBefore = int(window.log().count(kRaised));
    const TachoraRun second = secondStart(dataDir, environment);
    QCOMPARE(second.status, 0);
    QVERIFY2(second.out.contains(kHandedOver.toUtf8()), second.out + second.err);
    QVERIFY2(window.waitForLog(kRaised, raisedBefore + 1), qPrintable(window.log()));
    QVERIFY(window.running());
}

// The window's sockets in `folder`.
QStringList socketsIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("tachora-window-*")}, QDir::System);
}

// Answers every request at `name` as the running window does, from this process: a bare name
// is a socket in the shared temporary folder, where any user may make one.
class FakeWindow
{
public:
    explicit FakeWindow(const QString &name)
    {
        QLocalServer::removeServer(name);
        m_server.listen(name);
        QObject::connect(&m_server, &QLocalServer::newConnection, &m_server, [this] {
            while (QLocalSocket *peer = m_server.nextPendingConnection()) {
                QObject::connect(peer, &QLocalSocket::readyRead, peer, [peer] {
                    peer->write("raised\n");
                    peer->disconnectFromServer();
                });
            }
        });
    }
    bool listening() const { return m_server.isListening(); }

private:
    QLocalServer m_server;
};

// The same, from a process of another user (nobody) listening at the file `path`. Only root may
// become another user.
class OtherUsersWindow
{
public:
    explicit OtherUsersWindow(const QString &path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof(address.sun_path) - 1);
        int ready[2];
        if (pipe(ready) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0)
            serve(address, ready[1]);
        close(ready[1]);
        char byte = 0;
        m_listening = m_pid > 0 && read(ready[0], &byte, 1) == 1 && byte == '1';
        close(ready[0]);
    }
    ~OtherUsersWindow()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    bool listening() const { return m_listening; }

private:
    // In the forked child: system calls only, then the child ends.
    [[noreturn]] static void serve(const sockaddr_un &address, int ready)
    {
        constexpr uid_t nobody = 65534;
        const int server = socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound = setgid(nobody) == 0 && setuid(nobody) == 0 &&
                           bind(server, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0 &&
                           listen(server, 4) == 0;
        [[maybe_unused]] ssize_t written = write(ready, bound ? "1" : "0", 1);
        while (bound) {
            const int peer = accept(server, nullptr, nullptr);
            char request[64];
            written = read(peer, request, sizeof(request));
            written = send(peer, "raised\n", 7, MSG_NOSIGNAL); // the asker may have gone
            close(peer);
        }
        _exit(1);
    }

    pid_t m_pid = -1;
    bool m_listening = false;
};

QProcessEnvironment withRuntimeFolder(const QString &folder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    if (!folder.isEmpty())
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
    return environment;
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

    // The socket lies in the user's runtime folder when only the user may make files there,
    // else in the data directory; it is gone once the window has ended on a stop signal, as on
    // a close.
    void socketIsPrivateAndGoesWithTheWindow_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<int>("runtimeFolderMode"); // 0: none set
        QTest::addColumn<bool>("inRuntimeFolder");
        QTest::newRow("SIGTERM, private runtime folder") << int(SIGTERM) << 0700 << true;
        QTest::newRow("SIGINT, runtime folder open to others") << int(SIGINT) << 0755 << false;
        QTest::newRow("SIGHUP, no runtime folder") << int(SIGHUP) << 0 << false;
    }

    void socketIsPrivateAndGoesWithTheWindow()
    {
        QFETCH(int, signalNumber);
        QFETCH(int, runtimeFolderMode);
        QFETCH(bool, inRuntimeFolder);
        QTemporaryDir data;
        QTemporaryDir runtime;
        QVERIFY(::chmod(QFile::encodeName(runtime.path()).constData(), mode_t(runtimeFolderMode)) == 0);
        const QProcessEnvironment environment = withRuntimeFolder(runtimeFolderMode ? runtime.path() : QString());
        RunningWindow window(data.path(), environment);
        QVERIFY2(window.waitForLog(QStringLiteral("first frame")), qPrintable(window.log()));
        expectHandOverTo(window, data.path(), environment);
        QCOMPARE(socketsIn(runtime.path()).size(), inRuntimeFolder ? 1 : 0);
        QCOMPARE(socketsIn(data.path()).size(), inRuntimeFolder ? 0 : 1);

        QCOMPARE(window.endBySignal(signalNumber), 128 + signalNumber);
        QCOMPARE(socketsIn(runtime.path()), QStringList());
        QCOMPARE(socketsIn(data.path()), QStringList());
        QVERIFY(!QFileInfo::exists(QDir(data.path()).filePath("tachora.lock")));
    }

    // While the folder is held, an answer from any socket but the window's own private one is
    // no hand-over: the second start says the app already runs and why nothing came up.
    void answerFromAnotherSocketIsNoHandOver_data()
    {
        QTest::addColumn<bool>("otherUser"); // else this user's socket in the shared temporary folder
        QTest::addColumn<QString>("reason");
        QTest::newRow("the shared temporary folder") << false << "no window listens";
        QTest::newRow("another user's socket at the window's path") << true << "belongs to another user";
    }

    void answerFromAnotherSocketIsNoHandOver()
    {
        QFETCH(bool, otherUser);
        QFETCH(QString, reason);
        if (otherUser && geteuid() != 0)
            QSKIP("only root can answer as another user");
        QTemporaryDir data;
        QVERIFY(QFile::setPermissions(data.path(), QFileDevice::Permissions(0x7777)));
        QLockFile held(QDir(data.path()).filePath("tachora.lock"));
        QVERIFY(held.tryLock());
        const QString path = QFileInfo(data.path()).canonicalFilePath();
        const QString name =
            "tachora-window-" + QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
        std::optional<FakeWindow> sameUser;
        std::optional<OtherUsersWindow> otherUsers;
        if (otherUser)
            QVERIFY(otherUsers.emplace(QDir(path).filePath(name)).listening());
        else
            QVERIFY(sameUser.emplace(name).listening());

        const TachoraRun second = secondStart(data.path(), withRuntimeFolder(QString()));
        QCOMPARE(second.status, 1);
        QVERIFY2(!second.out.contains(kHandedOver.toUtf8()), second.out.constData());
        QVERIFY2(second.err.contains("the app already runs"), second.err.constData());
        QVERIFY2(second.err.contains(reason.toUtf8()), second.err.constData());
    }
};

QTEST_MAIN(WindowHandOverTest)
#include "test_window_handover.moc"
