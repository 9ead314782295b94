#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

// Files the program appends to as it works (the session journal, the documents' records) are
// sequences of records, each with its kind, its length and a checksum, so a crash in the middle
// of an append leaves every record before it readable.
namespace sorvane::journal::framing {

quint32 crc32(QByteArrayView bytes);
/// The same checksum over bytes that come in parts: start from crc32Start(), go on with each
/// part, then crc32End().
inline constexpr quint32 crc32Start()
{
    return 0xFFFFFFFFu;
}
quint32 crc32Add(quint32 state, QByteArrayView bytes);
inline constexpr quint32 crc32End(quint32 state)
{
    return state ^ 0xFFFFFFFFu;
}

void putU8(QByteArray &out, quint8 v);
void putU64(QByteArray &out, quint64 v);
/// UTF-16 as it stands, so any text (lone surrogates too) comes back the same.
void putText(QByteArray &out, const QString &text);
/// The same text, as UTF-8 when it is valid UTF-16 (half the size for most texts), else as
/// UTF-16: it still comes back the same.
void putCompactText(QByteArray &out, const QString &text);

/// A whole record: kind, payload length, payload, checksum.
QByteArray record(quint8 kind, const QByteArray &payload);

/// Reads fields off a payload that passed its checksum; every read is bounded by what is left.
class Reader
{
public:
    explicit Reader(QByteArrayView bytes) : m_bytes(bytes) {}
    bool u8(quint8 &v);
    bool u64(quint64 &v);
    bool i64(qint64 &v);
    bool text(QString &t);
    bool compactText(QString &t);
    bool atEnd() const { return m_at == m_bytes.size(); }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

/// Walks the records of bytes from `at`, handing each good one to visit (its kind and payload),
/// until the end, a record that does not read (cut short, a wrong checksum) or visit gives
/// false. Gives the offset just after the last record visit took.
qsizetype forEachRecord(const QByteArray &bytes, qsizetype at,
                        const std::function<bool(quint8 kind, QByteArrayView payload)> &visit);

/// Whether the bytes from `at` are a record cut short: they end before the record does.
bool endsInsideRecord(const QByteArray &bytes, qsizetype at);

} // namespace sorvane::journal::framing
