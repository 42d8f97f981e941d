#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <optional>

// GPSBabel reading a GPX file and listing it as unicsv: as it is usually asked (waypoints
// only), or with its tracks (-t), whose points it then lists one a line below a header.
namespace GpsBabel {

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray warnings;  // everything it wrote to standard error
};

// None when gpsbabel is not installed.
inline std::optional<Run> readGpx(const QString &path, bool withTracks)
{
    const QString gpsbabel = QStandardPaths::findExecutable(QStringLiteral("gpsbabel"));
    if (gpsbabel.isEmpty())
        return std::nullopt;
    QProcess process;
    const QStringList tracks = withTracks ? QStringList{QStringLiteral("-t")} : QStringList();
    process.start(gpsbabel, tracks + QStringList{"-i", "gpx", "-f", path, "-o", "unicsv", "-F", "-"});
    if (!process.waitForFinished(30000))
        return Run{};
    return Run{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
               process.readAllStandardOutput().trimmed(), process.readAllStandardError()};
}

}
