#pragma once

#include "platform/location/CLLocationCoordinate2D.h"

#include <QString>

// Something pinned to the map at a coordinate; the map asks its delegate for the view that
// draws it.
class MKAnnotation
{
public:
    virtual ~MKAnnotation() = default;
    virtual CLLocationCoordinate2D coordinate() const = 0;
    virtual QString title() const = 0;
};
