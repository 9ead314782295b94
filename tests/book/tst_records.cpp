/*
 * Checks that a translation record survives the trip through bytes and through a folder on disk. A
 * record is encoded whole once, then grows by small encoded changes put after it, and the decoder
 * replays them in order; the tests keep a plain model beside the bytes and compare the two. The
 * problem the decoder reports tells damage from a later format, and a torn last change is flagged
 * apart. Summaries, text positions and the choice of a walk to resume have tests of their own, and
 * the last test works on real files and their permissions.
 */
#include "book/DocumentRecord.h"
#include "book/RecordStore.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace sorvane::book;

namespace {

// Texts with what a document holds: line breaks of every kind, no-break spaces, accents, a
// character outside the basic plane, sometimes a lone surrogate.
QString randomText(QRandomGenerator &rng, int maxLength)
{
    // A byte order mark, which a UTF-8 decoder may drop at the start of a text.
    static const QString pool =
        QStringLiteral("ab é.?!\u00A0\r\n\t«»\uFEFF") + QString::fromUcs4(U"\U0001F600");
    QString out;
    // The upper bound of bounded is left out, hence the + 1: lengths run from 0 to maxLength, so
    // empty texts come up too.
    const int n = int(rng.bounded(maxLength + 1));
    for (int i = 0; i < n; ++i) {
        // One unit in 200 comes from 0xD800 to 0xDBFF. The pool is indexed by UTF-16 unit as well,
        // so the two halves of its last character are drawn apart and seldom meet as a pair. The
        // encoding therefore has to carry unpaired surrogates unchanged.
        if (rng.bounded(200) == 0)
            out += QChar(0xD800 + rng.bounded(0x400)); // a lone high surrogate
        else
            out += pool.at(rng.bounded(pool.size()));
    }
    return out;
}

PairRecord randomPair(QRandomGenerator &rng)
{
    PairRecord p;
    p.block = randomText(rng, 40);
    p.first = rng.bounded(1000) + 1;
    p.last = p.first + p.block.size();
    p.translation = randomText(rng, 40);
    // Drawn apart from the translation, so the encoding meets an answered pair with an empty text
    // and an unanswered pair that holds one. The flag can't be worked out from the text.
    p.answered = rng.bounded(2) == 1;
    return p;
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    // A file that can't be opened gives the same empty array as an empty file, so a caller has to
    // compare with bytes it knows are not empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // WriteOnly empties a file that already exists, so the bytes replace its content. A short
    // write counts as a failure. The file is flushed and closed when it goes out of scope, before
    // the caller reads the path again.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A fixed record, for tests that need the same bytes at each run. Its places count from 1 with
// both ends included: "Un. " has 4 characters and covers 1 to 4, "Deux. " has 6 and covers 5 to
// 10. One pair is answered and the other is not, so both states are encoded.
DocumentRecord smallRecord()
{
    DocumentRecord r;
    r.path = QStringLiteral("/home/user/livre.odt");
    r.fingerprint = QStringLiteral("ab12");
    r.documentLength = 100;
    r.blockSize = QStringLiteral("500");
    r.separators = QStringLiteral(".?!");
    r.created = 1;
    r.updated = 2;
    r.position = 20;
    r.nextText = QStringLiteral("Suite.");
    r.pairs = {{QStringLiteral("Un. "), 1, 4, QStringLiteral("One. "), true},
               {QStringLiteral("Deux. "), 5, 10, QString(), false}};
    return r;
}

// Gives the list its exact type. A test table checks the type of the value put in a column, and a
// bare braced list has none.
QList<RecordSummary> summaries(std::initializer_list<RecordSummary> list)
{
    return QList<RecordSummary>(list);
}

} // namespace

// Lets the list be stored in a QVariant, which the table of findResume_data needs. The macro has
// to stand outside the namespaces.
Q_DECLARE_METATYPE(QList<sorvane::book::RecordSummary>)

class TestRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void recordsReadBackWithEveryChange();
    // Qt Test pairs the slots by name: the one ending in _data fills a table, and the slot without
    // the ending runs once for each row.
    void damagedRecords_data();
    void damagedRecords();
    void aCrashInAnAppendKeepsWhatCameBefore();
    void summariesReadBack();
    void positions_data();
    void positions();
    void findResume_data();
    void findResume();
    void texts();
    void storeKeepsFilesPrivateAndSetsBadOnesAside();
};

