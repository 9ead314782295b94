#include "text/PlainEditor.h"

#include "text/AnsiText.h"
#include "text/DisplayBreaks.h"
#include "text/EditSteps.h"
#include "text/EditorText.h"
#include "text/LineCounter.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <numeric>
#include <utility>

namespace sorvane::text {

namespace {

// What m_origin holds for a paragraph besides its index in the counted copy.
constexpr int kChanged = -1; // changed since the copy was taken: counted again at the end
constexpr int kKept = -2;    // not in the copy: its count was exact when the copy was taken

} // namespace

// The copy counted goes to the worker in pieces of whole paragraphs, each freed once counted:
// a large document is never held twice. The copy waits while the worker has enough before it.
struct PlainEditor::CountJob
{
    std::atomic<bool> cancelled{false};
    LineLayoutSetup setup;
    /// The piece being copied, each break one LF, and its paragraphs.
    QString text;
    int inPiece = 0;
    /// Paragraphs copied in all.
    int paragraphs = 0;
    /// Taken from the document, whose paragraphs it splits into exactly.
    bool fromDocument = false;
    qsizetype pieceSize = 0;
    /// Paragraphs of the pieces counted, and of the piece being counted.
    std::atomic<int> progress{0};
    std::atomic<int> pieceProgress{0};
    // Below, guarded by the mutex; `finished` also wakes the worker when a piece comes.
    std::mutex mutex;
    std::condition_variable finished;
    std::deque<QString> pieces;
    qsizetype queued = 0;
    bool copied = false;
    bool paused = false;
    bool done = false;
    std::vector<int> counts;
};

struct PlainEditor::LoadJob
{
    std::atomic<bool> cancelled{false};
    std::atomic<int> progress{0};
    std::function<std::optional<QString>(const LoadProgress &)> produce;
    std::function<void(bool)> done;
    std::function<qsizetype(const QString &)> review;
    qsizetype skip = 0;
    QFont font;
    QTextOption option;
    qreal margin = 0;
    bool displayBlocks = true;
    QTextDocument *doc = nullptr;
    QString text;
};

PlainEditor::PlainEditor(QWidget *parent)
    : QPlainTextEdit(parent), m_pool(new QThreadPool(this)), m_progressTimer(new QTimer(this))
{
    // One worker: the other core stays with the user-interface thread.
    m_pool->setMaxThreadCount(1);
    // A long count tells how far it got now and then.
    m_progressTimer->setInterval(500);
    connect(m_progressTimer, &QTimer::timeout, this, &PlainEditor::lineCountProgressed);
    // The load's progress is read now and then, not signalled from the worker at each step.
    m_loadTimer = new QTimer(this);
    m_loadTimer->setInterval(250);
    connect(m_loadTimer, &QTimer::timeout, this, &PlainEditor::loadProgressed);
    // A scroll bar that comes and goes would change the width and re-wrap every paragraph.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    watchDocument();
}

PlainEditor::~PlainEditor()
{
    // A worker waiting for the next piece of a copy must hear it will not come.
    cancelCount();
    if (m_load)
        m_load->cancelled = true;
    m_pool->waitForDone();
    showBusy(false);
    // A document built for a load that never arrived.
    if (m_load && m_load->doc)
        delete m_load->doc;
}

void PlainEditor::watchDocument()
{
    // Before anything else watches the document: its length follows its display breaks.
    if (!DisplayBreaks::of(document()))
        new DisplayBreaks(document());
    m_trackedBlocks = document()->blockCount();
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int from, int removed, int added) { documentChanged(from, removed, added); });
}

PlainEditor::CountState PlainEditor::countState() const
{
    if (m_count)
        return CountState::Counting;
    return m_pendingFrom >= 0 ? CountState::Pending : CountState::Exact;
}

bool PlainEditor::originFollowsDocument() const
{
    return countState() != CountState::Counting || m_origin.size() == size_t(document()->blockCount());
}

