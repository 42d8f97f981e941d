#include "LottieAnimationView.h"

LottieAnimationView::LottieAnimationView(const QString &animationName, QObject *parent)
    : UIView(parent), m_player(new LottieAnimationPlayer(animationName, this))
{
}
