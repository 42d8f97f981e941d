/*
 * Builds tile addresses and holds the process-wide choice of layers. A setter stores the layer
 * before it emits changed(), so listeners can read the new one at once.
 */
#include "TileSource.h"

#include "MKMapView.h"

#include <QCryptographicHash>

QString TileLayer::id() const
{
    const QByteArray digest = QCryptographicHash::hash(urlTemplate.toUtf8(), QCryptographicHash::Sha1);
    // Twelve hex digits keep 48 bits of the hash; the same template gives the same id in every
    // run.
    return QString::fromLatin1(digest.toHex().left(12));
}

QUrl TileLayer::urlForTile(const TileKey &key) const
{
    // A tile always comes from the same host, so a cache on the way keeps one copy of it.
    static const QString subdomains = QStringLiteral("abc");
    QString url = urlTemplate;
    // Tile 5, 3 gives 8 % 3 = 2, so host c. The sum must not be negative, as at() needs a valid
    // index.
    url.replace(QLatin1String("{s}"), subdomains.at((key.x + key.y) % subdomains.size()))
        .replace(QLatin1String("{z}"), QString::number(key.z))
        .replace(QLatin1String("{x}"), QString::number(key.x))
        .replace(QLatin1String("{y}"), QString::number(key.y));
    return QUrl(url);
}

TileSource &TileSource::shared()
{
    static TileSource source;
    return source;
}

TileSource::TileSource() : m_standard(openStreetMapLayer()) {}

TileLayer TileSource::layer(int mapType) const
{
    // Until a satellite layer is set its template is empty, which means no tiles.
    return mapType == MKMapView::Satellite ? m_satellite : m_standard;
}

void TileSource::setStandardLayer(const TileLayer &layer)
{
    m_standard = layer;
    emit changed();
}

void TileSource::setSatelliteLayer(const TileLayer &layer)
{
    m_satellite = layer;
    emit changed();
}

QByteArray TileSource::userAgent() const
{
    return QByteArrayLiteral("Tachora/" TACHORA_VERSION);
}

TileLayer TileSource::openStreetMapLayer()
{
    return {QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png"),
            QStringLiteral("© OpenStreetMap contributors"), 19};
}
