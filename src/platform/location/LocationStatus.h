#pragma once

#include "platform/location/sources/FixSource.h"

#include <QString>

// What the location service can say about the fixes the app gets: whether a source is set,
// whether it has delivered yet, how it stopped, and what its fixes are.
struct LocationStatus
{
    enum class State {
        NoSource,  // nothing set; fixes come only from whoever delivers them by hand
        Searching, // a source is set and has not delivered a fix yet
        Receiving, // the source has delivered
        Ended,     // the source ended (a replay's end)
        Failed,    // the source failed
    };
    State state = State::NoSource;
    FixOrigin origin;
    // Why the source ended or failed.
    QString reason;

    bool operator==(const LocationStatus &) const = default;
};
