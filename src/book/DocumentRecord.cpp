/*
 * Turns a translated document's record into bytes and back, and works out where an interrupted
 * walk can resume. A record file is a mark line, a header, then framed entries that decodeRecord
 * replays in order, so a later answer, cut, progress or save entry changes what earlier ones built
 * up. The summary is a separate, much smaller encoding of the fields that findResume and the
 * recent list need. Positions count each line break as two characters, so walkProgram converts
 * between that count and indexes in the text as read. Each encode function and the matching branch
 * of the decoder must keep the same field order.
 */
#include "book/DocumentRecord.h"

#include "journal/RecordFraming.h"
#include "text/AnsiText.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace sorvane::book {

namespace {

namespace framing = journal::framing;

// The newline is part of the mark: it ends the number, so a file marked 10 does not pass for one
// marked 1.
const QByteArray kMark("SORVANE-RECORD-1\n");
// Any record of this family; a mark with another number is from another version.
const QByteArray kFamily("SORVANE-RECORD-");
const QByteArray kSummaryMark("SORVANE-RECORD-SUMMARY-1\n");

// These numbers are written in the files, so changing one makes existing records unreadable.
// PairKind to SavedRecord must stay contiguous: decodeRecord tests that range to tell which kinds
// may end a file as an unfinished append.
enum RecordKind : quint8
{
    HeaderRecord = 1,
    PairKind = 2,
    AnswerRecord = 3,
    CutRecord = 4,
    ProgressRecord = 5,
    SavedRecord = 6,
    SummaryRecord = 7,
};

// The cast keeps the bit pattern, so a negative value is written as its two's complement.
void putI64(QByteArray &out, qint64 v)
{
    framing::putU64(out, quint64(v));
}

// Holds what is fixed when the record is written whole. Position, next text and update time are
// left out because they change as the walk goes, and come from progress entries instead.
QByteArray headerPayload(const DocumentRecord &r)
{
    QByteArray p;
    framing::putText(p, r.path);
    framing::putText(p, r.fingerprint);
    putI64(p, r.documentLength);
    framing::putText(p, r.blockSize);
    framing::putText(p, r.separators);
    putI64(p, r.created);
    return p;
}

// Counts the characters of text as the program does, up to the end or until `stopAt` program
// characters; gives the index reached.
qsizetype walkProgram(QStringView text, qint64 stopAt, qint64 *counted)
{
    qint64 n = 0;
    qsizetype i = 0;
    const qsizetype size = text.size();
    // The test comes before each step, so a break is never split. With "a", LF, "b" and stopAt 2,
    // "a" gives a count of 1, the LF takes it to 3, and the index returned is 2, just after the
    // break.
    while (i < size && n < stopAt) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            n += 2;
            // CR LF is one break: both characters are passed at once, or the LF would be counted
            // as a second break. A lone CR moves one index but still counts two.
            i += (i + 1 < size && text[i + 1] == QLatin1Char('\n')) ? 2 : 1;
        } else if (c == QLatin1Char('\n') || c == QChar::ParagraphSeparator) {
            n += 2;
            ++i;
        } else {
            // Counts UTF-16 units, so a character stored as a surrogate pair counts two.
            ++n;
            ++i;
        }
    }
    if (counted)
        *counted = n;
    return i;
}


} // namespace

// A pair's index is not stored: it is its rank among the pairs read so far, which answers and cuts
// rely on. The answered flag is separate so that an empty translation that did come differs from
// none yet.
QByteArray encodePair(const PairRecord &pair)
{
    QByteArray p;
    putI64(p, pair.first);
    putI64(p, pair.last);
    framing::putU8(p, pair.answered ? 1 : 0);
    framing::putCompactText(p, pair.block);
    framing::putCompactText(p, pair.translation);
    return framing::record(PairKind, p);
}

QByteArray encodeAnswer(qint64 index, const QString &translation)
{
    QByteArray p;
    putI64(p, index);
    framing::putCompactText(p, translation);
    return framing::record(AnswerRecord, p);
}

