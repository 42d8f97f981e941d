#pragma once

#include "platform/location/LocationStatus.h"

#include <QString>

// What the map screen says about where its fixes come from, so an invented or replayed speed
// never passes for the user's own.
struct SourceStatusText
{
    // "Demo drive" or "Replay: FILE"; empty for the user's own position.
    QString label;
    // Searching, ended, failed, or which sources were not found and how to start one; empty
    // while fixes come from a source that was found.
    QString status;
    // The speed figure is the last one of a source that has stopped.
    bool stale = false;

    static SourceStatusText of(const LocationStatus &status);
};
