#pragma once

#include "LottieAnimationPlayer.h"
#include "platform/ui/UIView.h"

// A view that plays a named animation of the bundle; screens add it as a subview.
class LottieAnimationView : public UIView
{
    Q_OBJECT
    Q_PROPERTY(QObject *player READ playerObject CONSTANT)

public:
    // A missing animation is a packaging fault.
    explicit LottieAnimationView(const QString &animationName, QObject *parent = nullptr);
    explicit LottieAnimationView(std::shared_ptr<LottieAnimation> animation, QObject *parent = nullptr);
    QString kind() const override { return QStringLiteral("animation"); }

    LottieAnimationPlayer *player() const { return m_player; }
    QObject *playerObject() const { return m_player; }

    void setLoopMode(LottieAnimationPlayer::LoopMode mode) { m_player->setLoopMode(mode); }
    void play(LottieAnimationPlayer::Completion completion = {}) { m_player->play(std::move(completion)); }
    void stop() { m_player->stop(); }
    bool isAnimationPlaying() const { return m_player->isPlaying(); }

private:
    LottieAnimationPlayer *m_player;
};
