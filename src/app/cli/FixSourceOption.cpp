#include "FixSourceOption.h"

#include "CommandLine.h"
#include "platform/foundation/Clock.h"

FixSourceFactory::Result makeFixSource(const CommandLine &line)
{
    auto made = FixSourceFactory::make(line.gps.isEmpty() ? QStringLiteral("demo") : line.gps, line.speedup);
    if (made.source) {
        if (auto first = made.source->firstFixTime())
            Clock::setSimulatedTime(*first);
    }
    return made;
}
