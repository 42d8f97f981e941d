// What the location layer costs per fix: decoding an NMEA epoch, and handing a fix to an
// updating manager (the part of the map screen's per-fix budget spent before its delegate).
#include "platform/foundation/DataDirectory.h"
#include "platform/foundation/PlatformPermissions.h"
#include "platform/location/CLLocationManager.h"
#include "platform/location/LocationService.h"
#include "platform/location/nmea/NmeaDecoder.h"
#include "platform/location/nmea/NmeaWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr int kFixes = 100000;

// Fix i lies i steps of 0.00001 degrees north and east of the start and i seconds after it, so the
// last, i = 99999, is at 47.99999, 16.39999 and 11:46:39 the next day.
QList<CLLocation> drive()
{
    QList<CLLocation> fixes;
    const QDateTime start(QDate(2024, 6, 14), QTime(8, 0), Qt::UTC);
    for (int i = 0; i < kFixes; ++i)
        fixes.append(CLLocation({47.0 + i * 1e-5, 15.4 + i * 1e-5}, 4.5, 45.0, 13.9, start.addSecs(i)));
    return fixes;
}

// Takes its own copy because nth_element reorders it. At least one sample is required; with an
// even count the upper middle one is returned, so 100000 samples give index 50000 in sorted order.
double median(std::vector<qint64> samples)
{
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return double(samples[samples.size() / 2]);
}

void decodeBench(const QList<CLLocation> &fixes)
{
    // The text is encoded in memory before the timer starts, so neither the writer nor file
    // reading is in the figure.
    const QByteArray text = NmeaWriter::write(fixes);
    QElapsedTimer timer;
    timer.start();
    const RecordedFixes recorded = NmeaDecoder::decode(text);
    const qint64 nanoseconds = timer.nsecsElapsed();
    std::printf("nmea decode: %d epochs (%lld bytes) in %.1f ms, %.2f us per epoch\n", recorded.counts.fixes,
                qlonglong(text.size()), nanoseconds / 1e6, nanoseconds / 1e3 / recorded.counts.fixes);
}

class CountingDelegate : public CLLocationManagerDelegate
{
public:
    void locationManagerDidUpdateLocations(CLLocationManager *, const QList<CLLocation> &locations) override
    {
        // One callback may carry several fixes, so their number is added rather than one per call.
        count += locations.size();
    }
    qsizetype count = 0;
};

void deliveryBench(const QList<CLLocation> &fixes)
{
    PlatformPermissions::shared().setStatus(PermissionKind::Location, kCLAuthorizationStatusAuthorizedWhenInUse);
    // Declared before the manager, which is given its address, and so destroyed after it.
    CountingDelegate delegate;
    CLLocationManager manager;
    manager.setDelegate(&delegate);
    manager.startUpdatingLocation();
    std::vector<qint64> samples;
    samples.reserve(fixes.size());
    QElapsedTimer timer;
    for (const CLLocation &fix : fixes) {
        // Restarted for each fix, giving one nanosecond sample per delivery; the median is divided
        // by 1000 for printing, so 1500 ns shows as 1.50 us.
        timer.start();
        LocationService::shared().deliver(fix);
        samples.push_back(timer.nsecsElapsed());
    }
    std::printf("delivery to one manager: %lld fixes, median %.2f us per fix (goal of the whole per-fix update: 20 us)\n",
                qlonglong(delegate.count), median(samples) / 1e3);
}
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dataDirectory;
    // Set before either measurement runs, so the data directory is a temporary folder that is
    // removed when main returns.
    DataDirectory::setPath(dataDirectory.path());
    const QList<CLLocation> fixes = drive();
    decodeBench(fixes);
    deliveryBench(fixes);
    return 0;
}
