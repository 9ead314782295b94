#include "book/BookKeeper.h"

#include "book/RecordStore.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "text/EditorText.h"
#include "text/TextEditors.h"
#include "workspace/Workspace.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>

namespace sorvane::book {

namespace {

qint64 now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

QString separatorsOf(const settings::Mirror &mirror)
{
    return mirror.separUnique ? mirror.uniqueSeparator.left(1) : QStringLiteral(".?!");
}

// The first untranslated block: what a changed file is searched for.
qsizetype nextTextLength(const workspace::Workspace &ws)
{
    bool ok = false;
    const int size = ws.blockSizeField ? ws.blockSizeField->text().toInt(&ok) : 0;
    return ok && size > 0 ? std::min<qsizetype>(size, kNextTextLength) : kNextTextLength;
}

PairRecord recordOf(const workspace::BlockPair &pair)
{
    return {pair.block, pair.first, pair.last, pair.translation, pair.answered};
}

} // namespace

BookKeeper::BookKeeper(workspace::Workspace &ws, const QString &folder, QObject *parent)
    : QObject(parent), m_ws(ws), m_folder(folder), m_flushTimer(new QTimer(this)),
      m_writer(new QThreadPool(this))
{
    // One writer: the records of a file go to it in the order they were made.
    m_writer->setMaxThreadCount(1);
    m_flushTimer->setSingleShot(true);
    m_flushTimer->setInterval(500);
    connect(m_flushTimer, &QTimer::timeout, this, &BookKeeper::flush);
    if (!m_folder.isEmpty() && QFileInfo::exists(m_folder))
        m_index = store::summaries(m_folder);

    workspace::BlockPairs &pairs = ws.pairs;
    // A text that belongs to no record (pasted, typed) costs its blocks nothing here.
    connect(&pairs, &workspace::BlockPairs::added, this, [this](qsizetype i) {
        if (m_id.isEmpty())
            return;
        queue(encodePair(recordOf(m_ws.pairs.list().at(i))));
        noteProgress();
    });
    connect(&pairs, &workspace::BlockPairs::answered, this, [this](qsizetype i) {
        if (m_id.isEmpty())
            return;
        queue(encodeAnswer(i, m_ws.pairs.list().at(i).translation));
        noteProgress();
    });
    connect(&pairs, &workspace::BlockPairs::removedLast, this, [this] {
        queue(encodeCut(m_ws.pairs.size()));
        noteProgress();
    });
    connect(&ws.walk, &workspace::CaptureWalk::openBlockChanged, this, &BookKeeper::noteProgress);
    // A new text in the source: the walk starts again, and its pairs belong to no record.
    connect(&pairs, &workspace::BlockPairs::replaced, this, [this] {
        if (!m_replacing)
            detach();
    });
    connect(&pairs, &workspace::BlockPairs::linkOffered, this, &BookKeeper::reattach);
    // The journal names the record and how many of its pairs the session has: the record holds
    // them on disk before the journal says so.
    connect(&ws, &workspace::Workspace::persisting, this, [this] {
        if (!m_id.isEmpty() && (!m_pending.isEmpty() || m_progressNoted))
            sync();
    });
}

BookKeeper::~BookKeeper()
{
    m_writer->waitForDone();
    store::unlock(m_lock);
}

void BookKeeper::setAside(const QString &id)
{
    if (id == m_id)
        detach();
    m_index.removeIf([&id](const RecordSummary &s) { return s.id == id; });
    toWriter([folder = m_folder, id] { store::setAside(folder, id); });
    Q_EMIT recordsChanged();
}

QString BookKeeper::defaultFolder()
{
    return QDir(platform::userDataFolder()).filePath(QStringLiteral("documents"));
}

QList<RecordSummary> BookKeeper::recent(qsizetype count) const
{
    QList<RecordSummary> list = m_index;
    std::stable_sort(list.begin(), list.end(),
                     [](const RecordSummary &a, const RecordSummary &b) { return a.updated > b.updated; });
    if (count >= 0 && list.size() > count)
        list.resize(count);
    return list;
}

void BookKeeper::forget(const QString &id)
{
    if (id == m_id)
        detach();
    m_index.removeIf([&id](const RecordSummary &s) { return s.id == id; });
    toWriter([folder = m_folder, id] { store::remove(folder, id); });
    Q_EMIT recordsChanged();
}

std::optional<ResumeOffer> BookKeeper::offerFor(const QString &folder, const QList<RecordSummary> &index,
                                                const QString &path, const QString &fingerprint,
                                                QStringView text, const QString &ownId)
{
    // A walk another instance is on now is not forked; this window's own may be taken up again.
    QList<RecordSummary> free;
    for (const RecordSummary &s : index) {
        if (s.id == ownId || !store::lockedElsewhere(folder, s.id))
            free.append(s);
    }
    const std::optional<Resume> resume = findResume(free, path, fingerprint, text);
    if (!resume)
        return std::nullopt;
    store::Loaded loaded = store::load(folder, resume->id);
    if (!loaded.record || loaded.record->pairs.isEmpty())
        return std::nullopt;
    ResumeOffer offer;
    offer.id = resume->id;
    offer.record = std::move(*loaded.record);
    // The record itself says how far the walk went, should its summary lag behind it.
    offer.position = resume->changed ? resume->position : offer.record.position;
    offer.changed = resume->changed;
    if (offer.position <= 0 || offer.position >= programLength(text))
        return std::nullopt;
    // Blocks past the place the walk resumes from were captures still waiting: taken again.
    if (!offer.changed) {
        while (!offer.record.pairs.isEmpty() && offer.record.pairs.constLast().first > offer.position)
            offer.record.pairs.removeLast();
        offer.record.savedPairs = std::min<qint64>(offer.record.savedPairs, offer.record.pairs.size());
        if (offer.record.pairs.isEmpty())
            return std::nullopt;
    }
    offer.index = indexAt(text, offer.position);
    offer.pairs.reserve(offer.record.pairs.size());
    for (const PairRecord &p : std::as_const(offer.record.pairs))
        offer.pairs.append({p.block, p.first, p.last, p.translation, p.answered, -1, -1});
    for (qsizetype i = offer.record.savedPairs; i < offer.record.pairs.size(); ++i)
        offer.unsaved += offer.record.pairs.at(i).translation;
    return offer;
}

bool BookKeeper::askResume(const ResumeOffer &offer) const
{
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(offer.record.updated);
    return platform::services().messageBox(m_ws.mainWindow,
                                           resumeQuestion(offer.record.pairs.size(), offer.position, when),
                                           QStringLiteral("Reprendre"), platform::Icon::Question,
                                           platform::Buttons::YesNo, 0) == platform::Button::Yes;
}

void BookKeeper::opened(const QString &path, const QString &fingerprint, qint64 documentLength)
{
    detach();
    if (m_folder.isEmpty())
        return;
    // Opening the same text again and again leaves one record of it while nothing is translated.
    QStringList idle;
    for (const RecordSummary &s : std::as_const(m_index)) {
        if (s.fingerprint == fingerprint && s.pairs == 0 && !store::lockedElsewhere(m_folder, s.id))
            idle << s.id;
    }
    for (const QString &id : idle)
        forget(id);
    DocumentRecord header;
    header.path = path;
    header.fingerprint = fingerprint;
    header.documentLength = documentLength;
    header.blockSize = m_ws.blockSizeField ? m_ws.blockSizeField->text() : QString();
    header.separators = separatorsOf(m_ws.mirror);
    header.created = header.updated = now();
    header.nextText = text::head(m_ws.source->document(), nextTextLength(m_ws));
    const QString id = store::newId();
    toWriter([folder = m_folder, id, header] { store::rewrite(folder, id, header); });
    attach(id, header);
    remember(currentSummary());
}

QString BookKeeper::resumed(ResumeOffer offer, const QString &path, const QString &fingerprint,
                            qint64 documentLength)
{
    detach();
    DocumentRecord &record = offer.record;
    m_replacing = true;
    m_ws.pairs.restore(std::move(offer.pairs), offer.position);
    m_replacing = false;

    // The result takes the translations not yet saved, after whatever it holds.
    const QString unsaved = std::move(offer.unsaved);
    const qsizetype from = record.savedPairs;
    if (!unsaved.isEmpty()) {
        if (m_ws.result->textLength() == 0 && unsaved.size() >= 256 * 1024) {
            QPointer<BookKeeper> self(this);
            const QString id = offer.id;
            m_ws.result->loadInBackground(unsaved, [self, id, from] {
                if (self && self->m_id == id)
                    self->placeTranslations(from);
            });
        } else {
            QTextCursor end(m_ws.result->document());
            end.movePosition(QTextCursor::End);
            m_ws.result->insertAsOneUndoStep(end, unsaved);
            // The next translation is pasted at the caret: after these.
            m_ws.result->moveCursor(QTextCursor::End);
            placeTranslations(from);
        }
    }

    const bool rewrite = offer.changed || record.path != path;
    record.path = path;
    record.fingerprint = fingerprint;
    record.documentLength = documentLength;
    record.position = offer.position;
    record.updated = now();
    record.nextText = text::head(m_ws.source->document(), nextTextLength(m_ws));
    DocumentRecord header = record;
    header.pairs.clear();
    // The record's own copy of the pairs goes with the writer: written again, or let go there.
    if (rewrite)
        toWriter([folder = m_folder, id = offer.id, record = std::move(record)] {
            store::rewrite(folder, id, record);
        });
    else
        toWriter([gone = std::move(record.pairs)] { Q_UNUSED(gone); });
    const QString savedTo = header.savedTo;
    attach(offer.id, header);
    // The pairs past the resumed place are gone from the record too.
    if (!rewrite)
        queue(encodeCut(m_ws.pairs.size()));
    noteProgress();
    remember(currentSummary());
    return !savedTo.isEmpty() && QFileInfo(savedTo).isFile() ? savedTo : QString();
}

void BookKeeper::placeTranslations(qsizetype from)
{
    // The translations end the result, in order: each one's place counted back from its end.
    QTextDocument *doc = m_ws.result->document();
    const QList<workspace::BlockPair> &pairs = m_ws.pairs.list();
    qsizetype total = 0;
    for (qsizetype i = from; i < pairs.size(); ++i)
        total += text::toEditorText(pairs.at(i).translation).size();
    int at = doc->characterCount() - 1 - int(total);
    if (at < 0)
        return;
    // Inside an edit block a cursor set somewhere does not lay the document out up to there.
    QTextCursor block(doc);
    block.beginEditBlock();
    for (qsizetype i = from; i < pairs.size(); ++i) {
        const int length = int(text::toEditorText(pairs.at(i).translation).size());
        if (length > 0) {
            QTextCursor place(doc);
            place.setPosition(at);
            place.setPosition(at + length, QTextCursor::KeepAnchor);
            m_ws.pairs.setPlace(i, place);
        }
        at += length;
    }
    block.endEditBlock();
}

void BookKeeper::resultSaving()
{
    m_ws.pairs.settleTranslations();
}

void BookKeeper::resultSaved(const QString &path, const QString &formatName)
{
    if (m_id.isEmpty())
        return;
    m_header.savedTo = path;
    m_header.savedFormat = formatName;
    m_header.savedPairs = m_ws.pairs.size();
    queue(encodeSaved(path, formatName, m_header.savedPairs));
}

void BookKeeper::attach(const QString &id, DocumentRecord header)
{
    // Held while this instance writes the record: another one opening the document starts a
    // record of its own rather than a second walk in this one.
    m_lock = store::lock(m_folder, id);
    m_id = id;
    header.pairs.clear();
    m_header = std::move(header);
    m_ws.pairs.setRecordId(id);
}

void BookKeeper::detach()
{
    if (m_id.isEmpty())
        return;
    flush();
    // The writes queued go before the lock does.
    m_writer->waitForDone();
    store::unlock(std::exchange(m_lock, -1));
    m_id.clear();
    m_header = DocumentRecord();
    m_ws.pairs.setRecordId(QString());
}

void BookKeeper::queue(const QByteArray &bytes)
{
    if (m_id.isEmpty())
        return;
    m_pending += bytes;
    if (!m_flushTimer->isActive())
        m_flushTimer->start();
}

RecordSummary BookKeeper::currentSummary() const
{
    RecordSummary s;
    s.id = m_id;
    s.path = m_header.path;
    s.fingerprint = m_header.fingerprint;
    s.documentLength = m_header.documentLength;
    s.position = m_header.position;
    s.pairs = m_ws.pairs.size();
    s.updated = m_header.updated;
    s.nextText = m_header.nextText;
    return s;
}

void BookKeeper::remember(const RecordSummary &summary)
{
    auto it = std::find_if(m_index.begin(), m_index.end(),
                           [&summary](const RecordSummary &s) { return s.id == summary.id; });
    if (it == m_index.end())
        m_index.append(summary);
    else
        *it = summary;
    Q_EMIT recordsChanged();
}

void BookKeeper::noteProgress()
{
    // Read as each step is taken: by the time a new text replaces the source, it is noted.
    if (m_id.isEmpty() || m_ws.source->isLoading())
        return;
    const qsizetype length = nextTextLength(m_ws);
    const QString next = (m_ws.walk.openBlock() + text::head(m_ws.source->document(), length)).left(length);
    // Captures still waiting for their translation are not done: the walk resumes before them.
    const qint64 position = m_ws.walk.settledHead();
    if (position == m_header.position && next == m_header.nextText && m_progressNoted)
        return;
    m_header.position = position;
    m_header.nextText = next;
    m_progressNoted = true;
    if (!m_flushTimer->isActive())
        m_flushTimer->start();
}

void BookKeeper::flush()
{
    m_flushTimer->stop();
    if (m_id.isEmpty()) {
        m_pending.clear();
        return;
    }
    if (m_progressNoted) {
        m_progressNoted = false;
        m_header.updated = now();
        m_pending += encodeProgress(m_header.position, m_header.nextText, m_header.updated);
    }
    if (m_pending.isEmpty())
        return;
    const RecordSummary summary = currentSummary();
    toWriter([folder = m_folder, id = m_id, bytes = std::exchange(m_pending, QByteArray()), summary] {
        if (store::append(folder, id, bytes))
            store::writeSummary(folder, summary);
    });
    remember(summary);
    // A walk that reached the end of its document replaces the earlier walks of the same text.
    if (m_header.nextText.isEmpty() && m_header.position >= m_header.documentLength &&
        m_ws.pairs.size() > 0) {
        QStringList done;
        for (const RecordSummary &s : std::as_const(m_index)) {
            if (s.id != m_id && s.fingerprint == m_header.fingerprint &&
                !store::lockedElsewhere(m_folder, s.id))
                done << s.id;
        }
        for (const QString &id : done)
            forget(id);
    }
}

void BookKeeper::reattach(const QString &id, qint64 count, qint64 headAt)
{
    if (!store::isId(id) || m_folder.isEmpty())
        return;
    // The restored texts may still be on their way to the editors; the walk starts again when
    // they arrive, and the pairs come back after that.
    if (m_ws.source->isLoading() || m_ws.result->isLoading()) {
        QTimer::singleShot(50, this, [this, id, count, headAt] { reattach(id, count, headAt); });
        return;
    }
    QPointer<BookKeeper> self(this);
    QThreadPool::globalInstance()->start([self, folder = m_folder, id, count, headAt] {
        auto loaded = std::make_shared<store::Loaded>(store::load(folder, id));
        QMetaObject::invokeMethod(
            self.data(),
            [self, loaded, id, count, headAt] {
                if (!self || !loaded->record || !self->m_id.isEmpty())
                    return;
                DocumentRecord record = std::move(*loaded->record);
                // The journal's texts are the truth: pairs written after its last record go.
                const bool cut = record.pairs.size() > count;
                if (cut)
                    record.pairs.resize(count);
                QList<workspace::BlockPair> pairs;
                for (const PairRecord &p : std::as_const(record.pairs))
                    pairs.append({p.block, p.first, p.last, p.translation, p.answered, -1, -1});
                self->m_replacing = true;
                self->m_ws.pairs.restore(std::move(pairs), headAt);
                self->m_replacing = false;
                // The unsaved translations are found again in the restored result, in order.
                const QString result = text::toEditorText(self->m_ws.result->wholeText());
                QTextDocument *doc = self->m_ws.result->document();
                qsizetype at = 0;
                for (qsizetype i = std::min<qsizetype>(record.savedPairs, record.pairs.size());
                     i < record.pairs.size(); ++i) {
                    const QString t = text::toEditorText(record.pairs.at(i).translation);
                    if (t.isEmpty())
                        continue;
                    const qsizetype found = result.indexOf(t, at);
                    if (found < 0)
                        continue;
                    QTextCursor place(doc);
                    place.setPosition(int(found));
                    place.setPosition(int(found + t.size()), QTextCursor::KeepAnchor);
                    self->m_ws.pairs.setPlace(i, place);
                    at = found + t.size();
                }
                record.position = headAt;
                if (cut || loaded->tornTail)
                    self->toWriter(
                        [folder = self->m_folder, id, record] { store::rewrite(folder, id, record); });
                self->attach(id, record);
                self->noteProgress();
            },
            Qt::QueuedConnection);
    });
}

void BookKeeper::toWriter(std::function<void()> task)
{
    m_writer->start([task = std::move(task), this] {
        task();
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT synced(); }, Qt::QueuedConnection);
    });
}

void BookKeeper::sync()
{
    flush();
    m_writer->waitForDone();
}

void BookKeeper::finish()
{
    m_ws.pairs.settleTranslations();
    sync();
}

void BookKeeper::setFlushDelay(int ms)
{
    m_flushTimer->setInterval(ms);
}

} // namespace sorvane::book
