/*
 * Checks the text library from raw bytes up to the two editors. The first tests, mostly driven by
 * tables, pass strings through decoding, encoding, break conversion and bare documents. The later
 * ones drive the editors and compare them with something independent of them: a fresh layout of
 * the same text for line counts, or a plain string edited in step for the content. Background
 * counts and loads end through the event loop, so these tests wait before they read the result.
 * Random input comes from fixed seeds, so a failing round can be repeated.
 */
#include "text/AnsiText.h"
#include "text/DisplayBreaks.h"
#include "text/EditSteps.h"
#include "text/EditorText.h"
#include "text/LineCounter.h"
#include "text/TextEditors.h"

#include "WrappedLines.h"

#include <QClipboard>
#include <QTextBlock>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QTextDocument>
#include <QtTest>

using namespace sorvane::text;

// addColumn and QFETCH carry the values of a column in QVariant, and this makes Encoding known to
// it for the tables below.
Q_DECLARE_METATYPE(sorvane::text::Encoding)

namespace {

// Qt's own toPlainText turns this character into an ordinary space, so the tests look for it to be
// sure that a text came through copy, paste or loading unflattened.
const QChar kNbsp(0x00A0);

// Paragraphs long enough to wrap several times in an editor of the main window's width.
const QString kLongSentence =
    QStringLiteral("Une phrase assez longue pour remplir une bonne partie de la ligne. ");

QString wrappingParagraphs()
{
    // Paragraphs run through one to four sentences of 67 characters, so the 40 of them hold 100
    // sentences: 6700 characters, or 6780 with their CR LF breaks. The final break leaves an empty
    // last paragraph, which counts as no line.
    QString text;
    for (int i = 0; i < 40; ++i)
        text += kLongSentence.repeated(1 + i % 4) + QStringLiteral("\r\n");
    return text;
}

// Empty when the editor's line count agrees with a fresh layout of its text in its font and
// width; otherwise what differs, for the failure message.
template <typename Editor> QString lineCountMismatch(Editor *editor, const char *step)
{
    // The reference reads the font, the viewport width and the margin from the editor at this
    // moment, so it follows a change of font or width made just before. The difference is returned
    // as text and not checked here, which lets the caller fail with the name of the step.
    const int expected = sorvane::testsupport::wrappedLines(editor->wholeText(), *editor);
    if (editor->lineCount() == expected)
        return {};
    return QStringLiteral("%1: %2 lines, expected %3")
        .arg(QString::fromLatin1(step))
        .arg(editor->lineCount())
        .arg(expected);
}

} // namespace

// Qt Test calls the private slots as tests; one whose name ends in _data fills the table for the
// slot named before that ending, which then runs once for each row. Within these members the names
// decode, encodeForFile, resultFormat and withCrLf mean the slots, so the library functions of the
// same names must be called with their namespace written out.
class TestText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decode_data();
    void decode();
    void everyByteSurvivesWindows1252();
    void encodeForFile_data();
    void encodeForFile();
    void everyWrittenTextReadsBack();
    void resultFormat_data();
    void resultFormat();
    void withCrLf_data();
    void withCrLf();

    void editorTextBreaks_data();
    void editorTextBreaks();
    void insertionReadsEveryBreakAsTheConversion();
    void documentFilledInPiecesHoldsTheWholeText();
    void documentCounts_data();
    void documentCounts();
    void removeHeadNeverSplitsABreak_data();
    void removeHeadNeverSplitsABreak();

    void wrappedLinesStayExactAfterEdits();
    void richLinesStayExactAfterEdits();
    void lineCountEdges_data();
    void lineCountEdges();
    void copyKeepsNoBreakSpacesAndCrLf();
    void shiftEnterMakesAParagraph();
    void setWholeTextRaisesChangeOnlyWhenDifferent();
    void programEditsAreUndoStepsOfTheirOwn_data();
    void programEditsAreUndoStepsOfTheirOwn();

    void backgroundCountMatchesFullLayout_data();
    void backgroundCountMatchesFullLayout();
    void countStaysExactWhateverStartsIt_data();
    void countStaysExactWhateverStartsIt();
    void largeTextCountedInPartsAgrees();
    void longParagraphsEditAsOne();
    void keysAtADisplayBreakTakeWholeCharacters();
    void backgroundCountKeepsEditsMadeMeanwhile();
    void backgroundCountFollowsFontChange();
    void exactCountAskedBeforeALargePasteIsCopied();
    void pendingChangesFollowLaterEdits();
    void loadInBackgroundReplacesTheText();
    void backgroundLoadTellsItsProgress();
    void failedBackgroundLoadLeavesTheText();
};

void TestText::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Encoding>("encoding");

    // Plain ASCII is valid in both encodings, so this row fixes the choice between them: without a
    // byte above 0x7F nothing speaks for UTF-8, and Windows-1252 is reported.
    QTest::newRow("ascii is read as Windows-1252")
        << QByteArray("abc") << QStringLiteral("abc") << Encoding::Windows1252;
    // 0xE9 would open a three-byte UTF-8 sequence, but a space follows it, so the bytes are not
    // valid UTF-8. As Windows-1252, 0xE9 is é and 0x80 is the euro sign.
    QTest::newRow("Windows-1252 accents")
        << QByteArray("caf\xE9 \x80") << QStringLiteral("café €") << Encoding::Windows1252;
    QTest::newRow("valid UTF-8 with accents")
        << QByteArray("caf\xC3\xA9") << QStringLiteral("café") << Encoding::Utf8;
    // EF BB BF is the mark and E2 86 92 is the arrow. The mark shows only in the encoding
    // reported, not as a U+FEFF at the start of the text.
    QTest::newRow("UTF-8 byte order mark is dropped")
        << QByteArray("\xEF\xBB\xBF\xE2\x86\x92") << QStringLiteral("→") << Encoding::Utf8WithBom;
    // 0xC3 needs a second byte from 0x80 to 0xBF, and 0x28 is not one. The whole text is then read
    // as Windows-1252, where the two bytes are Ã and an opening bracket.
    QTest::newRow("invalid UTF-8 falls back")
        << QByteArray("\xC3\x28") << QStringLiteral("Ã(") << Encoding::Windows1252;
    // No bytes give an empty text, reported as Windows-1252 like any other text without accents.
    QTest::newRow("empty") << QByteArray() << QString() << Encoding::Windows1252;
}

void TestText::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(Encoding, encoding);
    const DecodedText decoded = sorvane::text::decode(bytes);
    QCOMPARE(decoded.text, text);
    QCOMPARE(decoded.encoding, encoding);
}

// Windows-1252 gives no character to five of its bytes (81, 8D, 8F, 90 and 9D), yet a file that
// holds them must be written back unchanged. So each of the 257 bytes must become exactly one
// character, and each character must return to its own byte.
void TestText::everyByteSurvivesWindows1252()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    all.append('\xFF'); // keeps it invalid as UTF-8
    const DecodedText decoded = sorvane::text::decode(all);
    QCOMPARE(decoded.encoding, Encoding::Windows1252);
    QCOMPARE(decoded.text.size(), all.size());
    QVERIFY(fitsWindows1252(decoded.text));
    QCOMPARE(encode(decoded.text, Encoding::Windows1252), all);
}

void TestText::encodeForFile_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    // The result, E9 74 E9 80, cannot be mistaken for UTF-8: the first E9 asks for two
    // continuation bytes and gets a t. One byte for each character is therefore enough, and no
    // mark is needed.
    QTest::newRow("fits Windows-1252") << QStringLiteral("été€") << QByteArray("\xE9t\xE9\x80");
    QTest::newRow("no-break space stays one byte") << QStringLiteral("a\u00A0;") << QByteArray("a\xA0;");
    // The literal is cut in two before the letter a because a hex escape takes in every hex digit
    // that follows: written in one piece, the last byte of the mark and the a would become a
    // single escape.
    QTest::newRow("an arrow needs UTF-8 with a BOM") << QStringLiteral("a→")
                                                     << QByteArray("\xEF\xBB\xBF"
                                                                   "a\xE2\x86\x92");
    // In Windows-1252 these two characters would be the bytes C2 A7, which are also valid UTF-8
    // for § alone. Decoding would return one character instead of two, so the text is written as
    // UTF-8, C3 82 C2 A7, behind a mark.
    QTest::newRow("single bytes that would read as UTF-8 get a BOM")
        << QStringLiteral("Â§") << QByteArray("\xEF\xBB\xBF\xC3\x82\xC2\xA7");
    // U+FEFF is itself written EF BB BF. Decoding drops one such mark at the start, so a second
    // must stand in front for the text's own character to come back.
    QTest::newRow("a leading U+FEFF is kept behind the BOM") << QStringLiteral("\uFEFFa→")
                                                             << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                                                                           "a\xE2\x86\x92");
}

void TestText::encodeForFile()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(sorvane::text::encodeForFile(text), bytes);
    // Reading the bytes back guards the table itself: a row whose expected bytes could not be
    // decoded to its text would fail here.
    QCOMPARE(sorvane::text::decode(bytes).text, text);
}

