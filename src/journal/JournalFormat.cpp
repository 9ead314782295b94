/*
 * Turns a session's state and its edits into the journal's bytes and back, on top of the record
 * framing. A journal is the mark, one base record with both texts and the settings, then edit
 * records whose order matters, since a position counts in the text the earlier edits left.
 * StateBuilder::writeBase writes the start, encodeEdit what is appended after it. decode walks the
 * same records, reads the base and replays the rest through a StateBuilder. The fields written
 * into a payload and the reads in decode must change together.
 */
#include "journal/JournalFormat.h"

#include "journal/RecordFraming.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <utility>

namespace sorvane::journal {

namespace {

using framing::putText;
using framing::putU64;
using framing::Reader;

// Stands before the first record, outside any checksum; decode compares it whole and starts
// reading records right after its 18 bytes.
const QByteArray kMark("SORVANE-JOURNAL-2\n");

// These numbers are on disk as each record's first byte: renumbering one makes decode stop at, or
// misread, journals already written.
enum RecordKind : quint8
{
    BaseRecord = 1,
    ReplaceRecord = 2,
    SettingsRecord = 3,
    OpenBlockRecord = 4,
    RecordLinkRecord = 5
};

// Shared by encodeEdit and writeBase so both give the same layout. Neither number may be negative:
// the cast would make it huge, and Reader::i64 refuses it on the way back.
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
    // The one layout of a base, the one the journal writes a part at a time.
    QByteArray bytes;
    // Two bytes a character plus some room for the rest. It is only a hint: a long open block
    // makes the buffer grow.
    bytes.reserve((state.texts[0].size() + state.texts[1].size()) * 2 + 128);
    StateBuilder(state).writeBase([&bytes](QByteArrayView part) {
        bytes += part;
        return true;
    });
    return bytes;
}

// Encodes without checking that the edit fits any text. Replacing at position 5 with "ab" gives a
// payload of 1 + 8 + 8 + 8 + 4 = 29 bytes, 42 once framed.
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
    // The editor's number takes a single byte, which decode reads back with u8.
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
    // The position is checked before it is subtracted, and the subtraction avoids a sum that could
    // overflow. In a text of 10 characters, position 8 with 3 removed is refused, since only 2 are
    // left.
    if (edit.position < 0 || edit.removed < 0 || edit.position > text.size() ||
        edit.removed > text.size() - edit.position)
        return false;
    text.replace(qsizetype(edit.position), qsizetype(edit.removed), edit.inserted);
    return true;
}

// Each text starts with an empty gap at its end; the first insertion makes the room. The texts are
// moved out before the remaining fields go to m_rest.
StateBuilder::StateBuilder(SessionState state)
{
    for (int i = 0; i < 2; ++i) {
        m_texts[i].buffer = std::move(state.texts[i]);
        m_texts[i].gapFrom = m_texts[i].gapTo = m_texts[i].buffer.size();
    }
    m_rest = std::move(state);
}

