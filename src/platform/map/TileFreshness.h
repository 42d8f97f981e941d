#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QPair>

// How long a tile stays good by what its server said, and how to ask the server whether it
// changed since: the ETag and Last-Modified it came with.
struct TileFreshness
{
    // For an answer that says nothing about caching.
    static constexpr qint64 kDefaultLifetimeSeconds = 7 * 24 * 3600;

    QByteArray etag;
    QByteArray lastModified;
    QDateTime expires; // invalid: unknown, so expired

    bool isExpired(const QDateTime &now) const { return !expires.isValid() || expires <= now; }

    // From an answer's headers received at `now`: Cache-Control max-age first (no-cache and
    // no-store expire at once), else Expires, else a week.
    static TileFreshness fromHeaders(const QList<QPair<QByteArray, QByteArray>> &headers, const QDateTime &now);
    // A 304's headers refresh the lifetime; validators it leaves out stay as they were.
    TileFreshness renewedBy(const TileFreshness &answer) const;

    QJsonObject toJson() const;
    static TileFreshness fromJson(const QJsonObject &json);
};
