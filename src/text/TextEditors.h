#pragma once

#include "text/LineCounter.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QThreadPool;
class QTimer;

namespace sorvane::text {

// The source editor: plain text, one format for the whole text. The wrapped line total stays
// exact after any edit without laying out the whole document again at every keystroke. A large
// text is laid into its document and counted away from the user-interface thread: its count is
// unknown for a while (knownLineCount) and lineCountChanged tells when it is known again.
class SourceEditor : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit SourceEditor(QWidget *parent = nullptr);
    ~SourceEditor() override;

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

Q_SIGNALS:
    void mouseReleased();
    /// The line count became unknown (a background count started) or is known again.
    void lineCountChanged();
    /// A background count moved on (countProgress); now and then while it runs.
    void lineCountProgressed();
    /// A background load moved on (loadProgress); now and then while it runs.
    void loadProgressed();
    /// The user typed, pasted or dropped a text in place of the whole text, or into an empty
    /// editor: a new text, not an edit of the one there was.
    void userNewText();

protected:
    void keyPressEvent(QKeyEvent *event) override;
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
    /// Whether an edit at the cursor now replaces the whole text.
    bool takesAllText() const;
    void documentChanged(int from, int added);
    bool sameText(const QString &text) const;
    void recount(const QString &snapshot = QString());
    void layOutAll();
    void layOutPending();
    void startCount(QString snapshot, bool fromDocument);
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
    bool m_afterPaste = false;
    qsizetype m_backgroundFrom = 200000;
    std::shared_ptr<CountJob> m_count;
    /// While counting: for each paragraph of the document, its index in the counted copy, or
    /// -1 when it changed since.
    std::vector<int> m_origin;
    /// The paragraph count before the last change, to know how many it added or removed.
    int m_trackedBlocks = 0;
    /// Paragraphs whose count was set, while a finished count is being applied.
    int m_applied = 0;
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

// A rich-text editor whose paste takes the clipboard's plain text and whose copy keeps
// no-break spaces and gives CR LF breaks.
class RichEditor : public QTextEdit
{
    Q_OBJECT
public:
    explicit RichEditor(QWidget *parent = nullptr);
    ~RichEditor() override;

    /// Lines as shown (wrapped), an empty last line not counted; counted now, however large.
    int lineCount() const;
    /// The same, or none while a large text is counted in the background (lineCountChanged
    /// tells when it is known). A large count never lays out the document on this thread.
    std::optional<int> knownLineCount();
    bool isCounting() const { return bool(m_count); }
    /// Replaces the whole text by one whose document is built away from the user-interface
    /// thread; the editor is read-only meanwhile. A later load or setWholeText gives it up.
    /// `loaded` runs once the editor holds it.
    void loadInBackground(const QString &text, std::function<void()> loaded = {});
    bool isLoading() const { return bool(m_load); }
    /// Changes of at least this many characters are counted in the background.
    void setBackgroundCountFrom(qsizetype characters) { m_backgroundFrom = characters; }
    qsizetype textLength() const;
    QString wholeText() const;
    void setWholeText(const QString &text);
    /// Puts text in place of the cursor's selection (an empty text removes it) as one undo
    /// step of its own, never merged with typing, a paste or another insertion next to it.
    /// Every edit the program makes in the editor goes through here. Gives the cursor after it.
    QTextCursor insertAsOneUndoStep(QTextCursor cursor, const QString &text);
    /// Empties the editor as one undo step.
    void clearAsOneUndoStep();
    /// Inserts a text at the caret as a paste does: in place of the selection, one undo step.
    void pasteText(const QString &text);

    /// What is in the editor now can no longer be undone: the undo history starts here.
    void keepAsIs() { document()->clearUndoRedoStacks(); }
    /// Undoes the last edit, or tells nothingToUndo when there is none.
    void undoOrSay();

Q_SIGNALS:
    void mouseReleased();
    /// Ctrl+Z was pressed with nothing to undo.
    void nothingToUndo();
    /// A background line count ended: knownLineCount may have an answer.
    void lineCountChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    struct RichCount;
    struct RichLoad;
    void watchDocument();
    void adoptDocument(const std::shared_ptr<RichLoad> &job);
    /// Stores the line count of each paragraph from first to last (included), counted with
    /// the editor's font, options and width, never through the document's own layout.
    void countBlocks(const QTextBlock &first, const QTextBlock &last) const;
    void finishCount(const std::shared_ptr<RichCount> &job);
    void cancelCount();

    // Each paragraph's wrapped line count is kept in the document, so the total costs only the
    // paragraphs changed since the last count; a new width or font counts them all again.
    mutable bool m_countAll = true;
    mutable int m_changedFrom = -1;
    mutable int m_changedTo = -1;
    bool m_afterPaste = false;
    qsizetype m_backgroundFrom = 200000;
    std::shared_ptr<RichCount> m_count;
    std::shared_ptr<RichLoad> m_load;
    QThreadPool *m_pool = nullptr;
};

} // namespace sorvane::text
