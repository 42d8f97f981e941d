#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString Fixture = QStringLiteral(TACHORA_SOURCE_DIR "/tests/location/fixtures/speeds.nmea");
// The fixture's speeds as the map screen shows them in km/h, one a second.
const QStringList FixtureSpeeds = {"0", "10", "20", "30", "40", "50", "60", "50", "40", "30", "20", "10"};
constexpr int StepTimeoutMs = 20000;
const QString ReadoutPrefix = QStringLiteral("tachora.readout: ");
// The alert box is 270 points wide and centred; its button rows are separated by lines of this colour.
constexpr int AlertHalfWidth = 135;
const QColor AlertSeparator(0xd1, 0xd1, 0xd6);
const QColor AlertBackground(0xf2, 0xf2, 0xf7);
// The core of the position marker.
const QColor MarkerBlue(0x4b, 0x6d, 0xff);
constexpr int MarkerCorePixels = 60;

bool near(QRgb pixel, const QColor &color)
{
    return qAbs(qRed(pixel) - color.red()) <= 4 && qAbs(qGreen(pixel) - color.green()) <= 4
        && qAbs(qBlue(pixel) - color.blue()) <= 4;
}

QString tool(const char *name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

QByteArray run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.waitForFinished(StepTimeoutMs);
    return process.readAllStandardOutput();
}

// A virtual X server on a display number nobody uses, for the test's lifetime.
class VirtualDisplay
{
public:
    bool start()
    {
        for (int number = 99; number < 199; ++number) {
            if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
                continue;
            m_name = QStringLiteral(":%1").arg(number);
            m_server.start(tool("Xvfb"), {m_name, QStringLiteral("-screen"), QStringLiteral("0"),
                                          QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            m_server.waitForStarted();
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
            QElapsedTimer waited;
            waited.start();
            while (m_server.state() == QProcess::Running && !QFileInfo::exists(socket) && waited.elapsed() < 5000)
                QTest::qWait(50);
            if (QFileInfo::exists(socket))
                return true;
            m_server.kill();
            m_server.waitForFinished();
        }
        return false;
    }
    ~VirtualDisplay()
    {
        m_server.terminate();
        m_server.waitForFinished();
    }
    QString name() const { return m_name; }

private:
    QProcess m_server;
    QString m_name;
};

// The app in its window, as a user starts it, seen and touched through the X server.
// An installation that has been through the first-run screens once: the window starts on the
// map screen, which asks for location itself.
void writeWalkthroughClosed(const QString &dataDir)
{
    QFile defaults(dataDir + QStringLiteral("/defaults.json"));
    QVERIFY(defaults.open(QIODevice::WriteOnly));
    defaults.write(R"({"helpScreen1": {"type": "integer", "value": 1}})");
}

// Location allowed while in use, notifications and tracking declined: no prompt shows.
void writePermissionsAnswered(const QString &dataDir)
{
    QFile permissions(dataDir + QStringLiteral("/platform-permissions.json"));
    QVERIFY(permissions.open(QIODevice::WriteOnly));
    permissions.write(R"({"location": 4, "notifications": 2, "tracking": 2})");
}

bool toolsMissing()
{
    for (const char *name : {"Xvfb", "xdotool", "xwd", "convert"}) {
        if (tool(name).isEmpty())
            return true;
    }
    return false;
}

class WindowApp
{
public:
    WindowApp(const QString &display, const QString &dataDir, const QStringList &arguments)
    {
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("DISPLAY"), display);
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                             QStringLiteral("tachora.readout=true;tachora.screens=true"));
        m_process.setProcessEnvironment(m_environment);
        m_process.start(QStringLiteral(TACHORA_BINARY), QStringList{QStringLiteral("--data-dir"), dataDir} + arguments);
    }
    ~WindowApp()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    bool running() const { return m_process.state() == QProcess::Running; }