QByteArray encodeCut(qint64 count)
{
    QByteArray p;
    putI64(p, count);
    return framing::record(CutRecord, p);
}

QByteArray encodeProgress(qint64 position, const QString &nextText, qint64 updated)
{
    QByteArray p;
    putI64(p, position);
    framing::putCompactText(p, nextText);
    putI64(p, updated);
    return framing::record(ProgressRecord, p);
}

QByteArray encodeSaved(const QString &path, const QString &format, qint64 pairs)
{
    QByteArray p;
    framing::putText(p, path);
    framing::putText(p, format);
    putI64(p, pairs);
    return framing::record(SavedRecord, p);
}

// Answers and cuts are already merged into the pairs, so the result holds no entry of those kinds
// and decodes with overwrites at 0. This is how a rewrite shortens a record that grew by appends.
QByteArray encodeRecord(const DocumentRecord &record)
{
    QByteArray out = kMark + framing::record(HeaderRecord, headerPayload(record));
    for (const PairRecord &pair : record.pairs)
        out += encodePair(pair);
    out += encodeProgress(record.position, record.nextText, record.updated);
    // With nothing saved the entry is omitted, and decoding leaves the three fields at their
    // defaults.
    if (!record.savedTo.isEmpty() || !record.savedFormat.isEmpty() || record.savedPairs > 0)
        out += encodeSaved(record.savedTo, record.savedFormat, record.savedPairs);
    return out;
}

DecodedRecord decodeRecord(const QByteArray &bytes)
{
    DecodedRecord out;
    if (bytes.size() > kMaxRecordBytes) {
        out.problem = RecordProblem::TooLarge;
        return out;
    }
    if (!bytes.startsWith(kMark)) {
        // Some text must stand between the family name and the newline for the mark to count as a
        // newer one. The family is 15 characters long, so a newline at index 16 passes, while one
        // at 15, or none, means damage.
        out.problem = bytes.startsWith(kFamily) && bytes.indexOf('\n') > kFamily.size()
                          ? RecordProblem::Newer
                          : RecordProblem::Damaged;
        return out;
    }
    DocumentRecord r;
    bool haveHeader = false;
    bool bad = false;
    const qsizetype end =
        framing::forEachRecord(bytes, kMark.size(), [&](quint8 kind, QByteArrayView payload) {
            framing::Reader in(payload);
            // The first entry must be a complete header. Returning false stops the reading, and
            // haveHeader still being false then reports damage. A second header later on falls to
            // the default case and is bad.
            if (!haveHeader) {
                haveHeader = kind == HeaderRecord && in.text(r.path) && in.text(r.fingerprint) &&
                             in.i64(r.documentLength) && in.text(r.blockSize) && in.text(r.separators) &&
                             in.i64(r.created) && in.atEnd();
                return haveHeader;
            }
            // In this switch, a break means the entry does not fit and leads to the bad flag
            // below; an accepted entry returns true. The atEnd tests also refuse an entry with
            // bytes left over after its fields.
            switch (kind) {
            case PairKind: {
                PairRecord pair;
                quint8 answered = 0;
                if (!in.i64(pair.first) || !in.i64(pair.last) || !in.u8(answered) || answered > 1 ||
                    !in.compactText(pair.block) || !in.compactText(pair.translation) || !in.atEnd())
                    break;
                pair.answered = answered == 1;
                r.pairs.append(std::move(pair));
                return true;
            }
            case AnswerRecord: {
                qint64 index = 0;
                QString translation;
                // An answer must name a pair already read: with three pairs, index 3 is refused.
                if (!in.i64(index) || index >= r.pairs.size() || !in.compactText(translation) || !in.atEnd())
                    break;
                r.pairs[index].translation = std::move(translation);
                r.pairs[index].answered = true;
                // Counted for a first answer too, since a rewrite would fold it into its pair and
                // drop this entry.
                ++out.overwrites;
                return true;
            }
            case CutRecord: {
                qint64 count = 0;
                if (!in.i64(count) || count > r.pairs.size() || !in.atEnd())
                    break;
                // Counts the pairs dropped: a cut to 7 when 10 were read adds 3. It must come
                // before the resize, which loses the old size.
                out.overwrites += r.pairs.size() - count;
                r.pairs.resize(count);
                return true;
            }
            case ProgressRecord:
                // Each progress entry replaces the one before, so the last one read decides where
                // the walk resumes. Fields filled before a failed read do not matter, as a bad
                // entry discards the whole record.
                if (!in.i64(r.position) || !in.compactText(r.nextText) || !in.i64(r.updated) || !in.atEnd())
                    break;
                return true;
            case SavedRecord:
                if (!in.text(r.savedTo) || !in.text(r.savedFormat) || !in.i64(r.savedPairs) || !in.atEnd())
                    break;
                return true;
            default:
                break;
            }
            bad = true;
            return false;
        });
    if (!haveHeader) {
        out.problem = RecordProblem::Damaged;
        return out;
    }
    if (end < bytes.size()) {
        // A record that reads but does not fit is damage; so is a bad record with more after it.
        // Bytes that end inside a record are an append a crash cut short.
        // Only a kind the program appends can be an append cut short; anything else is damage.
        const quint8 kind = quint8(bytes[end]);
        const bool torn =
            !bad && kind >= PairKind && kind <= SavedRecord && framing::endsInsideRecord(bytes, end);
        if (!torn) {
            out.problem = RecordProblem::Damaged;
            return out;
        }
        out.tornTail = true;
    }
    // A cut after a save can leave fewer pairs than were saved: saved with 10, then cut to 7, the
    // count becomes 7.
    if (r.savedPairs < 0 || r.savedPairs > r.pairs.size())
        r.savedPairs = std::clamp<qint64>(r.savedPairs, 0, r.pairs.size());
    out.record = std::move(r);
    return out;
}

