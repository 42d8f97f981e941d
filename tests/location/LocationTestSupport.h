/*
 * Gives the location tests their common ground: a delegate that logs what a manager reports, an
 * environment that points stored state at a temporary folder, and readers for fixture files. The
 * tests declare the environment before their managers and delegates, so it is destroyed after
 * them. Its destructor resets the process-wide service, prompter and clock, so the next test
 * starts without them.
 */
#pragma once

#include "platform/foundation/Clock.h"
#include "platform/foundation/DataDirectory.h"
#include "platform/foundation/PlatformPermissions.h"
#include "platform/location/CLLocationManager.h"
#include "platform/location/LocationService.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <functional>

// Records what a location manager tells its delegate, and what the clock said at each fix.
class RecordingDelegate : public CLLocationManagerDelegate
{
public:
    void locationManagerDidUpdateLocations(CLLocationManager *manager, const QList<CLLocation> &locations) override
    {
        Q_UNUSED(manager)
        ++depth;
        // Goes above 1 only when a fix arrives while onFix is still running, for example from an
        // event loop run inside it.
        maxDepth = std::max(maxDepth, depth);
        fixes += locations;
        // One entry per call, while `fixes` grows by one per location, so the two lists line up
        // only while each call carries a single fix.
        clockAtFix.append(Clock::now());
        if (onFix)
            onFix(locations.last());
        --depth;
    }
    void locationManagerDidChangeAuthorization(CLLocationManager *) override { ++authorizationChanges; }
    void locationManagerDidFailWithError(CLLocationManager *, CLError error) override { errors.append(error); }
    void locationManagerDidUpdateHeading(CLLocationManager *, double heading) override { headings.append(heading); }

    QList<CLLocation> fixes;
    QList<QDateTime> clockAtFix;
    QList<CLError> errors;
    QList<double> headings;
    int authorizationChanges = 0;
    int depth = 0;
    int maxDepth = 0;
    std::function<void(const CLLocation &)> onFix;
};

// A fresh data directory for the platform's permission state, and no source left behind.
class LocationTestEnvironment
{
public:
    LocationTestEnvironment()
    {
        DataDirectory::setPath(m_dir.path());
        setLocationStatus(kCLAuthorizationStatusAuthorizedWhenInUse);
    }
    ~LocationTestEnvironment()
    {
        LocationService::shared().setSource(nullptr);
        PlatformPermissions::shared().setPrompter(nullptr);
        Clock::useRealTime();
    }
    static void setLocationStatus(int status) { PlatformPermissions::shared().setStatus(PermissionKind::Location, status); }

private:
    QTemporaryDir m_dir;
};

inline QString fixturePath(const QString &name)
{
    return QStringLiteral(LOCATION_FIXTURES "/") + name;
}

inline QByteArray fixture(const QString &name)
{
    QFile file(fixturePath(name));
    // A file that can't be opened gives the same empty array as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
