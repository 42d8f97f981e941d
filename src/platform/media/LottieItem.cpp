/*
 * Draws the player's current frame through a one-image cache, rendered anew only when the frame
 * number or the pixel size changes.
 */
#include "LottieItem.h"

#include <QPainter>
#include <QQuickWindow>

LottieItem::LottieItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
}

void LottieItem::setPlayer(LottieAnimationPlayer *player)
{
    if (player == m_player)
        return;
    disconnect(m_frameConnection);
    m_player = player;
    // Another player may be on the same frame number, so the old image must go.
    m_frameImage = {};
    if (player)
        m_frameConnection = connect(player, &LottieAnimationPlayer::currentFrameChanged, this, [this] { update(); });
    emit playerChanged();
    update();
}

void LottieItem::paint(QPainter *painter)
{
    if (!m_player)
        return;
    const QSize size = pixelSize();
    if (m_frameImage.size() != size || m_frameImageFrame != m_player->currentFrame()) {
        m_frameImage = m_player->currentImage(size);
        m_frameImageFrame = m_player->currentFrame();
    }
    painter->drawImage(boundingRect(), m_frameImage);
}

QSize LottieItem::pixelSize() const
{
    // Rendering in device pixels keeps the picture sharp: 100 x 50 at ratio 2 gives 200 x 100.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    return (size() * ratio).toSize();
}