void TestText::everyWrittenTextReadsBack()
{
    // Generated texts from pieces that stress the reading rule: bytes 0x80-0xFF that pair into
    // valid UTF-8, the Windows-1252 specials, characters outside it, surrogate pairs, BOMs, NUL.
    const QList<QString> pieces = {
        QStringLiteral("a"),    QStringLiteral(" "),      QStringLiteral("\r\n"),   QString(QChar(0)),
        QStringLiteral("Â"),    QStringLiteral("§"),      QStringLiteral("Ã©"),     QStringLiteral("é"),
        QStringLiteral("€"),    QStringLiteral("œ"),      QStringLiteral("\u00A0"), QStringLiteral("\u0081"),
        QStringLiteral("ï»¿"),  QStringLiteral("\uFEFF"), QStringLiteral("→"),      QStringLiteral("中"),
        QStringLiteral("😀"),    QStringLiteral("\u202F"), QStringLiteral("\xFF"),   QStringLiteral("Ð"),
        QStringLiteral("\x80"), QStringLiteral("\u0178")};
    // A small generator of its own gives the same 20000 texts on each run. The low bits of such a
    // generator repeat after a few steps, so they are shifted out before the value is reduced with
    // the remainder.
    quint32 seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int round = 0; round < 20000; ++round) {
        QString text;
        // The remainder gives 0 to 7 pieces, so empty texts are among those tried.
        const int count = int(next() % 8);
        for (int i = 0; i < count; ++i)
            text += pieces.at(int(next() % pieces.size()));
        for (const Encoding preferred : {Encoding::Windows1252, Encoding::Utf8, Encoding::Utf8WithBom}) {
            // The preferred encoding cannot be taken as it stands: an arrow has no byte in
            // Windows-1252, so encodingFor must answer with another one there. What is tested is
            // the pair of them: whatever encodingFor answers must make encode and decode give the
            // text back.
            const QByteArray bytes = encode(text, encodingFor(text, preferred));
            const QString back = sorvane::text::decode(bytes).text;
            QVERIFY2(back == text,
                     qPrintable(
                         QStringLiteral("round %1: \"%2\" came back as \"%3\"").arg(round).arg(text, back)));
        }
        // A saved result, whatever the document it came from, reads back with its breaks as CR LF.
        const FileFormat opened[] = {{Encoding::Windows1252, LineBreaks::CrLf},
                                     {Encoding::Windows1252, LineBreaks::Lf},
                                     {Encoding::Utf8, LineBreaks::CrLf},
                                     {Encoding::Utf8WithBom, LineBreaks::Lf}};
        // The null pointer stands for a result that comes from no opened document, as in the
        // pasted rows of resultFormat_data. It is cast so that the list has one type.
        for (const FileFormat *from :
             {&opened[0], &opened[1], &opened[2], &opened[3], static_cast<const FileFormat *>(nullptr)}) {
            const FileFormat format = sorvane::text::resultFormat(from, text);
            // A format with LF breaks writes CR LF as LF, so the breaks are converted back before
            // the comparison. That gives the exact text only because the pieces hold no CR or LF
            // outside a CR LF pair.
            const QString back = sorvane::text::withCrLf(sorvane::text::decode(encodeFile(text, format)).text);
            QVERIFY2(
                back == text,
                qPrintable(
                    QStringLiteral("round %1: \"%2\" saved came back as \"%3\"").arg(round).arg(text, back)));
        }
    }
}

void TestText::resultFormat_data()
{
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QByteArray>("saved");
    // The result has CR LF breaks in the rows that have a break, as the editors give their text.
    // Here the format of the opened document is kept: É becomes the single byte C9, and the break
    // stays 0D 0A.
    QTest::newRow("opened Windows-1252 CR LF: same")
        << true << QByteArray("Un \xE9t\xE9.\r\nDeux.\r\n") << QStringLiteral("Été.\r\nFin.")
        << QByteArray("\xC9t\xE9.\r\nFin.");
    // An ASCII document is read as Windows-1252, so its accented result is written in that
    // encoding too and not in UTF-8.
    QTest::newRow("opened ASCII CR LF: Windows-1252 CR LF")
        << true << QByteArray("Un.\r\nDeux.") << QStringLiteral("Été.\r\nFin.")
        << QByteArray("\xC9t\xE9.\r\nFin.");
    QTest::newRow("opened UTF-8 LF: UTF-8 LF")
        << true << QByteArray("Un \xC3\xA9t\xC3\xA9.\nDeux.\n") << QStringLiteral("Été.\r\nFin.")
        << QByteArray("\xC3\x89t\xC3\xA9.\nFin.");
    // An opened UTF-8 document does not pass on its CR LF: the result is written with LF alone. É
    // takes two bytes here, C3 89.
    QTest::newRow("opened UTF-8 CR LF: UTF-8 LF")
        << true << QByteArray("Un \xC3\xA9t\xC3\xA9.\r\nDeux.\r\n") << QStringLiteral("Été.\r\nFin.")
        << QByteArray("\xC3\x89t\xC3\xA9.\nFin.");
    // Windows-1252 is kept only together with CR LF. With LF breaks the result goes to UTF-8,
    // though each of its characters would fit in one byte.
    QTest::newRow("opened Windows-1252 LF: UTF-8 LF")
        << true << QByteArray("Un \xE9t\xE9.\nDeux.\n") << QStringLiteral("Été.\r\nFin.")
        << QByteArray("\xC3\x89t\xC3\xA9.\nFin.");
    QTest::newRow("pasted: UTF-8 LF")
        << false << QByteArray() << QStringLiteral("Été.\r\nFin.") << QByteArray("\xC3\x89t\xC3\xA9.\nFin.");
    QTest::newRow("pasted with characters outside Windows-1252: UTF-8 LF")
        << false << QByteArray() << QStringLiteral("中文 → fin.\r\n")
        << QByteArray("\xE4\xB8\xAD\xE6\x96\x87 \xE2\x86\x92 fin.\n");
    // Only the encoding gives way when a character does not fit: the CR LF of the opened document
    // stays, unlike in the rows for UTF-8 documents.
    QTest::newRow("opened Windows-1252 CR LF, result outside it: UTF-8 CR LF, no BOM")
        << true << QByteArray("Un \xE9t\xE9.\r\n") << QStringLiteral("中.\r\nFin.")
        << QByteArray("\xE4\xB8\xAD.\r\nFin.");
    // The same text gets a mark from encodeForFile but none here. The bytes C3 82 C2 A7 are valid
    // UTF-8 with non-ASCII characters in them, so they are read correctly without one.
    QTest::newRow("opened Windows-1252 CR LF, bytes that would read as UTF-8: UTF-8")
        << true << QByteArray("Un \xE9t\xE9.\r\n") << QStringLiteral("Â§") << QByteArray("\xC3\x82\xC2\xA7");
    // The one case here that needs a mark: without it, decoding would take the text's own U+FEFF
    // for the mark and drop it. With it, the first EF BB BF goes and the second stays as text.
    QTest::newRow("pasted, starting with U+FEFF: UTF-8 with BOM")
        << false << QByteArray() << QStringLiteral("\uFEFFa")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                      "a");
}

void TestText::resultFormat()
{
    QFETCH(bool, opened);
    QFETCH(QByteArray, document);
    QFETCH(QString, result);
    QFETCH(QByteArray, saved);
    const FileFormat documentFormat = formatOf(document);
    // A null pointer tells resultFormat that nothing was opened; the format worked out from the
    // row's empty bytes is then left unused.
    const FileFormat format = sorvane::text::resultFormat(opened ? &documentFormat : nullptr, result);
    const QByteArray bytes = encodeFile(result, format);
    QCOMPARE(bytes, saved);
    // The saved bytes may hold LF breaks, so they are converted before they are compared with the
    // result, whose breaks are CR LF.
    QCOMPARE(sorvane::text::withCrLf(sorvane::text::decode(bytes).text), result);
}

void TestText::withCrLf_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::newRow("LF") << QStringLiteral("a\nb") << QStringLiteral("a\r\nb");
    QTest::newRow("CR LF kept") << QStringLiteral("a\r\nb") << QStringLiteral("a\r\nb");
    QTest::newRow("CR alone") << QStringLiteral("a\rb") << QStringLiteral("a\r\nb");
    QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b") << QStringLiteral("a\r\nb");
    // Only CR followed by LF makes one break. In LF CR the LF ends a paragraph and the CR, with b
    // after it, ends another, so two CR LF come out.
    QTest::newRow("LF CR is two breaks") << QStringLiteral("a\n\rb") << QStringLiteral("a\r\n\r\nb");
}

void TestText::withCrLf()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    QCOMPARE(sorvane::text::withCrLf(input), output);
}

