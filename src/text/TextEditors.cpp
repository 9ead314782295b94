#include "text/TextEditors.h"

#include "text/AnsiText.h"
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

#include <condition_variable>
#include <mutex>
#include <numeric>
#include <utility>

namespace sorvane::text {

namespace {

// An edit block of its own: Qt would otherwise merge the insertion with adjacent typing or an
// earlier insertion into one undo step, and undoing it would take the user's other work too.
QTextCursor editAsOneUndoStep(QTextCursor cursor, const QString &text)
{
    cursor.beginEditBlock();
    if (text.isEmpty())
        cursor.removeSelectedText();
    else
        cursor.insertText(toEditorText(text));
    cursor.endEditBlock();
    return cursor;
}

// Qt merges an insertion into the undo step before it when the two are adjacent, and so would
// fold the first keys typed after a paste into the paste. The first key after a paste (or any
// edit of the program's) that changes the text gets an edit block of its own, which keeps the
// paste one undo step; typing then merges as usual. Keys that change nothing (End, Ctrl+End,
// Escape) leave the paste guarded: after them the typing may still be adjacent to it.
class UndoBarrier
{
public:
    template <typename Editor> UndoBarrier(Editor *editor, bool &afterPaste, const QKeyEvent *event)
    {
        if (!afterPaste)
            return;
        m_afterPaste = &afterPaste;
        m_document = editor->document();
        m_steps = steps();
        if (event->text().isEmpty())
            return;
        m_cursor = editor->textCursor();
        m_cursor.beginEditBlock();
        m_open = true;
    }
    ~UndoBarrier()
    {
        if (m_open)
            m_cursor.endEditBlock();
        if (m_afterPaste && m_document && steps() != m_steps)
            *m_afterPaste = false;
    }
    UndoBarrier(const UndoBarrier &) = delete;
    UndoBarrier &operator=(const UndoBarrier &) = delete;

private:
    std::pair<int, int> steps() const
    {
        return {m_document->availableUndoSteps(), m_document->availableRedoSteps()};
    }

    QTextCursor m_cursor;
    bool m_open = false;
    bool *m_afterPaste = nullptr;
    QPointer<QTextDocument> m_document;
    std::pair<int, int> m_steps;
};

// Shift+Enter would put a line separator inside a paragraph, a break the program could not
// count as CR LF; it makes a new paragraph like Enter.
bool asPlainEnter(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & Qt::ShiftModifier)) {
        event->setModifiers(event->modifiers() & ~Qt::ShiftModifier);
        return true;
    }
    return false;
}

QMimeData *selectionAsPlainText(const QTextCursor &cursor)
{
    auto *data = new QMimeData;
    data->setText(withCrLf(cursor.selectedText()));
    return data;
}

int emptyLastLine(const QTextDocument *doc)
{
    return doc->lastBlock().length() <= 1 ? 1 : 0;
}

} // namespace

struct SourceEditor::CountJob
{
    std::atomic<bool> cancelled{false};
    LineLayoutSetup setup;
    QString text;
    int paragraphs = 0;
    /// Taken from the document, whose paragraphs it splits into exactly.
    bool fromDocument = false;
    std::atomic<int> progress{0};
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::vector<int> counts;
};

struct SourceEditor::LoadJob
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
    QTextDocument *doc = nullptr;
    QString text;
};

SourceEditor::SourceEditor(QWidget *parent)
    : QPlainTextEdit(parent), m_pool(new QThreadPool(this)), m_progressTimer(new QTimer(this))
{
    // One worker: the other core stays with the user-interface thread.
    m_pool->setMaxThreadCount(1);
    // A long count tells how far it got now and then.
    m_progressTimer->setInterval(500);
    connect(m_progressTimer, &QTimer::timeout, this, &SourceEditor::lineCountProgressed);
    // The load's progress is read now and then, not signalled from the worker at each step.
    m_loadTimer = new QTimer(this);
    m_loadTimer->setInterval(250);
    connect(m_loadTimer, &QTimer::timeout, this, &SourceEditor::loadProgressed);
    // A scroll bar that comes and goes would change the width and re-wrap every paragraph.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    watchDocument();
}

SourceEditor::~SourceEditor()
{
    if (m_count)
        m_count->cancelled = true;
    if (m_load)
        m_load->cancelled = true;
    m_pool->waitForDone();
    showBusy(false);
    // A document built for a load that never arrived.
    if (m_load && m_load->doc)
        delete m_load->doc;
}

