/*
 * Keeps a count per host: each successful tryTake() needs one release(), which lowers the count
 * before signalling, so a listener can take the slot.
 */
#include "TileHostConnections.h"

TileHostConnections &TileHostConnections::shared()
{
    static TileHostConnections connections;
    return connections;
}

bool TileHostConnections::tryTake(const QString &host)
{
    int &running = m_running[host];
    if (running >= kPerHost)
        return false;
    ++running;
    return true;
}

void TileHostConnections::release(const QString &host)
{
    if (--m_running[host] <= 0)
        m_running.remove(host);
    emit released();
}