void TestText::editorTextBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("editor");
    QTest::newRow("no break") << QStringLiteral("Quoi\u00A0?") << QStringLiteral("Quoi\u00A0?");
    QTest::newRow("each kind of break") << QStringLiteral("a\r\nb\rc\nd\u2029e") << QStringLiteral("a\nb\nc\nd\ne");
    // The first CR is not followed by LF and stands alone; the second pairs with the LF. Three
    // characters thus make two breaks, where a rule that took each of them for a break would give
    // three.
    QTest::newRow("CR then CR LF: two breaks") << QStringLiteral("a\r\r\nb") << QStringLiteral("a\n\nb");
    QTest::newRow("LF then CR: two breaks") << QStringLiteral("a\n\rb") << QStringLiteral("a\n\nb");
    QTest::newRow("breaks at both ends") << QStringLiteral("\r\nmilieu\r") << QStringLiteral("\nmilieu\n");
    QTest::newRow("empty") << QString() << QString();
}

void TestText::editorTextBreaks()
{
    QFETCH(QString, text);
    QFETCH(QString, editor);
    QCOMPARE(sorvane::text::toEditorText(text), editor);
    // And back: the editor's paragraphs read as the text with CR LF breaks.
    QTextDocument doc;
    // The document is filled with the converted text, one character for each break, and wholeText
    // must turn each paragraph end into CR LF again. An empty paragraph at either end must survive
    // as well.
    doc.setPlainText(sorvane::text::toEditorText(text));
    QCOMPARE(sorvane::text::wholeText(&doc), sorvane::text::withCrLf(text));
}

void TestText::insertionReadsEveryBreakAsTheConversion()
{
    // A program's insertion hands the text to the document as it comes: the document must read
    // every kind of break as the conversion to the editors' breaks does, with paragraphs long
    // enough to be cut into display blocks or not, at the start, the middle and the end.
    QRandomGenerator random(29);
    const QList<QString> pieces = {
        QStringLiteral("\r\n"), QStringLiteral("\r"),         QStringLiteral("\n"), QStringLiteral("\u2029"),
        QStringLiteral("mot "), QStringLiteral("été\u00A0!"), QStringLiteral("x")};
    for (int round = 0; round < 200; ++round) {
        QString text;
        const int count = int(random.bounded(30));
        for (int i = 0; i < count; ++i)
            text += pieces.at(int(random.bounded(pieces.size())));
        // The pieces are at most five characters long and there are at most 29 of them, so by
        // themselves they never exceed 145 characters. Every tenth round a run of 9000 letters is
        // put in, which gives a paragraph long enough to be cut. It may land inside a CR LF, which
        // then counts as two breaks on both sides of the comparison.
        if (round % 10 == 0)
            text.insert(int(random.bounded(text.size() + 1)), QString(9000, QLatin1Char('z')));
        // This text ends in a space and the next begins with one. A CR or LF at the edge of the
        // inserted text can therefore never pair up with a neighbour, and converting the three
        // strings joined gives the same breaks as converting each alone.
        const QString before = QStringLiteral("Avant.\r\nDébut ");
        const QString after = QStringLiteral(" fin.\r\nAprès.");
        for (const bool displayBlocks : {false, true}) {
            QTextDocument doc;
            doc.setPlainText(sorvane::text::toEditorText(before + after));
            QTextCursor cursor(&doc);
            // Document positions count a break as one character, so the length is taken after
            // conversion: 13 here, where the text with CR LF has 14 characters.
            cursor.setPosition(int(sorvane::text::toEditorText(before).size()));
            sorvane::text::editAsOneUndoStep(cursor, text, displayBlocks);
            QCOMPARE(sorvane::text::wholeText(&doc), sorvane::text::withCrLf(before + text + after));
        }
    }
}

void TestText::documentFilledInPiecesHoldsTheWholeText()
{
    // A large load goes into its document a piece at a time, the memory of each piece given
    // back behind it: the document must hold what setPlainText makes of the same text, whatever
    // break a piece ends at (a CR LF split in two would make an extra paragraph).
    QRandomGenerator random(31);
    const QList<QString> parts = {QStringLiteral("\r\n"),     QStringLiteral("\r"),
                                  QStringLiteral("\n"),       QStringLiteral("\u2029"),
                                  QStringLiteral("mot "),     QStringLiteral("été\u00A0!"),
                                  QStringLiteral("\r\n\r\n"), QStringLiteral("x")};
    for (int round = 0; round < 12; ++round) {
        QString text;
        // Past a few hundred pages of memory, so whole pages are given back.
        while (text.size() < 300000 + round * 1000)
            text += parts.at(int(random.bounded(parts.size())));
        QTextDocument expected;
        expected.setPlainText(text);
        QTextDocument doc;
        // The first six rounds take pieces of 1 to 40 characters, the others 1 to 20000. Small
        // pieces make many joins, so that some are sure to fall inside a CR LF; large ones are
        // closer to a real load.
        const qsizetype piece = 1 + random.bounded(round < 6 ? 40 : 20000);
        // A copy of its own, as a loaded text is.
        sorvane::text::fillDocument(&doc, QString(text.constData(), text.size()), piece);
        QCOMPARE(doc.blockCount(), expected.blockCount());
        // toRawText is compared because toPlainText would hide differences: it turns no-break
        // spaces into ordinary ones.
        QCOMPARE(doc.toRawText(), expected.toRawText());
        // The document must look freshly loaded, as after setPlainText: not modified, and with no
        // step that would undo the filling.
        QVERIFY(!doc.isModified());
        QVERIFY(!doc.isUndoAvailable());
    }
}

void TestText::documentCounts_data()
{
    QTest::addColumn<QString>("text"); // as the program counts it, CR LF breaks
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("rest");

    QTest::newRow("inside one paragraph")
        << QStringLiteral("Bonjour. Salut") << 8 << QStringLiteral("Bonjour.") << QStringLiteral(" Salut");
    // The three characters of the first line and the two of its CR LF make 5, so the cut falls
    // right after the break, although the document stores that break as one character.
    QTest::newRow("break counts two")
        << QStringLiteral("Un.\r\nDeux.") << 5 << QStringLiteral("Un.\r\n") << QStringLiteral("Deux.");
    QTest::newRow("cut before the break")
        << QStringLiteral("Un.\r\nDeux.") << 3 << QStringLiteral("Un.") << QStringLiteral("\r\nDeux.");
    QTest::newRow("no-break space kept")
        << QStringLiteral("Oui\u00A0! Non") << 5 << QStringLiteral("Oui\u00A0!") << QStringLiteral(" Non");
    // The count of 6 takes a, two whole breaks and the CR of the third. head returns exactly those
    // 6 characters, but removeHead cannot leave half a break behind, so it also takes the LF and
    // the rest is b alone.
    QTest::newRow("empty paragraphs")
        << QStringLiteral("a\r\n\r\n\r\nb") << 6 << QStringLiteral("a\r\n\r\n\r") << QStringLiteral("b");
    // A count past the end is no error: head gives the whole text and removeHead leaves an empty
    // document.
    QTest::newRow("more than the text")
        << QStringLiteral("ab\r\nc") << 50 << QStringLiteral("ab\r\nc") << QString();
    QTest::newRow("nothing") << QStringLiteral("abc") << 0 << QString() << QStringLiteral("abc");
}

void TestText::documentCounts()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, head);
    QFETCH(QString, rest);

    QTextDocument doc;
    doc.setPlainText(toEditorText(text));
    QCOMPARE(length(&doc), text.size());
    QCOMPARE(wholeText(&doc), text);
    // The namespace is written out because the column fetched into the local head hides the
    // function of that name.
    QCOMPARE(sorvane::text::head(&doc, n), head);
    removeHead(&doc, n);
    QCOMPARE(wholeText(&doc), rest);
    QCOMPARE(length(&doc), rest.size());
}

void TestText::removeHeadNeverSplitsABreak_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("rest");
    // The text counts as six characters, a b CR LF c d. Three of them end between CR and LF, and
    // since the document has one character for both, the break goes as a whole; with two, the cut
    // falls before it and it stays.
    QTest::newRow("between CR and LF: the whole break goes") << 3 << QStringLiteral("cd");
    QTest::newRow("before CR: the break stays") << 2 << QStringLiteral("\r\ncd");
}

void TestText::removeHeadNeverSplitsABreak()
{
    QFETCH(int, n);
    QFETCH(QString, rest);
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("ab\ncd"));
    removeHead(&doc, n);
    QCOMPARE(wholeText(&doc), rest);
}

