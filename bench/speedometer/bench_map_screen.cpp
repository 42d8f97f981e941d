// The map screen's per-fix update (readout, map position, no recording) over many fixes:
// prints the median and the 99th percentile time per fix in microseconds, as JSON.
// Goal: median under 20 microseconds.
#include "app/AppDelegate.h"
#include "app/cli/MapScreenDriver.h"
#include "platform/foundation/DataDirectory.h"
#include "platform/location/LocationService.h"
#include "platform/ui/UILabel.h"
#include "speedometer/MapViewController.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const int fixes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QTemporaryDir data;
    DataDirectory::setPath(data.path());
    AppDelegate delegate;
    MapViewController *map = MapScreenDriver::launchWithPromptsAnswered(delegate);
    if (!map)
        return 1;

    std::vector<qint64> nanoseconds;
    nanoseconds.reserve(fixes);
    const QDateTime start = QDateTime::currentDateTimeUtc();
    QElapsedTimer timer;
    for (int i = 0; i < fixes; ++i) {
        const CLLocation fix({47.0 + i * 1e-5, 15.4 + i * 1e-5}, 4 + i % 50, i % 360, (i % 400) / 10.0,
                             start.addMSecs(i * 1000LL));
        timer.start();
        LocationService::shared().deliver(fix);
        nanoseconds.push_back(timer.nsecsElapsed());
    }
    std::sort(nanoseconds.begin(), nanoseconds.end());
    const auto micro = [&](double quantile) { return nanoseconds[size_t(quantile * (nanoseconds.size() - 1))] / 1000.0; };
    const QJsonObject result{{QStringLiteral("fixes"), fixes},
                             {QStringLiteral("medianMicroseconds"), micro(0.5)},
                             {QStringLiteral("p99Microseconds"), micro(0.99)},
                             {QStringLiteral("goalMedianMicroseconds"), 20},
                             {QStringLiteral("lastFigureShown"), map->speedNewlabelValue->text()}};
    printf("%s\n", QJsonDocument(result).toJson(QJsonDocument::Compact).constData());
    return 0;
}
