/*
 * Loads pictures by address and hands each caller an image or an error text. load tries the
 * address policy, the remembered refusals and the memory cache, then starts one load per address,
 * from a local file or from the disk cache and then the network. File access and decoding run on
 * the global queue, and their results return to the main queue, where the caches and waiting lists
 * are changed without a lock; load must be called there too. Every started load ends in settle,
 * which answers all who waited.
 */
#include "ImageLoader.h"

#include "CappedReplyBody.h"
#include "ImageAddressPolicy.h"
#include "ImageDecoder.h"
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
    // A picture of 2,000,000 bytes costs 1953. The minimum of 1 keeps tiny pictures from counting
    // as free.
    return static_cast<int>(std::max<qint64>(1, image.sizeInBytes() / 1024));
}

QString errorText(const QUrl &url, const QString &reason)
{
    return QStringLiteral("Image %1: %2").arg(url.toDisplayString(), reason);
}

void fail(const ImageLoader::Completion &done, const QUrl &url, const QString &reason)
{
    const QString error = errorText(url, reason);
    // Queued even though the answer is known, so the completion does not run inside the caller's
    // call to load.
    DispatchQueue::main().async([done, error] { done(QImage(), error); });
}
}

ImageLoader &ImageLoader::shared()
{
    // Not deleted at exit, so queued tasks that captured `this` do not outlive the loader.
    static ImageLoader *loader = new ImageLoader;
    return *loader;
}

ImageLoader::ImageLoader(QObject *parent) : QObject(parent)
{
    setLimits(m_limits);
    // With this policy a redirect waits until redirectAllowed is emitted, which download does
    // after checking the target.
    m_network.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

void ImageLoader::setLimits(const Limits &limits)
{
    m_limits = limits;
    // A budget of 3 GB becomes 3,145,728 units; larger values are capped at what the cache's int
    // can hold.
    m_memory.setMaxCost(static_cast<int>(std::min<qint64>(limits.memoryBudgetBytes / 1024, INT_MAX)));
    // A refusal may have come from the old limits, so each address gets a new chance.
    m_refused.clear();
}

ImageDiskCache ImageLoader::diskCache() const
{
    // Built anew on each call so that it follows the current limits; tasks on other threads work
    // with their own copy.
    return ImageDiskCache(DataDirectory::filePath(QStringLiteral("image-cache")), m_limits.diskCacheBytes);
}

void ImageLoader::load(const QUrl &url, Completion done)
{
    if (const std::optional<QString> refusal = ImageAddressPolicy::refusal(url, Storage::embeddedFolder())) {
        fail(done, url, *refusal);
        return;
    }
    const QByteArray key = url.toEncoded();
    // An address refused once is answered from here, without touching disk or network, until
    // setLimits clears the list.
    if (const auto refused = m_refused.constFind(key); refused != m_refused.cend()) {
        fail(done, url, *refused);
        return;
    }
    if (const QImage *cached = m_memory.object(key)) {
        // Copied because the cache may drop its entry before the queued completion runs. The copy
        // shares its pixels, so it is cheap.
        const QImage image = *cached;
        DispatchQueue::main().async([done, image] { done(image, QString()); });
        return;
    }
    // A list of one means that no load was running, and this call starts it. The entry lasts until
    // settle takes it; a path that missed settle would leave later callers waiting for good.
    QList<Completion> &waiting = m_waiting[key];
    waiting.append(std::move(done));
    if (waiting.size() > 1)
        return; // joins the load under way
    if (url.isLocalFile())
        loadLocalFile(url);
    else
        loadWebPicture(url);
}

void ImageLoader::loadLocalFile(const QUrl &url)
{
    struct FileRead
    {
        QByteArray bytes;
        QString problem;
        bool tooLarge = false;
    };
    // Read here and captured by value, so the worker does not touch m_limits.
    const qint64 maxBytes = m_limits.maxDownloadBytes;
    DispatchQueue::global().async([this, url, maxBytes] {
        QFile file(url.toLocalFile());
        FileRead read;
        if (!file.open(QIODevice::ReadOnly))
            read.problem = file.errorString();
        else if (file.size() > maxBytes)
            read.tooLarge = true;
        else
            read.bytes = file.readAll();
        // A file that cannot be opened may be readable later, so it only gives up; one that is too
        // large is refused and remembered.
        DispatchQueue::main().async([this, url, read, maxBytes] {
            if (!read.problem.isEmpty())
                giveUp(url, read.problem);
            else if (read.tooLarge)
                refuse(url, QStringLiteral("the file is larger than %1 bytes").arg(maxBytes));
            else
                decode(read.bytes, [this, url](const Decoded &decoded) { settleDecoded(url, decoded); });
        });
    });
}

void ImageLoader::loadWebPicture(const QUrl &url)
{
    const ImageDiskCache cache = diskCache();
    DispatchQueue::global().async([this, url, cache] {
        const std::optional<QByteArray> bytes = cache.read(url);
        DispatchQueue::main().async([this, url, cache, bytes] {
            if (!bytes) {
                download(url);
                return;
            }
            decode(*bytes, [this, url, cache](const Decoded &decoded) {
                if (std::holds_alternative<QImage>(decoded)) {
                    succeed(url, std::get<QImage>(decoded));
                    return;
                }
                // A damaged entry (a disk fault, a cut write of an older version) is not the
                // address's fault: drop it and ask the server again.
                DispatchQueue::global().async([this, url, cache] {
                    cache.remove(url);
                    // Started only after the removal is done, since the download writes the same
                    // file name and a late removal would delete the new entry.
                    DispatchQueue::main().async([this, url] { download(url); });
                });
            });
        });
    });
}

void ImageLoader::download(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setMaximumRedirectsAllowed(5);
    // A server that stops sending must not hold the cards waiting for its picture.
    request.setTransferTimeout(m_limits.transferTimeoutMs);
    QNetworkReply *reply = m_network.get(request);
    // Attached before control returns to the event loop, so the cap is in place when the reply's
    // signals arrive.
    const std::shared_ptr<CappedReplyBody> body = CappedReplyBody::attach(reply, m_limits.maxDownloadBytes);
    // A redirect is followed only to another web address: never to a local file or scheme.
    connect(reply, &QNetworkReply::redirected, reply, [reply, body](const QUrl &target) {
        if (ImageAddressPolicy::isWebAddress(target))
            emit reply->redirectAllowed();
        else
            body->refuse(QStringLiteral("redirected to %1, which is not a web address").arg(target.toDisplayString()));
    });
    const double timeoutSeconds = m_limits.transferTimeoutMs / 1000.0;
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, body, timeoutSeconds] {
        // The reply is still emitting its signal, so it is deleted later, from the event loop.
        reply->deleteLater();
        // Asked first because refusing aborts the reply, which then finishes with
        // OperationCanceledError, just as a transfer timeout does. Without this order, an
        // oversized picture would be reported as a silent server.
        if (!body->refusal().isEmpty())
            refuse(url, body->refusal());
        else if (reply->error() == QNetworkReply::OperationCanceledError)
            giveUp(url, QStringLiteral("the server sent nothing for %1 s").arg(timeoutSeconds));
        else if (reply->error() != QNetworkReply::NoError)
            giveUp(url, reply->errorString());
        else
            keepDownload(url, body->take());
    });
}

