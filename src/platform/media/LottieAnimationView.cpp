/*
 * Both constructors make the player a child of the view, so it is deleted along with the view.
 */
#include "LottieAnimationView.h"

LottieAnimationView::LottieAnimationView(const QString &animationName, QObject *parent)
    : UIView(parent), m_player(new LottieAnimationPlayer(animationName, this))
{
}

LottieAnimationView::LottieAnimationView(std::shared_ptr<LottieAnimation> animation, QObject *parent)
    : UIView(parent), m_player(new LottieAnimationPlayer(std::move(animation), this))
{
}