void TestText::wrappedLinesStayExactAfterEdits()
{
    // The editor keeps its count up to date paragraph by paragraph; a fresh editor laid out
    // from scratch with the same text must agree after every kind of edit.
    QWidget window;
    window.resize(700, 300);
    auto *editor = new SourceEditor(&window);
    editor->setGeometry(3, 3, 668, 281);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QString &sentence = kLongSentence;
    editor->setWholeText(wrappingParagraphs());

    // The step's name goes into the message, since every failure is reported from the same line
    // below. QFAIL returns from this lambda only, so the steps after a failed one still run and
    // may report differences of their own.
    const auto check = [&](const char *step) {
        const QString mismatch = lineCountMismatch(editor, step);
        if (!mismatch.isEmpty())
            QFAIL(qPrintable(mismatch));
    };
    check("load");
    // With 40 paragraphs that hold text, a total above 50 shows that some take more than one line.
    // Otherwise an editor that merely counted paragraphs could pass the checks.
    QVERIFY2(editor->lineCount() > 50,
             qPrintable(QString::number(editor->lineCount()))); // many paragraphs wrap

    QTextCursor cursor(editor->document());
    cursor.setPosition(10);
    cursor.insertText(sentence.repeated(3));
    check("typing inside a paragraph");
    // Each LF given to insertText starts a new paragraph. The old one is split at the caret, so
    // its first half, the new paragraph and the remainder joined to the last sentences all need a
    // new count.
    cursor.insertText(QStringLiteral("\n") + sentence + QStringLiteral("\n") + sentence.repeated(2));
    check("pasting paragraphs");
    // Far below the view, where Qt itself lays out nothing.
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::PreviousBlock, QTextCursor::MoveAnchor, 3);
    cursor.insertText(sentence.repeated(4) + QStringLiteral("\n") + sentence.repeated(3) +
                      QStringLiteral("\n"));
    check("pasting paragraphs out of view");
    cursor.insertText(sentence.repeated(2));
    check("typing out of view");
    // The 700 are counted with two characters for a break. The cut takes whole paragraphs from the
    // top, which moves the number of each one that remains.
    removeHead(editor->document(), 700);
    check("removing the head");
    cursor.movePosition(QTextCursor::End);
    // With the anchor kept at the end of the document, the selection covers the last paragraph and
    // the five above it. Their lines must leave the total when they are removed.
    cursor.movePosition(QTextCursor::PreviousBlock, QTextCursor::KeepAnchor, 5);
    cursor.removeSelectedText();
    check("deleting across paragraphs");
    // Undo brings back several paragraphs at once, without any insertion by the cursor, and they
    // must be counted again.
    editor->undo();
    check("undo");
    // No text changes here, but with larger letters every paragraph may wrap elsewhere, so counts
    // kept from before are no longer valid.
    QFont bigger = editor->font();
    bigger.setPointSize(bigger.pointSize() + 6);
    editor->setFont(bigger);
    check("font change");
}

void TestText::richLinesStayExactAfterEdits()
{
    // The result editor counts again only the paragraphs changed since the last count; a fresh
    // editor counting everything must agree after every kind of edit.
    QWidget window;
    window.resize(700, 400);
    auto *editor = new ResultEditor(&window);
    editor->setGeometry(3, 3, 668, 165);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QString &sentence = kLongSentence;
    editor->setWholeText(wrappingParagraphs());

    const auto check = [&](const char *step) {
        const QString mismatch = lineCountMismatch(editor, step);
        if (!mismatch.isEmpty())
            QFAIL(qPrintable(mismatch));
    };
    check("load");
    QVERIFY2(editor->lineCount() > 50, qPrintable(QString::number(editor->lineCount())));

    QTextCursor cursor(editor->document());
    cursor.setPosition(10);
    cursor.insertText(sentence.repeated(3));
    check("typing inside a paragraph");
    cursor.movePosition(QTextCursor::End);
    // The first sentences lengthen the empty last paragraph, which did not count as a line until
    // now; the LF then adds another paragraph after it.
    cursor.insertText(sentence.repeated(2) + QStringLiteral("\n") + sentence.repeated(3));
    check("appending paragraphs at the end");
    removeHead(editor->document(), 700);
    check("removing the head");
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::PreviousBlock, QTextCursor::KeepAnchor, 5);
    cursor.removeSelectedText();
    check("deleting across paragraphs");
    editor->undo();
    check("undo");
    QFont bigger = editor->font();
    bigger.setPointSize(bigger.pointSize() + 6);
    editor->setFont(bigger);
    check("font change");
    // Only the width to wrap at changes. The reference reads the viewport's width after this call,
    // so both sides use the new one.
    editor->setFixedWidth(400);
    check("narrower editor");
}

void TestText::lineCountEdges_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("one letter") << QStringLiteral("a") << 1;
    QTest::newRow("two lines") << QStringLiteral("ab\r\ncd") << 2;
    // The break opens a second, empty paragraph, and an empty last paragraph is not a line. The
    // next row follows the same rule: it has two empty paragraphs, of which the first is a line
    // and the last is not. An empty text has just the last one and gives 0.
    QTest::newRow("final break not counted") << QStringLiteral("abc\r\n") << 1;
    QTest::newRow("only a break") << QStringLiteral("\r\n") << 1;
}

void TestText::lineCountEdges()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    SourceEditor source;
    ResultEditor rich;
    // The heights differ but the widths are the same; the width is what decides where lines wrap.
    // Both editors take the same rows, so the rule for the last paragraph must be the same in the
    // two.
    source.resize(668, 281);
    rich.resize(668, 165);
    source.show();
    rich.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rich));
    source.setWholeText(text);
    rich.setWholeText(text);
    QCOMPARE(source.lineCount(), lines);
    QCOMPARE(rich.lineCount(), lines);
}

void TestText::copyKeepsNoBreakSpacesAndCrLf()
{
    SourceEditor source;
    ResultEditor rich;
    const QString text = QStringLiteral("Quoi\u00A0?\r\nRien\u00A0!");
    for (QWidget *w : {static_cast<QWidget *>(&source), static_cast<QWidget *>(&rich)}) {
        // Both editors copy the same text. Without the clearing, what the first one left on the
        // clipboard could pass for the copy of the second.
        QGuiApplication::clipboard()->clear();
        if (w == &source) {
            source.setWholeText(text);
            source.selectAll();
            source.copy();
        } else {
            rich.setWholeText(text);
            rich.selectAll();
            rich.copy();
        }
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
    }
    // And the paste takes them back unchanged.
    ResultEditor target;
    // The clipboard still holds what the result editor, the last one in the loop, has copied.
    // Pasting it shows that the way back in keeps the no-break spaces too.
    target.paste();
    QCOMPARE(target.wholeText(), text);
    QVERIFY(target.wholeText().contains(kNbsp));
}

void TestText::shiftEnterMakesAParagraph()
{
    SourceEditor source;
    ResultEditor rich;
    QTest::keyClicks(&source, QStringLiteral("ab"));
    // By default Qt's editors answer Shift+Enter with a line separator, which stays inside the
    // paragraph. Here it must give a real paragraph end, read back as CR LF.
    QTest::keyClick(&source, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&source, QStringLiteral("cd"));
    QTest::keyClicks(&rich, QStringLiteral("ab"));
    QTest::keyClick(&rich, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&rich, QStringLiteral("cd"));
    QCOMPARE(source.wholeText(), QStringLiteral("ab\r\ncd"));
    QCOMPARE(rich.wholeText(), QStringLiteral("ab\r\ncd"));
    // Four letters and a break that counts as two characters, as in the text with CR LF.
    QCOMPARE(source.textLength(), 6);
    QCOMPARE(rich.textLength(), 6);
}

void TestText::setWholeTextRaisesChangeOnlyWhenDifferent()
{
    SourceEditor source;
    ResultEditor rich;
    QSignalSpy sourceChanges(&source, &QPlainTextEdit::textChanged);
    QSignalSpy richChanges(&rich, &QPlainTextEdit::textChanged);
    source.setWholeText(QStringLiteral("a\r\nb"));
    rich.setWholeText(QStringLiteral("a\r\nb"));
    // How many signals a first change raises is left open: only their presence is checked. The
    // number is noted so that the second round can be seen to add none.
    const int afterFirst = int(sourceChanges.count());
    const int richAfterFirst = int(richChanges.count());
    QVERIFY(afterFirst > 0);
    QVERIFY(richAfterFirst > 0);
    // The break is written in another way, but the editor would hold the same text, so this must
    // not count as a change. The result editor below is given the identical string.
    source.setWholeText(QStringLiteral("a\nb"));
    rich.setWholeText(QStringLiteral("a\r\nb"));
    QCOMPARE(sourceChanges.count(), afterFirst);
    QCOMPARE(richChanges.count(), richAfterFirst);
}

