/*
 * Gives the installed handler the first word; a handler that throws leaves before the abort, and
 * otherwise the message goes to stderr and the process ends.
 */
#include "PackagingFault.h"

#include <cstdio>
#include <cstdlib>

namespace {
PackagingFault::Handler &handler()
{
    static PackagingFault::Handler current;
    return current;
}
}

void PackagingFault::stop(const QString &message)
{
    if (handler())
        handler()(message);
    std::fprintf(stderr, "tachora: packaging fault: %s\n", qPrintable(message));
    std::fflush(stderr);
    std::abort();
}

void PackagingFault::setHandler(Handler newHandler)
{
    handler() = std::move(newHandler);
}
