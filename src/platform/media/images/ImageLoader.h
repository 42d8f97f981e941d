#pragma once

#include <QCache>
#include <QImage>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>
#include <functional>

// Loads pictures from addresses: web pictures over the network, with their unprocessed bytes
// kept in a disk cache of the data directory, and pictures of this installation's file store
// from disk. Decoded pictures stay in a memory cache with a byte budget, so showing the same
// picture again costs no request and no decoding. Addresses are checked first
// (ImageAddressPolicy), redirects too; downloads and decoded sizes are capped.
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
    };
    using Completion = std::function<void(const QImage &image, const QString &error)>;

    static ImageLoader &shared();

    Limits limits() const { return m_limits; }
    void setLimits(const Limits &limits);
    // Forgets the decoded pictures (the disk cache stays).
    void clearMemoryCache() { m_memory.clear(); }

    void load(const QUrl &url, Completion done);

private:
    explicit ImageLoader(QObject *parent = nullptr);

    void loadLocalFile(const QUrl &url, Completion done);
    void loadWebPicture(const QUrl &url, Completion done);
    void download(const QUrl &url, Completion done);
    // Decodes off the main thread, then caches and delivers on it.
    void decodeAndDeliver(const QUrl &url, const QByteArray &bytes, Completion done);
    void remember(const QUrl &url, const QImage &image);

    Limits m_limits;
    QCache<QByteArray, QImage> m_memory;
    QNetworkAccessManager m_network;
};