namespace {

// Paragraphs of varied length, some wrapping many times, some empty, with tabs and no-break
// spaces, breaks of every kind.
QString variedText(int paragraphs)
{
    const QString sentence =
        QStringLiteral("Une phrase\u00A0; assez longue pour remplir une partie\tde la ligne. ");
    const QStringList breaks = {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")};
    QString text;
    for (int i = 0; i < paragraphs; ++i) {
        // Paragraph i has i % 7 whole sentences and the first i % 40 characters of another: number
        // 9 has two sentences and nine characters. It is empty when 280 divides i, as for 0, 280
        // and 560.
        text += sentence.repeated(i % 7) + sentence.left(i % 40);
        // A lone CR, used when i % 3 is 2, is followed by a paragraph that ends in CR LF. Even if
        // that paragraph is empty, the CR meets another CR and never an LF, so two breaks never
        // melt into one.
        text += breaks.at(i % 3);
    }
    return text;
}

// An editor that counts in the background, and the count a fresh layout of a text gives at its
// font and width.
struct EditorPair
{
    QWidget window;
    // The window is the parent and owns the editor, so it must be declared first and there is
    // nothing to delete by hand.
    SourceEditor *counted = new SourceEditor(&window);

    EditorPair()
    {
        window.resize(700, 600);
        counted->setGeometry(3, 3, 668, 281);
        // A threshold of 0 sends even a short text to the background count. Tests that need small
        // edits counted on the spot raise it later.
        counted->setBackgroundCountFrom(0);
        window.show();
    }
    // The lines of the text in the counted editor's font and width, laid out afresh elsewhere.
    int referenceCount(const QString &text) { return sorvane::testsupport::wrappedLines(text, *counted); }
};

} // namespace

void TestText::backgroundCountMatchesFullLayout_data()
{
    QTest::addColumn<int>("paragraphs");
    QTest::addColumn<int>("points");
    QTest::newRow("a few paragraphs") << 12 << 12;
    QTest::newRow("many paragraphs, small font") << 900 << 8;
    QTest::newRow("many paragraphs, large font") << 900 << 20;
}

void TestText::backgroundCountMatchesFullLayout()
{
    QFETCH(int, paragraphs);
    QFETCH(int, points);
    EditorPair pair;
    QVERIFY(QTest::qWaitForWindowExposed(&pair.window));
    QFont font = pair.counted->font();
    font.setPointSize(points);
    pair.counted->setFont(font);

    const QString text = variedText(paragraphs);
    QSignalSpy changes(pair.counted, &SourceEditor::lineCountChanged);
    pair.counted->setWholeText(text);
    // The event loop has not run since the text was set, so the count must still be open here and
    // the number reported as unknown, not as a guess or the old value.
    QVERIFY(pair.counted->isCounting());
    QCOMPARE(pair.counted->knownLineCount(), std::nullopt);
    // The text has mixed breaks, which wrappedLines makes uniform itself, so the original string
    // can be given to it.
    const int expected = pair.referenceCount(text);
    // If no paragraph wrapped, an editor that took one line for each of them would pass; this
    // makes sure the case can tell the two apart.
    QVERIFY(expected > paragraphs); // many paragraphs wrap
    QTRY_VERIFY(!pair.counted->isCounting());
    QCOMPARE(pair.counted->knownLineCount(), std::optional<int>(expected));
    QVERIFY(changes.count() >= 2); // unknown, then known
}

void TestText::countStaysExactWhateverStartsIt_data()
{
    QTest::addColumn<QString>("start");
    // The word in this column picks the branch in the test that makes the count unknown. The fifth
    // row first sets a new whole text and then shares the paste branch with the fourth.
    QTest::newRow("the whole text given") << QStringLiteral("text");
    QTest::newRow("a copy taken in slices (font change)") << QStringLiteral("font");
    QTest::newRow("a copy taken in slices (narrower editor)") << QStringLiteral("width");
    QTest::newRow("a large paste: its paragraphs only") << QStringLiteral("paste");
    QTest::newRow("a large paste during a count") << QStringLiteral("paste while counting");
}

void TestText::pendingChangesFollowLaterEdits()
{
    // A paragraph changed out of sight waits to be laid out until the count is asked; an edit
    // before it in the same turn moves it, and it must still be laid out then.
    EditorPair pair;
    QVERIFY(QTest::qWaitForWindowExposed(&pair.window));
    // Counted in the background: the paragraphs out of sight have a count but no layout.
    pair.counted->setWholeText(variedText(300));
    QTRY_VERIFY(!pair.counted->isCounting());
    // Raising the threshold this far keeps the edits below out of the background count: they are
    // to be settled when the number is asked for.
    pair.counted->setBackgroundCountFrom(1 << 30);
    QTextDocument *doc = pair.counted->document();
    const QString sentence = QStringLiteral("Encore une phrase longue, qui prend presque toute une ligne. ");
    QTextCursor far(doc->findBlockByNumber(250));
    // New paragraphs there: Qt gives them one line each until they are laid out.
    far.insertText(sentence.repeated(4) + QStringLiteral("\n") + sentence.repeated(3));
    // This adds at least one block above, so what was changed at block 250 now stands at 251 or
    // further down. A note of changed places kept by number must move along, or the wrong
    // paragraphs would be laid out. The event loop does not run between the two edits.
    QTextCursor top(doc);
    top.insertText(sentence.repeated(30) + QStringLiteral("\n"));
    // Asking is what brings the outstanding layouts about, so the number must be there at once,
    // without a wait.
    QCOMPARE(*pair.counted->knownLineCount(), pair.referenceCount(pair.counted->wholeText()));
}

void TestText::countStaysExactWhateverStartsIt()
{
    // Random edits interleaved with the count's own slices (the copy, the setting of the counts):
    // once the count is known, it agrees with a fresh layout of the text.
    QFETCH(QString, start);
    const QString sentence = QStringLiteral("Encore une phrase longue, qui prend presque toute une ligne. ");
    for (int round = 0; round < 6; ++round) {
        EditorPair pair;
        QVERIFY(QTest::qWaitForWindowExposed(&pair.window));
        // With no time granted to a slice, the work is spread over many turns of the event loop,
        // which gives the random edits gaps to fall into.
        pair.counted->setSliceTime(0);
        // The threshold lies between the sizes used here: the whole texts and the large paste go
        // to the background, while a small edit is counted by paragraph.
        pair.counted->setBackgroundCountFrom(20000);
        // Every other round the copy goes to the worker in many small pieces, and waits for it.
        if (round % 2 == 1)
            pair.counted->setCountPieceSize(1500);
        pair.counted->setWholeText(variedText(500 + 40 * round));
        // The first count is waited out so that each way of starting another one begins from a
        // known number, except the case that starts a second count on purpose.
        QTRY_VERIFY(!pair.counted->isCounting());
        QTextDocument *doc = pair.counted->document();
        QTextCursor cursor(doc);
        if (start == QStringLiteral("text")) {
            pair.counted->setWholeText(variedText(600 + round));
        } else if (start == QStringLiteral("font")) {
            QFont bigger = pair.counted->font();
            // The size grows by 1 to 5 points, depending on the round, so the font does change
            // each time and the old counts cannot hold.
            bigger.setPointSize(bigger.pointSize() + 1 + round % 5);
            pair.counted->setFont(bigger);
        } else if (start == QStringLiteral("width")) {
            pair.counted->setFixedWidth(400 + 10 * round);
        } else {
            if (start == QStringLiteral("paste while counting"))
                pair.counted->setWholeText(variedText(650 + round));
            // The paste lands at a half, a third or a quarter of the document by turns, so there
            // are counted paragraphs both above and below it.
            cursor.setPosition(doc->characterCount() / (2 + round % 3));
            // More paragraphs than one slice of the copy takes: the edits below fall between slices.
            cursor.insertText(variedText(600 + 40 * round));
        }
        // Checked before any edit: if the number were still known here, the start would not have
        // made the count stale and the rest of the round would test nothing.
        QVERIFY(pair.counted->knownLineCount() == std::nullopt);
        QRandomGenerator random(quint32(1000 + round));
        for (int edit = 0; edit < 25; ++edit) {
            // characterCount includes the end of the last paragraph, so the last place a cursor
            // can stand is one less. The random place below may be any from 0 to that one.
            const int size = doc->characterCount() - 1;
            cursor.setPosition(int(random.bounded(size + 1)));
            switch (random.bounded(4)) {
            case 0:
                cursor.insertText(sentence.left(int(random.bounded(sentence.size()))));
                break;
            case 1:
                // New paragraphs that wrap: a count of one line each would be wrong.
                cursor.insertText(sentence.repeated(1 + int(random.bounded(3))) + QStringLiteral("\n") +
                                  sentence.repeated(2 + int(random.bounded(4))) + QStringLiteral("\n"));
                break;
            case 2:
                // The selection is up to 2999 characters long and is cut off at the end of the
                // document, since setPosition does not accept a place beyond it. It often spans
                // several paragraphs, which then become one.
                cursor.setPosition(qMin(size, cursor.position() + int(random.bounded(3000))), QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
                break;
            default:
                // Takes up to 899 characters from the top, which moves everything the running
                // count has already copied.
                removeHead(doc, qsizetype(random.bounded(900)));
                break;
            }
            // Now and then the window turns: a slice of the copy or of the counts goes by.
            if (random.bounded(3) == 0)
                QCoreApplication::processEvents();
        }
        // Edits far apart after the count came back may start another one: asked until known.
        QTRY_VERIFY_WITH_TIMEOUT(pair.counted->knownLineCount().has_value(), 20000);
        // The reference is laid out from the text as it stands after all the edits, not from the
        // one the count started with.
        QCOMPARE(*pair.counted->knownLineCount(), pair.referenceCount(pair.counted->wholeText()));
    }
}

void TestText::largeTextCountedInPartsAgrees()
{
    // Over 2 MB a text is cut into parts counted at once: the parts' counts, put end to end, are
    // the counts of the paragraphs one by one, whatever break ends a part.
    QWidget window;
    auto *editor = new SourceEditor(&window);
    editor->resize(668, 281);
    window.show();
    // Takes the editor's font and width along, so that the counting needs the text alone and no
    // document.
    const LineLayoutSetup setup = LineLayoutSetup::of(editor);
    QString text;
    const QStringList breaks = {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r"),
                                QString(QChar(0x2029))};
    // The loop goes on past three million characters, well above the size at which a text is cut.
    // The breaks take turns so that a CR is followed by a paragraph ended with U+2029: even when
    // that paragraph is empty, CR and LF never meet by accident.
    for (int i = 0; text.size() < 3 * 1024 * 1024; ++i)
        text += kLongSentence.repeated(i % 9) + breaks.at(i % 4);
    // This flag stays false throughout, so neither the large count nor the small ones below are
    // stopped early.
    const std::atomic<bool> never{false};
    std::atomic<int> progress{0};
    const std::vector<int> counts = countParagraphLines(text, setup, never, &progress);
    std::vector<int> expected;
    forEachParagraph(text, [&](qsizetype from, qsizetype to) {
        // One paragraph has at most eight sentences, 536 characters, so it is far too short to be
        // cut into parts. That makes these counts a fair reference for the large one, which goes
        // through the cutting.
        const std::vector<int> one = countParagraphLines(text.mid(from, to - from), setup, never);
        expected.push_back(one.front());
    });
    // The sizes are compared first because that failure shows both numbers: a break lost or
    // doubled where two parts meet would change the number of paragraphs.
    QCOMPARE(counts.size(), expected.size());
    QVERIFY(counts == expected);
    QVERIFY(progress.load() > 0);
}

namespace {

// A text with paragraphs several display blocks long, some cut at spaces, one without any.
QString longParagraphs(int seed)
{
    // The same seed gives the same text each time. longParagraphsEditAsOne relies on that when it
    // asks for the round's text again at the end instead of keeping a copy.
    QRandomGenerator random(static_cast<quint32>(seed));
    QString text;
    for (int p = 0; p < 4; ++p) {
        // Between 2000 and 31999 characters before the last repetition is completed, so paragraphs
        // of very different numbers of display blocks come up.
        const int size = 2000 + int(random.bounded(30000));
        QString paragraph;
        while (paragraph.size() < size)
            paragraph += p == 3 ? QStringLiteral("sansespaces\u00E9") : QStringLiteral("Une phrase\u00A0; assez longue. ");
        // The last paragraph, the one without spaces, has no break after it, so the text does not
        // end in an empty paragraph.
        text += paragraph + (p < 3 ? QStringLiteral("\r\n") : QString());
    }
    return text;
}

// The editor's text as a model holds it: each break one '\n'.
QString asModel(const QString &crlf)
{
    // With one character for a break, an index into the model is the same as the position
    // textPosition gives, and the edits can be repeated on the string without conversion.
    QString model = crlf;
    model.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return model;
}

// A source editor of the program's size in a window of its own, shown.
struct ShownEditor
{
    QWidget window;
    SourceEditor *editor = new SourceEditor(&window);

    ShownEditor()
    {
        editor->resize(668, 281);
        window.show();
    }
};

} // namespace

void TestText::longParagraphsEditAsOne()
{
    // Random edits, many of them right at display breaks, by keys and by the program: the
    // editor's text always equals a plain model, its length counts as the text does, and no
    // display break ever stands where the model has none.
    ShownEditor shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    SourceEditor *editor = shown.editor;
    editor->setFocus();
    for (int round = 0; round < 4; ++round) {
        QRandomGenerator random(quint32(77 + round));
        QString model = asModel(longParagraphs(round));
        editor->setWholeText(model);
        QTextDocument *doc = editor->document();
        QVERIFY(displayBreakCount(doc) > 0);
        // The length of a block includes its end, which is no character of the text, hence the one
        // taken off before the comparison with the limit.
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
            QVERIFY(block.length() - 1 <= kDisplayBlockLength);
        QCOMPARE(asModel(editor->wholeText()), model);
        for (int step = 0; step < 120; ++step) {
            // A place: often one side or the other of a display break.
            int position = int(random.bounded(doc->characterCount()));
            // Places drawn at random would rarely meet a display break, so in half of the steps
            // one is sought out. The place is then the first character after the break or, with 1
            // taken off, the end of the block before it. In the text the two are the same place:
            // if the first break's block starts at 5001, then both 5000 and 5001 stand for 5000.
            if (random.bounded(2) == 0) {
                std::vector<int> breaks;
                for (QTextBlock block = doc->begin().next(); block.isValid(); block = block.next()) {
                    if (continuesParagraph(block))
                        breaks.push_back(block.position());
                }
                if (!breaks.empty())
                    position = breaks[size_t(random.bounded(int(breaks.size())))] - int(random.bounded(2));
            }
            QTextCursor cursor(doc);
            cursor.setPosition(position);
            editor->setTextCursor(cursor);
            // Worked out before the edit, because the edit may move the display breaks and with
            // them the document positions. It leaves the display breaks out, so it is an index
            // into the model.
            const int at = textPosition(doc, position);
            QString what;
            switch (random.bounded(9)) {
            case 0:
                QTest::keyClick(editor, Qt::Key_X);
                model.insert(at, QLatin1Char('x'));
                what = QStringLiteral("typing");
                break;
            case 1:
                QTest::keyClick(editor, Qt::Key_Backspace);
                // At the start of the text Backspace changes nothing, so the model stays as it is.
                // Right after a display break it must take the last character of the block before,
                // as the model does.
                if (at > 0)
                    model.remove(at - 1, 1);
                what = QStringLiteral("Backspace");
                break;
            case 2:
                QTest::keyClick(editor, Qt::Key_Delete);
                // The same at the other end: Delete after the last character has nothing to take.
                if (at < model.size())
                    model.remove(at, 1);
                what = QStringLiteral("Delete");
                break;
            case 3:
                QTest::keyClick(editor, Qt::Key_Return);
                model.insert(at, QLatin1Char('\n'));
                what = QStringLiteral("Enter");
                break;
            case 4: {
                // Left or Right, then a letter: the caret moved by one character of the text.
                const bool left = random.bounded(2) == 0;
                QTest::keyClick(editor, left ? Qt::Key_Left : Qt::Key_Right);
                // A step over a display break must cost no extra key press, so the model moves by
                // one in either case. At both ends of the text the caret stays where it is.
                const int moved = qBound(0, at + (left ? -1 : 1), int(model.size()));
                QTest::keyClick(editor, Qt::Key_Y);
                model.insert(moved, QLatin1Char('y'));
                what = QStringLiteral("arrow then typing");
                break;
            }
            case 5: {
                // Either a short text with a real break or a run of 10000 to 24995 characters
                // without one. The long run makes the paragraph it lands in much longer, so new
                // display breaks must be set.
                const QString pasted = random.bounded(2) == 0
                                           ? QStringLiteral("Collé.\nDeux lignes ")
                                           : QStringLiteral("long ").repeated(2000 + int(random.bounded(3000)));
                editor->insertAsOneUndoStep(editor->textCursor(), pasted);
                model.insert(at, pasted);
                what = QStringLiteral("insertion");
                break;
            }
            case 6: {
                const int end = qMin(doc->characterCount() - 1, position + int(random.bounded(20000)));
                // The end is turned into a text position before the key is pressed; afterwards its
                // document position would no longer mean the same place.
                const int endAt = textPosition(doc, end);
                cursor.setPosition(end, QTextCursor::KeepAnchor);
                editor->setTextCursor(cursor);
                QTest::keyClick(editor, Qt::Key_Delete);
                model.remove(at, endAt - at);
                what = QStringLiteral("selection removed");
                break;
            }
            case 7: {
                // A capture: the head, counted with CR LF breaks.
                const qsizetype k = qsizetype(random.bounded(int(qMin<qsizetype>(model.size(), 9000)) + 1));
                // k counts a break as one character, as the model does, but removeHead counts it
                // as two, so one is added for each break within the first k. With k = 10 and two
                // breaks among them, 12 is passed.
                removeHead(doc, k + model.left(k).count(QLatin1Char('\n')));
                model.remove(0, k);
                what = QStringLiteral("head removed");
                break;
            }
            // The one step that leaves the model alone: it only reads, and the general checks
            // below then show that copying changed nothing.
            default: {
                // Copied across display breaks: the clipboard gets the text alone.
                const int end = qMin(doc->characterCount() - 1, position + int(random.bounded(30000)));
                cursor.setPosition(end, QTextCursor::KeepAnchor);
                editor->setTextCursor(cursor);
                editor->copy();
                QCOMPARE(asModel(QGuiApplication::clipboard()->text()), model.mid(at, textPosition(doc, end) - at));
                what = QStringLiteral("copy");
                break;
            }
            }
            const QString got = asModel(editor->wholeText());
            if (got != model) {
                // The texts run to tens of thousands of characters, so the message gives the first
                // place that differs and about 30 characters around it, with breaks shown as bars
                // to keep it on one line.
                int first = 0;
                while (first < got.size() && first < model.size() && got[first] == model[first])
                    ++first;
                QFAIL(qPrintable(QStringLiteral("round %1, step %2 (%3 at %4): texts differ from %5: '%6' for '%7'")
                                     .arg(round)
                                     .arg(step)
                                     .arg(what)
                                     .arg(at)
                                     .arg(first)
                                     .arg(got.mid(qMax(0, first - 10), 30).replace(QLatin1Char('\n'), QLatin1Char('|')), model.mid(qMax(0, first - 10), 30).replace(QLatin1Char('\n'), QLatin1Char('|')))));
            }
            // textLength counts CR LF as two, so each break adds one to the size of the model.
            // Display breaks must add nothing.
            QCOMPARE(editor->textLength(), model.size() + model.count(QLatin1Char('\n')));
            // The display breaks are counted afresh by walking through the blocks, and
            // displayBreakCount must give the same number after each edit.
            int scanned = 0;
            for (QTextBlock block = doc->begin().next(); block.isValid(); block = block.next())
                scanned += continuesParagraph(block) ? 1 : 0;
            QCOMPARE(displayBreakCount(doc), scanned);
        }
        // Undone to the start of the round, each step with its own display breaks.
        while (doc->isUndoAvailable())
            doc->undo();
        // Taking back every step must restore the text of the start of the round, including the
        // edits that set or removed display breaks on the way.
        QCOMPARE(asModel(editor->wholeText()), asModel(longParagraphs(round)));
        // The generated text still has its CR LF breaks, so its size can be compared directly with
        // textLength.
        QCOMPARE(editor->textLength(), longParagraphs(round).size());
    }
}

void TestText::keysAtADisplayBreakTakeWholeCharacters()
{
    // A paragraph of emoji, without a space to cut at: Delete before a display break and
    // Backspace after one take a whole character, never half of its two units.
    ShownEditor shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    SourceEditor *editor = shown.editor;
    editor->setFocus();
    // This character lies beyond U+FFFF and takes two UTF-16 units, so the 6000 of them make 12000
    // units without a space where a cut would be natural.
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    const QString text = emoji.repeated(6000);
    for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
        editor->setWholeText(text);
        QTextDocument *doc = editor->document();
        QVERIFY(displayBreakCount(doc) > 0);
        const QTextBlock second = doc->begin().next();
        QVERIFY(continuesParagraph(second));
        QTextCursor caret(doc);
        // Delete is pressed at the end of the first block and Backspace at the start of the
        // second. In both cases the character to take lies on the other side of the display break.
        caret.setPosition(key == Qt::Key_Delete ? second.position() - 1 : second.position());
        editor->setTextCursor(caret);
        QTest::keyClick(editor, key);
        const QString after = editor->wholeText();
        // If only one unit had gone, a lone surrogate would remain and the text would not be
        // valid. The comparison after it also makes sure that exactly one character is missing:
        // 5999 remain.
        QVERIFY(QStringView(after).isValidUtf16());
        QCOMPARE(after, emoji.repeated(5999));
    }
}

void TestText::backgroundCountKeepsEditsMadeMeanwhile()
{
    EditorPair pair;
    QVERIFY(QTest::qWaitForWindowExposed(&pair.window));
    const QString sentence = QStringLiteral("Encore une phrase longue, qui prend presque toute une ligne. ");
    pair.counted->setWholeText(variedText(600));
    QVERIFY(pair.counted->isCounting());

    // Edits of every kind before the count comes back: typing in a paragraph, splitting and
    // joining paragraphs, far apart, and removing the head as a capture does.
    QTextCursor cursor(pair.counted->document());
    // None of these edits lets the event loop run, so they all come between the start of the count
    // and its return. The result that arrives belongs to the old text and has to be fitted to the
    // new one.
    cursor.setPosition(5);
    cursor.insertText(sentence.repeated(3));
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::PreviousBlock, QTextCursor::MoveAnchor, 40);
    cursor.insertText(sentence + QStringLiteral("\n") + sentence.repeated(5) + QStringLiteral("\n"));
    cursor.movePosition(QTextCursor::PreviousBlock, QTextCursor::KeepAnchor, 7);
    cursor.removeSelectedText();
    cursor.setPosition(pair.counted->document()->characterCount() / 2);
    cursor.insertText(sentence.repeated(9));
    removeHead(pair.counted->document(), 1500);
    QVERIFY(pair.counted->isCounting());

