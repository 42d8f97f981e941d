#pragma once

// The factors between the speed units the app reads and shows. A mile is 1.6 km here: the
// readout has always made its mph figures that way, and recorded routes hold those figures.
namespace SpeedUnits {

inline constexpr double KilometresPerHourPerMetrePerSecond = 3.6;
inline constexpr double KilometresPerMile = 1.6;
inline constexpr double MetresPerSecondPerKnot = 1852.0 / 3600.0;
inline constexpr double KnotsPerMetrePerSecond = 3600.0 / 1852.0;

inline constexpr double kilometresPerHour(double metresPerSecond)
{
    return metresPerSecond * KilometresPerHourPerMetrePerSecond;
}

inline constexpr double metresPerSecond(double kilometresPerHour)
{
    return kilometresPerHour / KilometresPerHourPerMetrePerSecond;
}

}
