#include "RouteCoordinates.h"

namespace RouteCoordinates {

std::optional<CLLocationCoordinate2D> fromXY(const QString &xy)
{
    const QStringList pieces = xy.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return std::nullopt;
    bool longitudeOk = false;
    bool latitudeOk = false;
    const double longitude = pieces.at(0).toDouble(&longitudeOk);
    const double latitude = pieces.at(1).toDouble(&latitudeOk);
    if (!longitudeOk || !latitudeOk)
        return std::nullopt;
    return CLLocationCoordinate2D{latitude, longitude};
}

QList<CLLocationCoordinate2D> of(const QList<DrawLine> &points)
{
    QList<CLLocationCoordinate2D> coordinates;
    coordinates.reserve(points.size());
    for (const DrawLine &point : points) {
        if (const std::optional<CLLocationCoordinate2D> coordinate = fromXY(point.XY))
            coordinates.append(*coordinate);
    }
    return coordinates;
}

}
