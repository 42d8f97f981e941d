#pragma once

#include "UIView.h"

#include <QImage>
#include <QUrl>

// Shows an image asset by name, a picture from an address (local), or a decoded picture handed
// over in code (an image loader's result), which is drawn over the asset and fades in over
// pictureFadeSeconds when it arrives.
class UIImageView : public UIView
{
    Q_OBJECT
    Q_PROPERTY(QString imageName READ imageName NOTIFY changed)
    Q_PROPERTY(QUrl imageUrl READ imageUrl NOTIFY changed)
    Q_PROPERTY(QColor tintColor READ tintColor WRITE setTintColor NOTIFY changed)
    Q_PROPERTY(int contentMode READ contentMode WRITE setContentMode NOTIFY changed)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY changed)
    Q_PROPERTY(double pictureFadeSeconds READ pictureFadeSeconds NOTIFY changed)

public:
    enum ContentMode { ScaleToFill = 0, ScaleAspectFit = 1, ScaleAspectFill = 2 };

    using UIView::UIView;
    QString kind() const override { return QStringLiteral("image"); }

    QString imageName() const { return m_imageName; }
    void setImage(const QString &imageName) { assign(m_imageName, imageName); }
    QUrl imageUrl() const { return m_imageUrl; }
    void setImageUrl(const QUrl &url) { assign(m_imageUrl, url); }
    // The colour a template image is drawn in; transparent draws the image as stored.
    QColor tintColor() const { return m_tintColor; }
    void setTintColor(const QColor &color) { assign(m_tintColor, color); }
    int contentMode() const { return m_contentMode; }
    void setContentMode(int mode) { assign(m_contentMode, mode); }

    QImage picture() const { return m_picture; }
    bool hasPicture() const { return !m_picture.isNull(); }
    double pictureFadeSeconds() const { return m_pictureFadeSeconds; }
    // A null picture shows the asset again.
    void setPicture(const QImage &picture, double fadeSeconds = 0)
    {
        m_pictureFadeSeconds = fadeSeconds;
        m_picture = picture;
        emit changed();
    }

private:
    QString m_imageName;
    QUrl m_imageUrl;
    QColor m_tintColor = Qt::transparent;
    int m_contentMode = ScaleAspectFit;
    QImage m_picture;
    double m_pictureFadeSeconds = 0;
};
