/*
 * Checks where a captured block of text ends and how its spacing comes back after translation,
 * using plain strings and no window. The table tests come in pairs: one function fills named rows,
 * the other runs once per row and compares. Lengths count UTF-16 units, so a cut length is also
 * the position, from 1, of the block's last unit. CutSettings carries the choices into cut(), and
 * the CutResult gives a kind and a length. One test joins the parts: it cuts a document to its end
 * and rebuilds it from the restored blocks.
 */
#include "cutting/BlockCutter.h"
#include "cutting/BlockSpacing.h"

#include <QtTest>

using namespace sorvane::cutting;

// QTest keeps column values in QVariant, so enums used as columns need a metatype. The macro has
// to stand at global scope, outside the anonymous namespace, with the full type name.
Q_DECLARE_METATYPE(sorvane::cutting::CutKind)
Q_DECLARE_METATYPE(sorvane::cutting::Caller)

namespace {

// The size and its text come from the same number, so the rule and the messages agree. The
// fallback member is not set here: a test that wants the fallback cut sets it on the returned
// copy.
CutSettings settingsFor(qsizetype n, bool unique = false, const QString &separator = QString())
{
    CutSettings s;
    s.blockSize = n;
    s.blockSizeText = QString::number(n);
    s.unique = unique;
    s.uniqueSeparator = separator;
    return s;
}

// Text of `length` letters with a full stop at each of the given positions (from 1).
QString textWithStops(qsizetype length, std::initializer_list<qsizetype> stops)
{
    QString text(length, QLatin1Char('a'));
    // Positions count from 1 as cut lengths do: a stop at 500 is text[499]. Each must lie between
    // 1 and length, as nothing checks it here.
    for (qsizetype p : stops)
        text[p - 1] = QLatin1Char('.');
    return text;
}

} // namespace

// QtTest runs the private slots in the order declared. A slot ending in _data is no test of its
// own: it supplies the rows for the slot of the same name, so both must be renamed together.
class TestCutting : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cutRule_data();
    void cutRule();
    void onlyTheHeadIsNeeded();
    void blankRest_data();
    void blankRest();
    void fallbackCut_data();
    void fallbackCut();
    void refusalMessage_data();
    void refusalMessage();
    void fixedTexts();
    void blockSpacing_data();
    void blockSpacing();
    void wholeDocumentKeepsItsLines();
    void untranslatedBlock_data();
    void untranslatedBlock();
};