// Shifts only the characters between the old gap and the new position, so the cost is the distance
// moved. With "abcd", a gap of 2, then "ef", moving to 1 carries "bcd" over: "a", the gap at 1 to
// 3, then "bcdef". The position must lie within 0 and size().
void StateBuilder::GapText::moveGap(qsizetype position)
{
    QChar *data = buffer.data();
    if (position < gapFrom) {
        const qsizetype n = gapFrom - position;
        // memmove, because the two ranges overlap when more characters move than the gap is wide.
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
    // Removing is only widening the gap over the characters that follow it; nothing is copied. The
    // caller has checked that so many follow.
    gapTo += removed;
    const qsizetype n = inserted.size();
    if (gapTo - gapFrom < n) {
        // A new gap of half the text again, so growing by appends costs amortised constant time.
        const qsizetype gap = n + std::max<qsizetype>(size() / 2, 1024);
        // size() already leaves out the removed characters. Inserting 10 into a text of 10,000
        // gives a gap of 10 + 5,000, hence a buffer of 15,010.
        QString grown(size() + gap, Qt::Uninitialized);
        QChar *to = grown.data();
        std::copy(buffer.constData(), buffer.constData() + gapFrom, to);
        std::copy(buffer.constData() + gapTo, buffer.constData() + buffer.size(), to + gapFrom + gap);
        // Changed only now: the copies above still needed the old gapTo and the old buffer.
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

// The old buffer is dropped with its gap; the next insertion that needs room allocates a new one.
void StateBuilder::GapText::replaceWhole(QString text)
{
    buffer = std::move(text);
    gapFrom = gapTo = buffer.size();
}

bool StateBuilder::apply(Edit &&edit)
{
    // An edit that removes exactly the whole text from position 0 fits by definition, so no
    // further range check is needed. Filling an empty text comes this way too.
    if (edit.kind == Edit::Kind::Replace && edit.editor >= 0 && edit.editor <= 1 && edit.position == 0 &&
        edit.removed == m_texts[edit.editor].size()) {
        m_texts[edit.editor].replaceWhole(std::move(edit.inserted));
        return true;
    }
    // as_const selects the other overload; without it this one would call itself for ever.
    return apply(std::as_const(edit));
}

bool StateBuilder::apply(const Edit &edit)
{
    // The texts in m_rest are empty, so a Replace must not reach the free function: it would be
    // measured against the wrong text.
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

namespace {

// Bytes handed on a part at a time, the record's checksum following them.
class PartWriter
{
public:
    // Keeps a reference to the caller's function, which must outlive the writer.
    explicit PartWriter(const std::function<bool(QByteArrayView)> &write) : m_write(write)
    {
        m_buffer.reserve(kPart + 64);
    }

    // `checked` is false for bytes outside the running checksum: the mark, the checksum itself,
    // and records already framed with their own.
    void add(QByteArrayView bytes, bool checked = true)
    {
        if (checked)
            m_crc = framing::crc32Add(m_crc, bytes);
        m_buffer.append(bytes);
        if (m_buffer.size() >= kPart)
            flush();
    }
    void addU64(quint64 v)
    {
        QByteArray b;
        framing::putU64(b, v);
        add(b);
    }
    // As putText: its length, then UTF-16 little-endian.
    void addText(QStringView first, QStringView second = {})
    {
        addU64(quint64(first.size() + second.size()));
        for (const QStringView part : {first, second}) {
            // Slices of 524,288 characters, 1 MiB encoded, bound the temporary copy. A cut inside
            // a surrogate pair changes nothing, as each 16-bit unit is written on its own.
            for (qsizetype at = 0; at < part.size(); at += kPart / 2) {
                const QStringView slice = part.sliced(at, std::min(kPart / 2, part.size() - at));
                QByteArray bytes(slice.size() * 2, Qt::Uninitialized);
                char *to = bytes.data();
                for (const QChar c : slice) {
                    qToLittleEndian(quint16(c.unicode()), to);
                    to += 2;
                }
                add(bytes);
            }
        }
    }
    // Must give the layout of framing::record: the checksum starts afresh and covers kind and
    // length. The length has to be known beforehand, since bytes handed on cannot be corrected.
    void startRecord(quint8 kind, quint64 length)
    {
        m_crc = framing::crc32Start();
        const char k = char(kind);
        add(QByteArrayView(&k, 1));
        addU64(length);
    }
    void endRecord()
    {
        char b[4];
        qToLittleEndian(framing::crc32End(m_crc), b);
        add(QByteArrayView(b, 4), false);
    }
    // After one failure `write` is not called again, but the buffer is still emptied so it does
    // not grow; the failure shows in the result of the last flush.
    bool flush()
    {
        if (m_ok && !m_buffer.isEmpty())
            m_ok = m_write(m_buffer);
        m_buffer.clear();
        return m_ok;
    }

private:
    static constexpr qsizetype kPart = 1 << 20;
    const std::function<bool(QByteArrayView)> &m_write;
    QByteArray m_buffer;
    quint32 m_crc = framing::crc32Start();
    bool m_ok = true;
};

} // namespace

bool StateBuilder::writeBase(const std::function<bool(QByteArrayView)> &write) const
{
    // The characters before the gap and those after it, as views into the buffer: the text is
    // written in order without being joined.
    const auto viewsOf = [](const GapText &text) {
        const QStringView all(text.buffer);
        return std::pair{all.first(text.gapFrom), all.sliced(text.gapTo)};
    };
    const auto [source, sourceRest] = viewsOf(m_texts[0]);
    const auto [result, resultRest] = viewsOf(m_texts[1]);
    // What addText writes: an 8-byte count, then two bytes a character, so 14 bytes for 3
    // characters. The sum below must cover exactly the fields added after it.
    const auto textBytes = [](qsizetype size) { return quint64(8 + 2 * size); };
    PartWriter out(write);
    out.add(kMark, false);
    out.startRecord(BaseRecord, textBytes(m_texts[0].size()) + textBytes(m_texts[1].size()) +
                                    textBytes(m_rest.blockSize.size()) +
                                    textBytes(m_rest.captureReport.size()) +
                                    textBytes(m_rest.sourceFormat.size()));
    out.addText(source, sourceRest);
    out.addText(result, resultRest);
    out.addText(m_rest.blockSize);
    out.addText(m_rest.captureReport);
    out.addText(m_rest.sourceFormat);
    out.endRecord();
    // The records that follow the base, as encodeBase writes them.
    if (!m_rest.openBlock.isEmpty()) {
        QByteArray open;
        putText(open, m_rest.openBlock);
        out.add(record(OpenBlockRecord, open), false);
    }
    // Without an id the link is not written, and its two numbers are lost with it: decode then
    // gives 0 for both.
    if (!m_rest.recordId.isEmpty())
        out.add(linkRecord(m_rest.recordId, m_rest.recordPairs, m_rest.recordHead), false);
    return out.flush();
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
            // A failure here may leave `state` half filled; haveBase stays false, so it is never
            // returned. atEnd also refuses a payload with bytes to spare.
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
            // A character takes at least two bytes in the journal, so no true position exceeds the
            // file's size. The bound also keeps the casts to qint64 in range.
            if (!reader.u8(editor) || !reader.u64(position) || !reader.u64(removed) ||
                !reader.text(edit.inserted) || !reader.atEnd() || position > quint64(bytes.size()) ||
                removed > quint64(bytes.size()))
                return false;
            edit.editor = editor;
            edit.position = qint64(position);
            edit.removed = qint64(removed);
        } else {
            // An unknown kind, or a second base, ends the journal.
            return false;
        }
        // An edit that does not fit ends the walk, because the positions of those after it count
        // on its result.
        return builder->apply(edit);
    });
    if (!haveBase)
        return std::nullopt;
    return builder->state();
}

} // namespace sorvane::journal