    bool findWindow()
    {
        const QByteArray id = run(tool("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                                    QStringLiteral("--name"), QStringLiteral("^Tachora$")},
                                  m_environment);
        m_window = QString::fromLatin1(id.split('\n').value(0));
        return !m_window.isEmpty();
    }

    QImage grab() const
    {
        const QByteArray xwd = run(tool("xwd"), {QStringLiteral("-silent"), QStringLiteral("-id"), m_window}, m_environment);
        QProcess convert;
        convert.start(tool("convert"), {QStringLiteral("xwd:-"), QStringLiteral("png:-")});
        convert.write(xwd);
        convert.closeWriteChannel();
        convert.waitForFinished(StepTimeoutMs);
        return QImage::fromData(convert.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
    }

    // Keys as the keyboard types them, to the window with the input focus.
    void key(const QString &keys) const
    {
        run(tool("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_window}, m_environment);
        run(tool("xdotool"), {QStringLiteral("key"), keys}, m_environment);
    }

    // Waits until `text` has been logged `times` times in all.
    bool waitForLog(const QString &text, int times = 1)
    {
        QElapsedTimer waited;
        waited.start();
        while (linesContaining(text) < times && waited.elapsed() < StepTimeoutMs)
            QTest::qWait(100);
        return linesContaining(text) >= times;
    }

    void click(QPoint at) const
    {
        run(tool("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), m_window,
                              QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                              QStringLiteral("1")},
            m_environment);
    }

    // What the app logged so far, line by line.
    QStringList log()
    {
        m_log += QString::fromUtf8(m_process.readAllStandardError());
        return m_log.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // What the map screen showed, as the readout log gives it.
    QList<QJsonObject> readouts()
    {
        QList<QJsonObject> shown;
        for (const QString &line : log()) {
            if (line.startsWith(ReadoutPrefix))
                shown << QJsonDocument::fromJson(line.mid(ReadoutPrefix.size()).toUtf8()).object();
        }
        return shown;
    }

    // The speed figure after each fix (the lines logged when the source's status changed say it).
    QStringList shownSpeeds()
    {
        QStringList speeds;
        for (const QJsonObject &readout : readouts()) {
            if (readout.value(QStringLiteral("sourceStatus")).toString().isEmpty())
                speeds << readout.value(QStringLiteral("speed")).toString();
        }
        return speeds;
    }

    int linesContaining(const QString &text)
    {
        const QStringList lines = log();
        return int(std::count_if(lines.begin(), lines.end(), [&](const QString &line) { return line.contains(text); }));
    }

private:
    QProcessEnvironment m_environment;
    QProcess m_process;
    QString m_window;
    QString m_log;
};

// The rows of the separator lines of the alert drawn on `image`, top to bottom; empty when no
// alert is drawn.
QList<int> alertSeparators(const QImage &image)
{
    const int x = image.width() / 2 - AlertHalfWidth + 2;
    QList<int> rows;
    if (x < 0)
        return rows;
    bool inBox = false;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb pixel = image.pixel(x, y);
        if (near(pixel, AlertBackground))
            inBox = true;
        else if (inBox && near(pixel, AlertSeparator) && (rows.isEmpty() || rows.last() != y - 1))
            rows << y;
    }
    return rows;
}

int markerPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += near(image.pixel(x, y), MarkerBlue) ? 1 : 0;
    }
    return count;
}

enum class Prompt { Location, Tracking };

// Answers `prompt` with a click where the window draws its button, if it is on top: the
// location prompt ("Allow Once", "Allow While Using App", "Don't Allow", stacked) with its second
// button, the tracking request (two buttons side by side) with its left one, "Ask App Not to
// Track". True when it clicked.
bool answerPrompt(WindowApp &app, Prompt prompt)
{
    const QImage image = app.grab();
    const QList<int> separators = alertSeparators(image);
    const int middle = image.width() / 2;
    if (prompt == Prompt::Location && separators.size() == 3) {
        app.click({middle, separators.at(1) + 22});
        return true;
    }
    if (prompt == Prompt::Tracking && separators.size() == 1) {
        app.click({middle - AlertHalfWidth / 2, separators.at(0) + 22});
        return true;
    }
    return false;
}
}

// The app started as a user starts it, `tachora --gps SOURCE` with no command, in a real window:
// the location prompt is answered by a click where its button is drawn, and the map screen's
// speed figure and position marker then follow the fixes.
class WindowPathTest : public QObject
{
    Q_OBJECT

private slots:
    void windowFollowsTheFixSource()
    {
        if (toolsMissing())
            QSKIP("Xvfb, xdotool, xwd or convert is not installed");
        VirtualDisplay display;
        QVERIFY(display.start());
        QTemporaryDir dataDir;
        writeWalkthroughClosed(dataDir.path());
        WindowApp app(display.name(), dataDir.path(), {QStringLiteral("--gps"), QStringLiteral("nmea:") + Fixture});
        QVERIFY(app.findWindow());

        QElapsedTimer waited;
        waited.start();
        bool allowed = false;
        while (!allowed && waited.elapsed() < StepTimeoutMs) {
            allowed = answerPrompt(app, Prompt::Location);
            QTest::qWait(300);
        }
        QVERIFY2(allowed, "the location prompt was not drawn");

        const QString end = QStringLiteral("GPS source nmea:%1 ended").arg(Fixture);
        bool trackingAnswered = false;
        while (app.linesContaining(end) == 0 && waited.elapsed() < 3 * StepTimeoutMs) {
            if (!trackingAnswered)
                trackingAnswered = answerPrompt(app, Prompt::Tracking);
            QTest::qWait(300);
        }
        QCOMPARE(app.shownSpeeds(), FixtureSpeeds);
        // The replay is labelled as one all along, and its end is said.
        const QList<QJsonObject> readouts = app.readouts();
        for (const QJsonObject &readout : readouts)
            QCOMPARE(readout.value(QStringLiteral("source")).toString(), QStringLiteral("Replay: speeds.nmea"));
        QCOMPARE(readouts.last().value(QStringLiteral("sourceStatus")).toString(),
                 QStringLiteral("The position source has ended."));

        // After the replay the window stays, with the last figures and the position on the map.
        QTest::qWait(1500);
        QVERIFY(app.running());
        QCOMPARE(app.linesContaining(end), 1);
        const QImage shown = app.grab();
        QVERIFY(alertSeparators(shown).isEmpty());
        QVERIFY2(markerPixels(shown) >= MarkerCorePixels, qPrintable(QString::number(markerPixels(shown))));
    }

