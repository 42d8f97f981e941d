#pragma once

#include <QString>
#include <functional>

// A missing scene, colour asset, font or configuration resource means the package is broken:
// the program stops with a message that names what is missing. Tests replace the handler with
// one that throws, to observe the stop without ending the test process.
class PackagingFault
{
public:
    using Handler = std::function<void(const QString &message)>;

    [[noreturn]] static void stop(const QString &message);
    // The handler must not return; if it does, the process aborts.
    static void setHandler(Handler handler);
};
