#pragma once

#include "platform/map/MKMapRect.h"

#include <QList>

// Sutherland-Hodgman clipping of a closed ring to a rectangle: the part of the ring's area inside
// it, as one ring whose stretches outside run along the rectangle's edges. Filled even-odd
// together with the other rings of its polygon, each clipped alike, it covers exactly what the
// whole polygon covers inside the rectangle, so a continent drawn close up costs only the points
// near the view.
namespace RingClipping {
QList<MKMapPoint> clipped(const QList<MKMapPoint> &ring, const MKMapRect &rect);
}
