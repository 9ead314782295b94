#pragma once

#include "text/LineCounter.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QThreadPool;
class QTimer;

namespace sorvane::text {

// An editor of plain paragraphs, one format for the whole text, whose size never slows it: Qt lays
// out only the paragraphs in view, the wrapped line total stays exact after any edit without
// laying out the whole document again at every keystroke, and a large text is laid into its
// document and counted away from the user-interface thread: its count is unknown for a while
// (knownLineCount) and lineCountChanged tells when it is known again. Both editors of the main
// window are one.
class PlainEditor : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit PlainEditor(QWidget *parent = nullptr);
    ~PlainEditor() override;

    /// Lines as shown (wrapped), an empty last line not counted. Waits for a count that runs
    /// in the background.
    int lineCount();
    /// The same, or none while a background count runs.
    std::optional<int> knownLineCount();
    /// Whether the exact line count is being computed in the background.
    bool isCounting() const { return bool(m_count); }
    /// How far the background count got, in percent.
    int countProgress() const;
    /// Characters, a line break counting two.
    qsizetype textLength() const;
    QString wholeText() const;
    /// Replaces the whole text; raises textChanged only when it differs. CR LF, LF and CR all
    /// make paragraph breaks.
    void setWholeText(const QString &text);
    /// Puts text in place of the cursor's selection (an empty text removes it) as one undo
    /// step of its own, never merged with typing, a paste or another insertion next to it.
    /// Every edit the program makes in the editor goes through here. Gives the cursor after it.
    QTextCursor insertAsOneUndoStep(QTextCursor cursor, const QString &text);
    /// Empties the editor as one undo step.
    void clearAsOneUndoStep();
    /// Cut and Delete of the edit menu: as Qt's, but the break before the selection keeps its
    /// kind where it is a display break.
    void cutSelection();
    void removeSelectedText();

    /// Replaces the whole text by the one produce gives, which runs away from the
    /// user-interface thread, as does building the new document. done(true) follows the
    /// replacement; done(false) means produce gave nothing and the editor is as it was. A later
    /// load or setWholeText makes an earlier load give up. produce is handed a progress call it
    /// may make from its thread, in percent. `review`, when given, sees the text on this thread
    /// before its document is built and says how many characters of its head to leave out (it
    /// may ask the user).
    using LoadProgress = std::function<void(int percent)>;
    void loadInBackground(std::function<std::optional<QString>(const LoadProgress &)> produce,
                          std::function<void(bool)> done, std::function<qsizetype(const QString &)> review = {});
    void loadInBackground(std::function<std::optional<QString>()> produce, std::function<void(bool)> done,
                          std::function<qsizetype(const QString &)> review = {});
    bool isLoading() const { return bool(m_load); }
    /// How far the load got, in percent, as produce reported it; 0 when it reports nothing.
    int loadProgress() const;
    /// While held, a loaded document waits, and the editor keeps its text, until the hold ends.
    void holdLoads(bool held);
    /// Whether a loaded document waits for the hold to end.
    bool loadWaiting() const { return bool(m_waitingLoad); }

    /// Texts of at least this many characters are counted in the background after a load or a
    /// change of font or width; smaller ones at once.
    void setBackgroundCountFrom(qsizetype characters) { m_backgroundFrom = characters; }
    /// How long the count's own work on this thread (copying the text, setting the counts) may
    /// run before the window handles its events again.
    void setSliceTime(int ms) { m_sliceMs = ms; }
    /// About how many characters of a copy the count takes in one piece.
    void setCountPieceSize(qsizetype characters) { m_countPiece = qMax<qsizetype>(1, characters); }
    /// Whether a paragraph too long is held as several display blocks (DisplayBreaks.h); on
    /// unless turned off before the editor takes any text.
    void setDisplayBlocks(bool on) { m_displayBlocks = on; }

Q_SIGNALS:
    void mouseReleased();
    /// The line count became unknown (a background count started) or is known again.
    void lineCountChanged();
    /// A background count moved on (countProgress); now and then while it runs.
    void lineCountProgressed();
    /// A background load moved on (loadProgress); now and then while it runs.
    void loadProgressed();

protected:
    /// Whether an edit at the cursor now replaces the whole text.
    bool takesAllText() const;
    /// Enter, Backspace and Delete next to a display break, done as if it were not there.
    bool displayBreakKey(QKeyEvent *event);
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    struct CountJob;
    struct LoadJob;