// The values follow the declaration order of RecordSummary. Four of them are qint64, so swapping
// two would still compile.
RecordSummary summaryOf(const QString &id, const DocumentRecord &record)
{
    return {id,
            record.path,
            record.fingerprint,
            record.documentLength,
            record.position,
            qint64(record.pairs.size()),
            record.updated,
            record.nextText};
}

// The next text is stored here so that findResume can look for it without loading the record. It
// is cut to kNextTextLength, which helps keep the summary small.
QByteArray encodeSummary(const RecordSummary &s)
{
    QByteArray p;
    framing::putText(p, s.id);
    framing::putText(p, s.path);
    framing::putText(p, s.fingerprint);
    putI64(p, s.documentLength);
    putI64(p, s.position);
    putI64(p, s.pairs);
    putI64(p, s.updated);
    framing::putText(p, s.nextText.left(kNextTextLength));
    return kSummaryMark + framing::record(SummaryRecord, p);
}

std::optional<RecordSummary> decodeSummary(const QByteArray &bytes)
{
    if (bytes.size() > kMaxSummaryBytes || !bytes.startsWith(kSummaryMark))
        return std::nullopt;
    std::optional<RecordSummary> out;
    const qsizetype end =
        framing::forEachRecord(bytes, kSummaryMark.size(), [&](quint8 kind, QByteArrayView payload) {
            framing::Reader in(payload);
            RecordSummary s;
            // A second entry is refused because out is already set.
            if (out || kind != SummaryRecord || !in.text(s.id) || !in.text(s.path) ||
                !in.text(s.fingerprint) || !in.i64(s.documentLength) || !in.i64(s.position) ||
                !in.i64(s.pairs) || !in.i64(s.updated) || !in.text(s.nextText) || !in.atEnd())
                return false;
            out = std::move(s);
            return true;
        });
    // Unlike a record, a summary is replaced whole and never appended to, so an unfinished end is
    // not tolerated.
    if (end != bytes.size())
        return std::nullopt;
    return out;
}

// Hashes the UTF-16 units in memory, two bytes each, as 64 hex digits. Line breaks are not
// normalised first, so the same text with LF instead of CR LF has another fingerprint.
QString fingerprintOf(QStringView text)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(text.utf16()), text.size() * 2));
    return QString::fromLatin1(hash.result().toHex());
}

