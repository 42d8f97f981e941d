#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// Where a hosted realtime database is reached, read from its address as the hosted clients read
// it: "https://NAME.firebaseio.com", "https://NAME.REGION.firebasedatabase.app", or a local
// server "http://127.0.0.1:PORT?ns=NAME". The scheme decides the security only when the
// address carries a port; without one the connection is always encrypted. The namespace is the
// host's first label (for host names of three or more labels) unless "ns" names it; an IP
// address needs "ns".
struct RealtimeDatabaseAddress
{
    QString host;      // "name.firebaseio.com" or "127.0.0.1:5055"
    bool secure = true;
    QString nameSpace; // "name"

    // Nullopt, with the reason in `error`, when `url` names no database.
    static std::optional<RealtimeDatabaseAddress> parse(const QString &url, QString *error);

    // The websocket address of protocol version 5 on `connectHost` (the configured host, or the
    // one the server redirected to).
    QUrl websocketUrl(const QString &connectHost) const;
};
