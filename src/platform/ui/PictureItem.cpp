/*
 * Draws an image view's picture into a Qt Quick item. setView follows the view's changed signal
 * and schedules a repaint; paint then reads the picture and content mode afresh.
 */
#include "PictureItem.h"

#include "UIImageView.h"

#include <QPainter>

namespace {
QRectF targetRect(const QRectF &bounds, const QSizeF &imageSize, int contentMode)
{
    if (contentMode == UIImageView::ScaleToFill)
        return bounds;
    QSizeF size = imageSize;
    // A 400x200 picture in a 100x100 item becomes 100x50 when fitted and 200x100 when filling;
    // centring puts the latter's left edge at -50.
    size.scale(bounds.size(), contentMode == UIImageView::ScaleAspectFill ? Qt::KeepAspectRatioByExpanding
                                                                          : Qt::KeepAspectRatio);
    return QRectF(bounds.center() - QPointF(size.width() / 2, size.height() / 2), size);
}
}

PictureItem::PictureItem(QQuickItem *parent) : QQuickPaintedItem(parent) {}

QObject *PictureItem::view() const
{
    return m_view;
}

void PictureItem::setView(QObject *view)
{
    // An object that is not a UIImageView casts to null and clears the item.
    auto *imageView = qobject_cast<UIImageView *>(view);
    if (imageView == m_view)
        return;
    disconnect(m_changed);
    m_view = imageView;
    if (imageView)
        m_changed = connect(imageView, &UIView::changed, this, [this] { update(); });
    emit viewChanged();
    update();
}

void PictureItem::paint(QPainter *painter)
{
    if (!m_view || m_view->picture().isNull())
        return;
    const QImage picture = m_view->picture();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // A filling picture reaches beyond the item, so the excess must be cut off.
    painter->setClipRect(boundingRect());
    painter->drawImage(targetRect(boundingRect(), picture.size(), m_view->contentMode()), picture);
}
