#pragma once

#include <QPointer>
#include <QQuickPaintedItem>

class UIImageView;

// Paints the picture of an image view the way its content mode asks: stretched, fitted whole
// (letterboxed) or filling the item (cropped), centred; repaints when the view changes.
class PictureItem : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QObject *view READ view WRITE setView NOTIFY viewChanged)

public:
    explicit PictureItem(QQuickItem *parent = nullptr);

    QObject *view() const;
    void setView(QObject *view);

    void paint(QPainter *painter) override;

signals:
    void viewChanged();

private:
    QPointer<UIImageView> m_view;
    QMetaObject::Connection m_changed;
};