qint64 programLength(QStringView text)
{
    qint64 n = 0;
    walkProgram(text, std::numeric_limits<qint64>::max(), &n);
    return n;
}

// A position of 0 or less gives 0, and one past the end gives text.size(), so textFrom can slice
// at the result without a further check.
qsizetype indexAt(QStringView text, qint64 position)
{
    return walkProgram(text, position, nullptr);
}

QString textFrom(QStringView text, qint64 position, qsizetype length)
{
    const qsizetype from = indexAt(text, position);
    // Enough characters for `length` once breaks are CR LF, then cut to it.
    return text::withCrLf(text.sliced(from, std::min(length, text.size() - from))).left(length);
}

std::optional<Resume> findResume(const QList<RecordSummary> &records, const QString &path,
                                 const QString &fingerprint, QStringView text)
{
    const auto newest = [](const RecordSummary *a, const RecordSummary &b) {
        return !a || b.updated > a->updated;
    };
    const auto underWay = [](const RecordSummary &r) {
        // Leaves out walks not started or already finished. An empty next text is refused too,
        // since searching for it would match at once.
        return r.pairs > 0 && r.position > 0 && r.position < r.documentLength && !r.nextText.isEmpty();
    };
    const RecordSummary *same = nullptr;
    const RecordSummary *samePath = nullptr;
    for (const RecordSummary &r : records) {
        if (!underWay(r))
            continue;
        if (r.fingerprint == fingerprint) {
            if (newest(same, r))
                same = &r;
        } else if (!path.isEmpty() && r.path == path && newest(samePath, r)) {
            samePath = &r;
        }
    }
    // The same text wins over the same path even if the other record is more recent, because its
    // position holds without a search.
    if (same)
        return Resume{same->id, same->position, false};
    if (!samePath)
        return std::nullopt;
    // The file changed: its walk goes on where the next block is found again.
    const QString document = text::withCrLf(text);
    qsizetype best = -1;
    // Matches come in ascending order. For a position of 1000 and matches at 400, 900 and 1300,
    // the distances are 600, 100 and 300, so 900 is kept. The first match past the position ends
    // the search, as later ones are farther away; at equal distance the earlier one stays.
    for (qsizetype at = document.indexOf(samePath->nextText); at >= 0;
         at = document.indexOf(samePath->nextText, at + 1)) {
        // Never inside a CR LF pair.
        if (at > 0 && document[at - 1] == QLatin1Char('\r') && document[at] == QLatin1Char('\n'))
            continue;
        if (best < 0 || std::abs(at - samePath->position) < std::abs(best - samePath->position))
            best = at;
        if (at > samePath->position)
            break;
    }
    // No match, or one at the very start, where there would be nothing to resume.
    if (best <= 0)
        return std::nullopt;
    return Resume{samePath->id, qint64(best), true};
}

QString progressEntry(const RecordSummary &summary)
{
    // Integer division rounds down, so 999 of 1000 shows 99 and 100 appears only once the position
    // reaches the length. An empty document shows 0 instead of dividing by zero.
    const qint64 percent = summary.documentLength > 0
                               ? std::clamp<qint64>(summary.position * 100 / summary.documentLength, 0, 100)
                               : 0;
    return QString::number(percent) + QStringLiteral(" %  —  ") + QFileInfo(summary.path).fileName();
}

QString resumeQuestion(qint64 blocks, qint64 position, const QDateTime &when)
{
    // The locale is fixed so that the month's name is in French like the rest of the question,
    // whatever the system's language.
    const QString date =
        QLocale(QLocale::French, QLocale::France).toString(when, QStringLiteral("d MMMM yyyy"));
    return QStringLiteral("Vous avez déjà traduit ") + QString::number(blocks) +
           QStringLiteral(" blocs de ce document (jusqu'au caractère ") + QString::number(position) +
           QStringLiteral("), le ") + date +
           QStringLiteral(".\r\n\r\nReprendre là où vous vous étiez arrêté ?");
}

} // namespace sorvane::book
