#pragma once

#include "LottieAnimation.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

// Plays one animation on the main thread: a timer at the animation's frame rate moves the
// current frame along with the wall clock (a late tick skips frames rather than slowing the
// animation down), and views repaint on currentFrameChanged.
class LottieAnimationPlayer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int currentFrame READ currentFrame NOTIFY currentFrameChanged)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playingChanged)

public:
    enum class LoopMode { PlayOnce, Loop };
    // Runs once per play(): finished is true when a play-once reached its end, false when
    // the play was stopped or replaced by another play() first.
    using Completion = std::function<void(bool finished)>;

    // Plays the bundle's animation `name` (a missing one is a packaging fault).
    explicit LottieAnimationPlayer(const QString &name, QObject *parent = nullptr);
    explicit LottieAnimationPlayer(std::shared_ptr<LottieAnimation> animation, QObject *parent = nullptr);
    // A pending completion is dropped without being called: its owner may be gone too.
    ~LottieAnimationPlayer() override;

    const LottieAnimation &animation() const { return *m_animation; }

    LoopMode loopMode() const { return m_loopMode; }
    void setLoopMode(LoopMode mode) { m_loopMode = mode; }

    // Plays from the current frame, or from the first one after a finished play-once.
    void play(Completion completion = {});
    // Stops and shows the first frame again.
    void stop();

    bool isPlaying() const { return m_timer.isActive(); }
    int currentFrame() const { return m_currentFrame; }
    // The current frame drawn at `size` (see LottieAnimation::renderFrame).
    QImage currentImage(const QSize &size) const;

signals:
    void currentFrameChanged(int frame);
    void playingChanged(bool playing);

private:
    void advance();
    void setCurrentFrame(int frame);
    // Ends the running play and runs its completion, last, since it may delete this player.
    void finish(bool finished);

    std::shared_ptr<LottieAnimation> m_animation;
    LoopMode m_loopMode = LoopMode::PlayOnce;
    QTimer m_timer;
    QElapsedTimer m_clock;
    int m_startFrame = 0;
    int m_currentFrame = 0;
    Completion m_completion;
};