// The length column includes the separator and is 0 for every kind but Cut. The unique column
// chooses between the standard marks (full stop, question mark, exclamation mark) and the one in
// the separator column.
void TestCutting::cutRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("blockSize");
    QTest::addColumn<bool>("unique");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<CutKind>("kind");
    QTest::addColumn<qsizetype>("length");

    QTest::newRow("nominal: separator exactly at N") << textWithStops(600, {500}) << qsizetype(500) << false
                                                     << QString() << CutKind::Cut << qsizetype(500);
    QTest::newRow("nominal: last separator before N wins")
        << textWithStops(600, {12, 501}) << qsizetype(500) << false << QString() << CutKind::Cut
        << qsizetype(12);
    // The exclamation mark is character 10 and the comma character 15, still inside the span. The
    // cut at 10 shows that the last mark wins over the one at 5 and that a comma ends nothing.
    QTest::newRow("nominal: question and exclamation marks end blocks")
        << QStringLiteral("Quoi? Non! Bon, encore") << qsizetype(15) << false << QString() << CutKind::Cut
        << qsizetype(10);
    QTest::newRow("nominal: shorter text cut at its last separator")
        << QStringLiteral("Un. Deux. trois") << qsizetype(500) << false << QString() << CutKind::Cut
        << qsizetype(9);
    QTest::newRow("robustness: separator at N + 1 only is refused")
        << textWithStops(600, {501}) << qsizetype(500) << false << QString() << CutKind::Refused
        << qsizetype(0);
    QTest::newRow("robustness: shorter text without separator is refused")
        << QStringLiteral("trois quatre cinq") << qsizetype(500) << false << QString() << CutKind::Refused
        << qsizetype(0);
    // The pairs take characters 3-4 and 9-10. The return at 9 is the last match, and the cut moves
    // on to 10 so that the rest does not start with half a line break.
    QTest::newRow("robustness: a carriage return as separator takes its line feed along")
        << QStringLiteral("Un\r\nDeux\r\nTrois") << qsizetype(500) << true << QStringLiteral("\r")
        << CutKind::Cut << qsizetype(10);
    // The return at 9 is inside the span but its line feed at 10 is not. Cutting at 9 would part
    // the pair and cutting at 10 would exceed N, so the pair at 3-4 is used.
    QTest::newRow("robustness: a carriage return whose line feed is beyond N is no cut point")
        << QStringLiteral("Un\r\nDeux\r\nTrois") << qsizetype(9) << true << QStringLiteral("\r")
        << CutKind::Cut << qsizetype(4);
    QTest::newRow("nominal: a line feed as separator ends the block after the pair")
        << QStringLiteral("Un\r\nDeux\r\nTrois") << qsizetype(500) << true << QStringLiteral("\n")
        << CutKind::Cut << qsizetype(10);
    // The break at 4-5 would fit in N = 5, yet the cut stays at 3. The next block then begins with
    // that break, which is the leading spacing restoreBlockSpacing puts back.
    QTest::newRow("nominal: line break after the stop stays in the source")
        << QStringLiteral("Un.\r\nDeux.") << qsizetype(5) << false << QString() << CutKind::Cut
        << qsizetype(3);
    QTest::newRow("nominal: line without separator is no cut point")
        << QStringLiteral("Titre\r\nUne phrase. Reste") << qsizetype(30) << false << QString() << CutKind::Cut
        << qsizetype(18);
    // The dots are characters 9, 10 and 11. N = 10 takes two and leaves the third to open the next
    // block; with N = 15, in the next row, all three fit and the cut is at 11.
    QTest::newRow("nominal: ellipsis straddling N cut after its stop at N")
        << QStringLiteral("Attendez... la suite") << qsizetype(10) << false << QString() << CutKind::Cut
        << qsizetype(10);
    QTest::newRow("nominal: ellipsis within the span stays whole")
        << QStringLiteral("Attendez... la suite") << qsizetype(15) << false << QString() << CutKind::Cut
        << qsizetype(11);
    QTest::newRow("nominal: full stop inside a number ends a block")
        << QStringLiteral("Pi vaut 3.14 environ") << qsizetype(15) << false << QString() << CutKind::Cut
        << qsizetype(10);
    QTest::newRow("unique: only the unique separator counts")
        << QStringLiteral("a.b?c!d#e.f") << qsizetype(10) << true << QStringLiteral("#") << CutKind::Cut
        << qsizetype(8);
    QTest::newRow("unique: only its first character is used")
        << QStringLiteral("a;b#c") << qsizetype(10) << true << QStringLiteral("#;") << CutKind::Cut
        << qsizetype(4);
    QTest::newRow("unique: absent from the span is refused")
        << QStringLiteral("a.b.c.d.e.f#") << qsizetype(10) << true << QStringLiteral("#") << CutKind::Refused
        << qsizetype(0);
    QTest::newRow("unique: empty separator refuses every cut")
        << QStringLiteral("a.b.c.d.e.f") << qsizetype(10) << true << QString() << CutKind::Refused
        << qsizetype(0);
    // The emoji takes two UTF-16 units, 3 and 4. A cut after the first would leave half a pair on
    // each side, so the length is 4, not 3.
    QTest::newRow("unique: a character outside the basic plane stays whole")
        << QStringLiteral("ab\U0001F600cd") << qsizetype(10) << true << QStringLiteral("\U0001F600")
        << CutKind::Cut << qsizetype(4);
    // Found by fuzzing: a lone high surrogate as separator matched the first half of a pair.
    QTest::newRow("robustness: a lone high surrogate as separator never parts a pair")
        << (QStringLiteral("a") + QChar(0xD800) + QChar(0xDC00) + QStringLiteral("b")) << qsizetype(10)
        << true << QString(QChar(0xD800)) << CutKind::Refused << qsizetype(0);
    // Unit 2 is followed by another high surrogate, so it stands alone and can be cut after. Unit
    // 3 has the same value but opens a pair with unit 4, so it is passed over although it comes
    // later.
    QTest::newRow("robustness: a lone high surrogate as separator cuts where it stands alone")
        << (QStringLiteral("a") + QChar(0xD800) + QChar(0xD800) + QChar(0xDC00)) << qsizetype(10) << true
        << QString(QChar(0xD800)) << CutKind::Cut << qsizetype(2);
    // The text holds stops at 3 and 9, so the size alone decides. Nothing is a kind apart from
    // Refused: there is no span to search for a separator.
    QTest::newRow("robustness: block size 0 cuts nothing")
        << QStringLiteral("Un. Deux.") << qsizetype(0) << false << QString() << CutKind::Nothing
        << qsizetype(0);
    QTest::newRow("robustness: negative block size cuts nothing")
        << QStringLiteral("Un. Deux.") << qsizetype(-3) << false << QString() << CutKind::Nothing
        << qsizetype(0);
    QTest::newRow("robustness: empty text")
        << QString() << qsizetype(500) << false << QString() << CutKind::NoText << qsizetype(0);
    QTest::newRow("robustness: block size 1 on a stop")
        << QStringLiteral(".abc") << qsizetype(1) << false << QString() << CutKind::Cut << qsizetype(1);
}