void PlainEditor::documentChanged(int from, int removed, int added)
{
    const QTextDocument *doc = document();
    const int blocks = doc->blockCount();
    const int delta = blocks - m_trackedBlocks;
    m_trackedBlocks = blocks;
    if (countState() != CountState::Counting) {
        if (m_pendingFrom < 0) {
            m_pendingFrom = from;
            m_pendingTo = from + added;
            return;
        }
        // The paragraphs already waiting move with the text after this change.
        int to = m_pendingTo;
        if (to >= from + removed)
            to += added - removed;
        else if (to > from)
            to = from + added;
        m_pendingFrom = qMin(m_pendingFrom, from);
        m_pendingTo = qMax(to, from + added);
        return;
    }
    // While counting, the changed paragraphs are marked, and the others keep their place in the
    // counted copy. The paragraph just after the range Qt names is marked too: an edit at a
    // paragraph break changes the paragraphs on both sides, and one paragraph too many only
    // costs its layout.
    const int first = doc->findBlock(from).blockNumber();
    const QTextBlock end = doc->findBlock(from + added);
    const int last = qMin((end.isValid() ? end.blockNumber() : blocks - 1) + 1, blocks - 1);
    const int oldLast = last - delta;
    if (first < 0 || oldLast < first - 1 || oldLast >= int(m_origin.size())) {
        recount();
        return;
    }
    if (m_applied > oldLast)
        m_applied += delta;
    else if (m_applied > first)
        m_applied = first;
    // A copy being taken goes back over the changed paragraphs: their old text stays in it,
    // counted for nothing.
    if (m_snapshotNext > oldLast)
        m_snapshotNext += delta;
    else if (m_snapshotNext > first)
        m_snapshotNext = first;
    // A partial copy's last paragraph moves with the text after the change, and takes in the
    // changed paragraphs when it stood among them.
    if (m_snapshotEnd >= 0 && m_snapshotEnd > oldLast)
        m_snapshotEnd += delta;
    else if (m_snapshotEnd >= 0 && m_snapshotEnd >= first)
        m_snapshotEnd = last;
    m_origin.erase(m_origin.begin() + first, m_origin.begin() + oldLast + 1);
    m_origin.insert(m_origin.begin() + first, size_t(last - first + 1), kChanged);
    Q_ASSERT(originFollowsDocument());
}

int PlainEditor::lineCount()
{
    if (m_count) {
        const std::shared_ptr<CountJob> job = m_count;
        // A copy being taken is finished first, for the worker to have something to count.
        copySlice(job, true);
        std::unique_lock lock(job->mutex);
        job->finished.wait(lock, [&job] { return job->done; });
        lock.unlock();
        finishCount(job, true);
    }
    layOutPending();
    return qMax(0, document()->lineCount() - emptyLastLine(document()));
}

std::optional<int> PlainEditor::knownLineCount()
{
    if (m_replacing)
        return std::nullopt;
    // A large paste or change goes to the background like a load: its paragraphs only, copied a
    // slice at a time from the next turn of the event loop on.
    if (countState() == CountState::Pending && m_pendingTo - m_pendingFrom >= m_backgroundFrom) {
        const QTextDocument *doc = document();
        const int first = doc->findBlock(m_pendingFrom).blockNumber();
        const QTextBlock last = doc->findBlock(m_pendingTo);
        startSlicedCount(first, last.isValid() ? last.blockNumber() : doc->blockCount() - 1,
                         m_pendingTo - m_pendingFrom);
    }
    if (countState() == CountState::Counting)
        return std::nullopt;
    return lineCount();
}

qsizetype PlainEditor::textLength() const
{
    return length(document());
}

QString PlainEditor::wholeText() const
{
    return text::wholeText(document());
}

bool PlainEditor::sameText(const QString &text) const
{
    // Each paragraph break counts two characters: a cheap test before comparing the texts.
    qsizetype newLength = 0;
    forEachParagraph(text, [&newLength](qsizetype from, qsizetype to) { newLength += to - from + 2; });
    if (newLength - 2 != textLength())
        return false;
    // A paragraph is its block and the blocks that continue it.
    QTextBlock block = document()->begin();
    bool same = true;
    forEachParagraph(text, [&](qsizetype from, qsizetype to) {
        if (!same)
            return;
        qsizetype at = from;
        do {
            const QString part = block.text();
            same = block.isValid() && part.size() <= to - at && QStringView(text).sliced(at, part.size()) == part;
            at += part.size();
            block = block.next();
        } while (same && continuesParagraph(block));
        same = same && at == to;
    });
    return same && !block.isValid();
}

