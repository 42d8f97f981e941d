#pragma once

#include <QByteArray>
#include <QFile>

// The process's resident memory as Linux keeps it in /proc/self/status, in megabytes; -1 where
// that cannot be read.
namespace ProcessMemory {

inline double statusMegabytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toDouble() / 1024;
    }
    return -1;
}

// In use now (VmRSS).
inline double residentMegabytes()
{
    return statusMegabytes("VmRSS:");
}

// The peak since the process started or since the last resetPeak() (VmHWM).
inline double peakMegabytes()
{
    return statusMegabytes("VmHWM:");
}

// Starts the peak over from the memory in use now.
inline void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}
}