void TestCutting::cutRule()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, blockSize);
    QFETCH(bool, unique);
    QFETCH(QString, separator);
    QFETCH(CutKind, kind);
    QFETCH(qsizetype, length);

    const CutSettings settings = settingsFor(blockSize, unique, separator);
    const CutResult result = cut(text, text.size(), settings);
    QCOMPARE(result.kind, kind);
    QCOMPARE(result.length, length);
    // separatorPresent must say yes exactly when cut() cuts with the same text and settings;
    // Refused, Nothing and NoText all count as no. A rule changed in one function and not in the
    // other fails here.
    QCOMPARE(separatorPresent(text, text.size(), settings), kind == CutKind::Cut);
}

void TestCutting::onlyTheHeadIsNeeded()
{
    // The window hands the cutter the first N characters and the total length only.
    const QString whole = textWithStops(5000, {40, 90, 4000});
    const CutSettings settings = settingsFor(100);
    const CutResult result = cut(QStringView(whole).left(100), whole.size(), settings);
    QCOMPARE(result.kind, CutKind::Cut);
    QCOMPARE(result.length, qsizetype(90));

    // A head that ends on a carriage return does not show the line feed after it: no cut there.
    const CutResult atReturn =
        cut(QStringLiteral("Un\r\nDeux\r"), 20, settingsFor(9, true, QStringLiteral("\r")));
    // The head is exactly N = 9 characters long, and the total of 20 says that more text follows.
    // The return at 9 may thus be half a pair, so the cut goes back to the pair at 3-4.
    QCOMPARE(atReturn.kind, CutKind::Cut);
    QCOMPARE(atReturn.length, qsizetype(4));
}

// blockLength is what is captured, removed what leaves the source. The rest, total - cutLength, is
// blank when trailingBlanks is at least as long. Then the whole text is removed, and the blanks
// join the block if total does not exceed blockSize. Otherwise both results equal cutLength.
void TestCutting::blankRest_data()
{
    QTest::addColumn<qsizetype>("cutLength");
    QTest::addColumn<qsizetype>("total");
    QTest::addColumn<qsizetype>("trailingBlanks");
    QTest::addColumn<qsizetype>("blockSize");
    QTest::addColumn<qsizetype>("blockLength");
    QTest::addColumn<qsizetype>("removed");
    QTest::newRow("nominal: a final CR LF goes with the last block")
        << qsizetype(9) << qsizetype(11) << qsizetype(2) << qsizetype(500) << qsizetype(11) << qsizetype(11);
    QTest::newRow("nominal: a rest holding a letter stays for the next cut")
        << qsizetype(9) << qsizetype(13) << qsizetype(2) << qsizetype(500) << qsizetype(9) << qsizetype(9);
    QTest::newRow("nominal: no blank rest at all")
        << qsizetype(9) << qsizetype(20) << qsizetype(0) << qsizetype(500) << qsizetype(9) << qsizetype(9);
    QTest::newRow("edge: blanks exactly filling N go with the block")
        << qsizetype(7) << qsizetype(10) << qsizetype(3) << qsizetype(10) << qsizetype(10) << qsizetype(10);
    // The rest is 40 - 7 = 33 blanks. Taking them would make a block of 40 against N = 10, so the
    // block stays at 7 while all 40 characters leave the source.
    QTest::newRow("edge: blanks past N are cleared, not captured")
        << qsizetype(7) << qsizetype(40) << qsizetype(33) << qsizetype(10) << qsizetype(7) << qsizetype(40);
    // The rest has 8 - 5 = 3 characters but 4 blanks end the text, as the block's own last
    // character is one of them. A comparison for equality would miss this case.
    QTest::newRow("edge: blank separator ending the block counts among the blanks")
        << qsizetype(5) << qsizetype(8) << qsizetype(4) << qsizetype(500) << qsizetype(8) << qsizetype(8);
    QTest::newRow("edge: blanks after a block that ends the text")
        << qsizetype(9) << qsizetype(9) << qsizetype(0) << qsizetype(500) << qsizetype(9) << qsizetype(9);
}

