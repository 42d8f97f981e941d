#pragma once

#include <QString>

// What the map screen's readout shows for one fix.
namespace SpeedReadout {

// The speed figure: km/h truncated toward zero, or mph (km/h / 1.6) rounded as "%.0f" rounds.
// Invalid (negative or not finite) speeds, and speeds under 1 km/h, show "0"; no speed overflows
// the figure.
QString speedFigure(double metresPerSecond, bool kilometresPerHour);

// The GPS indicator image for a horizontal accuracy in metres (truncated to whole metres).
QString accuracyImageName(double horizontalAccuracy);

// The distance caption, "1.25 km".
QString distanceText(double metres);

}
