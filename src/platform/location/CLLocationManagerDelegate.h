#pragma once

#include "platform/location/CLLocation.h"

#include <QList>

class CLLocationManager;

enum CLError {
    kCLErrorLocationUnknown = 0, // the source failed; no location for now
    kCLErrorDenied = 1,          // location use is not authorised
};

// Receives a location manager's fixes and events, always on the main thread.
class CLLocationManagerDelegate
{
public:
    virtual ~CLLocationManagerDelegate() = default;

    // New fixes, in time order, newest last. The manager's location() is already the newest.
    virtual void locationManagerDidUpdateLocations(CLLocationManager *manager, const QList<CLLocation> &locations) = 0;

    // The app's location authorisation changed; CLLocationManager::authorizationStatus() tells the new one.
    virtual void locationManagerDidChangeAuthorization(CLLocationManager *manager) { Q_UNUSED(manager) }

    virtual void locationManagerDidFailWithError(CLLocationManager *manager, CLError error)
    {
        Q_UNUSED(manager)
        Q_UNUSED(error)
    }

    // The fix source's status changed (searching, receiving, ended, failed); see
    // CLLocationManager::sourceStatus().
    virtual void locationManagerDidChangeSourceStatus(CLLocationManager *manager) { Q_UNUSED(manager) }

    // Direction of travel in degrees clockwise from true north, while heading updates are on.
    virtual void locationManagerDidUpdateHeading(CLLocationManager *manager, double trueHeading)
    {
        Q_UNUSED(manager)
        Q_UNUSED(trueHeading)
    }
};
