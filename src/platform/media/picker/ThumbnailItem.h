#pragma once

#include "ThumbnailLoader.h"

#include <QImage>
#include <QQuickPaintedItem>

// Shows the thumbnail of a picture file, filling the item (cropped, centred), made by the
// thumbnail loader at the item's size in device pixels. Its status tells the renderer what to
// draw meanwhile: a placeholder while the thumbnail is made, a mark when the file cannot be
// read. A new path or a larger size asks again; the request under way is cancelled.
class ThumbnailItem : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)

public:
    enum class Status { Empty, Loading, Ready, Unreadable };
    Q_ENUM(Status)

    explicit ThumbnailItem(QQuickItem *parent = nullptr);
    ~ThumbnailItem() override;

    QString path() const { return m_path; }
    void setPath(const QString &path);
    Status status() const { return m_status; }

    void paint(QPainter *painter) override;

signals:
    void pathChanged();
    void statusChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QSize boundInDevicePixels() const;
    void request();
    void cancelRequest();
    void settle(const ThumbnailCache::Thumbnail &thumbnail);
    void setStatus(Status status);

    QString m_path;
    Status m_status = Status::Empty;
    QImage m_image;
    QSize m_requestedBound;
    ThumbnailLoader::CancelFlag m_request;
};