void TestRecords::recordsReadBackWithEveryChange()
{
    // Property: a record written whole, then changed by appended records, reads back as the
    // model the same changes make.
    QRandomGenerator rng(20261217);
    // The generator's seed is fixed, so a failing round fails again with the same texts and
    // changes. The round number is the message of the first check after decoding.
    for (int round = 0; round < 300; ++round) {
        DocumentRecord model;
        model.path = randomText(rng, 30);
        model.fingerprint = randomText(rng, 10);
        model.documentLength = rng.bounded(100000);
        model.blockSize = QString::number(rng.bounded(2000));
        model.separators = randomText(rng, 3);
        // Dropping two bits leaves a value below 2^62, which fits a qint64 without turning
        // negative.
        model.created = model.updated = qint64(rng.generate64() >> 2);
        model.position = rng.bounded(1000);
        model.nextText = randomText(rng, 60);
        for (int i = int(rng.bounded(5)); i > 0; --i)
            model.pairs.append(randomPair(rng));
        QByteArray bytes = encodeRecord(model);
        for (int i = int(rng.bounded(12)); i > 0; --i) {
            switch (rng.bounded(5)) {
            case 0: {
                const PairRecord p = randomPair(rng);
                model.pairs.append(p);
                bytes += encodePair(p);
                break;
            }
            case 1:
                // With no pair there is nothing to answer, and the turn passes without a change.
                // An answer to a missing pair would make the whole record damaged, as a row of
                // damagedRecords_data expects.
                if (!model.pairs.isEmpty()) {
                    const qint64 at = rng.bounded(int(model.pairs.size()));
                    const QString t = randomText(rng, 30);
                    model.pairs[at].translation = t;
                    // The encoded answer carries a place and a text but no flag, so the decoder
                    // has to mark the pair answered by itself.
                    model.pairs[at].answered = true;
                    bytes += encodeAnswer(at, t);
                }
                break;
            case 2: {
                // From 0 to the present size, so a cut that removes everything and a cut that
                // removes nothing are both drawn. A larger number would be damage.
                const qint64 keep = rng.bounded(int(model.pairs.size()) + 1);
                model.pairs.resize(keep);
                bytes += encodeCut(keep);
                break;
            }
            case 3:
                model.position = rng.bounded(100000);
                model.nextText = randomText(rng, 50);
                model.updated = rng.bounded(1000000);
                bytes += encodeProgress(model.position, model.nextText, model.updated);
                break;
            default:
                model.savedTo = randomText(rng, 20);
                model.savedFormat = randomText(rng, 5);
                model.savedPairs = rng.bounded(int(model.pairs.size()) + 1);
                bytes += encodeSaved(model.savedTo, model.savedFormat, model.savedPairs);
                break;
            }
        }
        // A later cut can leave fewer pairs than were saved. The limit is applied once, after the
        // last change: with 3 saved, a cut to 1 and two pairs added again, the count is still 3,
        // while without the additions it is 1. A limit applied at the cut would give 1 in both
        // cases.
        model.savedPairs = std::min<qint64>(model.savedPairs, model.pairs.size());
        const DecodedRecord decoded = decodeRecord(bytes);
        QVERIFY2(decoded.record, qPrintable(QString::number(round)));
        QCOMPARE(decoded.problem, RecordProblem::None);
        QVERIFY(!decoded.tornTail);
        QCOMPARE(*decoded.record, model);
        // Written whole again, it reads the same.
        QCOMPARE(*decodeRecord(encodeRecord(model)).record, model);
    }
}

void TestRecords::damagedRecords_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("problem");
    const QByteArray good = encodeRecord(smallRecord());
    // The mark is 17 bytes long, line feed included. Offsets below start from it, so the changed
    // bytes fall after the mark and don't turn the row into a test of the mark itself.
    const qsizetype mark = QByteArray("SORVANE-RECORD-1\n").size();
    QTest::newRow("robustness: empty") << QByteArray() << int(RecordProblem::Damaged);
    QTest::newRow("robustness: another kind of file")
        << QByteArray("%PDF-1.4 hello") << int(RecordProblem::Damaged);
    // The bytes after the mark are those of a good record, so the answer Newer can come only from
    // the digit in the mark.
    QTest::newRow("robustness: from a later version")
        << QByteArray("SORVANE-RECORD-2\n") + good.mid(mark) << int(RecordProblem::Newer);
    QTest::newRow("robustness: the mark alone") << good.left(mark) << int(RecordProblem::Damaged);
    // A cut this early is damage and not a torn tail: without a whole header there is no earlier
    // state to fall back on.
    QTest::newRow("robustness: the header cut short") << good.left(mark + 20) << int(RecordProblem::Damaged);
    QByteArray flipped = good;
    flipped[mark + 30] = char(flipped[mark + 30] ^ 0x40);
    QTest::newRow("robustness: a byte changed in the header") << flipped << int(RecordProblem::Damaged);
    QByteArray middle = good;
    // An XOR with a value other than 0 changes the byte whatever it was. With 60 bytes from here
    // to the end, the loss is expected to sink the record, unlike the cut tail in
    // aCrashInAnAppendKeepsWhatCameBefore.
    middle[middle.size() - 60] = char(middle[middle.size() - 60] ^ 0x01);
    QTest::newRow("robustness: a record in the middle damaged") << middle << int(RecordProblem::Damaged);
    // The added change is well formed. It is refused for what it says, since the record holds two
    // pairs and has no place 7; the cut to 9 in the next row fails in the same way.
    QTest::newRow("robustness: an answer to a pair that is not there")
        << good + encodeAnswer(7, QStringLiteral("x")) << int(RecordProblem::Damaged);
    QTest::newRow("robustness: a cut beyond the pairs") << good + encodeCut(9) << int(RecordProblem::Damaged);
    QTest::newRow("robustness: garbage after the records")
        << good + QByteArray(64, '\x07') << int(RecordProblem::Damaged);
    QTest::newRow("nominal: a whole record") << good << int(RecordProblem::None);
}

