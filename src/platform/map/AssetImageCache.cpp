/*
 * Rasterises SVG assets on first request and hands out the stored image afterwards. The cache
 * holds images for one pixel ratio at a time.
 */
#include "AssetImageCache.h"

#include "platform/foundation/Bundle.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

QImage AssetImageCache::image(const QString &name, qreal devicePixelRatio)
{
    if (devicePixelRatio != m_devicePixelRatio) {
        m_images.clear();
        m_devicePixelRatio = devicePixelRatio;
    }
    auto found = m_images.find(name);
    // A null result is stored too, so a missing asset is looked up once per ratio.
    if (found == m_images.end())
        found = m_images.insert(name, render(name, devicePixelRatio));
    return *found;
}

QImage AssetImageCache::render(const QString &name, qreal devicePixelRatio)
{
    const QUrl url = Bundle::main().imageUrl(name);
    if (url.isEmpty())
        return {};
    QSvgRenderer svg(QLatin1Char(':') + url.path());
    if (!svg.isValid())
        return {};
    // Rounded up to whole pixels: 15 points at ratio 1.5 are 22.5, so 23 pixels.
    const QSize pixels(int(std::ceil(svg.defaultSize().width() * devicePixelRatio)),
                       int(std::ceil(svg.defaultSize().height() * devicePixelRatio)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    painter.end();
    // Makes deviceIndependentSize() give points again, 23 / 1.5 or about 15.3 here.
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}
