#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// What the program keeps of a document translated over several days: each block taken with its
// translation, how far the walk went, and where the result was saved. The record is a file of
// checksummed records appended as the work goes, so a crash keeps all but the last moment; a
// short summary beside it lists the document among the recent ones without reading it all.
namespace sorvane::book {

struct PairRecord
{
    QString block;    // as it was cut, line breaks as CR LF
    qint64 first = 0; // first and last character in the document, from 1, a break counting two
    qint64 last = 0;
    QString translation; // empty until one came
    bool answered = false;
    bool operator==(const PairRecord &) const = default;
};

struct DocumentRecord
{
    QString path;              // the document's file when last opened
    QString fingerprint;       // of the document's text as read
    qint64 documentLength = 0; // characters, a break counting two
    QString blockSize;         // as typed when the walk started
    QString separators;        // the separators then in use
    qint64 created = 0;        // milliseconds since the epoch
    qint64 updated = 0;
    /// Characters of the document before the first one not taken: where the walk resumes.
    qint64 position = 0;
    /// The document's text from `position` on, a block's worth: a changed file is resumed where
    /// it is found again.
    QString nextText;
    QList<PairRecord> pairs;
    /// The file the result was last saved to, its format's name, and how many pairs had their
    /// translation in the result then.
    QString savedTo;
    QString savedFormat;
    qint64 savedPairs = 0;
    bool operator==(const DocumentRecord &) const = default;
};

/// Largest record read (a 100 MB book with its translations is about 200 MB).
inline constexpr qint64 kMaxRecordBytes = qint64(1024) * 1024 * 1024;
/// Largest summary read.
inline constexpr qint64 kMaxSummaryBytes = 256 * 1024;
/// At most this much of the text at the walk's position (its next block) is kept to find it again.
inline constexpr qsizetype kNextTextLength = 500;

/// A whole record: its mark and every field.
QByteArray encodeRecord(const DocumentRecord &record);
/// The records appended to it as the work goes.
QByteArray encodePair(const PairRecord &pair);
QByteArray encodeAnswer(qint64 index, const QString &translation);
/// The pairs from `count` on are gone (blocks taken back).
QByteArray encodeCut(qint64 count);
QByteArray encodeProgress(qint64 position, const QString &nextText, qint64 updated);
QByteArray encodeSaved(const QString &path, const QString &format, qint64 pairs);

enum class RecordProblem
{
    None,
    Damaged, // not a record, or a record in the middle does not read
    Newer,   // written by a later version
    TooLarge,
};

struct DecodedRecord
{
    std::optional<DocumentRecord> record;
    RecordProblem problem = RecordProblem::None;
    /// The file ends inside a record: an append cut short by a crash. What came before is kept.
    bool tornTail = false;
    /// Appended records that changed or removed earlier ones: what a rewrite would save.
    qint64 overwrites = 0;
};
DecodedRecord decodeRecord(const QByteArray &bytes);

/// What lists a record among the recent documents and finds it again.
struct RecordSummary
{
    QString id;
    QString path;
    QString fingerprint;
    qint64 documentLength = 0;
    qint64 position = 0;
    qint64 pairs = 0;
    qint64 updated = 0;
    QString nextText;
    bool operator==(const RecordSummary &) const = default;
};
RecordSummary summaryOf(const QString &id, const DocumentRecord &record);
QByteArray encodeSummary(const RecordSummary &summary);
std::optional<RecordSummary> decodeSummary(const QByteArray &bytes);

/// The fingerprint of a document's text.
QString fingerprintOf(QStringView text);
/// Characters of a text as the program counts them: each line break (CR LF, LF or CR) two.
qint64 programLength(QStringView text);
/// The index in `text` after its first `position` characters as the program counts them; a
/// place inside a line break moves after it.
qsizetype indexAt(QStringView text, qint64 position);
/// Up to `length` characters of the text from `position` on, breaks as CR LF.
QString textFrom(QStringView text, qint64 position, qsizetype length = kNextTextLength);

/// Where a document opened at `path` with this text would resume: the most recent record of the
/// same text not yet finished; else the most recent record of the same file whose next text is
/// still found in it (the occurrence nearest its old place). None when no walk is under way.
struct Resume
{
    QString id;
    qint64 position = 0;
    bool changed = false; // the file's text is not the recorded one
};
std::optional<Resume> findResume(const QList<RecordSummary> &records, const QString &path,
                                 const QString &fingerprint, QStringView text);

/// "42 %  —  Le Tour du monde.odt": how far the walk went, and the file's name.
QString progressEntry(const RecordSummary &summary);
/// The resume question's text.
QString resumeQuestion(qint64 blocks, qint64 position, const QDateTime &when);

} // namespace sorvane::book
