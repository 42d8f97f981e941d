#pragma once

#include "MKMapRect.h"

// Something drawn over the map by the renderer the map view's delegate returns for it.
class MKOverlay
{
public:
    virtual ~MKOverlay() = default;
    // The area the overlay covers; the renderer skips overlays outside the view.
    virtual MKMapRect boundingMapRect() const = 0;
};
