#pragma once

#include "LottieAnimationPlayer.h"

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>

// Paints the current frame of a player, scaled to fit the item and centred, and repaints
// whenever the player moves on. The item does not own the player.
class LottieItem : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(LottieAnimationPlayer *player READ player WRITE setPlayer NOTIFY playerChanged)

public:
    explicit LottieItem(QQuickItem *parent = nullptr);

    LottieAnimationPlayer *player() const { return m_player; }
    void setPlayer(LottieAnimationPlayer *player);

    void paint(QPainter *painter) override;

signals:
    void playerChanged();

private:
    QSize pixelSize() const;

    QPointer<LottieAnimationPlayer> m_player;
    QMetaObject::Connection m_frameConnection;
    // The last rendered frame, kept so that repaints without a new frame cost nothing.
    QImage m_frameImage;
    int m_frameImageFrame = -1;
};