void SourceEditor::watchDocument()
{
    m_trackedBlocks = document()->blockCount();
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int from, int, int added) { documentChanged(from, added); });
}

SourceEditor::CountState SourceEditor::countState() const
{
    if (m_count)
        return CountState::Counting;
    return m_pendingFrom >= 0 ? CountState::Pending : CountState::Exact;
}

bool SourceEditor::originFollowsDocument() const
{
    return countState() != CountState::Counting || m_origin.size() == size_t(document()->blockCount());
}

void SourceEditor::documentChanged(int from, int added)
{
    const QTextDocument *doc = document();
    const int blocks = doc->blockCount();
    const int delta = blocks - m_trackedBlocks;
    m_trackedBlocks = blocks;
    if (countState() != CountState::Counting) {
        m_pendingFrom = m_pendingFrom < 0 ? from : qMin(m_pendingFrom, from);
        m_pendingTo = qMax(m_pendingTo, from + added);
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
    m_origin.erase(m_origin.begin() + first, m_origin.begin() + oldLast + 1);
    m_origin.insert(m_origin.begin() + first, size_t(last - first + 1), -1);
    Q_ASSERT(originFollowsDocument());
}

int SourceEditor::lineCount()
{
    if (m_count) {
        const std::shared_ptr<CountJob> job = m_count;
        std::unique_lock lock(job->mutex);
        job->finished.wait(lock, [&job] { return job->done; });
        lock.unlock();
        finishCount(job, true);
    }
    layOutPending();
    return qMax(0, document()->lineCount() - emptyLastLine(document()));
}

std::optional<int> SourceEditor::knownLineCount()
{
    if (m_replacing)
        return std::nullopt;
    // A large paste or change goes to the background like a load.
    if (countState() == CountState::Pending && m_pendingTo - m_pendingFrom >= m_backgroundFrom)
        recount();
    if (countState() == CountState::Counting)
        return std::nullopt;
    return lineCount();
}

qsizetype SourceEditor::textLength() const
{
    return length(document());
}

QString SourceEditor::wholeText() const
{
    return text::wholeText(document());
}

bool SourceEditor::sameText(const QString &text) const
{
    // Each paragraph break counts two characters: a cheap test before comparing the texts.
    qsizetype newLength = 0;
    forEachParagraph(text, [&newLength](qsizetype from, qsizetype to) { newLength += to - from + 2; });
    if (newLength - 2 != textLength())
        return false;
    QTextBlock block = document()->begin();
    bool same = true;
    forEachParagraph(text, [&](qsizetype from, qsizetype to) {
        if (!same)
            return;
        same = block.isValid() && block.text() == QStringView(text).sliced(from, to - from);
        block = block.next();
    });
    return same && !block.isValid();
}

void SourceEditor::setWholeText(const QString &text)
{
    cancelLoad();
    if (sameText(text))
        return;
    // The document takes CR LF, LF and CR as paragraph breaks itself. The count follows.
    m_replacing = true;
    setPlainText(text);
    m_replacing = false;
    recount(text);
}

void SourceEditor::loadInBackground(std::function<std::optional<QString>(const LoadProgress &)> produce,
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

void SourceEditor::reviewLoad(const std::shared_ptr<LoadJob> &job)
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

void SourceEditor::buildLoaded(const std::shared_ptr<LoadJob> &job, bool produced)
{
    if (produced && !job->cancelled) {
        if (job->skip > 0)
            job->text.remove(0, job->skip);
        auto *doc = new QTextDocument;
        doc->setDefaultFont(job->font);
        doc->setDefaultTextOption(job->option);
        doc->setDocumentMargin(job->margin);
        doc->setDocumentLayout(new QPlainTextDocumentLayout(doc));
        doc->setPlainText(job->text);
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

void SourceEditor::loadInBackground(std::function<std::optional<QString>()> produce,
                                    std::function<void(bool)> done,
                                    std::function<qsizetype(const QString &)> review)
{
    loadInBackground([produce = std::move(produce)](const LoadProgress &) { return produce(); }, std::move(done),
                     std::move(review));
}

int SourceEditor::loadProgress() const
{
    return m_load ? m_load->progress.load(std::memory_order_relaxed) : 0;
}

void SourceEditor::cancelLoad()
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

void SourceEditor::holdLoads(bool held)
{
    m_loadsHeld = held;
    if (!held && m_waitingLoad)
        adoptDocument(std::exchange(m_waitingLoad, nullptr));
}

void SourceEditor::showBusy(bool busy)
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

void SourceEditor::adoptDocument(const std::shared_ptr<LoadJob> &job)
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
    recount(job->text);
    job->text = QString();
    if (job->done)
        job->done(true);
}

void SourceEditor::keyPressEvent(QKeyEvent *event)
{
    asPlainEnter(event);
    // Undo and redo give back an earlier text, never a new one.
    const bool fresh = takesAllText() && !event->matches(QKeySequence::Undo) && !event->matches(QKeySequence::Redo);
    const int revision = document()->revision();
    {
        const UndoBarrier barrier(this, m_afterPaste, event);
        QPlainTextEdit::keyPressEvent(event);
    }
    if (fresh && document()->revision() != revision && textLength() > 0)
        Q_EMIT userNewText();
}

void SourceEditor::mouseReleaseEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    Q_EMIT mouseReleased();
}

void SourceEditor::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    if (!(LineLayoutSetup::of(this) == m_countedSetup))
        recount();
}

void SourceEditor::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange && !(LineLayoutSetup::of(this) == m_countedSetup))
        recount();
}

