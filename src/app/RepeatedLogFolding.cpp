/*
 * Keeps the last printed line and the number of its repeats in one state behind a mutex, shared by
 * the message handler and the flush at exit. For the lines A, A, A, B it prints A, then a count of
 * 2, then B.
 */
#include "RepeatedLogFolding.h"

#include <QMutex>
#include <QString>
#include <cstdio>
#include <cstdlib>

namespace {
struct FoldingState
{
    QMutex mutex;
    QString lastLine;
    qint64 repeats = 0;
};

FoldingState &state()
{
    static FoldingState folding;
    return folding;
}

void writeLine(const QString &line)
{
    std::fputs(qPrintable(line + u'\n'), stderr);
    std::fflush(stderr);
}

// Called with the mutex held.
void writeRepeats(FoldingState &folding)
{
    if (folding.repeats > 0)
        writeLine(QStringLiteral("(the line above repeated %1 more times)").arg(folding.repeats));
    folding.repeats = 0;
}
}

void RepeatedLogFolding::install()
{
    state(); // made before the exit handler is registered, so it is still there when that runs
    qInstallMessageHandler(&RepeatedLogFolding::handle);
    std::atexit(&RepeatedLogFolding::flush);
}

void RepeatedLogFolding::flush()
{
    FoldingState &folding = state();
    QMutexLocker lock(&folding.mutex);
    writeRepeats(folding);
    // Without this an identical line after the flush would only be counted, not printed.
    folding.lastLine.clear();
}

void RepeatedLogFolding::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Lines are compared as formatted, so a message pattern that prints the time keeps equal
    // messages from folding.
    const QString line = qFormatLogMessage(type, context, message);
    FoldingState &folding = state();
    QMutexLocker lock(&folding.mutex);
    if (line == folding.lastLine) {
        ++folding.repeats;
        return;
    }
    writeRepeats(folding);
    folding.lastLine = line;
    writeLine(line);
}