void TestRecords::damagedRecords()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, problem);
    const DecodedRecord decoded = decodeRecord(bytes);
    QCOMPARE(int(decoded.problem), problem);
    // A record is handed out exactly when there is no problem, so Newer gives none either.
    QCOMPARE(decoded.record.has_value(), problem == int(RecordProblem::None));
}

void TestRecords::aCrashInAnAppendKeepsWhatCameBefore()
{
    // Every cut inside the last appended record keeps the record as it was before it.
    const DocumentRecord before = smallRecord();
    const QByteArray start = encodeRecord(before);
    const QByteArray appended =
        encodePair({QStringLiteral("Trois."), 11, 16, QStringLiteral("Three."), true});
    // The lengths 0 and appended.size() are left out because neither leaves a torn tail: the first
    // is the record before the change, and the second, checked after the loop, gives the third
    // pair.
    for (qsizetype cut = 1; cut < appended.size(); ++cut) {
        const DecodedRecord decoded = decodeRecord(start + appended.left(cut));
        QVERIFY2(decoded.record, qPrintable(QString::number(cut)));
        QVERIFY(decoded.tornTail);
        QCOMPARE(*decoded.record, before);
    }
    QCOMPARE(decodeRecord(start + appended).record->pairs.size(), qsizetype(3));
}

void TestRecords::summariesReadBack()
{
    // The values are matched by place: document length 10, position 5, 2 pairs, updated 99. A
    // field added in the middle of the type would shift them.
    RecordSummary s{
        QStringLiteral("0123456789abcdef"), QStringLiteral("/tmp/é.txt"), QStringLiteral("f"), 10, 5, 2, 99,
        QStringLiteral("Suite\u00A0!")};
    QCOMPARE(decodeSummary(encodeSummary(s)), std::optional<RecordSummary>(s));
    const QByteArray bytes = encodeSummary(s);
    // Unlike a record, a summary has no torn state to recover: a prefix of any length, 0 included,
    // is refused, and so are bytes left over after a whole one.
    for (qsizetype cut = 0; cut < bytes.size(); ++cut)
        QVERIFY(!decodeSummary(bytes.left(cut)));
    QVERIFY(!decodeSummary(bytes + encodeSummary(s).mid(26)));
}

void TestRecords::positions_data()
{
    // A position counts a line break as two whatever its form, while index is the offset in the
    // text as stored. In "a\rb\nc" the 5 stored characters count 7, and position 3 is the b at
    // index 2. The text returned from there has its breaks written as CR LF.
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<qint64>("position");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("from");
    QTest::newRow("nominal: no break")
        << QStringLiteral("Un. Deux.") << qint64(9) << qint64(4) << 4 << "Deux.";
    QTest::newRow("nominal: CR LF counts two")
        << QStringLiteral("Un.\r\nDeux.") << qint64(10) << qint64(5) << 5 << "Deux.";
    QTest::newRow("nominal: LF counts two too")
        << QStringLiteral("Un.\nDeux.") << qint64(10) << qint64(5) << 4 << "Deux.";
    // Position 4 falls between the two halves of the break, which takes 3 and 4. It moves on to
    // index 4, the D, so that no half break is left at the head.
    QTest::newRow("edge: inside a break, after it")
        << QStringLiteral("Un.\nDeux.") << qint64(10) << qint64(4) << 4 << "Deux.";
    QTest::newRow("edge: a lone CR") << QStringLiteral("a\rb\nc") << qint64(7) << qint64(3) << 2 << "b\r\nc";
    QTest::newRow("edge: past the end") << QStringLiteral("abc") << qint64(3) << qint64(10) << 3 << "";
}

