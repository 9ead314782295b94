#pragma once

#include "journal/JournalFormat.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTextDocument;
class QThreadPool;
class QTimer;

namespace sorvane::workspace {
class Workspace;
}

namespace sorvane::journal {

// Keeps what the two editors hold on disk while the program runs, so a crash loses at most the
// last second or two. Each edit is recorded as it happens (in proportion to its size) and the
// records go to the journal file from a worker thread; now and then the worker rewrites the
// journal from a fresh snapshot. Each running instance takes a journal slot of its own under a
// lock; a slot whose owner died holds the journal to offer back at the next start, every such
// slot being offered, newest first.
class SessionJournal : public QObject
{
    Q_OBJECT
public:
    /// folder: where the journals live (the user's data folder in the program).
    SessionJournal(workspace::Workspace &ws, const QString &folder, QObject *parent = nullptr);
    ~SessionJournal() override;

    /// Offers back what each dead session left, newest first, one question each until one is
    /// restored (the others wait for the next start), then records in a slot of its own. False
    /// when no slot or folder could be had: the session then runs without a journal.
    bool start();
    /// The normal end of a session: the journal is removed and the slot freed.
    void finish();

    /// Sends the recorded edits to the worker now and waits until they are on disk.
    void sync();
    /// How long edits wait to be written together (half a second unless set).
    void setFlushDelay(int ms);
    /// How long the copy of a large text for a snapshot may run before the window handles its
    /// events again (8 ms unless set; 0: one slice a turn).
    void setSliceTime(int ms) { m_sliceMs = ms; }
    /// A dead session's texts were given back at start.
    bool restored() const { return m_restored; }
    /// The journal file in use (empty before start).
    QString journalPath() const { return m_path; }
    /// Bytes handed to the worker for writing since start (base snapshots included).
    qint64 bytesQueued() const { return m_bytesQueued; }

    /// The journal folder the program uses: "journal" in the user's data folder.
    static QString defaultFolder();

Q_SIGNALS:
    /// The edits recorded so far are on disk.
    void synced();

private:
    struct Worker;

    void watch(int editor);
    void documentChanged(int editor, int from, int removed, int added);
    void recordSettings();
    void snapshotEditor(int editor, qint64 oldLength);
    void queueEdit(Edit edit);
    /// The editor's whole text, `oldLength` characters in the journal, replaced by `text`.
    void queueSnapshot(int editor, qint64 oldLength, QString text);
    /// Copies a slice of an editor's text for its snapshot, the rest at once when `atOnce`.
    void copySnapshot(int editor, bool atOnce);
    void finishSnapshots();
    /// The snapshot under way starts its copy again.
    void restartSnapshot(int editor);
    void scheduleFlush();
    void flush();
    SessionState currentState() const;
    enum class Offer
    {
        Restored, // "Oui": in the editors now
        Refused,  // "Non": given up
        Kept,     // Escape or the close box: left for the next start
    };
    /// Asks whether to restore what a dead session left; count: how many are offered.
    Offer offerBack(const SessionState &left, qint64 writtenAt, size_t count);
    void restore(const SessionState &state);
    /// Whether an editor is still taking a restored text built in the background.
    bool loading(int editor) const;
    void releaseLock();
    /// Runs a task on the journal file's worker; its outcome comes back to noteHealth.
    void toWorker(std::function<void(Worker &)> task);
    void noteHealth(bool failed, int error);
    void retry();
    /// Says once that crash protection has stopped, and why.
    void warnStopped(const QString &why, bool resumes);

    workspace::Workspace &m_ws;
    QString m_folder;
    QString m_path;
    int m_lockFd = -1; // the slot's lock, held while the session runs
    QString m_lockPath;
    std::shared_ptr<Worker> m_worker;
    QThreadPool *m_pool = nullptr;
    QTimer *m_flushTimer = nullptr;
    QTimer *m_retryTimer = nullptr;
    bool m_warned = false;
    QPointer<QTextDocument> m_docs[2];
    qint64 m_lengths[2] = {0, 0};
    QString m_blockSize;
    QString m_captureReport;
    QString m_sourceFormat;
    QString m_openBlock;
    QString m_recordId;
    qint64 m_recordPairs = 0;
    qint64 m_recordHead = 0;
    std::vector<Edit> m_pending;
    // A large text's snapshot is copied a slice at a time between the window's events. An edit
    // of that text meanwhile past where the copy stands is left to the copy; one in what was
    // copied follows the snapshot; one across starts the copy again.
    struct Snapshot
    {
        bool active = false;
        qint64 oldLength = 0; // the journal's length of the text before the snapshot
        QString text;
        int at = 0; // where the copy stands in the document
        int restarts = 0;
        std::vector<Edit> after;
    };
    Snapshot m_snapshots[2];
    int m_sliceMs = 8;
    qint64 m_bytesQueued = 0;
    bool m_running = false;
    bool m_restored = false;
    /// What a restore in the background brings back: the journal's first state.
    std::optional<SessionState> m_restoredBase;
};

} // namespace sorvane::journal
