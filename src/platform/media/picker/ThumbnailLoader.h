#pragma once

#include "ThumbnailCache.h"

#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>

// Makes the photo picker's thumbnails on a thread pool of its own: never on the main thread,
// and never queued before the reading of a picked file on the global pool. Each is taken from
// the memory cache when it holds this version of the file, else decoded and kept.
//
// Load on the main thread; the completion runs on the main thread, once, never before load
// returns, unless the request was cancelled first. A request cancelled before a thread takes
// it up is not decoded at all: scrolling quickly past hundreds of photos decodes only the ones
// left in view.
class ThumbnailLoader
{
public:
    using Decoder = std::function<ThumbnailCache::Thumbnail(const QString &path, QSize bound)>;
    using Completion = std::function<void(const ThumbnailCache::Thumbnail &thumbnail)>;

    // Cancels the request it was handed for, when set.
    using CancelFlag = std::shared_ptr<std::atomic_bool>;

    explicit ThumbnailLoader(Decoder decoder = {}, ThumbnailCache &cache = ThumbnailCache::shared());
    ~ThumbnailLoader();
    static ThumbnailLoader &shared();

    // The thumbnail of the file at `path`, to fit `bound`.
    CancelFlag load(const QString &path, QSize bound, Completion done);

private:
    ThumbnailCache::Thumbnail make(const QString &path, QSize bound) const;

    Decoder m_decoder;
    ThumbnailCache &m_cache;
    QThreadPool m_pool;
};
