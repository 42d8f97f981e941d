/*
 * Turns Lottie JSON into LottieAnimation objects and draws their frames through rlottie. Names go
 * through load, which asks the shared cache first, then finds and reads the bundle file, has
 * fromData parse and check it, and caches the result. named is load for callers that cannot go on
 * without the animation. The checks in fromData let the timing and rendering methods divide and
 * clamp without checks of their own.
 */
#include "LottieAnimation.h"

#include "LottieAnimationCache.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PackagingFault.h"

#include <QFile>
#include <QtMath>
#include <rlottie.h>

std::shared_ptr<LottieAnimation> LottieAnimation::named(const QString &name)
{
    QString error;
    auto animation = load(name, &error);
    if (!animation)
        PackagingFault::stop(error);
    return animation;
}

std::shared_ptr<LottieAnimation> LottieAnimation::load(const QString &name, QString *error)
{
    LottieAnimationCache &cache = LottieAnimationCache::shared();
    // Only successes are cached, so a name that failed is looked up and read again at the next
    // call. `error` is written only on failure.
    if (auto cached = cache.animation(name))
        return cached;
    const QString path = Bundle::main().pathForResource(name, QStringLiteral("json"));
    QFile file(path);
    std::shared_ptr<LottieAnimation> animation;
    if (path.isEmpty())
        *error = QStringLiteral("animation \"%1\" is missing").arg(name);
    else if (!file.open(QIODevice::ReadOnly))
        *error = QStringLiteral("animation \"%1\" cannot be opened").arg(name);
    else if (!(animation = fromData(file.readAll(), name)))
        *error = QStringLiteral("animation \"%1\" is not a playable Lottie file").arg(name);
    if (animation)
        cache.insert(name, animation);
    return animation;
}

std::shared_ptr<LottieAnimation> LottieAnimation::fromData(const QByteArray &json, const QString &name)
{
    // rlottie's own model cache is keyed by name alone and would hand back stale data for a
    // name loaded twice with different content; our cache sits in front of it instead.
    auto parsed = rlottie::Animation::loadFromData(json.toStdString(), name.toStdString(), std::string(), false);
    // Written as !(rate > 0) so that NaN is rejected along with zero and negative rates;
    // durationMilliseconds and the player divide by or into this rate and the frame count.
    if (!parsed || parsed->totalFrame() == 0 || !(parsed->frameRate() > 0))
        return nullptr;
    size_t width = 0;
    size_t height = 0;
    parsed->size(width, height);
    if (width == 0 || height == 0)
        return nullptr;
    return std::shared_ptr<LottieAnimation>(new LottieAnimation(name, std::move(parsed)));
}

LottieAnimation::LottieAnimation(QString name, std::unique_ptr<rlottie::Animation> animation)
    : m_name(std::move(name))
    , m_animation(std::move(animation))
{
}

LottieAnimation::~LottieAnimation() = default;

int LottieAnimation::frameCount() const
{
    return int(m_animation->totalFrame());
}

double LottieAnimation::frameRate() const
{
    return m_animation->frameRate();
}

int LottieAnimation::durationMilliseconds() const
{
    // 90 frames at 60 per second give 90 * 1000 / 60 = 1500 ms.
    return qRound(frameCount() * 1000.0 / frameRate());
}

QSize LottieAnimation::size() const
{
    size_t width = 0;
    size_t height = 0;
    m_animation->size(width, height);
    return QSize(int(width), int(height));
}

QImage LottieAnimation::renderFrame(int frame, const QSize &size) const
{
    if (size.isEmpty())
        return {};
    // rlottie writes 32-bit premultiplied pixels in native byte order, which is exactly
    // QImage's Format_ARGB32_Premultiplied.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so it is cleared before rlottie draws straight into
    // it.
    image.fill(Qt::transparent);
    rlottie::Surface surface(reinterpret_cast<uint32_t *>(image.bits()), size_t(size.width()),
                             size_t(size.height()), size_t(image.bytesPerLine()));
    // Of 90 frames, 120 is drawn as 89 and -5 as 0. renderSync returns once the frame is drawn, so
    // the image is complete.
    m_animation->renderSync(size_t(qBound(0, frame, frameCount() - 1)), surface);
    return image;
}
