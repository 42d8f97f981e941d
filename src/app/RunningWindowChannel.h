#pragma once

#include <QLocalServer>
#include <QString>
#include <functional>
#include <optional>

class QLocalSocket;

// A local socket on which the running window listens, so that a second start of the window on
// the same data directory brings that window to the front instead of giving up. A request is
// one line, "raise"; the answer is "raised".
//
// Other users of the machine must neither receive a start's request nor answer it: the socket
// is a file in a folder where only this user can make files (the user's runtime folder when it
// is private, else the data directory), and each side checks that the other end belongs to this
// user before it believes a word. Its name is a hash of the data directory's path, so no
// outside text shapes it. The socket file goes with the channel.
class RunningWindowChannel
{
public:
    explicit RunningWindowChannel(const QString &dataDirectory);

    // Listens for requests until the channel is destroyed; each calls `raise`. Why it cannot
    // listen, or nothing.
    std::optional<QString> listen(std::function<void()> raise);

    // Asks the window running on `dataDirectory` to come to the front. Nothing once that window
    // answered within `timeoutMs`; otherwise why there was no hand-over.
    static std::optional<QString> askToRaise(const QString &dataDirectory, int timeoutMs);

    // The socket file's path for `dataDirectory`.
    static QString socketPath(const QString &dataDirectory);

private:
    void admit(QLocalSocket *peer);
    void answer(QLocalSocket *peer);

    QString m_path;
    QLocalServer m_server;
    std::function<void()> m_raise;
};
