#pragma once

#include <QSocketNotifier>
#include <memory>

// Ends the event loop when the process is asked to stop (SIGTERM, SIGINT, SIGHUP), so that the
// window ends as it does when it is closed: its socket file, the data directory's lock and the
// last writes are dealt with on the way out. The exit status is 128 + the signal's number, as
// the shell reports a process the signal ended.
//
// A signal handler may do next to nothing, so it only writes the signal's number into a pipe
// that the event loop watches. One instance at a time; the signals' default actions come back
// when it goes.
class QuitOnSignals
{
public:
    QuitOnSignals();
    ~QuitOnSignals();
    QuitOnSignals(const QuitOnSignals &) = delete;
    QuitOnSignals &operator=(const QuitOnSignals &) = delete;

private:
    void quit();

    int m_pipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
};
