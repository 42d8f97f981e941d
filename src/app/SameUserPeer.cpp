/*
 * Reads the kernel's credentials for the socket's peer and compares users; a failed or short read
 * counts as another user.
 */
#include "SameUserPeer.h"

#include <sys/socket.h>
#include <unistd.h>

bool SameUserPeer::isSameUser(qintptr socketDescriptor)
{
    ucred peer{};
    socklen_t size = sizeof(peer);
    if (getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof(peer))
        return false;
    return peer.uid == geteuid();
}