QMimeData *SourceEditor::createMimeDataFromSelection() const
{
    return selectionAsPlainText(textCursor());
}

void SourceEditor::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    const bool fresh = takesAllText();
    setTextCursor(insertAsOneUndoStep(textCursor(), source->text()));
    ensureCursorVisible();
    if (fresh && textLength() > 0)
        Q_EMIT userNewText();
}

bool SourceEditor::takesAllText() const
{
    const QTextCursor cursor = textCursor();
    return textLength() == 0 ||
           (cursor.selectionStart() == 0 && cursor.selectionEnd() >= document()->characterCount() - 1);
}

QTextCursor SourceEditor::insertAsOneUndoStep(QTextCursor cursor, const QString &text)
{
    m_afterPaste = true;
    return editAsOneUndoStep(std::move(cursor), text);
}

void SourceEditor::clearAsOneUndoStep()
{
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    insertAsOneUndoStep(all, QString());
}

void SourceEditor::recount(const QString &loaded)
{
    cancelCount();
    m_countedSetup = LineLayoutSetup::of(this);
    if (textLength() < m_backgroundFrom) {
        layOutAll();
        Q_EMIT lineCountChanged();
        return;
    }
    if (loaded.isNull())
        startCount(document()->toRawText(), true);
    else
        startCount(loaded, false);
}

void SourceEditor::startCount(QString snapshot, bool fromDocument)
{
    auto job = std::make_shared<CountJob>();
    job->fromDocument = fromDocument;
    job->setup = m_countedSetup;
    job->text = std::move(snapshot);
    job->paragraphs = document()->blockCount();
    m_count = job;
    m_progressTimer->start();
    m_trackedBlocks = job->paragraphs;
    m_applied = 0;
    m_origin.resize(size_t(job->paragraphs));
    std::iota(m_origin.begin(), m_origin.end(), 0);
    m_pendingFrom = m_pendingTo = -1;
    m_pool->start([this, job] {
        std::vector<int> counts = countParagraphLines(job->text, job->setup, job->cancelled, &job->progress);
        job->progress = int(counts.size());
        {
            std::lock_guard lock(job->mutex);
            job->counts = std::move(counts);
            job->text = QString();
            job->done = true;
        }
        job->finished.notify_all();
        if (!job->cancelled)
            QMetaObject::invokeMethod(
                this, [this, job] { finishCount(job); }, Qt::QueuedConnection);
    });
    Q_EMIT lineCountChanged();
}

void SourceEditor::cancelCount()
{
    if (!m_count)
        return;
    m_count->cancelled = true;
    m_count.reset();
    m_progressTimer->stop();
    m_origin = {};
    m_applied = 0;
}

int SourceEditor::countProgress() const
{
    if (!m_count || m_count->paragraphs <= 0)
        return 0;
    return int(qMin(qint64(m_count->progress.load()) * 100 / m_count->paragraphs, qint64(100)));
}

