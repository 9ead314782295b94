#include "journal/JournalFormat.h"

#include "journal/RecordFraming.h"

#include <algorithm>
#include <cstring>

namespace sorvane::journal {

namespace {

using framing::putText;
using framing::putU64;
using framing::Reader;

const QByteArray kMark("SORVANE-JOURNAL-2\n");

enum RecordKind : quint8
{
    BaseRecord = 1,
    ReplaceRecord = 2,
    SettingsRecord = 3,
    OpenBlockRecord = 4,
    RecordLinkRecord = 5
};

QByteArray linkRecord(const QString &id, qint64 pairs, qint64 head)
{
    QByteArray payload;
    putText(payload, id);
    putU64(payload, quint64(pairs));
    putU64(payload, quint64(head));
    return framing::record(RecordLinkRecord, payload);
}

QByteArray record(RecordKind kind, const QByteArray &payload)
{
    return framing::record(kind, payload);
}

} // namespace

QByteArray encodeBase(const SessionState &state)
{
    QByteArray payload;
    payload.reserve((state.texts[0].size() + state.texts[1].size()) * 2 + 64);
    putText(payload, state.texts[0]);
    putText(payload, state.texts[1]);
    putText(payload, state.blockSize);
    putText(payload, state.captureReport);
    putText(payload, state.sourceFormat);
    QByteArray bytes = kMark + record(BaseRecord, payload);
    // A record of its own, so journals without it read as before.
    if (!state.openBlock.isEmpty()) {
        QByteArray open;
        putText(open, state.openBlock);
        bytes += record(OpenBlockRecord, open);
    }
    if (!state.recordId.isEmpty())
        bytes += linkRecord(state.recordId, state.recordPairs, state.recordHead);
    return bytes;
}

QByteArray encodeEdit(const Edit &edit)
{
    QByteArray payload;
    if (edit.kind == Edit::Kind::Settings) {
        putText(payload, edit.blockSize);
        putText(payload, edit.captureReport);
        putText(payload, edit.sourceFormat);
        return record(SettingsRecord, payload);
    }
    if (edit.kind == Edit::Kind::OpenBlock) {
        putText(payload, edit.inserted);
        return record(OpenBlockRecord, payload);
    }
    if (edit.kind == Edit::Kind::RecordLink)
        return linkRecord(edit.inserted, edit.recordPairs, edit.recordHead);
    payload.append(char(edit.editor));
    putU64(payload, quint64(edit.position));
    putU64(payload, quint64(edit.removed));
    putText(payload, edit.inserted);
    return record(ReplaceRecord, payload);
}

bool apply(SessionState &state, const Edit &edit)
{
    if (edit.kind == Edit::Kind::Settings) {
        state.blockSize = edit.blockSize;
        state.captureReport = edit.captureReport;
        state.sourceFormat = edit.sourceFormat;
        return true;
    }
    if (edit.kind == Edit::Kind::OpenBlock) {
        state.openBlock = edit.inserted;
        return true;
    }
    if (edit.kind == Edit::Kind::RecordLink) {
        state.recordId = edit.inserted;
        state.recordPairs = edit.recordPairs;
        state.recordHead = edit.recordHead;
        return true;
    }
    if (edit.editor < 0 || edit.editor > 1)
        return false;
    QString &text = state.texts[edit.editor];
    if (edit.position < 0 || edit.removed < 0 || edit.position > text.size() ||
        edit.removed > text.size() - edit.position)
        return false;
    text.replace(qsizetype(edit.position), qsizetype(edit.removed), edit.inserted);
    return true;
}

StateBuilder::StateBuilder(SessionState state)
{
    for (int i = 0; i < 2; ++i) {
        m_texts[i].buffer = std::move(state.texts[i]);
        m_texts[i].gapFrom = m_texts[i].gapTo = m_texts[i].buffer.size();
    }
    m_rest = std::move(state);
}

void StateBuilder::GapText::moveGap(qsizetype position)
{
    QChar *data = buffer.data();
    if (position < gapFrom) {
        const qsizetype n = gapFrom - position;
        std::memmove(data + gapTo - n, data + position, size_t(n) * sizeof(QChar));
        gapFrom -= n;
        gapTo -= n;
    } else if (position > gapFrom) {
        const qsizetype n = position - gapFrom;
        std::memmove(data + gapFrom, data + gapTo, size_t(n) * sizeof(QChar));
        gapFrom += n;
        gapTo += n;
    }
}

void StateBuilder::GapText::replace(qsizetype position, qsizetype removed, const QString &inserted)
{
    moveGap(position);
    gapTo += removed;
    const qsizetype n = inserted.size();
    if (gapTo - gapFrom < n) {
        // A new gap of half the text again, so growing by appends costs amortised constant time.
        const qsizetype gap = n + std::max<qsizetype>(size() / 2, 1024);
        QString grown(size() + gap, Qt::Uninitialized);
        QChar *to = grown.data();
        std::copy(buffer.constData(), buffer.constData() + gapFrom, to);
        std::copy(buffer.constData() + gapTo, buffer.constData() + buffer.size(), to + gapFrom + gap);
        gapTo = gapFrom + gap;
        buffer = std::move(grown);
    }
    std::copy(inserted.constData(), inserted.constData() + n, buffer.data() + gapFrom);
    gapFrom += n;
}

QString StateBuilder::GapText::text() const
{
    QString out(size(), Qt::Uninitialized);
    QChar *to = out.data();
    std::copy(buffer.constData(), buffer.constData() + gapFrom, to);
    std::copy(buffer.constData() + gapTo, buffer.constData() + buffer.size(), to + gapFrom);
    return out;
}

bool StateBuilder::apply(const Edit &edit)
{
    if (edit.kind != Edit::Kind::Replace)
        return journal::apply(m_rest, edit);
    if (edit.editor < 0 || edit.editor > 1)
        return false;
    GapText &text = m_texts[edit.editor];
    if (edit.position < 0 || edit.removed < 0 || edit.position > text.size() ||
        edit.removed > text.size() - edit.position)
        return false;
    text.replace(qsizetype(edit.position), qsizetype(edit.removed), edit.inserted);
    return true;
}

SessionState StateBuilder::state() const
{
    SessionState state = m_rest;
    state.texts[0] = m_texts[0].text();
    state.texts[1] = m_texts[1].text();
    return state;
}

std::optional<SessionState> decode(const QByteArray &bytes)
{
    if (bytes.size() > kMaxJournalBytes || !bytes.startsWith(kMark))
        return std::nullopt;
    SessionState state;
    std::optional<StateBuilder> builder;
    bool haveBase = false;
    qsizetype at = kMark.size();
    // A power cut can leave zeros, garbage or a torn record after the last good one: whatever
    // comes after the first record that does not read ends the journal, and every record before
    // it is kept. Only a base that does not read leaves nothing.
    framing::forEachRecord(bytes, at, [&](quint8 kind, QByteArrayView payload) {
        Reader reader(payload);
        if (!haveBase) {
            if (kind != BaseRecord || !reader.text(state.texts[0]) || !reader.text(state.texts[1]) ||
                !reader.text(state.blockSize) || !reader.text(state.captureReport) ||
                !reader.text(state.sourceFormat) || !reader.atEnd())
                return false;
            haveBase = true;
            builder.emplace(std::move(state));
            return true;
        }
        Edit edit;
        if (kind == SettingsRecord) {
            edit.kind = Edit::Kind::Settings;
            if (!reader.text(edit.blockSize) || !reader.text(edit.captureReport) ||
                !reader.text(edit.sourceFormat) || !reader.atEnd())
                return false;
        } else if (kind == OpenBlockRecord) {
            edit.kind = Edit::Kind::OpenBlock;
            if (!reader.text(edit.inserted) || !reader.atEnd())
                return false;
        } else if (kind == RecordLinkRecord) {
            edit.kind = Edit::Kind::RecordLink;
            if (!reader.text(edit.inserted) || !reader.i64(edit.recordPairs) || !reader.i64(edit.recordHead) ||
                !reader.atEnd())
                return false;
        } else if (kind == ReplaceRecord) {
            quint8 editor = 0;
            quint64 position = 0;
            quint64 removed = 0;
            if (!reader.u8(editor) || !reader.u64(position) || !reader.u64(removed) ||
                !reader.text(edit.inserted) || !reader.atEnd() || position > quint64(bytes.size()) ||
                removed > quint64(bytes.size()))
                return false;
            edit.editor = editor;
            edit.position = qint64(position);
            edit.removed = qint64(removed);
        } else {
            return false;
        }
        return builder->apply(edit);
    });
    if (!haveBase)
        return std::nullopt;
    return builder->state();
}

} // namespace sorvane::journal