    // Clicks on what is presented reach nothing under it, and the keyboard answers the dialog
    // in front and goes back: the menu's in-app browser takes a click on its empty page and its
    // "Done" for itself; the deletion dialog takes Escape as "No" and Enter as "Yes"; Alt+Left
    // leaves the menu, and Escape on the map does nothing.
    void frontLayerTakesClicksAndKeys()
    {
        if (toolsMissing())
            QSKIP("Xvfb, xdotool, xwd or convert is not installed");
        VirtualDisplay display;
        QVERIFY(display.start());
        QTemporaryDir dataDir;
        writeWalkthroughClosed(dataDir.path());
        writePermissionsAnswered(dataDir.path());
        WindowApp app(display.name(), dataDir.path(), {QStringLiteral("--gps"), QStringLiteral("nmea:") + Fixture});
        QVERIFY(app.findWindow());
        // The splash hands over to the map screen, which slides in.
        QVERIFY(app.waitForLog(QStringLiteral("presents UINavigationController")));
        QTest::qWait(1500);
        const QSize size = app.grab().size();
        const int middle = size.width() / 2;
        // What the launch showed (the splash's hand-off to the map) is not counted.
        const QString pops = QStringLiteral("tachora.screens: pops");
        const QString pushes = QStringLiteral("tachora.screens: pushes");
        const QString presents = QStringLiteral("tachora.screens: presents");
        const int popsAtStart = app.linesContaining(pops);
        const int pushesAtStart = app.linesContaining(pushes);
        const int presentsAtStart = app.linesContaining(presents);
        // The bottom bar's round buttons: archive, photos, menu, 52 points wide, 28 apart.
        app.click({middle + 80, size.height() - 38});
        QVERIFY(app.waitForLog(QStringLiteral("pushes MenuViewController")));
        QTest::qWait(500);
        // The menu's rows, 64 points high below the bar: the fourth opens the browser.
        const auto menuRow = [middle](int row) { return QPoint(middle, 56 + 64 * row + 32); };
        app.click(menuRow(3));
        QVERIFY(app.waitForLog(QStringLiteral("presents SFSafariViewController")));
        QTest::qWait(500);
        app.click({middle, size.height() * 3 / 4});
        app.click({44, 26}); // "Done", over the menu's back button
        QVERIFY(app.waitForLog(QStringLiteral("dismisses SFSafariViewController")));
        QTest::qWait(800);
        QCOMPARE(app.linesContaining(pops), popsAtStart);
        QCOMPARE(app.linesContaining(pushes), pushesAtStart + 1);
        QCOMPARE(app.linesContaining(presents), presentsAtStart + 1);

        const QString alertShown = QStringLiteral("presents UIAlertController");
        const QString alertClosed = QStringLiteral("dismisses UIAlertController");
        app.click(menuRow(4));
        QVERIFY(app.waitForLog(alertShown));
        QTest::qWait(500);
        app.key(QStringLiteral("Escape"));
        QVERIFY(app.waitForLog(alertClosed));
        QTest::qWait(500);
        app.click(menuRow(4));
        QVERIFY(app.waitForLog(alertShown, 2));
        QTest::qWait(500);
        app.key(QStringLiteral("Return"));
        QVERIFY(app.waitForLog(alertShown, 3)); // the outcome
        QTest::qWait(500);
        app.key(QStringLiteral("Escape"));
        QVERIFY(app.waitForLog(alertClosed, 3));
        QTest::qWait(500);
        QVERIFY(alertSeparators(app.grab()).isEmpty());
        app.key(QStringLiteral("alt+Left"));
        QVERIFY(app.waitForLog(QStringLiteral("pops MenuViewController")));
        QTest::qWait(500);
        app.key(QStringLiteral("Escape"));
        QTest::qWait(500);
        QCOMPARE(app.linesContaining(pops), popsAtStart + 1);
        QVERIFY(app.running());
    }
};

QTEST_GUILESS_MAIN(WindowPathTest)
#include "test_window_path.moc"
