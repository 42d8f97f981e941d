/*
 * Picks one position source by trying gpsd, then the system's, then falling back to the demo, and
 * from there relays that source's fixes, end and origin as its own. The first start() launches the
 * probe and returns; the choice goes on through signals, each handler either adopting a source or
 * moving to the next candidate. All paths meet in adopt(), which wires up the source and calls
 * start() again if fixes are still wanted.
 */
#include "AutoSource.h"

#include "platform/location/sources/GpsdSource.h"
#include "platform/location/sources/GpsdProbe.h"

#include <QDebug>
#include <QTimer>

namespace {
const QString kGpsd = QStringLiteral("gpsd");
const QString kSystem = QStringLiteral("system");
const QString kDemo = QStringLiteral("demo");
}

AutoSource::AutoSource(Candidates candidates) : FixSource(QStringLiteral("auto")), m_candidates(std::move(candidates))
{}

AutoSource::~AutoSource() = default;

QString AutoSource::gpsdAddress() const
{
    return QStringLiteral("%1:%2").arg(m_candidates.gpsdHost).arg(m_candidates.gpsdPort);
}

void AutoSource::choose()
{
    // The flag stays set, so a stop() and start() while the probe is still out does not launch a
    // second one.
    if (std::exchange(m_choosing, true))
        return;
    m_gpsdProbe = std::make_unique<GpsdProbe>(m_candidates.gpsdHost, m_candidates.gpsdPort);
    connect(m_gpsdProbe.get(), &GpsdProbe::answered, this, &AutoSource::gpsdAnswered);
}

void AutoSource::gpsdAnswered(bool answers, const QString &reason)
{
    // The probe is the sender of the signal being handled, so it is deleted later from the event
    // loop; release() keeps the pointer from deleting it as well.
    m_gpsdProbe.release()->deleteLater();
    if (answers) {
        adopt(std::make_unique<GpsdSource>(kGpsd, m_candidates.gpsdHost, m_candidates.gpsdPort), kGpsd,
              QStringLiteral("gpsd answered at %1").arg(gpsdAddress()));
        return;
    }
    m_notFound << kGpsd;
    m_whyNot << QStringLiteral("gpsd at %1: %2").arg(gpsdAddress(), reason);
    trySystem();
}

void AutoSource::trySystem()
{
    m_systemTrial = SystemSource::create(m_candidates.system);
    connect(m_systemTrial.get(), &FixSource::fixAvailable, this, &AutoSource::systemDelivered);
    connect(m_systemTrial.get(), &FixSource::finished, this, &AutoSource::systemFinished);
    m_systemTrial->start();
}

void AutoSource::systemDelivered(const CLLocation &fix)
{
    m_pendingFix = fix;
    // Must come before adopt(), which empties m_systemTrial and makes its own connections: a later
    // fix would otherwise enter this slot again, and disconnecting afterwards would cut the relay
    // too.
    m_systemTrial->disconnect(this);
    adopt(std::move(m_systemTrial), kSystem, QStringLiteral("the system's position source gave a fix"));
}

void AutoSource::systemFinished(const FixSourceEnd &end)
{
    m_notFound << kSystem;
    m_whyNot << QStringLiteral("system: %1").arg(end.reason);
    // Not from within the trial's own signal.
    m_systemTrial.release()->deleteLater();
    adopt(m_candidates.demo(), kDemo,
          QStringLiteral("no position source answered (%1)").arg(m_whyNot.join(QStringLiteral("; "))));
}

void AutoSource::adopt(std::unique_ptr<FixSource> source, const QString &choice, const QString &reason)
{
    if (!source) {
        finish(FixSourceEnd::Kind::Failed,
               QStringLiteral("%1, and the %2 source could not be made").arg(reason, choice));
        return;
    }
    m_chosen = std::move(source);
    m_choice = choice;
    m_choiceReason = reason;
    qInfo().noquote() << QStringLiteral("GPS source auto: using %1: %2").arg(choice, reason);
    connect(m_chosen.get(), &FixSource::fixAvailable, this, &FixSource::fixAvailable);
    connect(m_chosen.get(), &FixSource::finished, this,
            [this](const FixSourceEnd &end) { finish(end.kind, end.reason); });
    const auto takeOrigin = [this] {
        FixOrigin origin = m_chosen->origin();
        origin.notFound = m_notFound + origin.notFound;
        setOrigin(origin);
    };
    connect(m_chosen.get(), &FixSource::originChanged, this, takeOrigin);
    takeOrigin();
    emit chosen();
    if (m_running) {
        // start() returns at once while the flag is set, so it is cleared first. After a stop()
        // during the choice, this is skipped until the caller starts again.
        m_running = false;
        start();
    }
}

void AutoSource::start()
{
    if (m_running || isFinished())
        return;
    m_running = true;
    if (!m_chosen) {
        choose();
        return;
    }
    m_chosen->start();
    // The fix that decided for the system's source, handed on once someone listens.
    if (m_pendingFix)
        QTimer::singleShot(0, this, [this] {
            // Checked when the timer fires, as stop() may have come in between; the fix then stays
            // for a later start(). Emptying it before the emit hands it on once, even with two
            // timers queued.
            if (m_running && m_pendingFix)
                emit fixAvailable(*std::exchange(m_pendingFix, std::nullopt));
        });
}

void AutoSource::stop()
{
    m_running = false;
    if (m_chosen)
        m_chosen->stop();
}

std::optional<QDateTime> AutoSource::firstFixTime() const
{
    return m_chosen ? m_chosen->firstFixTime() : std::nullopt;
}

FixReadCounts AutoSource::counts() const
{
    return m_chosen ? m_chosen->counts() : FixReadCounts{};
}
