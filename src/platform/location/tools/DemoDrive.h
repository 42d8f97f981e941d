#pragma once

#include "platform/location/CLLocation.h"

#include <QList>

// The drive that ships with the app as resources/drives/demo.nmea: a few minutes through a
// town at town speeds, one stop of 20 s at a traffic light, a stretch of highway at about
// 100 km/h, one fix per second. The streets are made up; the result is the same on every run.
namespace DemoDrive {
QList<CLLocation> fixes();
}