void TestCutting::blankRest()
{
    QFETCH(qsizetype, cutLength);
    QFETCH(qsizetype, total);
    QFETCH(qsizetype, trailingBlanks);
    QFETCH(qsizetype, blockSize);
    QFETCH(qsizetype, blockLength);
    QFETCH(qsizetype, removed);
    const CutExtent extent = withBlankRest(cutLength, total, trailingBlanks, blockSize);
    QCOMPARE(extent.blockLength, blockLength);
    QCOMPARE(extent.removed, removed);
}

// Each row holds the answers with and without the fallback. With it, the order of choice is
// separator, then last line break, then last blank, regardless of which stands later in the span.
void TestCutting::fallbackCut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("blockSize");
    QTest::addColumn<bool>("unique");
    QTest::addColumn<qsizetype>("withFallback");
    QTest::addColumn<qsizetype>("without"); // 0: refused

    QTest::newRow("nominal: a separator in the span still wins over a later line break")
        << QStringLiteral("Un. deux\r\ntrois quatre") << qsizetype(15) << false << qsizetype(3)
        << qsizetype(3);
    QTest::newRow("nominal: no separator, cut after the last line break")
        << QStringLiteral("Titre\r\nSous-titre\r\nsuite sans fin") << qsizetype(24) << false << qsizetype(19)
        << qsizetype(0);
    QTest::newRow("nominal: no line break, cut after the last blank")
        << QStringLiteral("une liste de mots sans fin") << qsizetype(15) << false << qsizetype(13)
        << qsizetype(0);
    QTest::newRow("nominal: a tab is a blank")
        << QStringLiteral("col1\tcol2\tcol3") << qsizetype(12) << false << qsizetype(10) << qsizetype(0);
    QTest::newRow("nominal: a line break wins over a later blank")
        << QStringLiteral("Titre\r\nmot mot mot") << qsizetype(14) << false << qsizetype(7) << qsizetype(0);
    QTest::newRow("robustness: neither line break nor blank is refused")
        << QStringLiteral("abcdefghijklmnopqrstuvwxyz") << qsizetype(10) << false << qsizetype(0)
        << qsizetype(0);
    // The return is character 8, the last of the span, and its line feed is character 9. The pair
    // cannot be taken whole, so the blank at 3 serves instead.
    QTest::newRow("robustness: a pair that straddles N is no cut point")
        << QStringLiteral("ab cdef\r\nghij") << qsizetype(8) << false << qsizetype(3) << qsizetype(0);
    // N = 4 ends the span on the no-break space. Counting it as a blank would cut there and part
    // the word from the question mark tied to it.
    QTest::newRow("robustness: a no-break space is no blank")
        << (QStringLiteral("mot") + QChar(0xA0) + QStringLiteral("?suite")) << qsizetype(4) << false
        << qsizetype(0) << qsizetype(0);
    QTest::newRow("robustness: shorter text ending in a line break")
        << QStringLiteral("Fin de liste\r\n") << qsizetype(500) << false << qsizetype(14) << qsizetype(0);
    QTest::newRow("unique: the fallback also serves the unique separator")
        << QStringLiteral("a.b c.d") << qsizetype(6) << true << qsizetype(4) << qsizetype(0);
}

