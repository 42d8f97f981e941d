#pragma once

#include "platform/location/CLLocation.h"
#include "platform/location/LocationStatus.h"
#include "platform/location/sources/FixSource.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class CLLocationManager;

// The process-wide location service. It owns the active fix source and hands each fix, on the
// main thread, to every location manager that is updating (or waiting for one fix) while
// location use is authorised. The source runs only while some manager wants fixes: a replay
// waits for its listeners rather than playing to nobody, and resumes where it paused.
class LocationService : public QObject
{
    Q_OBJECT

public:
    static LocationService &shared();

    // Replaces the active source (the previous one is stopped and discarded); null leaves none.
    void setSource(std::unique_ptr<FixSource> source);
    FixSource *source() const { return m_source.get(); }

    // Hands a fix to every manager that wants one now. Sources deliver through here; tests and
    // benchmarks feed fixes through here too.
    void deliver(const CLLocation &fix);

    LocationStatus status() const { return m_status; }

signals:
    // The active source ended or failed (it has logged why).
    void sourceFinished(const FixSourceEnd &end);
    // status() changed; every manager's delegate has been told.
    void statusChanged();

private:
    friend class CLLocationManager;
    struct DeleteLater
    {
        void operator()(QObject *object) const { object->deleteLater(); }
    };

    LocationService();
    void addManager(CLLocationManager *manager);
    void removeManager(CLLocationManager *manager);
    // Starts or pauses the source after a manager's wish or the authorisation changed.
    void demandChanged();
    void authorizationChanged();
    bool hasDemand() const;
    void sourceEnded(const FixSourceEnd &end);
    void sourceDelivered(const CLLocation &fix);
    void setStatus(const LocationStatus &status);
    // The managers as they are now; a manager's delegate may create or delete managers.
    QList<QPointer<CLLocationManager>> managers() const;

    std::vector<CLLocationManager *> m_managers;
    std::unique_ptr<FixSource, DeleteLater> m_source;
    bool m_sourceRunning = false;
    LocationStatus m_status;
};
