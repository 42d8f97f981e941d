#include "AppDelegate.h"
#include "InstanceLock.h"
#include "RepeatedLogFolding.h"
#include "RunningWindowChannel.h"
#include "cli/CommandDispatch.h"
#include "cli/CommandLine.h"
#include "cli/DataDirectoryOption.h"
#include "platform/foundation/DataDirectory.h"
#include "platform/foundation/HandOffClock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/map/TileSourceSetting.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

namespace {
// How long a command waits for another instance on its data directory to end.
constexpr int kCommandLockWaitMs = 10000;
// How long a second window start waits for the running window to answer.
constexpr int kRaiseAnswerMs = 3000;
const QString kAppId = QStringLiteral("app.tachora.Tachora");
const QString kOnThisDevice = QStringLiteral("embedded");

// Commands draw offscreen, so they run on machines without a display or GPU.
void prepareOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// `shots` records a drive and deletes the account to picture those screens, so it works on a
// data directory of its own with the backends on this device, whatever the options name: the
// user's data stays as it was. False when the scratch folder cannot be made.
bool useScratchDataDirectory(CommandLine &line, std::optional<QTemporaryDir> &scratch)
{
    scratch.emplace(QDir::temp().filePath(QStringLiteral("tachora-shots-XXXXXX")));
    line.dataDir = scratch->path();
    line.database = kOnThisDevice;
    line.storage = kOnThisDevice;
    return scratch->isValid();
}
}

int main(int argc, char *argv[])
{
    RepeatedLogFolding::install();
    QByteArrayList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    QTextStream err(stderr);
    QString error;
    auto line = CommandLine::parse(arguments, &error);
    if (!line) {
        err << CommandLine::usageErrorLine(error) << '\n';
        return 2;
    }
    if (line->help) {
        QTextStream(stdout) << CommandLine::usage();
        return 0;
    }
    std::optional<QTemporaryDir> scratch;
    if (line->command == QLatin1String("shots") && !useScratchDataDirectory(*line, scratch)) {
        err << "tachora: cannot make a data directory for the pictures: " << scratch->errorString() << '\n';
        return 1;
    }
    // Only a command line that passed every check makes the folder.
    if (auto problem = line->dataDir.isEmpty() ? std::nullopt : DataDirectoryOption::make(line->dataDir)) {
        err << CommandLine::usageErrorLine(QStringLiteral("--data-dir \"%1\" %2").arg(line->dataDir, *problem)) << '\n';
        return 2;
    }
    if (!line->command.isEmpty())
        prepareOffscreen();
    // Commands drive the screens with nobody watching; only `shots` pictures them mid-animation.
    if (!line->command.isEmpty() && line->command != QLatin1String("shots"))
        HandOffClock::runFast();

    // Held until the application object is gone: the last writes are stored while it goes.
    std::optional<InstanceLock> lock;
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Tachora"));
    QGuiApplication::setOrganizationName(QStringLiteral("Tachora"));
    QGuiApplication::setApplicationVersion(QStringLiteral(TACHORA_VERSION));
    // The desktop entry's name: desktops match the window to its launcher and icon by it (on
    // Wayland it is the window's app id; on X11 the entry names the window class "Tachora").
    QGuiApplication::setDesktopFileName(kAppId);
    if (!line->dataDir.isEmpty())
        DataDirectory::setPath(line->dataDir);
    // A window asked for twice brings the running one to the front; a command waits its turn.
    lock.emplace(DataDirectory::path());
    if (auto held = lock->take(line->command.isEmpty() ? 0 : kCommandLockWaitMs)) {
        if (line->command.isEmpty()) {
            // Only the running window's own answer counts as a hand-over.
            const auto notHandedOver = RunningWindowChannel::askToRaise(DataDirectory::path(), kRaiseAnswerMs);
            if (!notHandedOver) {
                QTextStream(stdout) << "tachora: the app already runs with the data directory \""
                                    << DataDirectory::path()
                                    << "\": handed over to its window, which was asked to come to the front\n";
                return 0;
            }
            err << "tachora: " << *held << "; " << *notHandedOver << '\n';
            return 1;
        }
        err << "tachora: " << *held << '\n';
        return 1;
    }

    QString tilesWarning;
    TileSource::shared().setStandardLayer(TileSourceSetting::chosen(line->tiles, UserDefaults::standard(), &tilesWarning));
    if (!tilesWarning.isEmpty())
        err << "tachora: " << tilesWarning << Qt::endl;

    AppDelegate delegate({line->database, line->storage, line->auth});
    if (!delegate.didFinishLaunchingWithOptions(std::nullopt)) {
        err << "tachora: " << delegate.launchError() << '\n';
        return 1;
    }
    delegate.applicationDidBecomeActive();
    // Each return of the window to the foreground counts as becoming active again.
    QObject::connect(&application, &QGuiApplication::applicationStateChanged, &delegate,
                     [&delegate, wasActive = true](Qt::ApplicationState state) mutable {
                         const bool active = state == Qt::ApplicationActive;
                         if (active && !wasActive)
                             delegate.applicationDidBecomeActive();
                         wasActive = active;
                     });
    return runCommand(*line);
}
