/*
 * Builds the fix source for a run, lets an automatic one settle on its choice, and sets the
 * simulated clock to the first fix time when the source has one.
 */
#include "FixSourceOption.h"

#include "CommandLine.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/location/sources/AutoSource.h"

#include <limits>

namespace {
const QString kAuto = QStringLiteral("auto");

// The probes time out by themselves (gpsd's answer, the system source's first fix).
void waitForChoice(AutoSource *source)
{
    source->choose();
    // A finished source ends the wait as well, so a search that stops without a choice does not
    // block for good.
    runMainQueueUntil([source] { return source->hasChosen() || source->isFinished(); },
                      std::numeric_limits<int>::max());
}
}

FixSourceFactory::Result makeFixSource(const CommandLine &line, AutoChoice when)
{
    auto made = FixSourceFactory::make(line.gps.isEmpty() ? kAuto : line.gps, line.speedup);
    // For a source of another type, or none, the cast gives null and the wait is skipped.
    if (auto *automatic = qobject_cast<AutoSource *>(made.source.get());
        automatic && when == AutoChoice::BeforeReturning)
        waitForChoice(automatic);
    if (made.source) {
        // Asked only after the wait, so that a source chosen there can already supply its time.
        if (auto first = made.source->firstFixTime())
            Clock::setSimulatedTime(*first);
    }
    return made;
}

QJsonObject automaticFixSourceChoice()
{
    auto made = FixSourceFactory::make(kAuto);
    auto *automatic = qobject_cast<AutoSource *>(made.source.get());
    waitForChoice(automatic);
    return {{QStringLiteral("source"), automatic->choice()}, {QStringLiteral("reason"), automatic->choiceReason()}};
}