void PlainEditor::setWholeText(const QString &text)
{
    cancelLoad();
    if (sameText(text))
        return;
    // The document takes CR LF, LF and CR as paragraph breaks itself. The count follows.
    DisplayBlocks blocks = m_displayBlocks ? cutIntoDisplayBlocks(text) : DisplayBlocks{text, {}};
    m_replacing = true;
    if (blocks.continued.empty()) {
        setPlainText(blocks.text);
    } else {
        // One change for those who watch the document, whose undo history starts here as after
        // setPlainText.
        QTextDocument *doc = document();
        doc->setUndoRedoEnabled(false);
        QTextCursor all(doc);
        all.beginEditBlock();
        all.select(QTextCursor::Document);
        all.removeSelectedText();
        all.setBlockFormat(QTextBlockFormat());
        insertEditorText(all, text);
        all.endEditBlock();
        doc->setUndoRedoEnabled(true);
        setTextCursor(QTextCursor(doc));
    }
    m_replacing = false;
    recount(blocks.text);
}

void PlainEditor::loadInBackground(std::function<std::optional<QString>(const LoadProgress &)> produce,
                                    std::function<void(bool)> done,
                                    std::function<qsizetype(const QString &)> review)
{
    cancelLoad();
    auto job = std::make_shared<LoadJob>();
    job->produce = std::move(produce);
    job->done = std::move(done);
    job->review = std::move(review);
    job->font = document()->defaultFont();
    job->option = document()->defaultTextOption();
    job->margin = document()->documentMargin();
    job->displayBlocks = m_displayBlocks;
    m_load = job;
    showBusy(true);
    m_loadTimer->start();
    m_pool->start([this, job] {
        std::optional<QString> text =
            job->produce([job](int percent) { job->progress.store(qBound(0, percent, 100), std::memory_order_relaxed); });
        job->produce = nullptr;
        if (text && !job->cancelled && job->review) {
            // The interface's thread looks at the text before it becomes the document.
            job->text = std::move(*text);
            QMetaObject::invokeMethod(
                this, [this, job] { reviewLoad(job); }, Qt::QueuedConnection);
            return;
        }
        if (text)
            job->text = std::move(*text);
        buildLoaded(job, text.has_value());
    });
}

void PlainEditor::reviewLoad(const std::shared_ptr<LoadJob> &job)
{
    if (job != m_load)
        return;
    const qsizetype skip = job->review(job->text);
    job->review = nullptr;
    // Another load may have started while it was looked at.
    if (job != m_load)
        return;
    job->skip = std::clamp<qsizetype>(skip, 0, job->text.size());
    m_pool->start([this, job] { buildLoaded(job, true); });
}

void PlainEditor::buildLoaded(const std::shared_ptr<LoadJob> &job, bool produced)
{
    if (produced && !job->cancelled) {
        if (job->skip > 0)
            job->text.remove(0, job->skip);
        auto *doc = new QTextDocument;
        doc->setDefaultFont(job->font);
        doc->setDefaultTextOption(job->option);
        doc->setDocumentMargin(job->margin);
        doc->setDocumentLayout(new QPlainTextDocumentLayout(doc));
        DisplayBlocks blocks =
            job->displayBlocks ? cutIntoDisplayBlocks(std::move(job->text)) : DisplayBlocks{std::move(job->text), {}};
        fillDocument(doc, std::move(blocks.text));
        markContinued(doc, blocks.continued);
        new DisplayBreaks(doc);
        // Each paragraph's layout object is made here, not on the interface thread when the
        // editor takes the document and clears them all.
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
            block.layout();
        doc->moveToThread(thread());
        job->doc = doc;
    }
    QMetaObject::invokeMethod(
        this, [this, job] { adoptDocument(job); }, Qt::QueuedConnection);
}

