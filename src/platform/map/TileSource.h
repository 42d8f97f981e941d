#pragma once

#include "TileKey.h"

#include <QObject>
#include <QUrl>

// One XYZ raster tile service: an address template with {z}, {x} and {y} (and {s} where the
// service spreads its tiles over the hosts a, b and c), the credit its licence asks to show, and
// its deepest zoom level. An empty template means no tiles.
struct TileLayer
{
    QString urlTemplate;
    QString attribution;
    int maxZoom = 19;

    // Names the layer in caches: tiles of different servers never mix.
    QString id() const;
    QUrl urlForTile(const TileKey &key) const;
};

// Which tile services the map draws from, set up once by the app: OpenStreetMap's standard
// tiles by default, and satellite imagery only when the app names a service for it.
class TileSource : public QObject
{
    Q_OBJECT

public:
    static TileSource &shared();

    // The layer for a map type: satellite for 1, standard for every other value.
    TileLayer layer(int mapType) const;
    TileLayer standardLayer() const { return m_standard; }
    void setStandardLayer(const TileLayer &layer);
    TileLayer satelliteLayer() const { return m_satellite; }
    void setSatelliteLayer(const TileLayer &layer);

    // Sent with every tile request, as tile servers' usage policies ask: "Tachora/<version>".
    QByteArray userAgent() const;

    static TileLayer openStreetMapLayer();

signals:
    void changed();

private:
    TileSource();

    TileLayer m_standard;
    TileLayer m_satellite;
};
