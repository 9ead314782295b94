#pragma once

#include <QObject>

class QSocketNotifier;

namespace sorvane::journal {

class SessionJournal;

// A logout (SIGHUP, SIGTERM) or Ctrl+C in a terminal (SIGINT) would end the program with the
// last edits still waiting to be written. On these signals the journal is synced first, then the
// signal ends the process as it would have: the journal stays for the next start, as after a
// crash. The handler only writes the signal's number to a pipe; the event loop does the rest.
// One instance at a time.
class TerminationSignals : public QObject
{
public:
    explicit TerminationSignals(SessionJournal &journal, QObject *parent = nullptr);
    /// Gives the signals back their default action.
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

    /// Whether the handlers are in place.
    bool installed() const { return m_notifier != nullptr; }

private:
    void received();

    SessionJournal &m_journal;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace sorvane::journal
