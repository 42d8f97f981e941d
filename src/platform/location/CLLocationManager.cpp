/*
 * Keeps what one app object wants from the location service and passes the service's events on to
 * its delegate. Starting or stopping updates, or asking for one fix, sets a flag and calls
 * demandChanged; the service reads the flags to run its source and calls back with fixes, failures
 * and status changes. A delegate may delete the manager during a callback.
 */
#include "CLLocationManager.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/PlatformPermissions.h"
#include "platform/location/LocationService.h"

#include <QPointer>

CLLocationManager::CLLocationManager(QObject *parent) : QObject(parent)
{
    // The service keeps a plain pointer from here on, which the destructor has to take out again.
    LocationService::shared().addManager(this);
}

CLLocationManager::~CLLocationManager()
{
    LocationService::shared().removeManager(this);
}

int CLLocationManager::authorizationStatus()
{
    return PlatformPermissions::shared().status(PermissionKind::Location);
}

bool CLLocationManager::isAuthorized(int status)
{
    return status == kCLAuthorizationStatusAuthorizedAlways || status == kCLAuthorizationStatusAuthorizedWhenInUse;
}

namespace {
// An undetermined status is neither refused nor authorized, so a one-fix request made then stays
// pending until the status changes.
bool isRefused(int status)
{
    return status == kCLAuthorizationStatusDenied || status == kCLAuthorizationStatusRestricted;
}
}

void CLLocationManager::requestWhenInUseAuthorization()
{
    requestAuthorization(QStringLiteral("whenInUse"));
}

void CLLocationManager::requestAlwaysAuthorization()
{
    requestAuthorization(QStringLiteral("always"));
}

void CLLocationManager::requestAuthorization(const QString &detail)
{
    // An answer that changes the status reaches every manager through the location service.
    PlatformPermissions::shared().request(PermissionKind::Location, detail, [](int) {});
}

void CLLocationManager::requestLocation()
{
    if (isRefused(authorizationStatus())) {
        // Goes through the main queue, so the delegate is not called from inside requestLocation.
        failLater(kCLErrorDenied);
        return;
    }
    m_wantsOneFix = true;
    LocationService::shared().demandChanged();
}

void CLLocationManager::startUpdatingLocation()
{
    m_updating = true;
    LocationService::shared().demandChanged();
}

void CLLocationManager::stopUpdatingLocation()
{
    m_updating = false;
    LocationService::shared().demandChanged();
}

void CLLocationManager::receive(const CLLocation &fix)
{
    m_location = fix;
    // Cleared before the delegate runs, so a requestLocation made while it handles this fix counts
    // as a new request.
    const bool answeredOneFix = std::exchange(m_wantsOneFix, false);
    // The delegate may stop this manager or delete it while handling the fix.
    const QPointer<CLLocationManager> alive(this);
    if (m_delegate)
        m_delegate->locationManagerDidUpdateLocations(this, {fix});
    // Course 0 is due north and is passed on; -1, for no course, is not.
    if (alive && m_delegate && m_updatingHeading && fix.course() >= 0)
        m_delegate->locationManagerDidUpdateHeading(this, fix.course());
    // This may have been the last demand, in which case the source stops.
    if (alive && answeredOneFix)
        LocationService::shared().demandChanged();
}

void CLLocationManager::authorizationChanged()
{
    const QPointer<CLLocationManager> alive(this);
    // A pending one-fix request cannot be met after a refusal, so it fails before the delegate
    // hears of the change.
    if (m_wantsOneFix && isRefused(authorizationStatus())) {
        m_wantsOneFix = false;
        if (m_delegate)
            m_delegate->locationManagerDidFailWithError(this, kCLErrorDenied);
    }
    if (alive && m_delegate)
        m_delegate->locationManagerDidChangeAuthorization(this);
}

void CLLocationManager::sourceFailed()
{
    // Only the one-fix request is dropped. m_updating stays set, so fixes resume when a source
    // runs again.
    m_wantsOneFix = false;
    if (m_delegate)
        m_delegate->locationManagerDidFailWithError(this, kCLErrorLocationUnknown);
}

LocationStatus CLLocationManager::sourceStatus()
{
    return LocationService::shared().status();
}

void CLLocationManager::sourceStatusChanged()
{
    if (m_delegate)
        m_delegate->locationManagerDidChangeSourceStatus(this);
}

void CLLocationManager::failLater(CLError error)
{
    // The weak pointer turns this into nothing if the manager is deleted before the queue gets to
    // it.
    DispatchQueue::main().async([manager = QPointer<CLLocationManager>(this), error] {
        if (manager && manager->m_delegate)
            manager->m_delegate->locationManagerDidFailWithError(manager, error);
    });
}
