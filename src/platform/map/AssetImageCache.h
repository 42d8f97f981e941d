#pragma once

#include <QHash>
#include <QImage>
#include <QString>

// Image assets (SVG in the bundle) rasterised once per pixel ratio at their natural size in
// view points.
class AssetImageCache
{
public:
    // A null image when the bundle has no such asset.
    QImage image(const QString &name, qreal devicePixelRatio);

private:
    static QImage render(const QString &name, qreal devicePixelRatio);

    QHash<QString, QImage> m_images;
    qreal m_devicePixelRatio = 0;
};