void TestRecords::positions()
{
    QFETCH(QString, text);
    QFETCH(qint64, length);
    QFETCH(qint64, position);
    QFETCH(int, index);
    QFETCH(QString, from);
    QCOMPARE(programLength(text), length);
    QCOMPARE(indexAt(text, position), qsizetype(index));
    QCOMPARE(textFrom(text, position), from);
}

void TestRecords::findResume_data()
{
    QTest::addColumn<QList<RecordSummary>>("records");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("fingerprint");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("id");
    QTest::addColumn<qint64>("position");

    const QString path = QStringLiteral("/d/livre.txt");
    // The text is 35 long, the default length in rec. "Trois." starts at 10 and "Quatre." at 17; "
    // Deux." occurs twice, at 3 and at 24.
    const QString text = QStringLiteral("Un. Deux. Trois. Quatre. Deux. Fin.");
    const auto rec = [&](const char *id, const char *fp, qint64 pos, qint64 pairs, qint64 updated,
                         const QString &next, qint64 length = 35) {
        return RecordSummary{
            QString::fromLatin1(id), path, QString::fromLatin1(fp), length, pos, pairs, updated, next};
    };
    QTest::newRow("nominal: the same text resumes where it stopped")
        << summaries({rec("a", "F", 10, 2, 5, QStringLiteral("Trois."))}) << path << "F" << text << "a"
        << qint64(10);
    // An equal fingerprint is enough to resume, whatever the path. With another fingerprint the
    // path has to match, as the last row shows.
    QTest::newRow("nominal: the same text under another name")
        << summaries({rec("a", "F", 10, 2, 5, QStringLiteral("Trois."))}) << "/ailleurs/copie.txt"
        << "F" << text << "a" << qint64(10);
    QTest::newRow("rule: the most recent walk of the text")
        << summaries({rec("a", "F", 10, 2, 5, QStringLiteral("Trois.")),
                      rec("b", "F", 17, 3, 9, QStringLiteral("Quatre."))})
        << path << "F" << text << "b" << qint64(17);
    // Finished means that the position has reached the length, here 35 of 35.
    QTest::newRow("rule: a finished walk is not resumed")
        << summaries({rec("a", "F", 35, 6, 5, QString())}) << path << "F" << text << "" << qint64(0);
    QTest::newRow("rule: nothing translated, nothing to resume")
        << summaries({rec("a", "F", 0, 0, 5, text)}) << path << "F" << text << "" << qint64(0);
    // "Avant. " pushes the text 7 further, so "Trois." now starts at 17. The old position 8 only
    // guides the search, and the answer is the new place.
    QTest::newRow("changed file: resumes where its next text is found")
        << summaries({rec("a", "OLD", 8, 2, 5, QStringLiteral("Trois."))}) << path << "NEW"
        << QStringLiteral("Avant. Un. Deux. Trois. Quatre.") << "a" << qint64(17);
    QTest::newRow("changed file: the occurrence nearest the old place")
        << summaries({rec("a", "OLD", 24, 4, 5, QStringLiteral(" Deux."))}) << path << "NEW" << text << "a"
        << qint64(24);
    QTest::newRow("changed file: its next text gone, nothing to resume")
        << summaries({rec("a", "OLD", 8, 2, 5, QStringLiteral("Cinq."))}) << path << "NEW" << text << ""
        << qint64(0);
    QTest::newRow("changed file: another file's record is not taken")
        << summaries({rec("a", "OLD", 8, 2, 5, QStringLiteral("Trois."))}) << "/d/autre.txt"
        << "NEW" << text << "" << qint64(0);
}

void TestRecords::findResume()
{
    QFETCH(QList<RecordSummary>, records);
    QFETCH(QString, path);
    QFETCH(QString, fingerprint);
    QFETCH(QString, text);
    QFETCH(QString, id);
    QFETCH(qint64, position);
    // The full name is needed: inside this class a plain findResume would be the slot itself.
    const std::optional<Resume> found = sorvane::book::findResume(records, path, fingerprint, text);
    // No result is compared as an empty id, which the rows without a resume expect. Their position
    // 0 is not checked.
    QCOMPARE(found ? found->id : QString(), id);
    if (found)
        QCOMPARE(found->position, position);
}

