#pragma once

#include <QProcess>
#include <QStringList>

// One run of the tachora binary (TACHORA_BINARY, which the test's build defines) to its end.
struct TachoraRun
{
    int status = -1; // the exit status; -1 when it crashed or did not end in time
    QByteArray out;  // standard output without surrounding white space
    QByteArray err;
};

// Runs tachora on the data directory `dataDir` with `arguments`, `timeoutMs` at most.
inline TachoraRun runTachora(const QString &dataDir, const QStringList &arguments, int timeoutMs = 120000)
{
    QProcess process;
    process.start(QStringLiteral(TACHORA_BINARY), QStringList{QStringLiteral("--data-dir"), dataDir} + arguments);
    const bool ended = process.waitForFinished(timeoutMs);
    return {ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().trimmed(), process.readAllStandardError()};
}