void ImageLoader::keepDownload(const QUrl &url, const QByteArray &bytes)
{
    const ImageDiskCache cache = diskCache();
    decode(bytes, [this, url, bytes, cache](const Decoded &decoded) {
        if (std::holds_alternative<QString>(decoded)) {
            // Bytes that do not decode are refused here and do not reach the disk cache.
            settleDecoded(url, decoded);
            return;
        }
        // Kept on disk before it is shown, so a later load never asks again.
        DispatchQueue::global().async([this, url, bytes, cache, decoded] {
            cache.write(url, bytes);
            DispatchQueue::main().async([this, url, decoded] { settleDecoded(url, decoded); });
        });
    });
}

void ImageLoader::decode(const QByteArray &bytes, std::function<void(const Decoded &)> then) const
{
    // Taken before the task is queued, so the worker uses the limit as it stood at the call.
    // `then` runs back on the main queue, where it may change the loader's state.
    const qint64 maxPixels = m_limits.maxPixels;
    DispatchQueue::global().async([bytes, then, maxPixels] {
        Decoded decoded = ImageDecoder::decode(bytes, maxPixels);
        DispatchQueue::main().async([then, decoded = std::move(decoded)] { then(decoded); });
    });
}

void ImageLoader::settleDecoded(const QUrl &url, const Decoded &decoded)
{
    // A decoding problem lies in the bytes themselves, so it is remembered as a refusal.
    if (const QString *problem = std::get_if<QString>(&decoded))
        refuse(url, *problem);
    else
        succeed(url, std::get<QImage>(decoded));
}

void ImageLoader::succeed(const QUrl &url, const QImage &image)
{
    // The cache owns the new QImage and deletes it at once if it costs more than the whole budget,
    // so the callers are given `image` and not the cached object.
    m_memory.insert(url.toEncoded(), new QImage(image), costOf(image));
    settle(url, image, QString());
}

void ImageLoader::refuse(const QUrl &url, const QString &reason)
{
    // The bare reason is stored, because fail adds the address when it answers a later load.
    m_refused.insert(url.toEncoded(), reason);
    giveUp(url, reason);
}

void ImageLoader::giveUp(const QUrl &url, const QString &reason)
{
    // Nothing is remembered, so the next load of this address tries again; this suits timeouts and
    // network errors.
    settle(url, QImage(), errorText(url, reason));
}

void ImageLoader::settle(const QUrl &url, const QImage &image, const QString &error)
{
    // take removes the list before the first completion runs, so one that loads the same address
    // again starts afresh and does not change the list being walked.
    for (const Completion &done : m_waiting.take(url.toEncoded()))
        done(image, error);
}
