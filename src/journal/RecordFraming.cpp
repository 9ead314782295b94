/*
 * Frames payloads as checksummed records and reads them back, with numbers little-endian whatever
 * the machine. The put functions build a payload, record() wraps it, forEachRecord finds and
 * checks each record again, and a Reader takes the fields off in the order they were put. Reading
 * never goes past the bytes given.
 */
#include "journal/RecordFraming.h"

#include <QtEndian>

#include <array>
#include <limits>

namespace sorvane::journal::framing {

namespace {

// Built at compile time: for each byte value, the effect of eight single-bit steps of the usual
// reflected CRC-32.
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

// kind, length, then the checksum after the payload
constexpr qsizetype kHeader = 9;
// The smallest record, 13 bytes, has an empty payload.
constexpr qsizetype kFrame = kHeader + 4;

// Stored as the first byte of a compact text, so the values must not change.
enum TextForm : quint8
{
    Utf8Form = 0,
    Utf16Form = 1
};

} // namespace

// Takes and gives the running state, not a finished checksum; only crc32End makes one.
quint32 crc32Add(quint32 state, QByteArrayView bytes)
{
    for (char b : bytes)
        state = kCrcTable[(state ^ quint8(b)) & 0xFF] ^ (state >> 8);
    return state;
}

quint32 crc32(QByteArrayView bytes)
{
    return crc32End(crc32Add(crc32Start(), bytes));
}

void putU8(QByteArray &out, quint8 v)
{
    out.append(char(v));
}

void putU64(QByteArray &out, quint64 v)
{
    char b[8];
    qToLittleEndian(v, b);
    out.append(b, 8);
}

// The count is in 16-bit units, not bytes: "é" takes 8 + 2 bytes.
void putText(QByteArray &out, const QString &text)
{
    putU64(out, quint64(text.size()));
    const qsizetype at = out.size();
    out.resize(at + text.size() * 2);
    char *to = out.data() + at;
    for (QChar c : text) {
        qToLittleEndian(quint16(c.unicode()), to);
        to += 2;
    }
}

void putCompactText(QByteArray &out, const QString &text)
{
    // The UTF-8 decoder drops a leading byte order mark: such a text goes as UTF-16 too.
    if (!QStringView(text).isValidUtf16() || text.startsWith(QChar(0xFEFF))) {
        putU8(out, Utf16Form);
        putText(out, text);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    putU8(out, Utf8Form);
    // Here the count is in bytes, unlike putText.
    putU64(out, quint64(utf8.size()));
    out.append(utf8);
}

QByteArray record(quint8 kind, const QByteArray &payload)
{
    QByteArray out;
    out.reserve(payload.size() + kFrame);
    out.append(char(kind));
    putU64(out, quint64(payload.size()));
    out.append(payload);
    char b[4];
    // Taken before the checksum is appended, over kind and length too, so a damaged length is also
    // noticed.
    qToLittleEndian(crc32(out), b);
    out.append(b, 4);
    return out;
}

bool Reader::u8(quint8 &v)
{
    if (m_bytes.size() - m_at < 1)
        return false;
    v = quint8(m_bytes[m_at++]);
    return true;
}

bool Reader::u64(quint64 &v)
{
    if (m_bytes.size() - m_at < 8)
        return false;
    v = qFromLittleEndian<quint64>(m_bytes.data() + m_at);
    m_at += 8;
    return true;
}

// Refuses values a qint64 cannot hold. The eight bytes are consumed even then, so a reader that
// has failed should not be read further.
bool Reader::i64(qint64 &v)
{
    quint64 u = 0;
    if (!u64(u) || u > quint64(std::numeric_limits<qint64>::max()))
        return false;
    v = qint64(u);
    return true;
}

bool Reader::text(QString &t)
{
    quint64 n = 0;
    // Halving what is left, rather than doubling n, cannot overflow, and a damaged count is
    // refused before any memory is taken for it.
    if (!u64(n) || n > quint64(m_bytes.size() - m_at) / 2)
        return false;
    t = QString(qsizetype(n), Qt::Uninitialized);
    QChar *out = t.data();
    for (quint64 i = 0; i < n; ++i, m_at += 2)
        *out++ = QChar(qFromLittleEndian<quint16>(m_bytes.data() + m_at));
    return true;
}

bool Reader::compactText(QString &t)
{
    quint8 form = 0;
    if (!u8(form))
        return false;
    if (form == Utf16Form)
        return text(t);
    quint64 n = 0;
    if (form != Utf8Form || !u64(n) || n > quint64(m_bytes.size() - m_at))
        return false;
    t = QString::fromUtf8(m_bytes.data() + m_at, qsizetype(n));
    m_at += qsizetype(n);
    return true;
}

qsizetype forEachRecord(const QByteArray &bytes, qsizetype at,
                        const std::function<bool(quint8, QByteArrayView)> &visit)
{
    while (bytes.size() - at >= kFrame) {
        const quint8 kind = quint8(bytes[at]);
        const quint64 length = qFromLittleEndian<quint64>(bytes.constData() + at + 1);
        // The loop's condition keeps this difference from being negative, and an absurd length
        // stops here before it is used as an offset.
        if (length > quint64(bytes.size() - at - kFrame))
            break;
        const QByteArrayView whole(bytes.constData() + at, qsizetype(kHeader + length));
        const quint32 stored =
            qFromLittleEndian<quint32>(bytes.constData() + at + kHeader + qsizetype(length));
        // Zeros left at the end read as kind 0 with no payload and a stored checksum of 0, which
        // does not match.
        if (crc32(whole) != stored || !visit(kind, whole.sliced(kHeader)))
            break;
        at += kFrame + qsizetype(length);
    }
    return at;
}

// Looks at lengths only, not at the checksum. Nothing left is not a cut record; 1 to 12 bytes are.
// With 20 bytes left and a payload of 10 announced, only 7 can be there, so it is cut.
bool endsInsideRecord(const QByteArray &bytes, qsizetype at)
{
    const qsizetype left = bytes.size() - at;
    if (left < kFrame)
        return left > 0;
    return qFromLittleEndian<quint64>(bytes.constData() + at + 1) > quint64(left - kFrame);
}

} // namespace sorvane::journal::framing