    // Taken from the edited text before the wait. Nothing edits the editor after this, so the
    // number is still right when the count ends.
    const int expected = pair.referenceCount(pair.counted->wholeText());
    QTRY_VERIFY(!pair.counted->isCounting());
    QCOMPARE(pair.counted->knownLineCount(), std::optional<int>(expected));

    // And small edits after it came back are counted at once, paragraph by paragraph.
    pair.counted->setBackgroundCountFrom(100000);
    cursor.setPosition(0);
    cursor.insertText(sentence.repeated(4) + QStringLiteral("\n"));
    QCOMPARE(pair.counted->knownLineCount(),
             std::optional<int>(pair.referenceCount(pair.counted->wholeText())));
}

void TestText::backgroundCountFollowsFontChange()
{
    EditorPair pair;
    QVERIFY(QTest::qWaitForWindowExposed(&pair.window));
    const QString text = variedText(700);
    pair.counted->setWholeText(text);
    QTRY_VERIFY(!pair.counted->isCounting());
    const int before = pair.counted->lineCount();

    QSignalSpy changes(pair.counted, &SourceEditor::lineCountChanged);
    QFont bigger = pair.counted->font();
    bigger.setPointSize(bigger.pointSize() + 8);
    pair.counted->setFont(bigger);
    QVERIFY(pair.counted->isCounting()); // recounted without waiting for an edit
    // One signal has come so far, for the number that became unknown. The second one, checked at
    // the end, tells that it is known again; more than that would mean needless changes in
    // between.
    QCOMPARE(changes.count(), 1);
    const int expected = pair.referenceCount(text);
    // The larger font must give a different number, or an editor that kept the old one would pass.
    QVERIFY(expected > before);
    QTRY_VERIFY(!pair.counted->isCounting());
    QCOMPARE(pair.counted->knownLineCount(), std::optional<int>(expected));
    QCOMPARE(changes.count(), 2);
}

