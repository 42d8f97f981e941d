/*
 * Turns the caching headers of a tile's answer into an expiry time and validators, and converts
 * them to JSON and back. fromHeaders() reads a new answer, a 304 included, and renewedBy() merges
 * a 304's result into what was kept from before.
 */
#include "TileFreshness.h"

#include <QLocale>
#include <optional>

namespace {
QByteArray headerValue(const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &name)
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value.trimmed();
    }
    return {};
}

// max-age in seconds, 0 for no-cache or no-store, nothing when the header names neither.
std::optional<qint64> maxAgeOf(const QByteArray &cacheControl)
{
    std::optional<qint64> maxAge;
    for (const QByteArray &part : cacheControl.split(',')) {
        const QByteArray directive = part.trimmed().toLower();
        // Ends the search at once, so "max-age=600, no-cache" gives 0.
        if (directive == "no-cache" || directive == "no-store")
            return 0;
        if (directive.startsWith("max-age=")) {
            bool ok = false;
            // mid(8) skips "max-age="; a value that is negative or no number is passed over as if
            // absent.
            const qint64 seconds = directive.mid(8).toLongLong(&ok);
            if (ok && seconds >= 0)
                maxAge = seconds;
        }
    }
    return maxAge;
}

// An HTTP date (RFC 7231's preferred form); invalid when it is none.
QDateTime httpDate(const QByteArray &text)
{
    QDateTime date = QLocale::c().toDateTime(QString::fromLatin1(text), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
    // GMT is matched as plain text, so the date was parsed as local time; this relabels it as UTC
    // without moving the clock time.
    date.setTimeSpec(Qt::UTC);
    return date;
}
}

TileFreshness TileFreshness::fromHeaders(const QList<QPair<QByteArray, QByteArray>> &headers, const QDateTime &now)
{
    TileFreshness freshness{headerValue(headers, "ETag"), headerValue(headers, "Last-Modified"), {}};
    // Tests whether a lifetime was found, not its value: a max-age of 0 still beats Expires and
    // sets `now`, which isExpired() counts as expired.
    if (const std::optional<qint64> maxAge = maxAgeOf(headerValue(headers, "Cache-Control")))
        freshness.expires = now.addSecs(*maxAge);
    else if (const QByteArray expires = headerValue(headers, "Expires"); !expires.isEmpty()) {
        // A date that does not read ("0", "-1") means already expired.
        const QDateTime date = httpDate(expires);
        freshness.expires = date.isValid() ? date : now;
    } else
        freshness.expires = now.addSecs(kDefaultLifetimeSeconds);
    return freshness;
}

TileFreshness TileFreshness::renewedBy(const TileFreshness &answer) const
{
    return {answer.etag.isEmpty() ? etag : answer.etag,
            answer.lastModified.isEmpty() ? lastModified : answer.lastModified, answer.expires};
}

QJsonObject TileFreshness::toJson() const
{
    // Latin-1 maps each byte to one character and back, so the validators survive unchanged.
    return {{QStringLiteral("etag"), QString::fromLatin1(etag)},
            {QStringLiteral("lastModified"), QString::fromLatin1(lastModified)},
            {QStringLiteral("expires"), expires.toUTC().toString(Qt::ISODate)}};
}

TileFreshness TileFreshness::fromJson(const QJsonObject &json)
{
    // A missing or unreadable date gives an invalid `expires`, which isExpired() treats as
    // expired.
    return {json.value(QLatin1String("etag")).toString().toLatin1(),
            json.value(QLatin1String("lastModified")).toString().toLatin1(),
            QDateTime::fromString(json.value(QLatin1String("expires")).toString(), Qt::ISODate)};
}
