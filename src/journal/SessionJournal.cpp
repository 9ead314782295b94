#include "journal/SessionJournal.h"

#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Services.h"
#include "text/DisplayBreaks.h"
#include "text/EditorText.h"
#include "text/TextEditors.h"
#include "text/TextFile.h"
#include "widgets/StatusPanels.h"
#include "workspace/Workspace.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTextCursor>
#include <QTextDocument>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <utility>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvane::journal {

namespace {

// A session that crashed is offered back by the next start; more instances at once than this
// (or more dead sessions kept for later) run without a journal.
constexpr int kSlots = 8;
// Edits wait this long to be written together, so typing costs one write per pause.
constexpr int kFlushDelayMs = 500;
// The journal is rewritten from a snapshot once its edits outweigh the texts, counted between
// these bounds.
constexpr qint64 kCompactFrom = 8 * 1024 * 1024;
constexpr qint64 kCompactAtMost = 64 * 1024 * 1024;
static_assert(kMaxJournalBytes >= 2 * 2 * text::kLargestTextFile + kCompactAtMost,
              "the journal of the largest texts must be read back");
// Texts from this length are copied for a snapshot a slice at a time, each about this long.
constexpr qint64 kSlicedSnapshotFrom = 1024 * 1024;
constexpr int kSnapshotSlice = 256 * 1024;
// Edits that start the copy again this many times: it is then taken at once.
constexpr int kSnapshotRestarts = 4;

// The journal holds the texts with each paragraph break one U+2029, as a document without
// display breaks holds them; its positions are the documents' with the display breaks left out.
QString documentText(const QTextDocument *doc)
{
    if (!doc)
        return {};
    return text::displayBreakCount(doc) == 0 ? doc->toRawText()
                                             : text::rawTextBetween(doc, 0, doc->characterCount() - 1);
}

qint64 journalLength(const QTextDocument *doc)
{
    return doc->characterCount() - 1 - text::displayBreakCount(doc);
}

// A text with CR LF, CR or LF breaks as a document holds it: one U+2029 per break.
QString asDocumentText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QString(QChar::ParagraphSeparator));
    text.replace(QLatin1Char('\r'), QChar::ParagraphSeparator);
    text.replace(QLatin1Char('\n'), QChar::ParagraphSeparator);
    return text;
}

// Restores at least this large (in characters) come back through documents built on workers.
constexpr qsizetype kRestoreInBackgroundFrom = 256 * 1024;

// The editors take LF as their paragraph break.
QString editorText(QString raw)
{
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return raw;
}


// How long a journal that could not be written waits before trying again.
constexpr int kRetryMs = 5000;

} // namespace

// What the worker thread owns: the journal file and the state it describes. Only the pool's
// single thread touches it. The file is only ever reached through a descriptor the worker made
// itself: a link put in the journal folder is replaced, never written through.
struct SessionJournal::Worker
{
    QString path;
    StateBuilder model;
    int fd = -1;
    qint64 sinceBase = 0;
    bool failed = false;
    int error = 0; // errno of the last failure

    ~Worker() { closeFile(); }

    void closeFile()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    QByteArray freshName() const { return QFile::encodeName(path) + ".new"; }

