#pragma once

#include "platform/location/CLLocation.h"
#include "platform/location/fixes/FixReadCounts.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <optional>

// Why a source stopped delivering for good.
struct FixSourceEnd
{
    enum class Kind { Ended, Failed };
    Kind kind = Kind::Ended;
    QString reason;
};

// Where fixes come from: a recording replayed, a receiver's NMEA stream, the system's position
// source. Runs on the main thread and emits one fix at a time; a listener's handling of a fix
// returns before the next one is emitted.
class FixSource : public QObject
{
    Q_OBJECT

public:
    // `description` names the source in the log, as given on the command line ("nmea:trip.nmea").
    explicit FixSource(QString description);

    QString description() const { return m_description; }

    // Begins delivering, or resumes after stop(). Does nothing once the source has finished.
    virtual void start() = 0;
    // Pauses delivery; a replay resumes where it stopped.
    virtual void stop() = 0;

    // The time of the fix a replay delivers first, known before it starts; nullopt for live sources.
    virtual std::optional<QDateTime> firstFixTime() const { return std::nullopt; }
    // What the source made of its input so far.
    virtual FixReadCounts counts() const = 0;

    bool isFinished() const { return m_end.has_value(); }

signals:
    void fixAvailable(const CLLocation &fix);
    // Emitted once, after the one log line that says why.
    void finished(const FixSourceEnd &end);

protected:
    // Ends the source: logs it once (information for an end, a warning for a failure) and emits finished().
    void finish(FixSourceEnd::Kind kind, const QString &reason);

private:
    QString m_description;
    std::optional<FixSourceEnd> m_end;
};
