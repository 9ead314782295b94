#pragma once

#include "book/DocumentRecord.h"
#include "workspace/BlockPairs.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QThreadPool;
class QTimer;

namespace sorvane::workspace {
class Workspace;
}

namespace sorvane::book {

/// A walk under way that an opened document may resume, found while the document was read.
struct ResumeOffer
{
    QString id;
    DocumentRecord record;
    /// The record's pairs as the workspace takes them, and the translations not yet saved, made
    /// away from the interface.
    QList<workspace::BlockPair> pairs;
    QString unsaved;
    qint64 position = 0;  // where the walk resumes, in the program's count
    qsizetype index = 0;  // the same place as an index in the text read
    bool changed = false; // the file's text changed since
};

// Keeps a record for each document opened: the pairs of the workspace are written to it as the
// work goes (a moment after each change, by a worker), with how far the walk went and where the
// result was saved; a document opened again can resume there. The main window makes one.
class BookKeeper : public QObject
{
    Q_OBJECT
public:
    /// folder: where the records live (store::defaultFolder() in the program).
    BookKeeper(workspace::Workspace &ws, const QString &folder, QObject *parent = nullptr);
    ~BookKeeper() override;

    /// The records' folder the program uses: "documents" in the user's data folder.
    static QString defaultFolder();
    QString folder() const { return m_folder; }

    /// The records known, the most recently worked on first.
    QList<RecordSummary> recent(qsizetype count = 10) const;
    /// Removes a record.
    void forget(const QString &id);
    /// Renames a record out of the way: it is kept, no longer read.
    void setAside(const QString &id);

    /// While a document is read, away from the interface: the walk it may resume, if any. Reads
    /// the record; `index` is a copy of recent(-1) taken on the interface's thread after a sync,
    /// `ownId` the record this window writes (its lock is no other window's).
    static std::optional<ResumeOffer> offerFor(const QString &folder, const QList<RecordSummary> &index,
                                               const QString &path, const QString &fingerprint,
                                               QStringView text, const QString &ownId);
    /// Asks whether to resume.
    bool askResume(const ResumeOffer &offer) const;

    /// A document was opened from its start: a new record follows its walk. A record of the same
    /// text with nothing translated gives way to it.
    void opened(const QString &path, const QString &fingerprint, qint64 documentLength);
    /// A document was opened where its walk stopped (the source holds it from there on): its
    /// pairs come back, the result editor takes the translations not yet saved, and the record
    /// goes on. Gives the file the result was saved to, when the next save should add to it.
    QString resumed(ResumeOffer offer, const QString &path, const QString &fingerprint,
                    qint64 documentLength);

    /// The result is about to be saved to `path` and emptied: the translations as it holds them
    /// are the pairs' from now on.
    void resultSaving();
    /// It was saved.
    void resultSaved(const QString &path, const QString &formatName);

    /// The record the workspace's pairs are written to; empty for none.
    QString currentId() const { return m_id; }
    /// Writes what waits, and waits until it is on disk.
    void sync();
    /// The program ends: the translations as the result holds them, then sync.
    void finish();
    /// How long changes wait to be written together (half a second unless set).
    void setFlushDelay(int ms);

Q_SIGNALS:
    /// The records known have changed (the recent documents' list follows).
    void recordsChanged();
    /// What waited is on disk.
    void synced();

private:
    void attach(const QString &id, DocumentRecord header);
    void detach();
    void queue(const QByteArray &bytes);
    void flush();
    /// How far the walk went and the text from there, noted as each step is taken.
    void noteProgress();
    void reattach(const QString &id, qint64 pairs, qint64 headAt);
    void placeTranslations(qsizetype from);
    RecordSummary currentSummary() const;
    void remember(const RecordSummary &summary);
    void toWriter(std::function<void()> task);

    workspace::Workspace &m_ws;
    QString m_folder;
    QList<RecordSummary> m_index;
    QString m_id;
    /// The record's fields other than the pairs, which the workspace holds.
    DocumentRecord m_header;
    QByteArray m_pending;
    bool m_replacing = false;
    bool m_progressNoted = false;
    QTimer *m_flushTimer = nullptr;
    QThreadPool *m_writer = nullptr;
    int m_lock = -1; // the current record's lock
};

} // namespace sorvane::book