void TestCutting::fallbackCut()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, blockSize);
    QFETCH(bool, unique);
    QFETCH(qsizetype, withFallback);
    QFETCH(qsizetype, without);

    CutSettings settings = settingsFor(blockSize, unique, QStringLiteral("#"));
    const auto lengthOf = [&](const CutResult &r) { return r.kind == CutKind::Cut ? r.length : 0; };
    // This comparison has to come before fallback is set: it relies on a fresh CutSettings having
    // the fallback off.
    QCOMPARE(lengthOf(cut(text, text.size(), settings)), without);
    settings.fallback = true;
    QCOMPARE(lengthOf(cut(text, text.size(), settings)), withFallback);
    // With the fallback on, separatorPresent answers whether a cut is possible, not whether a
    // separator was found: the row with tabs expects true although its text holds no separator.
    QCOMPARE(separatorPresent(text, text.size(), settings), withFallback > 0);
    // Only the head is handed over by the windows; the answer is the same.
    QCOMPARE(lengthOf(cut(QStringView(text).left(blockSize), text.size(), settings)), withFallback);
}

// The wording depends on whether total is below N, whether the separator is unique and, for a long
// text with standard separators, on the caller.
void TestCutting::refusalMessage_data()
{
    QTest::addColumn<qsizetype>("total");
    QTest::addColumn<QString>("blockSizeText");
    QTest::addColumn<bool>("unique");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<Caller>("caller");
    QTest::addColumn<QString>("expected");

    const QString shortStd =
        QStringLiteral("Le nombre de caractères dans le texte est de 120, donc inférieur aux 500 "
                       "caractères paramétrés, et il n'existe plus aucun séparateur de référence.");
    QTest::newRow("shorter, standard, Mode Trad")
        << qsizetype(120) << QStringLiteral("500") << false << QString() << Caller::ModeTrad << shortStd;
    QTest::newRow("shorter, standard, capture window")
        << qsizetype(120) << QStringLiteral("500") << false << QString() << Caller::ModeVadel << shortStd;
    QTest::newRow("shorter, unique") << qsizetype(120) << QStringLiteral("500") << true << QStringLiteral("#")
                                     << Caller::ModeTrad
                                     << QStringLiteral(
                                            "Le nombre de caractères dans le texte est de 120, donc "
                                            "inférieur aux 500 caractères paramétrés, et il n'existe plus "
                                            "aucun séparateur \"#\" de référence.");
    QTest::newRow("longer, unique") << qsizetype(900) << QStringLiteral("500") << true << QStringLiteral("#")
                                    << Caller::ModeVadel
                                    << QStringLiteral(
                                           "Dans le texte délimité par 500 caractères, n'existe plus aucun "
                                           "séparateur \"#\" de référence.");
    QTest::newRow("longer, unique but empty")
        << qsizetype(900) << QStringLiteral("500") << true << QString() << Caller::ModeTrad
        << QStringLiteral("Dans le texte délimité par 500 caractères, n'existe "
                          "plus aucun séparateur \"\" de référence.");
    const QString longStd = QStringLiteral(
        "Dans le texte délimité par 500 caractères, n'existe plus aucun séparateur de référence.");
    QTest::newRow("longer, standard, Mode Trad")
        << qsizetype(900) << QStringLiteral("500") << false << QString() << Caller::ModeTrad << longStd;
    QTest::newRow("longer, standard, pre-check")
        << qsizetype(900) << QStringLiteral("500") << false << QString() << Caller::PreCheck << longStd;
    QTest::newRow("longer, standard, capture window names N and the point")
        << qsizetype(900) << QStringLiteral("500") << false << QString() << Caller::ModeVadel
        << QStringLiteral(
               "Dans le texte délimité par 500 caractères, n'existe plus aucun \"point\" de référence.");
    // A text of exactly 500 characters is not below N = 500, so the comparison is strict and the
    // sentence for a longer text is used.
    QTest::newRow("equal length counts as longer")
        << qsizetype(500) << QStringLiteral("500") << false << QString() << Caller::ModeTrad << longStd;
}

