#include "DemoDrive.h"

#include "platform/location/SpeedUnits.h"

#include <GeographicLib/Geodesic.hpp>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <random>

namespace {
constexpr double kKmh = SpeedUnits::metresPerSecond(1); // metres per second in one km/h
constexpr double kAcceleration = 1.8;              // m/s², an unhurried driver
constexpr double kDeceleration = 2.5;              // m/s², the most the driver brakes
constexpr double kPlannedDeceleration = 2.0;       // m/s², what the driver plans with, leaving a margin
constexpr double kStepSeconds = 0.05;              // integration step
constexpr int kStopSeconds = 20;                   // waiting at the red light
constexpr int kStandingSeconds = 3;                // parked, before setting off and after arriving
constexpr double kArrivedMetres = 0.3;
constexpr double kTypicalAccuracyMeters = 4.0;
constexpr double kStreetCanyonAccuracyMeters = 28.0;

// A straight street: its direction, its length, the speed driven on it and the speed at its
// end (slowing for the corner, or 0 where the car stops).
struct Leg
{
    double bearing;
    double metres;
    double cruiseKmh;
    double endKmh;
    bool stopsAtEnd = false;
    bool streetCanyon = false; // tall buildings on both sides: the fix's accuracy suffers
};

const CLLocationCoordinate2D kStart{47.06604, 15.43012};
const QDateTime kStartTime(QDate(2024, 6, 14), QTime(8, 15, 0), QTimeZone::utc());

const std::vector<Leg> &legs()
{
    static const std::vector<Leg> route = {
        {80, 350, 40, 15},
        {170, 420, 50, 0, true},
        {170, 300, 50, 20},
        {120, 250, 30, 20, false, true},
        {60, 400, 60, 50},
        {45, 600, 90, 90},
        {40, 2600, 105, 60},
        {20, 400, 60, 20},
        {290, 500, 50, 15},
        {340, 350, 40, 0, true},
    };
    return route;
}

struct LegStart
{
    CLLocationCoordinate2D coordinate;
    double routeMetres;
};

std::vector<LegStart> legStarts()
{
    std::vector<LegStart> starts;
    CLLocationCoordinate2D at = kStart;
    double routeMetres = 0;
    for (const Leg &leg : legs()) {
        starts.push_back({at, routeMetres});
        double azimuth = 0;
        GeographicLib::Geodesic::WGS84().Direct(at.latitude, at.longitude, leg.bearing, leg.metres, at.latitude,
                                                at.longitude, azimuth);
        routeMetres += leg.metres;
    }
    return starts;
}

class Driver
{
public:
    Driver() : m_starts(legStarts()), m_random(2024) {}

    QList<CLLocation> drive()
    {
        standStill(kStandingSeconds);
        while (m_leg < legs().size()) {
            advance();
            if (legs()[m_leg].stopsAtEnd && m_metresIntoLeg >= legs()[m_leg].metres - kArrivedMetres)
                arriveAtLegEnd();
            else if (m_metresIntoLeg >= legs()[m_leg].metres)
                turnIntoNextLeg();
        }
        return m_fixes;
    }

private:
    void advance()
    {
        const double target = targetSpeed();
        m_speed += std::clamp(target - m_speed, -kDeceleration * kStepSeconds, kAcceleration * kStepSeconds);
        m_metresIntoLeg += m_speed * kStepSeconds;
        tick(kStepSeconds);
    }

    // The leg's own speed, or less where the car must brake for a corner or a stop ahead.
    double targetSpeed() const
    {
        double target = legs()[m_leg].cruiseKmh * kKmh;
        double ahead = legs()[m_leg].metres - m_metresIntoLeg;
        for (size_t leg = m_leg; leg < legs().size(); ++leg) {
            const double endSpeed = legs()[leg].endKmh * kKmh;
            target = std::min(target, std::sqrt(endSpeed * endSpeed + 2 * kPlannedDeceleration * std::max(0.0, ahead)));
            if (legs()[leg].stopsAtEnd)
                break;
            ahead += leg + 1 < legs().size() ? legs()[leg + 1].metres : 0;
        }
        // Setting off from a standstill: the braking envelope would otherwise hold the car at 0.
        return std::max(target, m_speed < 1 && ahead > 2 ? kAcceleration * kStepSeconds : 0.0);
    }

    void arriveAtLegEnd()
    {
        m_metresIntoLeg = legs()[m_leg].metres;
        m_speed = 0;
        standStill(m_leg + 1 < legs().size() ? kStopSeconds : kStandingSeconds);
        turnIntoNextLeg();
    }

    void turnIntoNextLeg()
    {
        m_metresIntoLeg -= legs()[m_leg].metres;
        ++m_leg;
    }

    void standStill(int seconds)
    {
        for (int step = 0; step < int(seconds / kStepSeconds); ++step)
            tick(kStepSeconds);
    }

    void tick(double seconds)
    {
        m_clock += seconds;
        if (m_clock + 1e-9 >= m_fixes.size())
            record();
    }

    void record()
    {
        const size_t leg = std::min(m_leg, legs().size() - 1);
        CLLocationCoordinate2D at;
        double azimuth = 0;
        const LegStart &start = m_starts[leg];
        GeographicLib::Geodesic::WGS84().Direct(start.coordinate.latitude, start.coordinate.longitude,
                                                legs()[leg].bearing, std::min(m_metresIntoLeg, legs()[leg].metres),
                                                at.latitude, at.longitude, azimuth);
        const bool moving = m_speed > 0.3;
        const double speed = moving ? std::max(0.0, m_speed + noise(0.15)) : 0;
        const double course = moving ? std::fmod(azimuth + 360, 360) : -1;
        const QDateTime time = kStartTime.addSecs(m_fixes.size());
        m_fixes.append(CLLocation(at, accuracy(leg), course, speed, time));
    }

    // The first fixes settle as the receiver warms up; street canyons spoil a few.
    double accuracy(size_t leg)
    {
        static const double kWarmUp[] = {60, 24, 12};
        if (m_fixes.size() < qsizetype(std::size(kWarmUp)))
            return kWarmUp[m_fixes.size()];
        const double base = legs()[leg].streetCanyon ? kStreetCanyonAccuracyMeters : kTypicalAccuracyMeters;
        return base + noise(1.0);
    }

    // Uniform in [-amplitude, amplitude]; the standard's Mersenne twister gives the same values everywhere.
    double noise(double amplitude) { return (double(m_random()) / m_random.max() * 2 - 1) * amplitude; }

    std::vector<LegStart> m_starts;
    std::mt19937 m_random;
    size_t m_leg = 0;
    double m_metresIntoLeg = 0;
    double m_speed = 0;
    double m_clock = 0;
    QList<CLLocation> m_fixes;
};
}

QList<CLLocation> DemoDrive::fixes()
{
    return Driver().drive();
}
