#include "WindowCommand.h"

#include "FixSourceOption.h"
#include "MapReadout.h"
#include "MapScreenDriver.h"
#include "app/AppContainer.h"
#include "app/QuitOnSignals.h"
#include "app/RunningWindowChannel.h"
#include "platform/foundation/DataDirectory.h"
#include "platform/location/LocationService.h"
#include "platform/ui/WindowRenderer.h"
#include "speedometer/MapViewController.h"

#include <QGuiApplication>
#include <QIcon>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QQuickView>

namespace {
Q_LOGGING_CATEGORY(lcReadout, "tachora.readout", QtWarningMsg)
Q_LOGGING_CATEGORY(lcWindow, "tachora.window", QtWarningMsg)

void logReadout()
{
    if (!lcReadout().isInfoEnabled())
        return;
    // Fixes reach the map screen only once it is shown and location use is allowed.
    if (const MapViewController *map = MapScreenDriver::mapScreen())
        qCInfo(lcReadout).noquote() << QJsonDocument(mapReadout(map)).toJson(QJsonDocument::Compact);
}

// After each fix, and when the source's status changes (searching, ended, failed).
void logReadouts(FixSource *source)
{
    QObject::connect(source, &FixSource::fixAvailable, source, [](const CLLocation &) { logReadout(); });
    QObject::connect(&LocationService::shared(), &LocationService::statusChanged, source, [] {
        // Receiving shows with the fix that brought it.
        if (LocationService::shared().status().state != LocationStatus::State::Receiving)
            logReadout();
    });
}

// What a second start of the window asks for.
void bringToFront(QQuickView *view)
{
    view->setWindowStates(view->windowStates() & ~Qt::WindowMinimized);
    view->show();
    view->raise();
    view->requestActivate();
    qCInfo(lcWindow) << "raised by a second start";
}
}

int runWindowCommand(const CommandLine &line, QTextStream &err)
{
    // The window shows at once and says it is searching while `auto` looks for a source.
    auto made = makeFixSource(line, AutoChoice::InBackground);
    if (!made.source) {
        err << "tachora: " << made.error << '\n';
        return 2;
    }
    // The source runs only while the map screen wants fixes, so it can be set before the window shows.
    FixSource *source = made.source.get();
    LocationService::shared().setSource(std::move(made.source));
    logReadouts(source);
    WindowRenderer renderer(AppContainer::shared().router().window());
    // Start-up is measured to this line.
    QObject::connect(renderer.view(), &QQuickWindow::frameSwapped, renderer.view(),
                     [] { qCInfo(lcWindow) << "first frame"; }, Qt::SingleShotConnection);
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/images/AppIcon.svg")));
    renderer.show();
    // Stop signals end the window as closing it does, so its socket and lock go with it.
    const QuitOnSignals stopSignals;
    RunningWindowChannel channel(DataDirectory::path());
    if (auto problem = channel.listen([view = renderer.view()] { bringToFront(view); }))
        qCWarning(lcWindow).noquote() << "a second start cannot hand over to this window:" << *problem;
    return QGuiApplication::exec();
}
