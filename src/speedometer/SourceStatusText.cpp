/*
 * Turns a LocationStatus into the fields the map screen shows. The origin's kind gives the label;
 * the state and the sources that did not answer give up to two status lines; an ended or failed
 * state marks the speed as stale.
 */
#include "SourceStatusText.h"

#include "platform/foundation/Bundle.h"

#include <QStringList>

namespace {
QString labelFor(const FixOrigin &origin)
{
    switch (origin.kind) {
    case FixOrigin::Kind::Demo:
        return localized(QStringLiteral("Demo drive"));
    case FixOrigin::Kind::Recording:
        return localized(QStringLiteral("Replay: %1")).arg(origin.recording);
    case FixOrigin::Kind::Live:
        break;
    }
    return {};
}

QString stateText(const LocationStatus &status)
{
    switch (status.state) {
    case LocationStatus::State::Searching:
        return localized(QStringLiteral("Searching for a position…"));
    case LocationStatus::State::Ended:
        return localized(QStringLiteral("The position source has ended."));
    case LocationStatus::State::Failed:
        return localized(QStringLiteral("The position source failed: %1")).arg(status.reason);
    // Receiving and NoSource have no sentence of their own here; notFoundText may still add one.
    case LocationStatus::State::Receiving:
        break;
    case LocationStatus::State::NoSource:
        break;
    }
    return {};
}

QString notFoundText(const FixOrigin &origin)
{
    if (origin.notFound.isEmpty())
        return {};
    return localized(QStringLiteral("No position source answered (tried %1). Start gpsd or GeoClue to see your own "
                                    "position."))
        .arg(origin.notFound.join(QStringLiteral(", ")));
}
}

SourceStatusText SourceStatusText::of(const LocationStatus &status)
{
    QStringList lines;
    // Empty parts are dropped so that no blank line shows: Searching with gpsd not found gives two
    // lines, Receiving with nothing missing gives an empty status.
    for (const QString &line : {stateText(status), notFoundText(status.origin)}) {
        if (!line.isEmpty())
            lines << line;
    }
    const bool stopped = status.state == LocationStatus::State::Ended || status.state == LocationStatus::State::Failed;
    return {labelFor(status.origin), lines.join(QLatin1Char('\n')), stopped};
}
