/*
 * Splits the text of a database address into host, security and namespace, and builds the
 * websocket URL from them. The URL is built for a host passed in, which may differ from the parsed
 * one, and names the namespace whenever that host does not.
 */
#include "RealtimeDatabaseAddress.h"

#include <QHostAddress>
#include <QUrlQuery>

namespace {
const QStringList kSchemes{QStringLiteral("https"), QStringLiteral("http"), QStringLiteral("wss"), QStringLiteral("ws")};

bool isHostedDomain(const QString &host)
{
    // The leading dot asks for a whole label, so "notfirebaseio.com" does not match.
    return host.endsWith(QLatin1String(".firebaseio.com")) || host.endsWith(QLatin1String(".firebaseio-demo.com"));
}
}

std::optional<RealtimeDatabaseAddress> RealtimeDatabaseAddress::parse(const QString &url, QString *error)
{
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || !kSchemes.contains(scheme) || parsed.host().isEmpty()) {
        *error = QStringLiteral("\"%1\" is not a database address (https://NAME.firebaseio.com or "
                                "http://127.0.0.1:PORT?ns=NAME)").arg(url);
        return std::nullopt;
    }
    RealtimeDatabaseAddress address;
    const QString hostName = parsed.host().toLower();
    address.host = parsed.port() < 0 ? hostName : QStringLiteral("%1:%2").arg(hostName).arg(parsed.port());
    address.secure = parsed.port() < 0 || scheme == QLatin1String("https") || scheme == QLatin1String("wss");
    const QStringList labels = hostName.split(QLatin1Char('.'));
    // An IP address names no database ("127" is no namespace): it needs "ns".
    if (hostName != QLatin1String("localhost") && labels.size() >= 3 && QHostAddress(hostName).isNull())
        address.nameSpace = labels.first();
    const QUrlQuery query(parsed);
    // An explicit "ns" replaces the label taken from the host, even when it is empty, which the
    // next check then refuses for hosts other than localhost.
    if (query.hasQueryItem(QStringLiteral("ns")))
        address.nameSpace = query.queryItemValue(QStringLiteral("ns"));
    if (address.nameSpace.isEmpty() && hostName != QLatin1String("localhost")) {
        *error = QStringLiteral("The database address \"%1\" names no database; add ?ns=NAME").arg(url);
        return std::nullopt;
    }
    return address;
}

QUrl RealtimeDatabaseAddress::websocketUrl(const QString &connectHost) const
{
    QUrl url;
    url.setScheme(secure ? QStringLiteral("wss") : QStringLiteral("ws"));
    const qsizetype colon = connectHost.lastIndexOf(QLatin1Char(':'));
    url.setHost(colon < 0 ? connectHost : connectHost.left(colon));
    if (colon >= 0)
        url.setPort(connectHost.mid(colon + 1).toInt());
    url.setPath(QStringLiteral("/.ws"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("v"), QStringLiteral("5"));
    // The hosted service finds the database from the host name; any other host needs its name.
    const bool hostNamesDatabase = isHostedDomain(connectHost) && connectHost.startsWith(nameSpace + QLatin1Char('.'));
    // With the namespace "a", the host "a.firebaseio.com" needs no "ns", while "b.firebaseio.com"
    // gets "ns=a". A localhost address without a namespace goes without it too.
    if (!hostNamesDatabase && !nameSpace.isEmpty())
        query.addQueryItem(QStringLiteral("ns"), nameSpace);
    url.setQuery(query);
    return url;
}