void SourceEditor::finishCount(const std::shared_ptr<CountJob> &job, bool atOnce)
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
            startCount(doc->toRawText(), true);
            if (atOnce)
                lineCount();
            return;
        }
        cancelCount();
        layOutAll();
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
        if ((++m_applied & 1023) == 0 && !atOnce && slice.elapsed() >= 20) {
            QMetaObject::invokeMethod(
                this, [this, job] { finishCount(job); }, Qt::QueuedConnection);
            return;
        }
    }
    // The paragraphs changed since the copy was taken.
    for (size_t i = 0; i < m_origin.size(); ++i) {
        if (m_origin[i] < 0)
            layout->ensureBlockLayout(doc->findBlockByNumber(int(i)));
    }
    cancelCount();
    m_pendingFrom = m_pendingTo = -1;
    // Line counts set directly raise no size change: one for them all, for the scroll bar.
    Q_EMIT layout->documentSizeChanged(layout->documentSize());
    Q_EMIT lineCountChanged();
}

void SourceEditor::layOutAll()
{
    auto *layout = qobject_cast<QPlainTextDocumentLayout *>(document()->documentLayout());
    if (!layout)
        return;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        layout->ensureBlockLayout(block);
    m_pendingFrom = m_pendingTo = -1;
}

void SourceEditor::layOutPending()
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

struct RichEditor::RichLoad
{
    std::atomic<bool> cancelled{false};
    std::function<void()> loaded;
    QString text;
    QFont font;
    QTextOption option;
    qreal margin = 0;
    QTextDocument *doc = nullptr;
};

struct RichEditor::RichCount
{
    std::atomic<bool> cancelled{false};
    QString text;
    LineLayoutSetup setup;
    int revision = 0;
    std::vector<int> counts;
};

RichEditor::RichEditor(QWidget *parent) : QTextEdit(parent), m_pool(new QThreadPool(this))
{
    // One worker: the other core stays with the user-interface thread.
    m_pool->setMaxThreadCount(1);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QTextEdit::WidgetWidth);
    watchDocument();
}

RichEditor::~RichEditor()
{
    if (m_count)
        m_count->cancelled = true;
    if (m_load)
        m_load->cancelled = true;
    m_pool->waitForDone();
    if (m_load)
        delete m_load->doc;
}

void RichEditor::watchDocument()
{
    connect(document(), &QTextDocument::contentsChange, this, [this](int from, int, int added) {
        m_changedFrom = m_changedFrom < 0 ? from : qMin(m_changedFrom, from);
        m_changedTo = qMax(m_changedTo, from + added);
        // A count under way counts a text that is no longer there.
        if (m_count) {
            cancelCount();
            m_countAll = true;
        }
    });
}

void RichEditor::loadInBackground(const QString &text, std::function<void()> loaded)
{
    if (m_load)
        m_load->cancelled = true;
    auto job = std::make_shared<RichLoad>();
    job->loaded = std::move(loaded);
    job->text = toEditorText(text);
    job->font = document()->defaultFont();
    job->option = document()->defaultTextOption();
    job->margin = document()->documentMargin();
    m_load = job;
    // Keys typed into the old text would be lost when the new one arrives.
    setReadOnly(true);
    QThread *home = thread();
    m_pool->start([this, job, home] {
        if (!job->cancelled) {
            auto *doc = new QTextDocument;
            doc->setDefaultFont(job->font);
            doc->setDefaultTextOption(job->option);
            doc->setDocumentMargin(job->margin);
            doc->setPlainText(job->text);
            doc->moveToThread(home);
            job->doc = doc;
        }
        job->text = QString();
        QMetaObject::invokeMethod(
            this, [this, job] { adoptDocument(job); }, Qt::QueuedConnection);
    });
}

void RichEditor::adoptDocument(const std::shared_ptr<RichLoad> &job)
{
    if (job != m_load || !job->doc) {
        delete job->doc;
        job->doc = nullptr;
        return;
    }
    m_load.reset();
    setReadOnly(false);
    cancelCount();
    // The font may have changed while the document was built.
    if (job->doc->defaultFont() != document()->defaultFont())
        job->doc->setDefaultFont(document()->defaultFont());
    const QPointer<QTextDocument> old = document();
    disconnect(old, &QTextDocument::contentsChange, this, nullptr);
    job->doc->setParent(this);
    setDocument(job->doc);
    job->doc = nullptr;
    watchDocument();
    if (old && old->parent() == this)
        old->deleteLater();
    m_countAll = true;
    moveCursor(QTextCursor::End);
    Q_EMIT textChanged();
    if (job->loaded)
        job->loaded();
}

void RichEditor::countBlocks(const QTextBlock &first, const QTextBlock &last) const
{
    const LineLayoutSetup setup = LineLayoutSetup::of(this);
    const std::atomic<bool> never{false};
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        const std::vector<int> lines = countParagraphLines(block.text(), setup, never);
        QTextBlock(block).setLineCount(qMax(1, lines.empty() ? 1 : lines.front()));
        if (block == last)
            break;
    }
}

