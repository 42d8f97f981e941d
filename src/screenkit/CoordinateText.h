#pragma once

#include <QString>

// Degrees as the shortest decimal text that reads back as the same double: a whole number keeps
// ".0" ("29.0"), and magnitudes below 0.0001 (or from 1e16 up) take an exponent of at least two
// digits ("1e-05"), so every reader of the stored routes parses one familiar form.
namespace CoordinateText {

QString number(double degrees);

// "longitude,latitude", the order the route records store a position in.
QString position(double latitude, double longitude);

}
