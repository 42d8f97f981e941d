/*
 * Derives the current frame from elapsed time rather than by counting timer ticks. play notes the
 * starting frame and starts the clock and timer; each tick runs advance, which sets the frame and,
 * at the end of a play-once, calls finish. An active timer is what counts as playing.
 */
#include "LottieAnimationPlayer.h"

#include "platform/foundation/HandOffClock.h"

#include <QtMath>
#include <utility>

LottieAnimationPlayer::LottieAnimationPlayer(const QString &name, QObject *parent)
    : LottieAnimationPlayer(LottieAnimation::named(name), parent)
{
}

LottieAnimationPlayer::LottieAnimationPlayer(std::shared_ptr<LottieAnimation> animation, QObject *parent)
    : QObject(parent)
    , m_animation(std::move(animation))
{
    m_timer.setTimerType(Qt::PreciseTimer);
    // A rate of 60 gives 16.67, rounded to 17 ms; the minimum of 1 keeps very high rates from
    // giving an interval of 0.
    m_timer.setInterval(qMax(1, qRound(1000.0 / m_animation->frameRate())));
    connect(&m_timer, &QTimer::timeout, this, &LottieAnimationPlayer::advance);
}

LottieAnimationPlayer::~LottieAnimationPlayer() = default;

void LottieAnimationPlayer::play(Completion completion)
{
    // A play during a running one only swaps the completion; frame and clock go on. The old
    // completion is called last, when the new state is in place.
    Completion replaced = std::exchange(m_completion, std::move(completion));
    if (!isPlaying()) {
        // Only a finished play-once rests on the last frame; playing it again starts over.
        if (m_currentFrame == m_animation->frameCount() - 1)
            setCurrentFrame(0);
        m_startFrame = m_currentFrame;
        m_clock.start();
        m_timer.start();
        emit playingChanged(true);
    }
    if (replaced)
        replaced(false);
}

void LottieAnimationPlayer::stop()
{
    setCurrentFrame(0);
    if (isPlaying())
        finish(false);
}

QImage LottieAnimationPlayer::currentImage(const QSize &size) const
{
    return m_animation->renderFrame(m_currentFrame, size);
}

void LottieAnimationPlayer::advance()
{
    const int frameCount = m_animation->frameCount();
    const qint64 elapsed = HandOffClock::handOffTime(m_clock.elapsed());
    // 64 bits: a loop may play for days, and faster than real time.
    const qint64 frame = m_startFrame + qint64(elapsed * m_animation->frameRate() / 1000.0);
    if (m_loopMode == LoopMode::Loop) {
        // From frame 80 of 90 at 30 per second, 1000 ms lead to 110, shown as frame 20.
        setCurrentFrame(int(frame % frameCount));
        return;
    }
    // A play-once ends when the last frame has been on screen for its full frame time.
    if (frame < frameCount) {
        setCurrentFrame(int(frame));
        return;
    }
    // A late tick may have skipped the last frame, so it is set here before the play ends.
    setCurrentFrame(frameCount - 1);
    finish(true);
}

void LottieAnimationPlayer::setCurrentFrame(int frame)
{
    if (frame == m_currentFrame)
        return;
    m_currentFrame = frame;
    emit currentFrameChanged(frame);
}

void LottieAnimationPlayer::finish(bool finished)
{
    m_timer.stop();
    emit playingChanged(false);
    if (Completion completion = std::exchange(m_completion, {}))
        completion(finished);
}