void PlainEditor::loadInBackground(std::function<std::optional<QString>()> produce,
                                    std::function<void(bool)> done,
                                    std::function<qsizetype(const QString &)> review)
{
    loadInBackground([produce = std::move(produce)](const LoadProgress &) { return produce(); }, std::move(done),
                     std::move(review));
}

int PlainEditor::loadProgress() const
{
    return m_load ? m_load->progress.load(std::memory_order_relaxed) : 0;
}

void PlainEditor::cancelLoad()
{
    if (!m_load)
        return;
    m_loadTimer->stop();
    m_load->cancelled = true;
    // Its document, if it comes, is deleted when it arrives.
    m_load.reset();
    if (m_waitingLoad)
        adoptDocument(std::exchange(m_waitingLoad, nullptr));
    showBusy(false);
}

void PlainEditor::holdLoads(bool held)
{
    m_loadsHeld = held;
    if (!held && m_waitingLoad)
        adoptDocument(std::exchange(m_waitingLoad, nullptr));
}

void PlainEditor::showBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    // Keys typed into the old text would be lost when the new one arrives.
    setReadOnly(busy);
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void PlainEditor::adoptDocument(const std::shared_ptr<LoadJob> &job)
{
    if (job != m_load) {
        delete job->doc;
        return;
    }
    if (m_loadsHeld && job->doc) {
        m_waitingLoad = job;
        return;
    }
    m_load.reset();
    m_loadTimer->stop();
    showBusy(false);
    if (!job->doc) {
        if (job->done)
            job->done(false);
        return;
    }
    cancelCount();
    // The font or options may have changed while the document was built.
    const QFont font = document()->defaultFont();
    const QTextOption option = document()->defaultTextOption();
    if (job->doc->defaultFont() != font)
        job->doc->setDefaultFont(font);
    if (job->doc->defaultTextOption().wrapMode() != option.wrapMode() ||
        job->doc->defaultTextOption().tabStopDistance() != option.tabStopDistance())
        job->doc->setDefaultTextOption(option);
    // The editor deletes its own first document when it takes another.
    const QPointer<QTextDocument> old = document();
    disconnect(old, &QTextDocument::contentsChange, this, nullptr);
    job->doc->setParent(this);
    // The known count comes with the count that follows: none while the editor raises its
    // change for the new text.
    m_replacing = true;
    setDocument(job->doc);
    m_replacing = false;
    job->doc = nullptr;
    m_pendingFrom = m_pendingTo = -1;
    watchDocument();
    if (old && old->parent() == this)
        old->deleteLater();
    // Counted from the document: the loaded text is gone with its building.
    recount();
    if (job->done)
        job->done(true);
}

void PlainEditor::keyPressEvent(QKeyEvent *event)
{
    asPlainEnter(event);
    if (displayBreakKey(event))
        return;
    const int before = textCursor().position();
    QPlainTextEdit::keyPressEvent(event);
    // An arrow that only crossed a display break goes on by one character: there was none there.
    const int after = textCursor().position();
    if ((event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) && qAbs(after - before) == 1 &&
        displayBreakCount(document()) > 0) {
        if (isDisplayBreak(document(), qMin(before, after))) {
            QTextCursor cursor = textCursor();
            cursor.movePosition(after < before ? QTextCursor::Left : QTextCursor::Right,
                                (event->modifiers() & Qt::ShiftModifier) ? QTextCursor::KeepAnchor
                                                                         : QTextCursor::MoveAnchor);
            setTextCursor(cursor);
            ensureCursorVisible();
        }
    }
}

void PlainEditor::inputMethodEvent(QInputMethodEvent *event)
{
    // What the input method commits takes the selection's place: removed first, as a key does.
    if (!event->commitString().isEmpty() && textCursor().hasSelection() && displayBreakCount(document()) > 0)
        removeSelectedText();
    QPlainTextEdit::inputMethodEvent(event);
}

