#pragma once

#include "GpxTrack.h"

#include <QByteArray>

// Writes a track as a GPX 1.1 file: one <trk> named after the track, one <trkseg> per segment,
// each point with its position, its <time> in UTC when it has one and its speed in metres per
// second in an extension of our own namespace (GpxWriter::ExtensionNamespace), which
// GpxTrack reads back. Characters that XML 1.0 cannot hold are dropped from the name.
namespace GpxWriter {

inline constexpr char ExtensionNamespace[] = "https://tachora.app/xmlschemas/TrackPointExtension/v1";

QByteArray write(const GpxTrack &track);

// `text` without the characters XML 1.0 cannot hold: control characters other than tab, line
// feed and carriage return, unpaired surrogates, U+FFFE and U+FFFF.
QString xmlSafe(const QString &text);

}
