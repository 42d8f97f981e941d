/*
 * Keeps parsed animations in one process-wide hash without a lock, so its callers must share a
 * thread.
 */
#include "LottieAnimationCache.h"

#include "LottieAnimation.h"

LottieAnimationCache &LottieAnimationCache::shared()
{
    static LottieAnimationCache cache;
    return cache;
}

std::shared_ptr<LottieAnimation> LottieAnimationCache::animation(const QString &name) const
{
    // An unknown name gives a null pointer and adds no entry.
    return m_animations.value(name);
}

void LottieAnimationCache::insert(const QString &name, std::shared_ptr<LottieAnimation> animation)
{
    m_animations.insert(name, std::move(animation));
}

void LottieAnimationCache::clear()
{
    m_animations.clear();
}