void TestCutting::refusalMessage()
{
    QFETCH(qsizetype, total);
    QFETCH(QString, blockSizeText);
    QFETCH(bool, unique);
    QFETCH(QString, separator);
    QFETCH(Caller, caller);
    QFETCH(QString, expected);

    // The number is what total is compared with; the text is what the sentence prints. Both come
    // from the same column.
    CutSettings settings = settingsFor(blockSizeText.toInt(), unique, separator);
    settings.blockSizeText = blockSizeText;
    // The full name is needed: inside the class, refusalMessage alone would find this test slot,
    // not the function under test.
    QCOMPARE(sorvane::cutting::refusalMessage(total, settings, caller), expected);
}

void TestCutting::fixedTexts()
{
    QCOMPARE(noTextMessage(), QStringLiteral("Aucun texte n'est contenu afin d'être traité."));
    QCOMPARE(capturedText(1), QStringLiteral("1 caractères capturés"));
    QCOMPARE(capturedText(237), QStringLiteral("237 caractères capturés"));
}

// Blanks at either end of the block are put back around the translation. A translation that
// already begins with a line break keeps its own, however many the block had. An empty translation
// and a block made of blanks have rules of their own.
void TestCutting::blockSpacing_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nominal: leading blank line put back")
        << QStringLiteral("\r\n\r\nNext block.") << QStringLiteral("Bloc suivant.")
        << QStringLiteral("\r\n\r\nBloc suivant.");
    QTest::newRow("nominal: a translation that has its blank line gets nothing")
        << QStringLiteral("\r\n\r\nNext block.") << QStringLiteral("\r\n\r\nBloc suivant.")
        << QStringLiteral("\r\n\r\nBloc suivant.");
    QTest::newRow("nominal: a translation beginning with a line feed of its own gets nothing")
        << QStringLiteral("\r\n\r\nNext block.") << QStringLiteral("\nBloc suivant.")
        << QStringLiteral("\nBloc suivant.");
    QTest::newRow("nominal: leading space")
        << QStringLiteral(" Next.") << QStringLiteral("Suivant.") << QStringLiteral(" Suivant.");
    QTest::newRow("nominal: trailing line break")
        << QStringLiteral("A title\r\n") << QStringLiteral("Un titre") << QStringLiteral("Un titre\r\n");
    QTest::newRow("nominal: both ends")
        << QStringLiteral("\r\n  Word \r\n") << QStringLiteral("Mot") << QStringLiteral("\r\n  Mot \r\n");
    QTest::newRow("nominal: line feeds only")
        << QStringLiteral("\n\nNext.") << QStringLiteral("Suivant.") << QStringLiteral("\n\nSuivant.");
    QTest::newRow("nominal: inner line breaks of the translation untouched")
        << QStringLiteral("\r\nOne.\r\n\r\nTwo.") << QStringLiteral("Un.\nDeux.")
        << QStringLiteral("\r\nUn.\nDeux.");
    QTest::newRow("nominal: a block without spacing changes nothing")
        << QStringLiteral("Plain.") << QStringLiteral("  Simple.  ") << QStringLiteral("  Simple.  ");
    QTest::newRow("robustness: no block captured yet")
        << QString() << QStringLiteral("Texte.") << QStringLiteral("Texte.");
    QTest::newRow("robustness: empty translation stays empty")
        << QStringLiteral("\r\nNext.") << QString() << QString();
    // In a blank block the leading and trailing blanks are the same characters. Putting them on
    // both sides would double them, so a translation with text is left alone.
    QTest::newRow("robustness: a block of blanks only adds nothing")
        << QStringLiteral("\r\n \r\n") << QStringLiteral("Texte") << QStringLiteral("Texte");
    // Trimming a blank block leaves nothing, so an empty translation stands for the block itself.
    // wholeDocumentKeepsItsLines depends on this for the last line break of its source.
    QTest::newRow("robustness: a block of blanks only translated by nothing comes back")
        << QStringLiteral("\r\n \r\n") << QString() << QStringLiteral("\r\n \r\n");
    // Spacing takes U+00A0 as a blank, as QString::trimmed() does, while the fallback cut does not
    // accept the same character as a cut point.
    QTest::newRow("robustness: a no-break space is trimmed by the sites, so it comes back")
        << (QString(QChar(0xA0)) + QStringLiteral("Next.")) << QStringLiteral("Suivant.")
        << (QString(QChar(0xA0)) + QStringLiteral("Suivant."));
}

