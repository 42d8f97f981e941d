#pragma once

#include "MKAnnotation.h"
#include "platform/location/CLLocation.h"

#include <optional>

// The annotation of the user's own position: the map view owns it and moves it with every fix
// it is given.
class MKUserLocation : public MKAnnotation
{
public:
    CLLocationCoordinate2D coordinate() const override
    {
        return m_location ? m_location->coordinate() : CLLocationCoordinate2D{};
    }
    QString title() const override { return QStringLiteral("My Location"); }

    // The latest fix, or nothing before the first.
    const std::optional<CLLocation> &location() const { return m_location; }
    void setLocation(const CLLocation &location) { m_location = location; }

private:
    std::optional<CLLocation> m_location;
};
