#pragma once

#include <QtGlobal>

// Folds runs of identical log lines (a failing write logged for every fix) into the first line
// and one "(the line above repeated N more times)" line, so the log stays readable and the
// cause stays in view. Lines go to standard error in Qt's log format.
class RepeatedLogFolding
{
public:
    // Installs the folding handler for the rest of the process; what is held back is written
    // when a different line comes and when the process ends.
    static void install();
    // Writes the count of a run still held back; the next line starts a new run. Called before
    // the program writes a line of its own, so that no count follows it as if it were the line above.
    static void flush();

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);
};