    /// Where the wrapped line count stands.
    enum class CountState
    {
        Exact,   // every paragraph's count is known
        Pending, // the paragraphs from m_pendingFrom to m_pendingTo (positions) changed; they
                 // are laid out when the count is asked
        Counting // a worker counts a copy, or its count is being set in slices (m_applied
                 // paragraphs so far); m_origin follows the edits made meanwhile
    };
    CountState countState() const;
    /// While counting, m_origin has one entry per paragraph of the document.
    bool originFollowsDocument() const;

    void watchDocument();
    void documentChanged(int from, int removed, int added);
    bool sameText(const QString &text) const;
    void recount(const QString &snapshot = QString());
    void layOutAll();
    void layOutPending();
    void startCount(QString snapshot, bool fromDocument);
    /// Counts these paragraphs (their numbers, in order, about `size` characters) from a copy of
    /// theirs alone.
    void startPartialCount(std::vector<int> paragraphs, qsizetype size);
    void runCount(QString snapshot, bool fromDocument, int paragraphs, std::vector<int> origin);
    /// Counts the whole document from a copy taken a slice at a time (copySlice).
    void startSlicedCount();
    /// The same for paragraphs first to last alone (about `size` characters); a last of -1
    /// counts to the end, every paragraph included.
    void startSlicedCount(int first, int last, qsizetype size);
    void copySlice(const std::shared_ptr<CountJob> &job, bool atOnce);
    /// Gives the worker the piece copied so far; `last` when no other follows. True when the
    /// copy is to wait for the worker to take some first.
    static bool handPiece(CountJob &job, bool last, bool atOnce);
    void startWorker(const std::shared_ptr<CountJob> &job);
    void finishCount(const std::shared_ptr<CountJob> &job, bool atOnce = false);
    void cancelCount();
    void adoptDocument(const std::shared_ptr<LoadJob> &job);
    void reviewLoad(const std::shared_ptr<LoadJob> &job);
    /// On a worker: the document of the text produced, then back to adoptDocument.
    void buildLoaded(const std::shared_ptr<LoadJob> &job, bool produced);
    void cancelLoad();
    void showBusy(bool busy);

    // The members each state uses (see CountState).
    int m_pendingFrom = -1;
    int m_pendingTo = -1;
    qsizetype m_backgroundFrom = 200000;
    int m_sliceMs = 8;
    qsizetype m_countPiece = qsizetype(4) << 20;
    bool m_displayBlocks = true;
    std::shared_ptr<CountJob> m_count;
    /// While counting: for each paragraph of the document, its index in the counted copy, -1
    /// when it changed since, or -2 when the copy does not hold it (its count stays).
    std::vector<int> m_origin;
    /// The paragraph count before the last change, to know how many it added or removed.
    int m_trackedBlocks = 0;
    /// Paragraphs whose count was set, while a finished count is being applied.
    int m_applied = 0;
    /// The next paragraph to copy while a sliced copy is taken; -1 otherwise.
    int m_snapshotNext = -1;
    /// The last paragraph a partial sliced copy takes; -1 for a copy to the end.
    int m_snapshotEnd = -1;
    LineLayoutSetup m_countedSetup;
    /// The whole text is being replaced; its count follows.
    bool m_replacing = false;
    bool m_busy = false;
    std::shared_ptr<LoadJob> m_load;
    bool m_loadsHeld = false;
    std::shared_ptr<LoadJob> m_waitingLoad;
    QThreadPool *m_pool = nullptr;
    QTimer *m_progressTimer = nullptr;
    QTimer *m_loadTimer = nullptr;
};

} // namespace sorvane::text
