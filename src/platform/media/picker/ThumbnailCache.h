#pragma once

#include <QCache>
#include <QDateTime>
#include <QImage>
#include <QMutex>
#include <QSize>
#include <QString>
#include <optional>
#include <variant>

// The photo picker's thumbnails, and the reasons files could not be read, kept in memory under
// a budget. A version of a file is known by its path, its modification time and its size in
// bytes, so a file changed on disk is read again; thumbnails asked for at another size are
// kept apart. Safe to use from any thread.
class ThumbnailCache
{
public:
    struct Key
    {
        QString path;
        QDateTime modified;
        qint64 bytes = 0;
        QSize bound;
    };
    // A thumbnail, or why there is none.
    using Thumbnail = std::variant<QImage, QString>;

    static constexpr qint64 DefaultBudgetBytes = 64 << 20;

    explicit ThumbnailCache(qint64 budgetBytes = DefaultBudgetBytes);
    static ThumbnailCache &shared();

    // The key of the file at `path` as it is now; none when there is no such file.
    static std::optional<Key> keyFor(const QString &path, QSize bound);

    std::optional<Thumbnail> find(const Key &key) const;
    void insert(const Key &key, const Thumbnail &thumbnail);

private:
    static QString text(const Key &key);

    mutable QMutex m_mutex;
    QCache<QString, Thumbnail> m_thumbnails; // cost in kilobytes
};