void PlainEditor::dropEvent(QDropEvent *event)
{
    // A move within the editor: Qt copies what was dragged to the drop, then the dragged text is
    // taken away apart, so that those who follow places in the text see where each part went
    // (Qt's own move is one change spanning both places), and the break before it keeps its
    // kind.
    const QTextCursor dragged = textCursor();
    // Qt's drag from this editor has its viewport for source. Dropped onto itself, nothing
    // moves: Qt's own handling keeps the text as it was.
    const int at = cursorForPosition(event->position().toPoint()).position();
    const bool move = (event->source() == viewport() || event->source() == this) &&
                      event->dropAction() == Qt::MoveAction && dragged.hasSelection() && !isReadOnly() &&
                      (at < dragged.selectionStart() || at > dragged.selectionEnd());
    if (!move) {
        QPlainTextEdit::dropEvent(event);
        return;
    }
    event->setDropAction(Qt::CopyAction);
    if (moveAsOneUndoStep(dragged, [this, event] { QPlainTextEdit::dropEvent(event); }))
        event->setDropAction(Qt::MoveAction);
}

void PlainEditor::cutSelection()
{
    if (!textCursor().hasSelection() || isReadOnly())
        return;
    copy();
    removeSelectedText();
}

void PlainEditor::removeSelectedText()
{
    if (isReadOnly())
        return;
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    removeSelection(cursor);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

bool PlainEditor::displayBreakKey(QKeyEvent *event)
{
    // Where a display break stands, keys act on the text around it as if it were not there.
    if ((displayBreakCount(document()) == 0 && !continuesParagraph(textCursor().block())) || isReadOnly())
        return false;
    QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    const bool atStart = cursor.position() == block.position();
    const bool atEnd = cursor.position() == block.position() + block.length() - 1;
    const bool beforeBreak = atEnd && continuesParagraph(block.next());
    const bool afterBreak = atStart && continuesParagraph(block);
    const bool plain = !(event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier));
    if (event->matches(QKeySequence::Cut)) {
        cutSelection();
        return true;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && plain) {
        // A real break: the new block starts a paragraph, where Qt would give it the format of
        // the block it splits.
        cursor.beginEditBlock();
        removeSelection(cursor);
        cursor.insertBlock(QTextBlockFormat(), cursor.charFormat());
        cursor.endEditBlock();
        setTextCursor(cursor);
        ensureCursorVisible();
        return true;
    }
    // A key that replaces the selection: it is removed here, where the break before it keeps its
    // kind (Qt's removal would give it the kind of the last block the selection spans), then the
    // key goes on as if nothing had been selected.
    if (cursor.hasSelection()) {
        const bool removes = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
        const bool types = !event->text().isEmpty() && !event->text().front().isNull() &&
                           (event->text().front().isPrint() || event->text().front() == QLatin1Char('\t')) &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
        if (removes || types) {
            removeSelectedText();
            return removes;
        }
        return false;
    }
    if (!(event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier))
        return false;
    // The character before the break goes for Backspace, the one after it for Delete, not the
    // break; none when only display breaks stand that way up to the end.
    const bool backspace = event->key() == Qt::Key_Backspace && afterBreak;
    if (backspace || (event->key() == Qt::Key_Delete && beforeBreak)) {
        const QTextDocument *doc = document();
        const int step = backspace ? -1 : 1;
        const int end = doc->characterCount() - 1;
        int at = backspace ? cursor.position() - 1 : cursor.position();
        while (at >= 0 && at < end && isDisplayBreak(doc, at))
            at += step;
        // Qt's own removals, which take a character written in two units (an emoji) whole.
        if (at >= 0 && at < end) {
            QTextCursor remove(document());
            remove.setPosition(backspace ? at + 1 : at);
            if (backspace)
                remove.deletePreviousChar();
            else
                remove.deleteChar();
        }
        return true;
    }
    return false;
}

void PlainEditor::mouseReleaseEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    Q_EMIT mouseReleased();
}

void PlainEditor::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    if (!(LineLayoutSetup::of(this) == m_countedSetup))
        recount();
}

void PlainEditor::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange && !(LineLayoutSetup::of(this) == m_countedSetup))
        recount();
}

QMimeData *PlainEditor::createMimeDataFromSelection() const
{
    return selectionAsPlainText(textCursor());
}