    // The snapshot goes to a new file that then takes the journal's name, so the previous journal
    // stays whole until the new one is complete; its descriptor then takes the edits.
    void writeBase()
    {
        closeFile();
        sinceBase = 0;
        const QByteArray target = QFile::encodeName(path);
        const QByteArray fresh = freshName();
        // A leftover of a crash in the middle of this; the slot is ours, so the name is too.
        ::unlink(fresh.constData());
        const int file =
            ::open(fresh.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (file < 0) {
            fail();
            return;
        }
        // The user's texts: readable by the user alone, whatever the umask.
        // Written a part at a time: a large text is not copied whole to be written.
        const auto write = [file](QByteArrayView bytes) { return platform::writeAll(file, bytes); };
        if (::fchmod(file, 0600) != 0 || !model.writeBase(write) || ::fsync(file) != 0 ||
            ::rename(fresh.constData(), target.constData()) != 0) {
            fail();
            ::close(file);
            ::unlink(fresh.constData());
            return;
        }
        failed = false;
        error = 0;
        fd = file;
        // The new name itself must survive a power cut.
        const int folder =
            ::open(QFile::encodeName(QFileInfo(path).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }

    void fail()
    {
        failed = true;
        error = errno;
    }

    void append(std::vector<Edit> edits)
    {
        // Edits that outweigh the most the journal takes before it is rewritten (a new text) are
        // not written as edits only to be rewritten at once: the snapshot takes them.
        qint64 size = 0;
        for (const Edit &edit : edits)
            size += edit.inserted.size() * 2 + 40;
        const bool rewrite = failed || fd < 0 || sinceBase + size > kCompactAtMost;
        QByteArray bytes;
        for (Edit &edit : edits) {
            if (!rewrite)
                bytes += encodeEdit(edit);
            model.apply(std::move(edit));
        }
        if (rewrite) {
            writeBase();
            return;
        }
        if (!platform::writeAll(fd, bytes) || ::fdatasync(fd) != 0)
            fail();
        sinceBase += bytes.size();
        // Edits up to the size of the texts, within bounds: the file stays well under what the
        // reader takes, and a large document is not rewritten for every few edits.
        const qint64 texts = (model.length(0) + model.length(1)) * 2;
        if (failed || sinceBase > std::clamp(texts, kCompactFrom, kCompactAtMost))
            writeBase();
    }

    void remove()
    {
        closeFile();
        ::unlink(QFile::encodeName(path).constData());
        ::unlink(freshName().constData());
    }
};

SessionJournal::SessionJournal(workspace::Workspace &ws, const QString &folder, QObject *parent)
    : QObject(parent), m_ws(ws), m_folder(folder), m_pool(new QThreadPool(this)),
      m_flushTimer(new QTimer(this))
{
    // One thread: the records reach the file in the order they were made.
    m_pool->setMaxThreadCount(1);
    m_pool->setExpiryTimeout(-1);
    m_flushTimer->setSingleShot(true);
    m_flushTimer->setInterval(kFlushDelayMs);
    connect(m_flushTimer, &QTimer::timeout, this, &SessionJournal::flush);
    m_retryTimer = new QTimer(this);
    m_retryTimer->setSingleShot(true);
    m_retryTimer->setInterval(kRetryMs);
    connect(m_retryTimer, &QTimer::timeout, this, &SessionJournal::retry);
}

SessionJournal::~SessionJournal()
{
    if (m_running)
        flush();
    m_pool->waitForDone();
    releaseLock();
}

QString SessionJournal::defaultFolder()
{
    return QDir(platform::userDataFolder()).filePath(QStringLiteral("journal"));
}

namespace {

// A slot this instance holds the lock of, while it decides what to do with it.
struct HeldSlot
{
    int fd = -1;
    QByteArray lockPath;
    QString journalPath;
    std::optional<SessionState> left; // what a dead session left there, when anything
    qint64 writtenAt = 0;             // when that journal was last written, in ns
    bool kept = false;                // left for the next start
};

// Takes a slot's lock without waiting; -1 when another running instance holds it.
int lockSlot(const QByteArray &lockPath)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The kernel holds the lock for the process and drops it when the process dies, however.
        const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return -1;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return -1;
        }
        // A session that ended removes its lock file while it still holds it: a lock taken on a
        // file no longer at this path guards nothing, so the slot is tried again.
        struct stat held = {};
        struct stat named = {};
        if (::fstat(fd, &held) == 0 && ::lstat(lockPath.constData(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return fd;
        ::close(fd);
    }
    return -1;
}

// Lets a slot go; its lock file goes first, while still held, so nothing of it stays but a
// journal kept for the next start.
void releaseSlot(HeldSlot &slot)
{
    ::unlink(slot.lockPath.constData());
    ::flock(slot.fd, LOCK_UN);
    ::close(slot.fd);
    slot.fd = -1;
}

} // namespace

bool SessionJournal::start()
{
    if (m_running)
        return false;
    if (const QString problem = platform::privateFolderProblem(m_folder); !problem.isEmpty()) {
        warnStopped(problem, false);
        return false;
    }
    const QDir dir(m_folder);
    // Every slot no running instance holds: each may hold what a dead session left.
    std::vector<HeldSlot> slots;
    bool haveReserve = false;
    for (int number = 1; number <= kSlots; ++number) {
        HeldSlot slot;
        slot.lockPath = QFile::encodeName(dir.filePath(QStringLiteral("session-%1.lock").arg(number)));
        slot.fd = lockSlot(slot.lockPath);
        if (slot.fd < 0)
            continue;
        slot.journalPath = dir.filePath(QStringLiteral("session-%1.journal").arg(number));
        const platform::ReadResult read =
            platform::readRegularFile(slot.journalPath, kMaxJournalBytes, platform::Links::Refuse);
        if (read.bytes)
            slot.left = decode(*read.bytes);
        const bool emptyJournal = slot.left && slot.left->isEmpty();
        if (emptyJournal)
            slot.left.reset();
        // One empty slot is kept for this session; the others are let go at once, so an
        // instance starting meanwhile, or while a question waits, still finds one.
        if (!slot.left) {
            if (haveReserve) {
                if (emptyJournal) // nothing in it to offer, ever
                    ::unlink(QFile::encodeName(slot.journalPath).constData());
                releaseSlot(slot);
                continue;
            }
            haveReserve = true;
        }
        struct stat st = {};
        if (slot.left && ::lstat(QFile::encodeName(slot.journalPath).constData(), &st) == 0)
            slot.writtenAt = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        slots.push_back(std::move(slot));
    }
    HeldSlot *reserve = nullptr;
    std::vector<HeldSlot *> dead;
    for (HeldSlot &slot : slots) {
        if (slot.left)
            dead.push_back(&slot);
        else
            reserve = &slot;
    }
    // The dead sessions, newest first, each with its question, until one is restored: the
    // editors take one session, and the others wait for the next start.
    std::stable_sort(dead.begin(), dead.end(),
                     [](const HeldSlot *a, const HeldSlot *b) { return a->writtenAt > b->writtenAt; });
    HeldSlot *own = nullptr;
    for (HeldSlot *slot : dead) {
        if (own) {
            slot->kept = true;
            continue;
        }
        switch (offerBack(*slot->left, slot->writtenAt, dead.size())) {
        case Offer::Restored:
            own = slot;
            break;
        case Offer::Refused:
            ::unlink(QFile::encodeName(slot->journalPath).constData());
            slot->left.reset();
            break;
        case Offer::Kept:
            slot->kept = true;
            break;
        }
    }
    // Without a restore, this session records in its empty slot, or else in one given up.
    if (!own)
        own = reserve;
    for (HeldSlot *slot : dead) {
        if (!own && !slot->kept)
            own = slot;
    }
    for (HeldSlot &slot : slots) {
        if (&slot != own && slot.fd >= 0)
            releaseSlot(slot);
    }
    if (!own)
        return false;
    m_lockFd = own->fd;
    m_lockPath = QFile::decodeName(own->lockPath);
    m_path = own->journalPath;

    m_worker = std::make_shared<Worker>();
    m_worker->path = m_path;
    const SessionState current = m_restoredBase ? *std::exchange(m_restoredBase, std::nullopt) : currentState();
    m_worker->model = StateBuilder(current);
    for (int editor = 0; editor < 2; ++editor) {
        watch(editor);
        // An editor still loading the restored text: the journal holds that text already.
        if (loading(editor))
            m_lengths[editor] = current.texts[editor].size();
    }
    m_blockSize = current.blockSize;
    m_captureReport = current.captureReport;
    m_sourceFormat = current.sourceFormat;
    m_openBlock = current.openBlock;
    m_recordId = current.recordId;
    m_recordPairs = current.recordPairs;
    m_recordHead = current.recordHead;
    m_bytesQueued += (current.texts[0].size() + current.texts[1].size()) * 2;
    toWorker([](Worker &worker) { worker.writeBase(); });
    connect(m_ws.blockSizeField, &QLineEdit::textChanged, this, &SessionJournal::scheduleFlush);
    connect(&m_ws.walk, &workspace::CaptureWalk::openBlockChanged, this, &SessionJournal::scheduleFlush);
    connect(&m_ws.pairs, &workspace::BlockPairs::recordIdChanged, this, &SessionJournal::scheduleFlush);
    m_running = true;
    return true;
}

SessionJournal::Offer SessionJournal::offerBack(const SessionState &left, qint64 writtenAt, size_t count)
{
    // Several sessions to offer: each question says which one it is about.
    const QString when = QLocale(QLocale::French, QLocale::France)
                             .toString(QDateTime::fromMSecsSinceEpoch(writtenAt / 1000000),
                                       QStringLiteral("dd/MM/yyyy 'à' HH:mm:ss"));
    const QString which = count > 1
                              ? QStringLiteral("Restaurer les textes de la séance arrêtée le %1 ?").arg(when)
                              : QStringLiteral("Restaurer les textes de la dernière séance ?");
    // Only "Non" gives the texts up: Escape or the close box leave them for the next start.
    switch (platform::services().messageBox(
        m_ws.mainWindow, QStringLiteral("Sorvane ne s'est pas fermé normalement.\r\n\r\n") + which,
        QStringLiteral("Restauration"), platform::Icon::Question, platform::Buttons::YesNoOrLater, 0)) {
    case platform::Button::Yes:
        restore(left);
        return Offer::Restored;
    case platform::Button::No:
        return Offer::Refused;
    default:
        return Offer::Kept;
    }
}

void SessionJournal::finish()
{
    if (!m_running)
        return;
    m_running = false;
    m_flushTimer->stop();
    m_retryTimer->stop();
    m_pending.clear();
    m_snapshots[0] = m_snapshots[1] = Snapshot{};
    for (QPointer<QTextDocument> &doc : m_docs) {
        if (doc)
            disconnect(doc, nullptr, this, nullptr);
        doc = nullptr;
    }
    m_pool->start([worker = m_worker] { worker->remove(); });
    m_pool->waitForDone();
    // Nothing of a normal session stays behind; the file goes while the lock is still held.
    if (m_lockFd >= 0)
        QFile::remove(m_lockPath);
    releaseLock();
}

void SessionJournal::releaseLock()
{
    if (m_lockFd < 0)
        return;
    ::flock(m_lockFd, LOCK_UN);
    ::close(m_lockFd);
    m_lockFd = -1;
}

void SessionJournal::setFlushDelay(int ms)
{
    m_flushTimer->setInterval(ms);
}

void SessionJournal::sync()
{
    finishSnapshots();
    flush();
    m_pool->waitForDone();
}

SessionState SessionJournal::currentState() const
{
    SessionState state;
    state.texts[0] = documentText(m_ws.source->document());
    state.texts[1] = documentText(m_ws.result->document());
    state.blockSize = m_ws.blockSizeField->text();
    state.captureReport = m_ws.captureReport();
    state.sourceFormat = text::formatName(m_ws.sourceFormat);
    state.openBlock = m_ws.walk.openBlock();
    state.recordId = m_ws.pairs.recordId();
    if (!state.recordId.isEmpty()) {
        state.recordPairs = m_ws.walk.settledPairs();
        state.recordHead = m_ws.walk.settledHead();
    }
    return state;
}

void SessionJournal::restore(const SessionState &state)
{
    m_restored = true;
    m_ws.blockSizeField->setText(state.blockSize);
    // The block the dead session held open goes back where it was taken from: the walk resumes
    // there.
    const QString source = state.openBlock + editorText(state.texts[0]);
    const QString result = editorText(state.texts[1]);
    if (source.size() + result.size() < kRestoreInBackgroundFrom) {
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        m_ws.source->setWholeText(source);
        m_ws.result->setWholeText(result);
        // Translations are pasted at the caret: after the last one, as before the crash.
        m_ws.result->moveCursor(QTextCursor::End);
        QGuiApplication::restoreOverrideCursor();
    } else {
        // A long session: its documents are built on workers while the window answers. The
        // journal starts from the texts as they come back, before the editors hold them.
        m_ws.source->loadInBackground([source] { return std::optional<QString>(source); }, nullptr);
        m_ws.result->loadInBackground(result);
        SessionState base = state;
        base.texts[0] = asDocumentText(state.openBlock) + state.texts[0];
        base.openBlock.clear();
        m_restoredBase = std::move(base);
    }
    m_ws.setCaptureReport(state.captureReport);
    m_ws.sourceFormat = text::formatNamed(state.sourceFormat);
    // The pairs were kept in the document's record: whoever keeps the records takes them back.
    if (!state.recordId.isEmpty())
        m_ws.pairs.offerLink(state.recordId, state.recordPairs, state.recordHead);
}

bool SessionJournal::loading(int editor) const
{
    return editor == 0 ? m_ws.source->isLoading() || m_ws.source->loadWaiting() : m_ws.result->isLoading();
}

void SessionJournal::watch(int editor)
{
    QTextDocument *doc = editor == 0 ? m_ws.source->document() : m_ws.result->document();
    if (m_docs[editor])
        disconnect(m_docs[editor], nullptr, this, nullptr);
    m_docs[editor] = doc;
    m_lengths[editor] = journalLength(doc);
    connect(doc, &QTextDocument::contentsChange, this, [this, editor](int from, int removed, int added) {
        documentChanged(editor, from, removed, added);
    });
    // A background load puts a new document in the editor: the next flush follows it.
    if (editor == 0)
        connect(m_ws.source, &QPlainTextEdit::textChanged, this, &SessionJournal::scheduleFlush,
                Qt::UniqueConnection);
    else
        connect(m_ws.result, &QPlainTextEdit::textChanged, this, &SessionJournal::scheduleFlush,
                Qt::UniqueConnection);
}

void SessionJournal::documentChanged(int editor, int from, int removed, int added)
{
    Snapshot &snapshot = m_snapshots[editor];
    const QTextDocument *doc = m_docs[editor];
    if (snapshot.active) {
        // Past the copy: the copy reads it yet.
        if (from >= snapshot.at) {
            m_lengths[editor] = journalLength(doc);
            return;
        }
        // Across where the copy stands: the copy starts again, or is taken at once when that
        // keeps happening.
        if (from + removed > snapshot.at) {
            restartSnapshot(editor);
            if (++snapshot.restarts >= kSnapshotRestarts)
                copySnapshot(editor, true);
            return;
        }
        // In what was copied: recorded to follow the snapshot.
        snapshot.at += added - removed;
    }
    const qint64 oldLength = m_lengths[editor];
    const qint64 newLength = journalLength(doc);
    // A large paste is not copied while the window waits: the snapshot, a slice at a time,
    // takes it with the rest.
    if (!snapshot.active && added >= kSlicedSnapshotFrom) {
        snapshotEditor(editor, oldLength);
        return;
    }
    // The display breaks the change took away or brought are no characters (the editor's
    // count of them follows each change before the journal sees it).
    const text::DisplayBreaks *breaks = text::DisplayBreaks::of(doc);
    const qint64 position = text::textPosition(doc, from);
    // Qt counts the document's closing paragraph mark in some changes: keep within the text.
    const qint64 removedChars = std::clamp<qint64>(removed - (breaks ? breaks->lastRemoved() : 0), 0,
                                                   std::max<qint64>(0, oldLength - position));
    const int addedInDocument = std::clamp(added, 0, std::max(0, doc->characterCount() - 1 - from));
    QString inserted = addedInDocument > 0 ? text::rawTextBetween(doc, from, from + addedInDocument) : QString();
    if (from < 0 || position > oldLength || oldLength - removedChars + inserted.size() != newLength) {
        if (snapshot.active) {
            restartSnapshot(editor);
        } else {
            snapshotEditor(editor, oldLength);
        }
        return;
    }
    Edit edit;
    edit.editor = editor;
    edit.position = position;
    edit.removed = removedChars;
    edit.inserted = std::move(inserted);
    m_lengths[editor] = newLength;
    if (snapshot.active) {
        snapshot.after.push_back(std::move(edit));
        return;
    }
    queueEdit(std::move(edit));
    scheduleFlush();
}

void SessionJournal::queueEdit(Edit edit)
{
    m_bytesQueued += edit.inserted.size() * 2 + 40;
    m_pending.push_back(std::move(edit));
}

void SessionJournal::queueSnapshot(int editor, qint64 oldLength, QString text)
{
    Edit edit;
    edit.editor = editor;
    edit.position = 0;
    edit.removed = oldLength;
    edit.inserted = std::move(text);
    queueEdit(std::move(edit));
}

void SessionJournal::snapshotEditor(int editor, qint64 oldLength)
{
    Snapshot &snapshot = m_snapshots[editor];
    if (snapshot.active) {
        // Already under way: it starts again on the editor's document now.
        restartSnapshot(editor);
        return;
    }
    if (!m_docs[editor] || journalLength(m_docs[editor]) < kSlicedSnapshotFrom) {
        QString text = documentText(m_docs[editor]);
        m_lengths[editor] = text.size();
        queueSnapshot(editor, oldLength, std::move(text));
        return;
    }
    // Copying a large text in one go would hold the window: a slice at a time instead. The
    // editor's length is followed meanwhile for the edits made in what is copied.
    snapshot = Snapshot{true, oldLength, QString(), 0, 0, {}};
    m_lengths[editor] = journalLength(m_docs[editor]);
    snapshot.text.reserve(m_lengths[editor]);
    QTimer::singleShot(0, this, [this, editor] { copySnapshot(editor, false); });
}

void SessionJournal::restartSnapshot(int editor)
{
    Snapshot &snapshot = m_snapshots[editor];
    snapshot.text.clear();
    snapshot.at = 0;
    // The copy to come holds what they did.
    snapshot.after.clear();
    m_lengths[editor] = m_docs[editor] ? journalLength(m_docs[editor]) : 0;
}

void SessionJournal::copySnapshot(int editor, bool atOnce)
{
    Snapshot &snapshot = m_snapshots[editor];
    const QTextDocument *doc = m_docs[editor];
    if (!snapshot.active || !m_running)
        return;
    if (!doc) {
        // The document went before its copy was done: the journal still holds the text it had,
        // and the editor's next document is followed from there.
        m_lengths[editor] = snapshot.oldLength;
        snapshot = Snapshot{};
        return;
    }
    QElapsedTimer slice;
    slice.start();
    const int end = doc->characterCount() - 1;
    while (snapshot.at < end) {
        const int to = atOnce ? end : std::min(end, snapshot.at + kSnapshotSlice);
        snapshot.text += text::rawTextBetween(doc, snapshot.at, to);
        snapshot.at = to;
        if (!atOnce && snapshot.at < end && slice.elapsed() >= m_sliceMs) {
            QTimer::singleShot(0, this, [this, editor] { copySnapshot(editor, false); });
            return;
        }
    }
    const qint64 oldLength = snapshot.oldLength;
    QString text = std::exchange(snapshot.text, QString());
    std::vector<Edit> after = std::move(snapshot.after);
    snapshot = Snapshot{};
    queueSnapshot(editor, oldLength, std::move(text));
    for (Edit &later : after)
        queueEdit(std::move(later));
    m_lengths[editor] = journalLength(doc);
    scheduleFlush();
}

void SessionJournal::finishSnapshots()
{
    for (int editor = 0; editor < 2; ++editor)
        copySnapshot(editor, true);
}

void SessionJournal::recordSettings()
{
    const QString open = m_ws.walk.openBlock();
    if (open != m_openBlock) {
        m_openBlock = open;
        Edit edit;
        edit.kind = Edit::Kind::OpenBlock;
        edit.inserted = open;
        m_bytesQueued += open.size() * 2 + 40;
        m_pending.push_back(std::move(edit));
    }
    const QString recordId = m_ws.pairs.recordId();
    const qint64 recordPairs = recordId.isEmpty() ? 0 : m_ws.walk.settledPairs();
    const qint64 recordHead = recordId.isEmpty() ? 0 : m_ws.walk.settledHead();
    if (recordId != m_recordId || recordPairs != m_recordPairs || recordHead != m_recordHead) {
        m_recordId = recordId;
        m_recordPairs = recordPairs;
        m_recordHead = recordHead;
        Edit edit;
        edit.kind = Edit::Kind::RecordLink;
        edit.inserted = recordId;
        edit.recordPairs = recordPairs;
        edit.recordHead = recordHead;
        m_bytesQueued += recordId.size() * 2 + 56;
        m_pending.push_back(std::move(edit));
    }
    const QString blockSize = m_ws.blockSizeField->text();
    const QString report = m_ws.captureReport();
    const QString format = text::formatName(m_ws.sourceFormat);
    if (blockSize == m_blockSize && report == m_captureReport && format == m_sourceFormat)
        return;
    m_blockSize = blockSize;
    m_captureReport = report;
    m_sourceFormat = format;
    Edit edit;
    edit.kind = Edit::Kind::Settings;
    edit.blockSize = blockSize;
    edit.captureReport = report;
    edit.sourceFormat = format;
    m_bytesQueued += (blockSize.size() + report.size()) * 2 + 40;
    m_pending.push_back(std::move(edit));
}

void SessionJournal::scheduleFlush()
{
    if (m_running && !m_flushTimer->isActive())
        m_flushTimer->start();
}

void SessionJournal::flush()
{
    if (!m_running)
        return;
    m_flushTimer->stop();
    // What the journal is about to say of the pairs must already be in their record.
    m_ws.notifyPersisting();
    for (int editor = 0; editor < 2; ++editor) {
        QTextDocument *doc = editor == 0 ? m_ws.source->document() : m_ws.result->document();
        const qint64 recorded = m_lengths[editor];
        if (loading(editor)) {
            continue; // its text is the one being loaded, recorded when it arrives
        } else if (doc != m_docs[editor]) {
            watch(editor);
            snapshotEditor(editor, m_snapshots[editor].active ? m_snapshots[editor].oldLength : recorded);
        } else if (!m_snapshots[editor].active && recorded != journalLength(doc)) {
            snapshotEditor(editor, recorded);
        }
    }
    recordSettings();
    if (m_pending.empty()) {
        Q_EMIT synced();
        return;
    }
    std::vector<Edit> edits;
    edits.swap(m_pending);
    toWorker([edits = std::move(edits)](Worker &worker) mutable { worker.append(std::move(edits)); });
}

void SessionJournal::toWorker(std::function<void(Worker &)> task)
{
    QPointer<SessionJournal> self(this);
    m_pool->start([worker = m_worker, task = std::move(task), self] {
        task(*worker);
        const bool failed = worker->failed;
        const int error = worker->error;
        QMetaObject::invokeMethod(
            self,
            [self, failed, error] {
                if (!self)
                    return;
                self->noteHealth(failed, error);
                Q_EMIT self->synced();
            },
            Qt::QueuedConnection);
    });
}

void SessionJournal::noteHealth(bool failed, int error)
{
    if (!failed) {
        // Back on disk: a later failure is told again.
        m_warned = false;
        return;
    }
    // The whole state is written again a little later, whether or not anything is typed.
    if (m_running && !m_retryTimer->isActive())
        m_retryTimer->start();
    if (m_warned)
        return;
    m_warned = true;
    warnStopped(platform::writeFailureText(error), true);
}

void SessionJournal::retry()
{
    if (m_running)
        toWorker([](Worker &worker) {
            if (worker.failed)
                worker.writeBase();
        });
}

void SessionJournal::warnStopped(const QString &why, bool resumes)
{
    const QString text =
        resumes ? QStringLiteral("La protection de vos textes contre un arrêt brutal est suspendue : %1.\r\n\r\n"
                                 "Dossier du journal : %2\r\n\r\n"
                                 "Elle reprendra d'elle-même dès que l'écriture sera de nouveau possible. "
                                 "D'ici là, enregistrez votre travail.")
                : QStringLiteral("La protection de vos textes contre un arrêt brutal est désactivée pour "
                                 "cette séance : %1.\r\n\r\nDossier du journal : %2");
    platform::services().messageBox(m_ws.mainWindow, text.arg(why, QDir::toNativeSeparators(m_folder)),
                                    QStringLiteral("Journal de la séance"), platform::Icon::Warning,
                                    platform::Buttons::Ok);
}

} // namespace sorvane::journal
