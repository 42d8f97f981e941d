#pragma once

#include <QHash>
#include <QObject>
#include <QString>

// The requests running to each tile host from all the maps of the process (the map screen and a
// route detail may both be loading), so that together they keep to the two connections per host
// that tile servers' usage policies allow. Main thread.
class TileHostConnections : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPerHost = 2;

    static TileHostConnections &shared();

    // Counts one more request to `host` and answers true, unless two already run.
    bool tryTake(const QString &host);
    void release(const QString &host);

signals:
    // A request ended: a map waiting for its host may start one.
    void released();

private:
    TileHostConnections() = default;

    QHash<QString, int> m_running;
};