void PlainEditor::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    setTextCursor(insertAsOneUndoStep(textCursor(), source->text()));
    ensureCursorVisible();
}

bool PlainEditor::takesAllText() const
{
    const QTextCursor cursor = textCursor();
    return textLength() == 0 ||
           (cursor.selectionStart() == 0 && cursor.selectionEnd() >= document()->characterCount() - 1);
}

QTextCursor PlainEditor::insertAsOneUndoStep(QTextCursor cursor, const QString &text)
{
    return editAsOneUndoStep(std::move(cursor), text, m_displayBlocks);
}

void PlainEditor::clearAsOneUndoStep()
{
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    insertAsOneUndoStep(all, QString());
}

void PlainEditor::recount(const QString &loaded)
{
    cancelCount();
    m_countedSetup = LineLayoutSetup::of(this);
    if (textLength() < m_backgroundFrom) {
        layOutAll();
        Q_EMIT lineCountChanged();
        return;
    }
    if (loaded.isNull())
        startSlicedCount();
    else
        startCount(loaded, false);
}

void PlainEditor::startCount(QString snapshot, bool fromDocument)
{
    std::vector<int> origin(size_t(document()->blockCount()));
    std::iota(origin.begin(), origin.end(), 0);
    const int paragraphs = int(origin.size());
    runCount(std::move(snapshot), fromDocument, paragraphs, std::move(origin));
}

void PlainEditor::startPartialCount(std::vector<int> paragraphs, qsizetype size)
{
    cancelCount();
    // Only these paragraphs' text is copied: a paste into a large document costs its own size.
    QString snapshot;
    snapshot.reserve(size);
    const QTextDocument *doc = document();
    std::vector<int> origin(size_t(doc->blockCount()), kKept);
    QTextBlock block = doc->findBlockByNumber(paragraphs.empty() ? 0 : paragraphs.front());
    for (size_t k = 0; k < paragraphs.size() && block.isValid(); ++k) {
        if (block.blockNumber() != paragraphs[k])
            block = doc->findBlockByNumber(paragraphs[k]);
        if (k > 0)
            snapshot += QLatin1Char('\n');
        snapshot += block.text();
        origin[size_t(paragraphs[k])] = int(k);
        block = block.next();
    }
    runCount(std::move(snapshot), true, int(paragraphs.size()), std::move(origin));
}

void PlainEditor::runCount(QString snapshot, bool fromDocument, int paragraphs, std::vector<int> origin)
{
    auto job = std::make_shared<CountJob>();
    job->fromDocument = fromDocument;
    job->setup = m_countedSetup;
    job->text = std::move(snapshot);
    job->inPiece = paragraphs;
    job->paragraphs = paragraphs;
    m_count = job;
    m_progressTimer->start();
    m_trackedBlocks = document()->blockCount();
    m_applied = 0;
    m_origin = std::move(origin);
    m_pendingFrom = m_pendingTo = -1;
    handPiece(*job, true, true);
    startWorker(job);
    Q_EMIT lineCountChanged();
}

void PlainEditor::startSlicedCount()
{
    startSlicedCount(0, -1, document()->characterCount());
}

void PlainEditor::startSlicedCount(int first, int last, qsizetype size)
{
    // The text is copied a slice at a time, between which the window answers and edits are
    // tracked as while counting: a copy in one go would hold it for as long as a large document
    // takes to copy. A whole count marks every paragraph until it is copied; a partial one
    // keeps the counts of those outside its range.
    auto job = std::make_shared<CountJob>();
    job->fromDocument = true;
    job->setup = m_countedSetup;
    job->pieceSize = m_countPiece;
    job->text.reserve(std::min(size, m_countPiece + m_countPiece / 8));
    m_count = job;
    m_progressTimer->start();
    m_trackedBlocks = document()->blockCount();
    m_applied = 0;
    m_origin.assign(size_t(m_trackedBlocks), last < 0 ? kChanged : kKept);
    m_pendingFrom = m_pendingTo = -1;
    m_snapshotNext = first;
    m_snapshotEnd = last;
    startWorker(job);
    // The first slice too waits for the next turn: what started the count (a font change, a
    // paste's new font) has its own turn to take.
    QMetaObject::invokeMethod(
        this, [this, job] { copySlice(job, false); }, Qt::QueuedConnection);
    Q_EMIT lineCountChanged();
}

