/*
 * Asks the shared loader for a picture at the item's size and paints what comes back. A new path
 * or growth leads to request(), which replaces any request under way; the loader's callback ends
 * in settle(), which stores the image or drops it and schedules a repaint. m_requestedBound
 * remembers the size last asked for, so that growth can be told from shrinking.
 */
#include "ThumbnailItem.h"

#include <QPainter>
#include <QPointer>
#include <QQuickWindow>
#include <cmath>

ThumbnailItem::ThumbnailItem(QQuickItem *parent) : QQuickPaintedItem(parent) {}

ThumbnailItem::~ThumbnailItem()
{
    cancelRequest();
}

void ThumbnailItem::setPath(const QString &path)
{
    if (path == m_path)
        return;
    m_path = path;
    // Cleared before request(), which reports Loading only when no image is held; the invalid size
    // forgets the old file's bound.
    m_image = QImage();
    m_requestedBound = QSize();
    emit pathChanged();
    request();
    update();
}

void ThumbnailItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    const QSize bound = boundInDevicePixels();
    // A smaller tile draws the thumbnail it has, scaled down.
    if (bound.width() > m_requestedBound.width() || bound.height() > m_requestedBound.height())
        request();
}

QSize ThumbnailItem::boundInDevicePixels() const
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1;
    // Rounded up so that the thumbnail is not short of a pixel: 33.5 units at ratio 1.25 make
    // 41.875, asked for as 42.
    return QSize(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
}

void ThumbnailItem::request()
{
    cancelRequest();
    const QSize bound = boundInDevicePixels();
    if (m_path.isEmpty() || bound.isEmpty()) {
        setStatus(m_path.isEmpty() ? Status::Empty : Status::Loading);
        return;
    }
    m_requestedBound = bound;
    // While a larger version is made, the present image stays on screen and the status stays as it
    // is.
    if (m_image.isNull())
        setStatus(Status::Loading);
    QPointer<ThumbnailItem> self(this);
    m_request = ThumbnailLoader::shared().load(m_path, bound, [self](const ThumbnailCache::Thumbnail &thumbnail) {
        if (self)
            self->settle(thumbnail);
    });
}

void ThumbnailItem::cancelRequest()
{
    if (m_request)
        *m_request = true;
    m_request.reset();
}

void ThumbnailItem::settle(const ThumbnailCache::Thumbnail &thumbnail)
{
    m_request.reset();
    if (const QImage *image = std::get_if<QImage>(&thumbnail)) {
        m_image = *image;
        setStatus(Status::Ready);
    } else {
        m_image = QImage();
        setStatus(Status::Unreadable);
    }
    update();
}

void ThumbnailItem::setStatus(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

void ThumbnailItem::paint(QPainter *painter)
{
    if (m_image.isNull())
        return;
    QSizeF size = m_image.size();
    // A 200x100 image in a 100x100 item stays 200x100 and starts at x = 50 - 100 = -50; the clip
    // cuts off both sides.
    size.scale(boundingRect().size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(boundingRect().center() - QPointF(size.width() / 2, size.height() / 2), size);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipRect(boundingRect());
    painter->drawImage(target, m_image);
}