int RichEditor::lineCount() const
{
    QTextDocument *doc = document();
    if (m_count) {
        // Asked now: the count in the background gives way to one done at once.
        m_count->cancelled = true;
        const_cast<RichEditor *>(this)->m_count.reset();
        m_countAll = true;
    }
    if (m_countAll)
        countBlocks(doc->begin(), doc->lastBlock());
    else if (m_changedFrom >= 0)
        countBlocks(doc->findBlock(m_changedFrom), doc->findBlock(m_changedTo));
    m_countAll = false;
    m_changedFrom = m_changedTo = -1;
    // The document adds up the stored counts.
    return qMax(0, doc->lineCount() - emptyLastLine(doc));
}

std::optional<int> RichEditor::knownLineCount()
{
    if (m_count)
        return std::nullopt;
    QTextDocument *doc = document();
    const qsizetype pending = m_countAll ? doc->characterCount()
                              : m_changedFrom >= 0 ? qsizetype(m_changedTo) - m_changedFrom
                                                   : 0;
    if (pending < m_backgroundFrom)
        return lineCount();
    // A large text: counted from a copy on the worker, the paragraphs' counts set when it ends.
    auto job = std::make_shared<RichCount>();
    job->text = doc->toRawText();
    job->setup = LineLayoutSetup::of(this);
    job->revision = doc->revision();
    m_count = job;
    m_countAll = false;
    m_changedFrom = m_changedTo = -1;
    m_pool->start([this, job] {
        if (!job->cancelled)
            job->counts = countParagraphLines(job->text, job->setup, job->cancelled);
        job->text = QString();
        QMetaObject::invokeMethod(
            this, [this, job] { finishCount(job); }, Qt::QueuedConnection);
    });
    return std::nullopt;
}

void RichEditor::finishCount(const std::shared_ptr<RichCount> &job)
{
    if (job != m_count)
        return;
    m_count.reset();
    QTextDocument *doc = document();
    if (job->cancelled || job->revision != doc->revision() || !(job->setup == LineLayoutSetup::of(this)) ||
        job->counts.size() != size_t(doc->blockCount())) {
        m_countAll = true;
    } else {
        size_t i = 0;
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
            block.setLineCount(qMax(1, job->counts[i++]));
    }
    Q_EMIT lineCountChanged();
}

void RichEditor::cancelCount()
{
    if (!m_count)
        return;
    m_count->cancelled = true;
    m_count.reset();
}

qsizetype RichEditor::textLength() const
{
    return length(document());
}

QString RichEditor::wholeText() const
{
    return text::wholeText(document());
}

void RichEditor::setWholeText(const QString &text)
{
    if (m_load) {
        m_load->cancelled = true;
        m_load.reset();
        setReadOnly(false);
    }
    if (wholeText() == withCrLf(text))
        return;
    setPlainText(toEditorText(text));
}

void RichEditor::undoOrSay()
{
    if (document()->isUndoAvailable())
        undo();
    else
        Q_EMIT nothingToUndo();
}

void RichEditor::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Undo) && !document()->isUndoAvailable())
        Q_EMIT nothingToUndo();
    asPlainEnter(event);
    const UndoBarrier barrier(this, m_afterPaste, event);
    QTextEdit::keyPressEvent(event);
}

void RichEditor::mouseReleaseEvent(QMouseEvent *event)
{
    QTextEdit::mouseReleaseEvent(event);
    Q_EMIT mouseReleased();
}

void RichEditor::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    m_countAll = true;
}

void RichEditor::changeEvent(QEvent *event)
{
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        m_countAll = true;
}

QMimeData *RichEditor::createMimeDataFromSelection() const
{
    return selectionAsPlainText(textCursor());
}

bool RichEditor::canInsertFromMimeData(const QMimeData *source) const
{
    return source && source->hasText();
}

void RichEditor::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    pasteText(source->text());
}

void RichEditor::pasteText(const QString &text)
{
    setTextCursor(insertAsOneUndoStep(textCursor(), text));
    ensureCursorVisible();
}

QTextCursor RichEditor::insertAsOneUndoStep(QTextCursor cursor, const QString &text)
{
    m_afterPaste = true;
    return editAsOneUndoStep(std::move(cursor), text);
}

void RichEditor::clearAsOneUndoStep()
{
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    insertAsOneUndoStep(all, QString());
}

} // namespace sorvane::text