void TestRecords::texts()
{
    RecordSummary s;
    s.path = QStringLiteral("/livres/Le Tour du monde.odt");
    s.documentLength = 1000;
    s.position = 425;
    // 425 of 1000 is 42.5 %, shown as 42: the share is cut, not rounded up. The next case has a
    // length of 0, which gives 0 % and no division.
    QCOMPARE(progressEntry(s), QStringLiteral("42 %  —  Le Tour du monde.odt"));
    s.position = 0;
    s.documentLength = 0;
    QCOMPARE(progressEntry(s), QStringLiteral("0 %  —  Le Tour du monde.odt"));
    QCOMPARE(resumeQuestion(12, 5400, QDateTime(QDate(2026, 12, 3), QTime(14, 5))),
             QStringLiteral("Vous avez déjà traduit 12 blocs de ce document (jusqu'au caractère 5400), le 3 "
                            "décembre 2026.\r\n\r\nReprendre là où vous vous étiez arrêté ?"));
}

void TestRecords::storeKeepsFilesPrivateAndSetsBadOnesAside()
{
    QTemporaryDir home;
    // The folder is named but not made, so rewrite has to create it, and the mode checked further
    // down is the one the store gave it.
    const QString folder = home.filePath(QStringLiteral("documents"));
    const QString id = store::newId();
    QVERIFY(store::isId(id));
    QVERIFY(!store::isId(QStringLiteral("../../etc/passwd")));
    DocumentRecord record = smallRecord();
    QVERIFY(store::rewrite(folder, id, record));
    // Declares a variable named st, set to zero. The word struct is needed because stat is also
    // the name of the function called below.
    struct stat st
    {
    };
    QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
    // The mask drops the file type and keeps the permission bits. The owner needs the execute bit
    // to enter the folder; the record file does without it.
    QCOMPARE(st.st_mode & 0777, mode_t(0700));
    QCOMPARE(::stat(QFile::encodeName(folder + QLatin1Char('/') + id + QStringLiteral(".record")).constData(),
                    &st),
             0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
    // Appends read back; the summary lists the record.
    const PairRecord third{QStringLiteral("Trois."), 11, 16, QStringLiteral("Three."), true};
    QVERIFY(store::append(folder, id, encodePair(third)));
    record.pairs.append(third);
    QCOMPARE(*store::load(folder, id).record, record);
    QCOMPARE(store::summaries(folder).size(), qsizetype(1));
    QCOMPARE(store::summaries(folder).first().id, id);

    // A record damaged on disk: none read, and it is set aside under another name, not deleted.
    const QString path = folder + QLatin1Char('/') + id + QStringLiteral(".record");
    QByteArray bytes = bytesOf(path);
    // Byte 40 lies after the 17 bytes of the mark, so the file still claims to be a record of this
    // version and is found damaged, not newer.
    bytes[40] = char(bytes[40] ^ 0x10);
    QVERIFY(write(path, bytes));
    // The load itself moves the damaged file away, so the checks on the folder have to come after
    // it.
    QVERIFY(!store::load(folder, id).record);
    QVERIFY(!QFile::exists(path));
    const QStringList aside =
        QDir(folder).entryList({id + QStringLiteral(".record.set-aside-*")}, QDir::Files);
    QCOMPARE(aside.size(), qsizetype(1));
    QCOMPARE(bytesOf(folder + QLatin1Char('/') + aside.first()), bytes);
    QVERIFY(store::summaries(folder).isEmpty());

    // A link put where a record would be is not followed.
    const QString other = store::newId();
    // The target holds a good record, and a cut to 0 would be a valid change to it. A failure to
    // load or append can then come only from the link, and the target's bytes have to stay as they
    // were.
    QVERIFY(write(home.filePath(QStringLiteral("elsewhere")), encodeRecord(smallRecord())));
    QVERIFY(QFile::link(home.filePath(QStringLiteral("elsewhere")),
                        folder + QLatin1Char('/') + other + QStringLiteral(".record")));
    QVERIFY(!store::load(folder, other).record);
    QVERIFY(!store::append(folder, other, encodeCut(0)));
    QCOMPARE(bytesOf(home.filePath(QStringLiteral("elsewhere"))), encodeRecord(smallRecord()));
    // A summary that does not read is set aside too.
    const QString bad = store::newId();
    QVERIFY(write(folder + QLatin1Char('/') + bad + QStringLiteral(".summary"), "not a summary"));
    // Asking for the list is what sets the unreadable summary aside, so its old name is looked for
    // after this call.
    QVERIFY(store::summaries(folder).isEmpty());
    QVERIFY(!QFile::exists(folder + QLatin1Char('/') + bad + QStringLiteral(".summary")));
}

QTEST_MAIN(TestRecords)
#include "tst_records.moc"