bool PlainEditor::handPiece(CountJob &job, bool last, bool atOnce)
{
    std::lock_guard lock(job.mutex);
    if (job.inPiece > 0) {
        job.queued += job.text.size();
        job.pieces.push_back(std::exchange(job.text, QString()));
        job.inPiece = 0;
        // Each piece in one block of memory, not grown through many: those would stay with the
        // process once freed.
        if (!last)
            job.text.reserve(job.pieceSize + job.pieceSize / 8);
    }
    job.copied = last;
    job.finished.notify_all();
    // Two pieces ahead of the worker keep it busy: the copy of one takes a small part of its
    // count. The worker starts the copy again when it takes one.
    job.paused = !last && !atOnce && job.queued >= 2 * job.pieceSize;
    return job.paused;
}

void PlainEditor::copySlice(const std::shared_ptr<CountJob> &job, bool atOnce)
{
    if (job != m_count || m_snapshotNext < 0)
        return;
    QElapsedTimer slice;
    slice.start();
    const QTextDocument *doc = document();
    for (QTextBlock block = doc->findBlockByNumber(m_snapshotNext);
         block.isValid() && (m_snapshotEnd < 0 || m_snapshotNext <= m_snapshotEnd); block = block.next()) {
        if (job->inPiece > 0)
            job->text += QLatin1Char('\n');
        job->text += block.text();
        ++job->inPiece;
        m_origin[size_t(m_snapshotNext)] = job->paragraphs++;
        ++m_snapshotNext;
        if (job->text.size() >= job->pieceSize && handPiece(*job, false, atOnce))
            return;
        if ((m_snapshotNext & 255) == 0 && !atOnce && slice.elapsed() >= m_sliceMs) {
            QMetaObject::invokeMethod(
                this, [this, job] { copySlice(job, false); }, Qt::QueuedConnection);
            return;
        }
    }
    m_snapshotNext = m_snapshotEnd = -1;
    handPiece(*job, true, atOnce);
}

void PlainEditor::startWorker(const std::shared_ptr<CountJob> &job)
{
    m_pool->start([this, job] {
        std::vector<int> counts;
        for (;;) {
            QString piece;
            bool resume = false;
            {
                std::unique_lock lock(job->mutex);
                job->finished.wait(lock,
                                   [&job] { return job->cancelled || !job->pieces.empty() || job->copied; });
                if (job->cancelled || job->pieces.empty())
                    break;
                piece = std::move(job->pieces.front());
                job->pieces.pop_front();
                job->queued -= piece.size();
                resume = job->paused && job->queued <= job->pieceSize;
                job->paused = job->paused && !resume;
            }
            if (resume)
                QMetaObject::invokeMethod(
                    this, [this, job] { copySlice(job, false); }, Qt::QueuedConnection);
            const std::vector<int> part =
                countParagraphLines(piece, job->setup, job->cancelled, &job->pieceProgress);
            if (part.empty())
                break;
            piece = QString();
            counts.insert(counts.end(), part.begin(), part.end());
            job->progress = int(counts.size());
            job->pieceProgress = 0;
        }
        {
            std::lock_guard lock(job->mutex);
            job->counts = std::move(counts);
            job->pieces.clear();
            job->done = true;
        }
        job->finished.notify_all();
        if (!job->cancelled)
            QMetaObject::invokeMethod(
                this, [this, job] { finishCount(job); }, Qt::QueuedConnection);
    });
}

void PlainEditor::cancelCount()
{
    if (!m_count)
        return;
    {
        std::lock_guard lock(m_count->mutex);
        m_count->cancelled = true;
    }
    m_count->finished.notify_all();
    m_count.reset();
    m_progressTimer->stop();
    m_origin = {};
    m_applied = 0;
    m_snapshotNext = m_snapshotEnd = -1;
}

