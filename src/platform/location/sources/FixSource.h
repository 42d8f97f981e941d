#pragma once

#include "platform/location/CLLocation.h"
#include "platform/location/fixes/FixReadCounts.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

// Why a source stopped delivering for good.
struct FixSourceEnd
{
    enum class Kind { Ended, Failed };
    Kind kind = Kind::Ended;
    QString reason;
};

// What a source's fixes are, so the screen can say when they are not the user's own position.
struct FixOrigin
{
    enum class Kind { Live, Demo, Recording };
    Kind kind = Kind::Live;
    // A played back recording's file name.
    QString recording;
    // The live sources looked for and not found before this one was taken ("gpsd", "system").
    QStringList notFound;

    bool operator==(const FixOrigin &) const = default;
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

    FixOrigin origin() const { return m_origin; }
    void setOrigin(const FixOrigin &origin);

signals:
    void fixAvailable(const CLLocation &fix);
    // Emitted once, after the one log line that says why.
    void finished(const FixSourceEnd &end);
    void originChanged();

protected:
    // Ends the source: logs it once (information for an end, a warning for a failure) and emits finished().
    void finish(FixSourceEnd::Kind kind, const QString &reason);

private:
    QString m_description;
    std::optional<FixSourceEnd> m_end;
    FixOrigin m_origin;
};