void TestText::exactCountAskedBeforeALargePasteIsCopied()
{
    // A large paste's paragraphs are copied for their count from the next turn of the event
    // loop on: an exact count asked for before that lays them out at once, and the count then
    // stays known, edits made before the copy ends included.
    EditorPair pair;
    QVERIFY(QTest::qWaitForWindowExposed(&pair.window));
    pair.counted->setBackgroundCountFrom(20000);
    pair.counted->setSliceTime(0);
    pair.counted->setWholeText(variedText(300));
    QTRY_VERIFY(!pair.counted->isCounting());
    QTextCursor cursor(pair.counted->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("\n") + variedText(400));
    QCOMPARE(pair.counted->knownLineCount(), std::nullopt);
    QVERIFY(pair.counted->isCounting());
    // lineCount wants an exact number and cannot answer that it is unknown, so it must lay out the
    // pasted paragraphs itself. The count is then settled, which the next line checks.
    QCOMPARE(pair.counted->lineCount(), pair.referenceCount(pair.counted->wholeText()));
    QVERIFY(!pair.counted->isCounting());

    // Again, edited before, inside and after the pasted paragraphs while they are copied.
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("\n") + variedText(400));
    QCOMPARE(pair.counted->knownLineCount(), std::nullopt);
    const QString sentence = QStringLiteral("Une phrase ajoutée pendant la copie, assez longue pour une ligne. ");
    // The first place is near the top. Three quarters of the way lies inside the second paste:
    // about 700 of the 1100 paragraphs stand before it, which is less than two thirds. The value
    // -1 stands for the end and is worked out in the loop, because the edits before it move the
    // end.
    for (const int at : {10, pair.counted->document()->characterCount() * 3 / 4, -1}) {
        // One turn of the event loop before each edit lets part of the copying go by, so the edits
        // fall between its slices.
        QCoreApplication::processEvents();
        cursor.setPosition(at < 0 ? pair.counted->document()->characterCount() - 1 : at);
        cursor.insertText(sentence.repeated(3) + QStringLiteral("\n"));
    }
    QTRY_VERIFY_WITH_TIMEOUT(pair.counted->knownLineCount().has_value(), 20000);
    QCOMPARE(*pair.counted->knownLineCount(), pair.referenceCount(pair.counted->wholeText()));
}

