/*
 * Turns a source name into a ready but not started source, or into a one-line error with a null
 * source. make() picks a helper by exact name or prefix, and the helper checks the rest of the
 * name. Recordings and the demo share replay(), which opens the file and reads the first fix
 * before returning. Devices and network sources are only built here, so their connection or open
 * errors show up after start() and not in the result.
 */
#include "FixSourceFactory.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PackagingFault.h"
#include "platform/location/gpx/GpxReader.h"
#include "platform/location/nmea/NmeaFileReader.h"
#include "platform/location/sources/AutoSource.h"
#include "platform/location/sources/GpsdSource.h"
#include "platform/location/sources/NmeaDeviceSource.h"
#include "platform/location/sources/NmeaTcpSource.h"
#include "platform/location/sources/ReplaySource.h"
#include "platform/location/sources/SystemSource.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cmath>

namespace {
using Result = FixSourceFactory::Result;

const QString kNmeaPrefix = QStringLiteral("nmea:");
const QString kGpxPrefix = QStringLiteral("gpx:");
const QString kTcpScheme = QStringLiteral("tcp://");
const QString kGpsd = QStringLiteral("gpsd");
const QString kGpsdDefaultHost = QStringLiteral("localhost");
constexpr int kGpsdDefaultPort = 2947;

Result failure(const QString &message)
{
    return {nullptr, message};
}

// Replays are read as they play, so a long recording needs no more memory than a short one.
// The first fix is read at once: a file with none that cannot be read is reported before
// anything starts.
template<typename Reader>
Result replay(const QString &description, const QString &path, double speedup,
              FixOrigin origin = {FixOrigin::Kind::Recording, {}, {}})
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return failure(QStringLiteral("%1: %2").arg(description, file->errorString()));
    // The file is handed to the reader and the reader to the source, so the recording stays open
    // as long as the source lives.
    auto source = std::make_unique<ReplaySource>(description, std::make_unique<Reader>(std::move(file)), speedup);
    // Both conditions are needed: a recording that reads without error but holds no fix is
    // accepted, and ends on its first step once started.
    if (!source->firstFixTime() && !source->readError().isEmpty())
        return failure(QStringLiteral("%1: %2").arg(description, source->readError()));
    // Only the last path part is kept: "trips/a.nmea" gives "a.nmea". The demo's origin keeps an
    // empty recording name.
    if (origin.kind == FixOrigin::Kind::Recording)
        origin.recording = QFileInfo(path).fileName();
    source->setOrigin(origin);
    return {std::move(source), {}};
}

Result demo(double speedup)
{
    const QString path = Bundle::main().pathForResource(QStringLiteral("demo"), QStringLiteral("nmea"));
    if (path.isEmpty())
        PackagingFault::stop(QStringLiteral("the demo drive \"demo.nmea\" is missing"));
    return replay<NmeaFileReader>(QStringLiteral("demo"), path, speedup, {FixOrigin::Kind::Demo, {}, {}});
}

Result automatic(double speedup)
{
    AutoSource::Candidates candidates;
    // A function, so the demo file is opened when it is called and not here. The speedup is
    // captured by value because this call has returned by then.
    candidates.demo = [speedup] { return demo(speedup).source; };
    return {std::make_unique<AutoSource>(std::move(candidates)), {}};
}

Result tcp(const QString &name, const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const int port = url.port();
    // port() is -1 when the address names none, so a missing port and port 0 are both refused.
    // QUrl rejects ports above 65535, which keeps the cast below from truncating. Even a trailing
    // slash counts as a path and is refused.
    if (!url.isValid() || url.host().isEmpty() || port <= 0 || !url.path().isEmpty())
        return failure(QStringLiteral("%1: expected nmea:tcp://HOST:PORT").arg(name));
    return {std::make_unique<NmeaTcpSource>(name, url.host(), quint16(port)), {}};
}

Result nmea(const QString &name, const QString &target, double speedup)
{
    if (target.isEmpty())
        return failure(QStringLiteral("%1: expected nmea:FILE, nmea:/dev/ttyXXX or nmea:tcp://HOST:PORT").arg(name));
    // Tested before the file checks, which would otherwise look the address up as a file name.
    if (target.startsWith(kTcpScheme))
        return tcp(name, target);
    const QFileInfo info(target);
    if (!info.exists())
        return failure(QStringLiteral("%1: no such file or device").arg(name));
    if (info.isDir())
        return failure(QStringLiteral("%1: is a folder").arg(name));
    // QFileInfo follows links, so a link to a regular file is replayed too. What remains, such as
    // a serial port or a FIFO, is read live and ignores the speedup.
    if (info.isFile())
        return replay<NmeaFileReader>(name, target, speedup);
    return {std::make_unique<NmeaDeviceSource>(name, target), {}};
}

// gpsd, gpsd:HOST or gpsd:HOST:PORT (an IPv6 address in brackets).
Result gpsd(const QString &name)
{
    // Skips the name and its colon: "gpsd:car:2948" leaves "car:2948". Plain "gpsd" and "gpsd:"
    // both leave nothing and get the default host.
    const QString address = name.mid(kGpsd.size() + 1);
    const QUrl url(kTcpScheme + (address.isEmpty() ? kGpsdDefaultHost : address), QUrl::StrictMode);
    // The default applies only when no port is given; "gpsd:[::1]:2948" yields host "::1" and port
    // 2948.
    const int port = url.port(kGpsdDefaultPort);
    if (!url.isValid() || url.host().isEmpty() || port <= 0 || !url.path().isEmpty() || !url.userInfo().isEmpty())
        return failure(QStringLiteral("%1: expected gpsd, gpsd:HOST or gpsd:HOST:PORT").arg(name));
    return {std::make_unique<GpsdSource>(name, url.host(), quint16(port)), {}};
}

Result gpx(const QString &name, const QString &path, double speedup)
{
    if (path.isEmpty())
        return failure(QStringLiteral("%1: expected gpx:FILE").arg(name));
    return replay<GpxReader>(name, path, speedup);
}
}

Result FixSourceFactory::make(const QString &name, double speedup)
{
    // NaN needs the isfinite test, since it would pass the comparison with 0. The check comes
    // first, so a bad speedup fails even for sources that don't use it.
    if (!std::isfinite(speedup) || speedup < 0)
        return failure(QStringLiteral("speedup must be a number of 0 or more"));
    if (name == QLatin1String("auto"))
        return automatic(speedup);
    if (name == QLatin1String("demo"))
        return demo(speedup);
    if (name == QLatin1String("system"))
        return {SystemSource::create(), {}};
    if (name.startsWith(kNmeaPrefix))
        return nmea(name, name.mid(kNmeaPrefix.size()), speedup);
    // The colon is part of the test so that a name such as "gpsdx" reaches the unknown-source
    // error.
    if (name == kGpsd || name.startsWith(kGpsd + QLatin1Char(':')))
        return gpsd(name);
    if (name.startsWith(kGpxPrefix))
        return gpx(name, name.mid(kGpxPrefix.size()), speedup);
    return failure(QStringLiteral("unknown GPS source \"%1\": use auto, demo, system, nmea:FILE, nmea:/dev/ttyXXX, "
                                  "nmea:tcp://HOST:PORT, gpsd[:HOST[:PORT]] or gpx:FILE")
                       .arg(name));
}
