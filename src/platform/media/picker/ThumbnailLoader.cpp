/*
 * Turns load() calls into pool tasks that look in the cache, decode on a miss and post the result
 * to the main queue. The flag load() returns is shared with its task, which tests it before the
 * work and again before the completion. make() therefore runs on pool threads, away from the
 * caller.
 */
#include "ThumbnailLoader.h"

#include "ThumbnailDecoder.h"
#include "platform/foundation/DispatchQueue.h"

ThumbnailLoader::ThumbnailLoader(Decoder decoder, ThumbnailCache &cache)
    : m_decoder(decoder ? std::move(decoder) : Decoder(ThumbnailDecoder::decode)), m_cache(cache)
{
}

ThumbnailLoader::~ThumbnailLoader()
{
    // Drops the tasks not yet started, then waits for the running ones, which use the decoder and
    // the cache through this object.
    m_pool.clear();
    m_pool.waitForDone();
}

ThumbnailLoader &ThumbnailLoader::shared()
{
    static ThumbnailLoader loader;
    return loader;
}

ThumbnailLoader::CancelFlag ThumbnailLoader::load(const QString &path, QSize bound, Completion done)
{
    auto cancelled = std::make_shared<std::atomic_bool>(false);
    m_pool.start([this, path, bound, done = std::move(done), cancelled] {
        if (*cancelled)
            return;
        ThumbnailCache::Thumbnail thumbnail = make(path, bound);
        DispatchQueue::main().async([done, cancelled, thumbnail = std::move(thumbnail)] {
            if (!*cancelled)
                done(thumbnail);
        });
    });
    return cancelled;
}

ThumbnailCache::Thumbnail ThumbnailLoader::make(const QString &path, QSize bound) const
{
    const std::optional<ThumbnailCache::Key> key = ThumbnailCache::keyFor(path, bound);
    if (!key)
        return QStringLiteral("there is no file at %1").arg(path);
    if (std::optional<ThumbnailCache::Thumbnail> kept = m_cache.find(*key))
        return *kept;
    ThumbnailCache::Thumbnail made = m_decoder(path, bound);
    // Whatever the decoder returned is handed over, error text as well as image.
    m_cache.insert(*key, made);
    return made;
}