void TestText::loadInBackgroundReplacesTheText()
{
    EditorPair pair;
    QVERIFY(QTest::qWaitForWindowExposed(&pair.window));
    pair.counted->setWholeText(QStringLiteral("avant"));
    QTRY_VERIFY(!pair.counted->isCounting());
    const QString text = variedText(500) + QStringLiteral("fin\u00A0!");
    QSignalSpy changes(pair.counted, &QPlainTextEdit::textChanged);
    // Empty until the callback has run, which keeps a load that has not ended apart from one that
    // ended in failure.
    std::optional<bool> outcome;
    // The text is captured by value, so the loading function has its own and does not depend on a
    // local of this test.
    pair.counted->loadInBackground([text] { return std::optional<QString>(text); },
                                   [&outcome](bool loaded) { outcome = loaded; });
    QVERIFY(pair.counted->isLoading());
    QTRY_VERIFY(outcome.has_value());
    QVERIFY(*outcome);
    QVERIFY(!pair.counted->isLoading());
    QVERIFY(changes.count() >= 1);
    QCOMPARE(pair.counted->wholeText(), sorvane::text::withCrLf(text));
    QVERIFY(pair.counted->wholeText().contains(kNbsp));
    const int expected = pair.referenceCount(text);
    QTRY_VERIFY(!pair.counted->isCounting());
    QCOMPARE(pair.counted->knownLineCount(), std::optional<int>(expected));

    // The new document is edited like the first one.
    QTest::keyClicks(pair.counted, QStringLiteral("abc"));
    // The letters land at the start, so the caret of the new document stands at position 0.
    QVERIFY(pair.counted->wholeText().startsWith(QStringLiteral("abc")));
    // The three letters go in one undo step, and the loaded text stays: the load must not be a
    // step that can be undone together with them.
    pair.counted->undo();
    QCOMPARE(pair.counted->wholeText(), sorvane::text::withCrLf(text));
}

void TestText::backgroundLoadTellsItsProgress()
{
    SourceEditor editor;
    editor.setWholeText(QStringLiteral("avant"));
    QSignalSpy progressed(&editor, &SourceEditor::loadProgressed);
    // The load stops half-way until the test has seen its progress.
    QSemaphore reported;
    // The two semaphores hold the load at a known point: it reports 40, lets the test go on and
    // waits for release. The function must run outside the test's thread for this to work, since
    // the release comes from the test itself.
    QSemaphore release;
    std::optional<bool> outcome;
    editor.loadInBackground(
        [&](const SourceEditor::LoadProgress &progress) {
            progress(40);
            reported.release();
            release.acquire();
            progress(100);
            return std::optional<QString>(QStringLiteral("après"));
        },
        [&outcome](bool loaded) { outcome = loaded; });
    // Waiting on a semaphore does not run the event loop. So loadProgress must give 40 directly,
    // while the signal, checked after it, is given time to arrive.
    QVERIFY(reported.tryAcquire(1, 5000));
    QCOMPARE(editor.loadProgress(), 40);
    QTRY_VERIFY(progressed.count() >= 1);
    // While the load is under way, the editor goes on showing the old text.
    QCOMPARE(editor.wholeText(), QStringLiteral("avant"));
    release.release();
    QTRY_VERIFY(outcome.has_value());
    QVERIFY(*outcome);
    // Done: no load, no progress left to tell.
    QCOMPARE(editor.loadProgress(), 0);
    // The number of signals is noted once the load has ended and must be the same 600 ms later:
    // nothing may go on reporting progress by then.
    const qsizetype told = progressed.count();
    QTest::qWait(600);
    QCOMPARE(progressed.count(), told);
}

void TestText::failedBackgroundLoadLeavesTheText()
{
    SourceEditor editor;
    editor.setWholeText(QStringLiteral("reste\r\nlà"));
    QSignalSpy changes(&editor, &QPlainTextEdit::textChanged);
    std::optional<bool> outcome;
    // An empty optional is how the loading function says that it failed; an empty text would be a
    // valid result. The callback then gets false, and the editor must neither change nor signal a
    // change.
    editor.loadInBackground([] { return std::optional<QString>(); },
                            [&outcome](bool loaded) { outcome = loaded; });
    QTRY_VERIFY(outcome.has_value());
    QVERIFY(!*outcome);
    QCOMPARE(editor.wholeText(), QStringLiteral("reste\r\nlà"));
    QCOMPARE(changes.count(), 0);
}

void TestText::programEditsAreUndoStepsOfTheirOwn_data()
{
    QTest::addColumn<bool>("plain"); // the source editor, else the result editor
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("afterOneUndo");

    const auto rows = [](const char *name, const QStringList &steps, const QString &afterOneUndo) {
        // Each case goes into the table twice, once for each editor, so both are held to the same
        // undo behaviour.
        QTest::addRow("source editor: %s", name) << true << steps << afterOneUndo;
        QTest::addRow("result editor: %s", name) << false << steps << afterOneUndo;
    };
    // A step is written as its kind, a colon and its text. After typing abc and inserting, one
    // undo must take back the insertion alone and leave abc.
    rows("typing, then an insertion", {QStringLiteral("type:abc"), QStringLiteral("insert:Un.")},
         QStringLiteral("abc"));
    rows("an insertion, then typing", {QStringLiteral("insert:Un."), QStringLiteral("type:xyz")},
         QStringLiteral("Un."));
    // The first insertion ends in a break, so the second starts in a new paragraph. Undo must
    // leave that break where it is.
    rows("two insertions", {QStringLiteral("insert:Un.\r\n"), QStringLiteral("insert:Deux.")},
         QStringLiteral("Un.\r\n"));
    rows("a paste, then an insertion", {QStringLiteral("paste:Un. "), QStringLiteral("insert:Deux.")},
         QStringLiteral("Un. "));
    rows("an insertion, then a paste", {QStringLiteral("insert:Un. "), QStringLiteral("paste:Deux.")},
         QStringLiteral("Un. "));
    rows("typing, then clearing", {QStringLiteral("type:abc"), QStringLiteral("clear:")},
         QStringLiteral("abc"));
    // Keys that change nothing between a paste and typing leave the paste a step of its own.
    rows("a paste, then End and typing",
         {QStringLiteral("paste:Un."), QStringLiteral("key:End"), QStringLiteral("type:xyz")},
         QStringLiteral("Un."));
    rows("a paste, then Ctrl+End and typing",
         {QStringLiteral("paste:Un."), QStringLiteral("key:Ctrl+End"), QStringLiteral("type:xyz")},
         QStringLiteral("Un."));
    rows("an insertion, then Home, End and typing",
         {QStringLiteral("insert:Un."), QStringLiteral("key:Home"), QStringLiteral("key:End"),
          QStringLiteral("type:xyz")},
         QStringLiteral("Un."));
    rows("a paste, then Escape and typing",
         {QStringLiteral("paste:Un."), QStringLiteral("key:Esc"), QStringLiteral("type:xyz")},
         QStringLiteral("Un."));
}

void TestText::programEditsAreUndoStepsOfTheirOwn()
{
    QFETCH(bool, plain);
    QFETCH(QStringList, steps);
    QFETCH(QString, afterOneUndo);
    // The lambda takes either editor type, so one body serves both. The editor is shown and given
    // the focus first, as it is for a user who types.
    const auto run = [&](auto *editor) {
        editor->show();
        editor->setFocus();
        for (const QString &step : steps) {
            const QString kind = step.section(QLatin1Char(':'), 0, 0);
            // Everything after the first colon is the text, further colons included. For clear: it
            // is empty.
            const QString text = step.section(QLatin1Char(':'), 1);
            // The caret goes to the end before each step, so the texts follow one another even
            // after a step that pressed Home. This move must not join two steps into one either.
            editor->moveCursor(QTextCursor::End);
            if (kind == QStringLiteral("type")) {
                QTest::keyClicks(editor, text);
            } else if (kind == QStringLiteral("paste")) {
                QGuiApplication::clipboard()->setText(text);
                editor->paste();
            } else if (kind == QStringLiteral("key")) {
                // A name such as Ctrl+End is split into the key and its modifiers, since keyClick
                // takes them apart. One key for each step is assumed, so only the first of the
                // sequence is used.
                const QKeyCombination key = QKeySequence::fromString(text)[0];
                QTest::keyClick(editor, key.key(), key.keyboardModifiers());
            } else if (kind == QStringLiteral("insert")) {
                editor->insertAsOneUndoStep(editor->textCursor(), text);
            } else {
                editor->clearAsOneUndoStep();
            }
        }
        // A single undo for the whole list: what remains shows whether the last step stood on its
        // own.
        editor->undo();
        QCOMPARE(editor->wholeText(), afterOneUndo);
    };
    if (plain) {
        SourceEditor editor;
        run(&editor);
    } else {
        ResultEditor editor;
        run(&editor);
    }
}

// Makes the program's main with the application object that widgets need. The moc file is included
// after it because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TestText)
#include "tst_text.moc"
