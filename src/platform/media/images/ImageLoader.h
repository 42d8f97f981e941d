#pragma once

#include "ImageDiskCache.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>
#include <functional>
#include <variant>

// Loads pictures from addresses: web pictures over the network, with their unprocessed bytes
// kept in a disk cache of the data directory, and pictures of this installation's file store
// from disk. Decoded pictures stay in a memory cache with a byte budget, so showing the same
// picture again costs no request and no decoding. Addresses are checked first
// (ImageAddressPolicy), redirects too; downloads and decoded sizes are capped.
//
// Addresses come from other installations, so the loader bounds what one can cost: a download
// stops as soon as it passes the cap (or announces a larger size) or when the server stops
// sending for the transfer timeout, an address being loaded is
// not asked for again (later callers join the load under way), and an address refused for what
// it delivered (too large, not a picture, a redirect out of the web) stays refused for the
// session. Failures of the network itself are not remembered; the next load tries again.
//
// Load on the main thread; the completion runs on the main thread, once, never before load
// returns, with the picture or with why there is none.
class ImageLoader : public QObject
{
    Q_OBJECT
public:
    struct Limits
    {
        qint64 maxDownloadBytes = 20 << 20;
        qint64 maxPixels = 40'000'000;
        qint64 memoryBudgetBytes = 96 << 20;
        qint64 diskCacheBytes = ImageDiskCache::DefaultMaxBytes;
        // A download that receives nothing for this long is given up (and tried again later).
        int transferTimeoutMs = 30'000;
    };
    using Completion = std::function<void(const QImage &image, const QString &error)>;

    static ImageLoader &shared();

    Limits limits() const { return m_limits; }
    // New limits; refusals judged under the old ones are forgotten.
    void setLimits(const Limits &limits);
    // Forgets the decoded pictures (the disk cache stays).
    void clearMemoryCache() { m_memory.clear(); }

    void load(const QUrl &url, Completion done);

private:
    using Decoded = std::variant<QImage, QString>;

    explicit ImageLoader(QObject *parent = nullptr);

    ImageDiskCache diskCache() const;
    void loadLocalFile(const QUrl &url);
    void loadWebPicture(const QUrl &url);
    void download(const QUrl &url);
    // Decodes the downloaded bytes, and keeps them on disk when they are a picture.
    void keepDownload(const QUrl &url, const QByteArray &bytes);
    // Decodes off the main thread; `then` runs on it.
    void decode(const QByteArray &bytes, std::function<void(const Decoded &)> then) const;
    // A picture that does not decode is refused.
    void settleDecoded(const QUrl &url, const Decoded &decoded);

    void succeed(const QUrl &url, const QImage &image);
    // A refusal of what the address delivered: remembered for the session.
    void refuse(const QUrl &url, const QString &reason);
    // A failure that may pass (no network, an unreadable file): the next load tries again.
    void giveUp(const QUrl &url, const QString &reason);
    // Answers every caller waiting for `url`.
    void settle(const QUrl &url, const QImage &image, const QString &error);

    Limits m_limits;
    QCache<QByteArray, QImage> m_memory;
    QHash<QByteArray, QList<Completion>> m_waiting;
    QHash<QByteArray, QString> m_refused;
    QNetworkAccessManager m_network;
};