int PlainEditor::countProgress() const
{
    if (!m_count || m_count->paragraphs <= 0)
        return 0;
    const qint64 counted = qint64(m_count->progress.load()) + m_count->pieceProgress.load();
    return int(qMin(counted * 100 / m_count->paragraphs, qint64(100)));
}

void PlainEditor::finishCount(const std::shared_ptr<CountJob> &job, bool atOnce)
{
    if (job != m_count)
        return;
    Q_ASSERT(originFollowsDocument());
    QTextDocument *doc = document();
    auto *layout = qobject_cast<QPlainTextDocumentLayout *>(doc->documentLayout());
    const std::vector<int> &counts = job->counts;
    if (!layout || counts.size() != size_t(job->paragraphs) || m_origin.size() != size_t(doc->blockCount())) {
        // The copy did not split as the document did: count from the document's own text.
        if (layout && !job->fromDocument) {
            cancelCount();
            startSlicedCount();
            if (atOnce)
                lineCount();
            return;
        }
        // Only the paragraphs the copy held, or every one.
        const std::vector<int> origin = std::exchange(m_origin, {});
        cancelCount();
        if (layout && origin.size() == size_t(doc->blockCount()) &&
            std::find(origin.begin(), origin.end(), kKept) != origin.end()) {
            for (size_t i = 0; i < origin.size(); ++i) {
                if (origin[i] != kKept)
                    layout->ensureBlockLayout(doc->findBlockByNumber(int(i)));
            }
        } else {
            layOutAll();
        }
        Q_EMIT lineCountChanged();
        return;
    }
    // Setting the counts of a large document takes a while: in slices, between which the
    // interface handles its events and edits are tracked as while counting.
    QElapsedTimer slice;
    slice.start();
    for (QTextBlock block = doc->findBlockByNumber(m_applied); block.isValid(); block = block.next()) {
        const int origin = m_origin[size_t(m_applied)];
        // The paragraphs Qt laid out already are exact.
        if (origin >= 0 && block.layout()->lineCount() == 0)
            block.setLineCount(counts[size_t(origin)]);
        if ((++m_applied & 255) == 0 && !atOnce && slice.elapsed() >= m_sliceMs) {
            QMetaObject::invokeMethod(
                this, [this, job] { finishCount(job); }, Qt::QueuedConnection);
            return;
        }
    }
    // The paragraphs changed since the copy was taken: laid out here when they are few, counted
    // in the background again when they are many (a paste made during the count).
    std::vector<int> changed;
    for (size_t i = 0; i < m_origin.size(); ++i) {
        if (m_origin[i] == kChanged)
            changed.push_back(int(i));
    }
    qsizetype changedSize = 0;
    for (const int number : changed)
        changedSize += doc->findBlockByNumber(number).length();
    cancelCount();
    if (!atOnce && !changed.empty() && changedSize >= m_backgroundFrom) {
        startPartialCount(std::move(changed), changedSize);
        return;
    }
    for (const int number : changed)
        layout->ensureBlockLayout(doc->findBlockByNumber(number));
    m_pendingFrom = m_pendingTo = -1;
    // Line counts set directly raise no size change: one for them all, for the scroll bar.
    Q_EMIT layout->documentSizeChanged(layout->documentSize());
    Q_EMIT lineCountChanged();
}

void PlainEditor::layOutAll()
{
    auto *layout = qobject_cast<QPlainTextDocumentLayout *>(document()->documentLayout());
    if (!layout)
        return;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        layout->ensureBlockLayout(block);
    m_pendingFrom = m_pendingTo = -1;
}

void PlainEditor::layOutPending()
{
    if (countState() != CountState::Pending)
        return;
    auto *layout = qobject_cast<QPlainTextDocumentLayout *>(document()->documentLayout());
    if (layout) {
        QTextBlock block = document()->findBlock(m_pendingFrom);
        const QTextBlock last = document()->findBlock(m_pendingTo);
        while (block.isValid()) {
            layout->ensureBlockLayout(block);
            if (block == last)
                break;
            block = block.next();
        }
    }
    m_pendingFrom = m_pendingTo = -1;
}

} // namespace sorvane::text
