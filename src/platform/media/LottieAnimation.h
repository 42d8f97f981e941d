#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

namespace rlottie {
class Animation;
}

// One parsed Lottie animation: its timing, its design size and its frames as images.
// Instances are shared (the cache and every player of the same name hold the same one), so
// rendering is confined to one thread at a time; the app renders on the main thread.
class LottieAnimation
{
public:
    // The bundle's animation "name.json", parsed once and then served from the shared cache.
    // A missing or unreadable animation is a packaging fault.
    static std::shared_ptr<LottieAnimation> named(const QString &name);
    // The same animation, or null with the reason in `error` when it is missing or unplayable,
    // for callers that can go on without it.
    static std::shared_ptr<LottieAnimation> load(const QString &name, QString *error);
    // Parses Lottie JSON; null when the data is not a playable animation. `name` labels it.
    static std::shared_ptr<LottieAnimation> fromData(const QByteArray &json, const QString &name);

    ~LottieAnimation();

    QString name() const { return m_name; }
    // Frames are numbered 0 to frameCount() - 1; each lasts 1 / frameRate() seconds.
    int frameCount() const;
    double frameRate() const;
    int durationMilliseconds() const;
    // The canvas size the animation was designed at.
    QSize size() const;

    // The frame (clamped to the animation) scaled to fit `size`, centred, on transparency.
    // Premultiplied ARGB; a null image for an empty size.
    QImage renderFrame(int frame, const QSize &size) const;

private:
    LottieAnimation(QString name, std::unique_ptr<rlottie::Animation> animation);

    QString m_name;
    std::unique_ptr<rlottie::Animation> m_animation;
};
