#include "ImageLoader.h"

#include "ImageAddressPolicy.h"
#include "ImageDecoder.h"
#include "ImageDiskCache.h"
#include "platform/foundation/DataDirectory.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/storage/Storage.h"

#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
// The memory cache counts in kilobytes, so budgets above 2 GB still fit its int.
int costOf(const QImage &image)
{
    return static_cast<int>(std::max<qint64>(1, image.sizeInBytes() / 1024));
}

ImageDiskCache diskCache()
{
    return ImageDiskCache(DataDirectory::filePath(QStringLiteral("image-cache")));
}

void fail(const ImageLoader::Completion &done, const QUrl &url, const QString &reason)
{
    const QString error = QStringLiteral("Image %1: %2").arg(url.toDisplayString(), reason);
    DispatchQueue::main().async([done, error] { done(QImage(), error); });
}
}

ImageLoader &ImageLoader::shared()
{
    static ImageLoader *loader = new ImageLoader;
    return *loader;
}

ImageLoader::ImageLoader(QObject *parent) : QObject(parent)
{
    setLimits(m_limits);
    m_network.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

void ImageLoader::setLimits(const Limits &limits)
{
    m_limits = limits;
    m_memory.setMaxCost(static_cast<int>(std::min<qint64>(limits.memoryBudgetBytes / 1024, INT_MAX)));
}

void ImageLoader::load(const QUrl &url, Completion done)
{
    if (const std::optional<QString> refusal = ImageAddressPolicy::refusal(url, Storage::embeddedFolder())) {
        fail(done, url, *refusal);
        return;
    }
    if (const QImage *cached = m_memory.object(url.toEncoded())) {
        const QImage image = *cached;
        DispatchQueue::main().async([done, image] { done(image, QString()); });
        return;
    }
    if (url.isLocalFile())
        loadLocalFile(url, std::move(done));
    else
        loadWebPicture(url, std::move(done));
}

void ImageLoader::loadLocalFile(const QUrl &url, Completion done)
{
    const qint64 maxBytes = m_limits.maxDownloadBytes;
    DispatchQueue::global().async([this, url, done, maxBytes] {
        QFile file(url.toLocalFile());
        if (!file.open(QIODevice::ReadOnly)) {
            fail(done, url, file.errorString());
            return;
        }
        if (file.size() > maxBytes) {
            fail(done, url, QStringLiteral("the file is larger than %1 bytes").arg(maxBytes));
            return;
        }
        const QByteArray bytes = file.readAll();
        DispatchQueue::main().async([this, url, bytes, done] { decodeAndDeliver(url, bytes, done); });
    });
}

void ImageLoader::loadWebPicture(const QUrl &url, Completion done)
{
    const ImageDiskCache cache = diskCache();
    DispatchQueue::global().async([this, url, done, cache] {
        std::optional<QByteArray> bytes = cache.read(url);
        DispatchQueue::main().async([this, url, done, bytes] {
            if (bytes)
                decodeAndDeliver(url, *bytes, done);
            else
                download(url, done);
        });
    });
}

void ImageLoader::download(const QUrl &url, Completion done)
{
    QNetworkRequest request(url);
    request.setMaximumRedirectsAllowed(5);
    QNetworkReply *reply = m_network.get(request);
    const qint64 maxBytes = m_limits.maxDownloadBytes;
    auto tooLarge = std::make_shared<bool>(false);
    // A redirect is followed only to another web address: never to a local file or scheme.
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &target) {
        if (ImageAddressPolicy::isWebAddress(target))
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes, tooLarge](qint64 received, qint64 total) {
        if (received > maxBytes || total > maxBytes) {
            *tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, done, maxBytes, tooLarge] {
        reply->deleteLater();
        if (*tooLarge) {
            fail(done, url, QStringLiteral("the download is larger than %1 bytes").arg(maxBytes));
            return;
        }
        if (reply->error() != QNetworkReply::NoError) {
            fail(done, url, reply->errorString());
            return;
        }
        const QByteArray bytes = reply->readAll();
        const ImageDiskCache cache = diskCache();
        // Kept on disk before it is shown, so a later load never asks again.
        DispatchQueue::global().async([this, cache, url, bytes, done] {
            cache.write(url, bytes);
            DispatchQueue::main().async([this, url, bytes, done] { decodeAndDeliver(url, bytes, done); });
        });
    });
}

void ImageLoader::decodeAndDeliver(const QUrl &url, const QByteArray &bytes, Completion done)
{
    const qint64 maxPixels = m_limits.maxPixels;
    DispatchQueue::global().async([this, url, bytes, done, maxPixels] {
        std::variant<QImage, QString> decoded = ImageDecoder::decode(bytes, maxPixels);
        DispatchQueue::main().async([this, url, done, decoded = std::move(decoded)] {
            if (const QString *error = std::get_if<QString>(&decoded)) {
                fail(done, url, *error);
                return;
            }
            const QImage &image = std::get<QImage>(decoded);
            remember(url, image);
            done(image, QString());
        });
    });
}

void ImageLoader::remember(const QUrl &url, const QImage &image)
{
    m_memory.insert(url.toEncoded(), new QImage(image), costOf(image));
}
