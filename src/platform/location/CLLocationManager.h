#pragma once

#include "platform/location/CLLocation.h"
#include "platform/location/CLLocationManagerDelegate.h"
#include "platform/location/LocationStatus.h"

#include <QObject>
#include <optional>

// Accuracy constants for setDesiredAccuracy(), in metres; negative values ask for the best.
inline constexpr double kCLLocationAccuracyBest = -1;

// Location authorisation codes, as authorizationStatus() reports them.
enum CLAuthorizationStatus : int {
    kCLAuthorizationStatusNotDetermined = 0,
    kCLAuthorizationStatusRestricted = 1,
    kCLAuthorizationStatusDenied = 2,
    kCLAuthorizationStatusAuthorizedAlways = 3,
    kCLAuthorizationStatusAuthorizedWhenInUse = 4,
};

// An app object's handle on the location service: it asks for authorisation and receives the
// active source's fixes while it is updating and location use is authorised (LocationService).
// Created, configured and called back on the main thread.
class CLLocationManager : public QObject
{
    Q_OBJECT

public:
    explicit CLLocationManager(QObject *parent = nullptr);
    ~CLLocationManager() override;

    // Not owned; must outlive its use by this manager or be reset.
    void setDelegate(CLLocationManagerDelegate *delegate) { m_delegate = delegate; }
    CLLocationManagerDelegate *delegate() const { return m_delegate; }

    void setDesiredAccuracy(double metres) { m_desiredAccuracy = metres; }
    double desiredAccuracy() const { return m_desiredAccuracy; }

    // Show the platform's location prompt when the user has not answered it yet. When the answer
    // changes the status, every manager's delegate is told.
    void requestWhenInUseAuthorization();
    void requestAlwaysAuthorization();

    // One fix, then no more unless updates are on; fails at once when location use is refused.
    void requestLocation();

    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdatingLocation() const { return m_updating; }

    void startUpdatingHeading() { m_updatingHeading = true; }
    void stopUpdatingHeading() { m_updatingHeading = false; }
    bool isUpdatingHeading() const { return m_updatingHeading; }

    void setAllowsBackgroundLocationUpdates(bool allows) { m_allowsBackgroundUpdates = allows; }
    bool allowsBackgroundLocationUpdates() const { return m_allowsBackgroundUpdates; }
    void setPausesLocationUpdatesAutomatically(bool pauses) { m_pausesAutomatically = pauses; }
    bool pausesLocationUpdatesAutomatically() const { return m_pausesAutomatically; }

    // The app's location authorisation: a CLAuthorizationStatus code.
    static int authorizationStatus();
    static bool isAuthorized(int status);

    // Where the app's fixes come from and how that source is doing; the delegate hears of changes.
    static LocationStatus sourceStatus();

    // The newest fix this manager received; it stays after the source ends.
    std::optional<CLLocation> location() const { return m_location; }

private:
    friend class LocationService;

    bool wantsFixes() const { return m_updating || m_wantsOneFix; }
    void receive(const CLLocation &fix);
    void authorizationChanged();
    void sourceFailed();
    void sourceStatusChanged();
    void requestAuthorization(const QString &detail);
    void failLater(CLError error);

    CLLocationManagerDelegate *m_delegate = nullptr;
    double m_desiredAccuracy = kCLLocationAccuracyBest;
    bool m_updating = false;
    bool m_wantsOneFix = false;
    bool m_updatingHeading = false;
    bool m_allowsBackgroundUpdates = false;
    bool m_pausesAutomatically = true;
    std::optional<CLLocation> m_location;
};
