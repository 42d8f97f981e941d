#include "AppDelegate.h"
#include "RepeatedLogFolding.h"
#include "cli/CommandDispatch.h"
#include "cli/CommandLine.h"
#include "cli/DataDirectoryOption.h"
#include "platform/foundation/DataDirectory.h"
#include "platform/foundation/HandOffClock.h"

#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>

namespace {
// Commands draw offscreen, so they run on machines without a display or GPU.
void prepareOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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

    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Tachora"));
    QGuiApplication::setOrganizationName(QStringLiteral("Tachora"));
    QGuiApplication::setApplicationVersion(QStringLiteral(TACHORA_VERSION));
    if (!line->dataDir.isEmpty())
        DataDirectory::setPath(line->dataDir);

    AppDelegate delegate({line->database, line->storage});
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
