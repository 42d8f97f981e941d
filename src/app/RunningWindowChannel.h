#pragma once

#include <QLocalServer>
#include <QString>
#include <functional>
#include <optional>

class QLocalSocket;

// A local socket on which the running window listens, so that a second start of the window on
// the same data directory brings that window to the front instead of giving up. The socket's
// name is a hash of the data directory's path, so no outside text shapes it, and only this
// user may connect to it. A request is one line, "raise"; the answer is "raised".
class RunningWindowChannel
{
public:
    explicit RunningWindowChannel(const QString &dataDirectory);

    // Listens for requests until the channel is destroyed; each calls `raise`. Why it cannot
    // listen, or nothing.
    std::optional<QString> listen(std::function<void()> raise);

    // Asks the window running on `dataDirectory` to come to the front; true once it answered
    // within `timeoutMs`.
    static bool askToRaise(const QString &dataDirectory, int timeoutMs);

private:
    static QString serverName(const QString &dataDirectory);
    void answer(QLocalSocket *peer);

    QString m_name;
    QLocalServer m_server;
    std::function<void()> m_raise;
};