void TestCutting::blockSpacing()
{
    QFETCH(QString, block);
    QFETCH(QString, translation);
    QFETCH(QString, expected);
    QCOMPARE(restoreBlockSpacing(block, translation), expected);
}

void TestCutting::wholeDocumentKeepsItsLines()
{
    // Cut a document to the end, hand each block back trimmed as a translation site does: the
    // blocks pasted back one by one rebuild the source line for line.
    const QString source =
        QStringLiteral("Title of the text\r\n\r\nA first paragraph. It has two sentences.\r\n\r\n"
                       "  An indented one!\r\nWith a line of its own.\r\n\r\n\r\nLast words? Yes.\r\n");
    // The sizes run up to one longer than the whole source. With 12, the first span "Title of the"
    // has no stop or break, so the cut comes after the blank at 9, and the space lost in trimming
    // is put back.
    for (qsizetype n : {12, 25, 40, 500}) {
        CutSettings settings = settingsFor(n);
        settings.fallback = true;
        QString rest = source;
        QString rebuilt;
        while (!rest.isEmpty()) {
            const CutResult r = cut(QStringView(rest).left(n), rest.size(), settings);
            // A refusal ends the loop, and the uncut rest is added after it. A Cut of length 0
            // would leave rest unchanged and loop forever, so each cut must take at least one
            // character.
            if (r.kind != CutKind::Cut)
                break;
            const QString block = rest.left(r.length);
            rest.remove(0, r.length);
            // With N = 500 the first cut ends at "Yes." and leaves a line break. The fallback cuts
            // that as a block, trimming empties it, and restoreBlockSpacing must give it back or
            // the rebuilt text would lack its end.
            rebuilt += restoreBlockSpacing(block, block.trimmed());
        }
        rebuilt += rest;
        QCOMPARE(rebuilt, source);
    }
}

// Blanks are compared loosely: a run of them counts as one, whatever it is made of, and those at
// either end do not count. The rest must match letter for letter, so changed line ends do not hide
// an untranslated block.
void TestCutting::untranslatedBlock_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("same");

    QTest::newRow("the block itself") << QStringLiteral("\r\nUn bloc.\r\nSur deux lignes.") << true;
    QTest::newRow("the block with line feeds only") << QStringLiteral("\nUn bloc.\nSur deux lignes.") << true;
    QTest::newRow("the block with carriage returns only")
        << QStringLiteral("\rUn bloc.\rSur deux lignes.") << true;
    QTest::newRow("a translation") << QStringLiteral("\r\nA block.\r\nOn two lines.") << false;
    QTest::newRow("the block trimmed") << QStringLiteral("Un bloc.\r\nSur deux lignes.") << true;
    QTest::newRow("the block with a line break more")
        << QStringLiteral("\r\nUn bloc.\r\n\r\nSur deux lignes.") << true;
    QTest::newRow("the block on one line, with tabs and no-break spaces")
        << QStringLiteral("Un\u00A0bloc.\tSur  deux lignes. ") << true;
    // The whole texts are compared, not one searched for in the other: a part of the block is not
    // enough, nor, in the next row, the block with an addition.
    QTest::newRow("the block less one word") << QStringLiteral("Un bloc.\r\nSur deux.") << false;
    QTest::newRow("the block and a word more") << QStringLiteral("Un bloc.\r\nSur deux lignes. Oui") << false;
    QTest::newRow("one letter changed") << QStringLiteral("Un bloc.\r\nSur deux lignés.") << false;
    QTest::newRow("blanks only") << QStringLiteral(" \r\n ") << false;
}

void TestCutting::untranslatedBlock()
{
    QFETCH(QString, clipboard);
    QFETCH(bool, same);
    QCOMPARE(sameTextAsBlock(clipboard, QStringLiteral("\r\nUn bloc.\r\nSur deux lignes.")), same);
}

// No application object is made, which is enough for strings; a test with widgets or the clipboard
// could not run under this main. The moc output follows because the Q_OBJECT class is defined in a
// source file.
QTEST_APPLESS_MAIN(TestCutting)
#include "tst_cutting.moc"
