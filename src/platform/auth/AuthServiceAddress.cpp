/*
 * Turns the configured address text into request URLs for the two REST hosts. parse() settles once
 * whether the hosted service or an emulator is meant, by leaving m_emulator empty or filling it.
 * Both public endpoint methods pass a host and a path to endpoint(), which reads that choice and
 * adds the key.
 */
#include "AuthServiceAddress.h"

#include <QUrlQuery>

namespace {
const QString kAccountHost = QStringLiteral("identitytoolkit.googleapis.com");
const QString kTokenHost = QStringLiteral("securetoken.googleapis.com");
}

std::optional<AuthServiceAddress> AuthServiceAddress::parse(const QString &text, QString *error)
{
    AuthServiceAddress address;
    if (text == QLatin1String(kHosted))
        return address;
    const QUrl url(text, QUrl::StrictMode);
    const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    // A bare word is a valid relative URL even in strict mode, so scheme and host are checked too.
    // *error is written on this path alone.
    if (!url.isValid() || !web || url.host().isEmpty()) {
        *error = QStringLiteral("The authentication address \"%1\" is neither \"%2\" nor an http(s) address")
                     .arg(text, QLatin1String(kHosted));
        return std::nullopt;
    }
    address.m_emulator = url;
    return address;
}

QUrl AuthServiceAddress::accountEndpoint(const QString &method, const QString &apiKey) const
{
    return endpoint(kAccountHost, QStringLiteral("/v1/") + method, apiKey);
}

QUrl AuthServiceAddress::tokenEndpoint(const QString &apiKey) const
{
    return endpoint(kTokenHost, QStringLiteral("/v1/token"), apiKey);
}

QUrl AuthServiceAddress::endpoint(const QString &host, const QString &path, const QString &apiKey) const
{
    QUrl url;
    if (m_emulator) {
        url = *m_emulator;
        QString base = url.path();
        // A base path of "/" becomes "" and "/auth/" becomes "/auth", so joining gives
        // "/auth/securetoken.googleapis.com/v1/token" without a double slash.
        while (base.endsWith(u'/'))
            base.chop(1);
        url.setPath(base + u'/' + host + path);
    } else {
        url.setScheme(QStringLiteral("https"));
        url.setHost(host);
        url.setPath(path);
    }
    // An emulator takes any key, but refuses none.
    const QString key = apiKey.isEmpty() && m_emulator ? QString::fromLatin1(kEmulatorKey) : apiKey;
    // Replaces any query the configured address carried.
    url.setQuery(QUrlQuery{{QStringLiteral("key"), key}});
    return url;
}
