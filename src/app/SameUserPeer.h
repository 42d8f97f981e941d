#pragma once

#include <QtGlobal>

// Whether the process at the other end of a connected local socket runs as this process's user,
// by the credentials the kernel recorded for it (SO_PEERCRED), which the peer cannot forge.
namespace SameUserPeer {

bool isSameUser(qintptr socketDescriptor);

}
