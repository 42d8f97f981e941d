#pragma once

#include <QStringList>

// Registers the app's packaged fonts with the process's font manager, once per process, in
// a fixed order. A missing or unreadable font file is a packaging fault; a refused
// registration is only logged, and the next font is tried.
class FontRegistration
{
public:
    static const QStringList &fontNames();
    static void registerOnce();

    static constexpr auto RefusedMessage =
        "Failed to register font - register graphics font failed - this font may have already been "
        "registered in the main bundle.";
};
