#include "WindowCommand.h"

#include "FixSourceOption.h"
#include "MapReadout.h"
#include "MapScreenDriver.h"
#include "app/AppContainer.h"
#include "platform/location/LocationService.h"
#include "platform/ui/WindowRenderer.h"
#include "speedometer/MapViewController.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QQuickView>

namespace {
Q_LOGGING_CATEGORY(lcReadout, "tachora.readout", QtWarningMsg)
Q_LOGGING_CATEGORY(lcWindow, "tachora.window", QtWarningMsg)

void logReadouts(FixSource *source)
{
    QObject::connect(source, &FixSource::fixAvailable, source, [](const CLLocation &) {
        if (!lcReadout().isInfoEnabled())
            return;
        // Fixes reach the map screen only once it is shown and location use is allowed.
        if (const MapViewController *map = MapScreenDriver::mapScreen())
            qCInfo(lcReadout).noquote() << QJsonDocument(mapReadout(map)).toJson(QJsonDocument::Compact);
    });
}
}

int runWindowCommand(const CommandLine &line, QTextStream &err)
{
    auto made = makeFixSource(line);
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
    renderer.show();
    return QGuiApplication::exec();
}
