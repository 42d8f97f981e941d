#pragma once

#include "platform/location/CLLocationCoordinate2D.h"

// Where the map is looked at from: the coordinate at the centre of the view, the compass
// direction the top of the view faces, the tilt from straight down and the distance in metres
// from the eye to the centre. The map is drawn from straight above; the distance sets its scale.
struct MKMapCamera
{
    CLLocationCoordinate2D centerCoordinate;
    double heading = 0;                      // degrees clockwise from true north, [0, 360)
    double pitch = 0;                        // degrees from looking straight down
    double centerCoordinateDistance = 2.0e7; // metres

    // A camera above `eyeCoordinate` at `eyeAltitude` metres looking at `centerCoordinate`: it
    // faces the geodesic direction from the eye to the centre and tilts by as much as the
    // ground distance between them asks for. An eye straight above the centre faces north.
    static MKMapCamera cameraLookingAtCenterCoordinate(CLLocationCoordinate2D centerCoordinate,
                                                       CLLocationCoordinate2D eyeCoordinate, double eyeAltitude);

    friend bool operator==(const MKMapCamera &, const MKMapCamera &) = default;
};
