#pragma once

#include "UIView.h"

#include <QUrl>

// Shows an image asset by name, or a picture from an address (downloaded or local).
class UIImageView : public UIView
{
    Q_OBJECT
    Q_PROPERTY(QString imageName READ imageName NOTIFY changed)
    Q_PROPERTY(QUrl imageUrl READ imageUrl NOTIFY changed)
    Q_PROPERTY(QColor tintColor READ tintColor WRITE setTintColor NOTIFY changed)
    Q_PROPERTY(int contentMode READ contentMode WRITE setContentMode NOTIFY changed)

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

private:
    QString m_imageName;
    QUrl m_imageUrl;
    QColor m_tintColor = Qt::transparent;
    int m_contentMode = ScaleAspectFit;
};
