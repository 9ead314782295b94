/*
 * Turns session states and edits into checksummed binary records and back. encodeBase writes the
 * mark and a snapshot, encodeEdit one record to append after it; decode checks each record in turn
 * and replays the edits through a StateBuilder, whose gap buffers spare moving the whole text at
 * each edit. The encoders and decode must agree on the order of the fields, since the payloads
 * carry no field names.
 */
#include "journal/JournalFormat.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>

namespace sorvane::journal {

namespace {

const QByteArray kMark("SORVANE-JOURNAL-2\n");

// These values are stored in the journal, so changing one makes existing records unreadable. They
// are not the values of Edit::Kind.
enum RecordKind : quint8
{
    BaseRecord = 1,
    ReplaceRecord = 2,
    SettingsRecord = 3,
    OpenBlockRecord = 4
};

// Entry i is what eight one-bit steps, lowest bit first, make of the byte i, so crc32 can take a
// whole byte per lookup. The table is built at compile time.
constexpr std::array<quint32, 256> makeCrcTable()
{
    std::array<quint32, 256> table{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<quint32, 256> kCrcTable = makeCrcTable();

quint32 crc32(QByteArrayView bytes)
{
    // Starting from all ones makes leading zeros count: from 0 a run of zero bytes would give
    // checksum 0, and a zeroed tail would then match its own zeroed checksum.
    quint32 c = 0xFFFFFFFFu;
    for (char b : bytes)
        c = kCrcTable[(c ^ quint8(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void putU32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void putU64(QByteArray &out, quint64 v)
{
    char b[8];
    qToLittleEndian(v, b);
    out.append(b, 8);
}

// UTF-16 as it stands, so any text (lone surrogates too) comes back the same.
void putText(QByteArray &out, const QString &text)
{
    // The length counts UTF-16 units, not bytes: "ab" takes 8 + 4 = 12 bytes.
    putU64(out, quint64(text.size()));
    for (QChar c : text) {
        char b[2];
        qToLittleEndian(quint16(c.unicode()), b);
        out.append(b, 2);
    }
}

// Layout: kind (1 byte), payload length (8), payload, checksum (4), hence the 13. The checksum
// covers the kind and the length too, so damage there is also caught.
QByteArray record(RecordKind kind, const QByteArray &payload)
{
    QByteArray out;
    out.reserve(payload.size() + 13);
    out.append(char(kind));
    putU64(out, quint64(payload.size()));
    out.append(payload);
    putU32(out, crc32(out));
    return out;
}

// Reads fields off a payload that passed its checksum; every read is bounded by what is left.
class Reader
{
public:
    explicit Reader(QByteArrayView bytes) : m_bytes(bytes) {}
    bool u64(quint64 &v)
    {
        if (m_bytes.size() - m_at < 8)
            return false;
        v = qFromLittleEndian<quint64>(m_bytes.data() + m_at);
        m_at += 8;
        return true;
    }
    bool u8(quint8 &v)
    {
        if (m_bytes.size() - m_at < 1)
            return false;
        v = quint8(m_bytes[m_at++]);
        return true;
    }
    bool text(QString &t)
    {
        quint64 n = 0;
        // The remainder is halved rather than n doubled: an n of 2^63 would wrap to 0 when doubled
        // and pass.
        if (!u64(n) || n > quint64(m_bytes.size() - m_at) / 2)
            return false;
        t = QString(qsizetype(n), Qt::Uninitialized);
        QChar *out = t.data();
        for (quint64 i = 0; i < n; ++i, m_at += 2)
            *out++ = QChar(qFromLittleEndian<quint16>(m_bytes.data() + m_at));
        return true;
    }
    bool atEnd() const { return m_at == m_bytes.size(); }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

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
    return bytes;
}

// The edit is not checked here; apply does that. Putting "ab" in place of 3 characters takes a
// payload of 1 + 8 + 8 + 12 = 29 bytes, a record of 42.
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
    if (edit.editor < 0 || edit.editor > 1)
        return false;
    QString &text = state.texts[edit.editor];
    // Comparing with what follows the position avoids a sum that could overflow. In a text of 10,
    // position 8 allows 2 removed but not 3, and position 10 with none removed appends.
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
        // The gap starts empty, at the end of the text.
        m_texts[i].gapFrom = m_texts[i].gapTo = m_texts[i].buffer.size();
    }
    m_rest = std::move(state);
}

// The text is the buffer without [gapFrom, gapTo), and position counts in the text. Only the
// characters between the old and new place move: with "abcd__ef", moving the gap from 4 to 1
// shifts "bcd" right by two, giving "a__bcdef". The ranges may overlap, hence memmove.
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
    // Removing is just widening the gap over the characters after it; the caller has checked that
    // they exist.
    gapTo += removed;
    const qsizetype n = inserted.size();
    if (gapTo - gapFrom < n) {
        // A new gap of half the text again, so growing by appends costs amortised constant time.
        const qsizetype gap = n + std::max<qsizetype>(size() / 2, 1024);
        QString grown(size() + gap, Qt::Uninitialized);
        QChar *to = grown.data();
        std::copy(buffer.constData(), buffer.constData() + gapFrom, to);
        std::copy(buffer.constData() + gapTo, buffer.constData() + buffer.size(), to + gapFrom + gap);
        // Set after the copies, which still need the old gapTo to find the tail in the old buffer.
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
    // The texts in m_rest are empty, so a Replace must not reach this call; the other kinds leave
    // the texts alone.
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
    // Copies both texts in full, so this is for the end of a run of edits, not for each one.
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
    while (at < bytes.size()) {
        if (bytes.size() - at < 13)
            break;
        const quint8 kind = quint8(bytes[at]);
        const quint64 length = qFromLittleEndian<quint64>(bytes.constData() + at + 1);
        // Compared unsigned, before any conversion to qsizetype, so a huge length cannot turn
        // negative and slip through.
        if (length > quint64(bytes.size() - at - 13))
            break;
        const QByteArrayView whole(bytes.constData() + at, qsizetype(9 + length));
        const quint32 stored = qFromLittleEndian<quint32>(bytes.constData() + at + 9 + qsizetype(length));
        if (crc32(whole) != stored)
            break;
        Reader reader(whole.sliced(9));
        if (!haveBase) {
            // The first record must be a base read to its last byte; extra bytes are refused like
            // missing ones.
            if (kind != BaseRecord || !reader.text(state.texts[0]) || !reader.text(state.texts[1]) ||
                !reader.text(state.blockSize) || !reader.text(state.captureReport) ||
                !reader.text(state.sourceFormat) || !reader.atEnd())
                return std::nullopt;
            haveBase = true;
            builder.emplace(std::move(state));
            at += 9 + qsizetype(length) + 4;
            continue;
        }
        Edit edit;
        if (kind == SettingsRecord) {
            edit.kind = Edit::Kind::Settings;
            if (!reader.text(edit.blockSize) || !reader.text(edit.captureReport) ||
                !reader.text(edit.sourceFormat) || !reader.atEnd())
                break;
        } else if (kind == OpenBlockRecord) {
            edit.kind = Edit::Kind::OpenBlock;
            if (!reader.text(edit.inserted) || !reader.atEnd())
                break;
        } else if (kind == ReplaceRecord) {
            quint8 editor = 0;
            quint64 position = 0;
            quint64 removed = 0;
            // Each character of the texts took two bytes of this journal, so no valid position or
            // count exceeds its size. The bound also keeps the conversions to qint64 below from
            // overflowing.
            if (!reader.u8(editor) || !reader.u64(position) || !reader.u64(removed) ||
                !reader.text(edit.inserted) || !reader.atEnd() || position > quint64(bytes.size()) ||
                removed > quint64(bytes.size()))
                break;
            edit.editor = editor;
            edit.position = qint64(position);
            edit.removed = qint64(removed);
        } else {
            // An unknown kind ends the journal here, and so does a second base.
            break;
        }
        // A refused edit changes nothing, so the builder still holds the state after the last good
        // record.
        if (!builder->apply(edit))
            break;
        at += 9 + qsizetype(length) + 4;
    }
    if (!haveBase)
        return std::nullopt;
    return builder->state();
}

} // namespace sorvane::journal
