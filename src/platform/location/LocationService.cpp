/*
 * Joins one fix source to the registered managers. Fixes pass through sourceDelivered and deliver
 * to the managers that want them, as long as location use is authorised. demandChanged compares
 * that demand with m_sourceRunning and starts or stops the source, so whatever alters a manager's
 * wishes, the authorisation or the source has to be followed by a call to it. Delegates run inside
 * the loops over managers and may delete some, so those loops go over a copy made of weak
 * pointers.
 */
#include "LocationService.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PlatformPermissions.h"
#include "platform/location/CLLocationManager.h"

#include <algorithm>

LocationService &LocationService::shared()
{
    // Never destroyed: managers and sources may outlive any static destruction order.
    static LocationService *service = new LocationService;
    return *service;
}

LocationService::LocationService()
{
    // However the answer changes (the prompt, the platform's settings page), the managers hear of
    // it at once, and fixes start or stop with it.
    NotificationCenter::defaultCenter().addObserver(this, PlatformPermissions::changedNotification(PermissionKind::Location),
                                                    [this](const Notification &) { authorizationChanged(); });
}

void LocationService::setSource(std::unique_ptr<FixSource> source)
{
    if (m_source) {
        // Disconnected before stop, so a signal the old source sends while stopping does not reach
        // this service.
        m_source->disconnect(this);
        m_source->stop();
    }
    m_source.reset(source.release());
    m_sourceRunning = false;
    if (!m_source) {
        setStatus({});
        return;
    }
    // Set before the source can start, so a fix delivered from within start finds Searching and
    // moves it on to Receiving.
    setStatus({LocationStatus::State::Searching, m_source->origin(), {}});
    connect(m_source.get(), &FixSource::fixAvailable, this, &LocationService::sourceDelivered);
    connect(m_source.get(), &FixSource::finished, this, &LocationService::sourceEnded);
    connect(m_source.get(), &FixSource::originChanged, this, [this] {
        LocationStatus status = m_status;
        status.origin = m_source->origin();
        setStatus(status);
    });
    demandChanged();
}

void LocationService::sourceDelivered(const CLLocation &fix)
{
    // Only the first fix after Searching changes the state, even if no manager may receive that
    // fix.
    if (m_status.state == LocationStatus::State::Searching)
        setStatus({LocationStatus::State::Receiving, m_status.origin, {}});
    deliver(fix);
}

void LocationService::setStatus(const LocationStatus &status)
{
    if (status == m_status)
        return;
    m_status = status;
    for (const QPointer<CLLocationManager> &manager : managers()) {
        if (manager)
            manager->sourceStatusChanged();
    }
    emit statusChanged();
}

void LocationService::deliver(const CLLocation &fix)
{
    // Checked for each fix, so one that arrives after authorisation is withdrawn goes to nobody.
    if (!CLLocationManager::isAuthorized(CLLocationManager::authorizationStatus()))
        return;
    for (const QPointer<CLLocationManager> &manager : managers()) {
        // Asked when the manager's turn comes, so one that an earlier delegate stopped or deleted
        // is passed over.
        if (manager && manager->wantsFixes())
            manager->receive(fix);
    }
}

void LocationService::addManager(CLLocationManager *manager)
{
    m_managers.push_back(manager);
}

void LocationService::removeManager(CLLocationManager *manager)
{
    std::erase(m_managers, manager);
    // The manager is already off the list, so its flags no longer count: if it alone wanted fixes,
    // the source stops here.
    demandChanged();
}

QList<QPointer<CLLocationManager>> LocationService::managers() const
{
    // A manager added during a loop over this copy is not visited by it, and a deleted one reads
    // as null.
    return QList<QPointer<CLLocationManager>>(m_managers.begin(), m_managers.end());
}

bool LocationService::hasDemand() const
{
    return CLLocationManager::isAuthorized(CLLocationManager::authorizationStatus())
        && std::any_of(m_managers.begin(), m_managers.end(),
                       [](const CLLocationManager *manager) { return manager->wantsFixes(); });
}

void LocationService::demandChanged()
{
    if (!m_source)
        return;
    const bool demand = hasDemand();
    if (demand == m_sourceRunning)
        return;
    // Recorded before the call, so a source that calls back from start or stop and leads here
    // again is not started or stopped twice.
    m_sourceRunning = demand;
    if (demand)
        m_source->start();
    else
        m_source->stop();
}

void LocationService::authorizationChanged()
{
    for (const QPointer<CLLocationManager> &manager : managers()) {
        if (manager)
            manager->authorizationChanged();
    }
    // After a grant, a one-fix request that was left pending starts the source here.
    demandChanged();
}

void LocationService::sourceEnded(const FixSourceEnd &end)
{
    // The source has ended by itself, so it is not stopped. With the flag cleared, a later
    // demandChanged can start it again.
    m_sourceRunning = false;
    const bool failed = end.kind == FixSourceEnd::Kind::Failed;
    setStatus({failed ? LocationStatus::State::Failed : LocationStatus::State::Ended, m_status.origin, end.reason});
    // Only a failure is reported as an error. After a plain end, a one-fix request stays pending
    // and a later source can answer it.
    if (failed) {
        for (const QPointer<CLLocationManager> &manager : managers()) {
            if (manager && manager->wantsFixes())
                manager->sourceFailed();
        }
    }
    emit sourceFinished(end);
}
