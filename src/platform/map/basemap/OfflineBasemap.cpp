/*
 * Loads the basemap at most once per process. The file is read on the global queue and the result
 * is passed to the main queue, where finish() stores it and emits loaded(). Setting m_started
 * before the work is queued makes later calls return at once.
 */
#include "OfflineBasemap.h"

#include "BasemapReader.h"
#include "platform/foundation/DataSearchPath.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/LargeBlockRelease.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcBasemap, "tachora.map.basemap")

OfflineBasemap &OfflineBasemap::shared()
{
    static OfflineBasemap basemap;
    return basemap;
}

QString OfflineBasemap::shippedFilePath()
{
    return DataSearchPath::find(QStringLiteral("basemap/") + QLatin1String(kFileName));
}

void OfflineBasemap::load()
{
    if (m_started)
        return;
    const QString path = shippedFilePath();
    if (path.isEmpty()) {
        m_started = true;
        // No queue is involved here, so loaded() is emitted before load() returns; a listener
        // connected afterwards has to ask isSettled().
        finish(nullptr, QStringLiteral("%1 is not installed beside the app (scripts/setup installs it)")
                            .arg(QLatin1String(kFileName)));
        return;
    }
    // m_started must still be false here, or loadFrom() would return without reading.
    loadFrom(path);
}

void OfflineBasemap::loadFrom(const QString &filePath)
{
    if (m_started)
        return;
    m_started = true;
    DispatchQueue::global().async([filePath] {
        BasemapReader::Result result = BasemapReader::read(filePath);
        LargeBlockRelease::releaseFreePages();
        DispatchQueue::main().async([result] { shared().finish(result.basemap, result.error); });
    });
}

void OfflineBasemap::finish(const std::shared_ptr<const Basemap> &basemap, const QString &error)
{
    // Stored before the signal, so that slots already see the final state.
    m_basemap = basemap;
    m_settled = true;
    if (!basemap)
        qCWarning(lcBasemap).noquote() << "Offline basemap unavailable:" << error << "(the map shows a plain grid)";
    emit loaded();
}
