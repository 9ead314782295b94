// The main window's rules that need no widget: where its controls go in a client area of
// another size, what the capture button does before any cut, and the block-size field.
#include "app/ClientLayout.h"
#include "cutting/CaptureRequest.h"
#include "settings/BlockSizeField.h"

#include <QtTest>

using sorvane::app::ClientPart;
using sorvane::cutting::CaptureStep;

// Both enums serve as column types in the data tables, so each is declared as a metatype that a
// test row can store and QFETCH can read back. The macro has to stand outside any namespace, hence
// the full names.
Q_DECLARE_METATYPE(sorvane::app::ClientPart)
Q_DECLARE_METATYPE(sorvane::cutting::CaptureStep)

class TestMainRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs the slots by name: it runs a `_data` slot first, then calls the slot without
    // the suffix once per row. Rename one of a pair and the other loses its partner.
    void clientPlace_data();
    void clientPlace();
    void captureRequest_data();
    void captureRequest();
    void blockSizeKey_data();
    void blockSizeKey();
    void blockSizeText_data();
    void blockSizeText();
    void pastedBlockSize_data();
    void pastedBlockSize();
};

void TestMainRules::clientPlace_data()
{
    // The column names and types must match the QFETCH lines of the test slot; a difference shows
    // when the test runs, not when it compiles.
    QTest::addColumn<ClientPart>("part");
    QTest::addColumn<QRect>("design");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("expected");

    // The two editors absorb a change of height in proportion to their own heights, 281 and 165,
    // which add up to the 446 in the shares below. The differences are taken from the 674 x 654
    // design client area.
    const QRect source(3, 64, 668, 281);
    const QRect result(3, 440, 668, 165);
    const QRect toolBar(0, 0, 600, 30);
    // Larger by 126 x 100: the source editor's share of the height is 100 * 281 / 446 = 63.
    const QSize larger(800, 754);
    // Smaller by 74 x 154: the share is -154 * 281 / 446 = -97.03, cut towards zero.
    const QSize smaller(600, 500);

    QTest::newRow("nominal: the design size keeps the source editor")
        << ClientPart::SourceEditor << source << QSize(674, 654) << source;
    QTest::newRow("nominal: the design size keeps the save button")
        << ClientPart::Other << QRect(3, 604, 669, 25) << QSize(674, 654) << QRect(3, 604, 669, 25);
    // Source editor at 800 x 754: the height grows by its share, 281 + 63 = 344, and the width by
    // the full difference, 668 + 126 = 794.
    QTest::newRow("nominal: larger, the source editor takes its share and the width")
        << ClientPart::SourceEditor << source << larger << QRect(3, 64, 794, 344);
    // The result editor starts lower by the source's 63 pixels (440 + 63 = 503) and gets what is
    // left of the 100, 165 + 37 = 202. Taking the remainder instead of a second division keeps the
    // two changes adding up to the whole difference.
    QTest::newRow("nominal: larger, the result editor moves by that share and takes the rest")
        << ClientPart::ResultEditor << result << larger << QRect(3, 503, 794, 202);
    QTest::newRow("nominal: larger, a bottom row follows the bottom edge")
        << ClientPart::Other << QRect(3, 604, 669, 25) << larger << QRect(3, 704, 795, 25);
    // This field moves by the full 126 pixels (534 + 126 = 660) and keeps its width, unlike the
    // full-width rows, which keep their left edge and stretch.
    QTest::newRow("nominal: larger, the top row's field follows the right edge")
        << ClientPart::Other << QRect(534, 5, 41, 24) << larger << QRect(660, 5, 41, 24);
    QTest::newRow("nominal: larger, the tool bar keeps its width")
        << ClientPart::ToolBar << toolBar << larger << toolBar;
    QTest::newRow("nominal: larger, the sites list keeps its place")
        << ClientPart::Other << QRect(123, 64, 423, 121) << larger << QRect(123, 64, 423, 121);
    QTest::newRow("nominal: smaller, the source editor gives up its share")
        << ClientPart::SourceEditor << source << smaller << QRect(3, 64, 594, 184);
    QTest::newRow("nominal: smaller, the result editor moves up and gives up the rest")
        << ClientPart::ResultEditor << result << smaller << QRect(3, 343, 594, 108);
    // A control between the editors moves by the source's share alone: 344 - 97 = 247. Its width
    // follows the client area, 669 - 74 = 595.
    QTest::newRow("nominal: smaller, the source status bar moves with the source editor's foot")
        << ClientPart::Other << QRect(3, 344, 669, 22) << smaller << QRect(3, 247, 595, 22);
    QTest::newRow("nominal: smaller, the mode caption moves up and narrows")
        << ClientPart::Other << QRect(0, 372, 673, 24) << smaller << QRect(0, 275, 599, 24);
    // The tool bar must end where the top row's field begins. That field moves from 534 to 534 -
    // 74 = 460, so 460 is the width left for the bar. On the larger area the limit would be 660,
    // beyond its 600, and it keeps its width.
    QTest::newRow("nominal: smaller, the tool bar stays left of the top row")
        << ClientPart::ToolBar << toolBar << smaller << QRect(0, 0, 460, 30);
    QTest::newRow("edge: a little narrower, the tool bar already gives way")
        << ClientPart::ToolBar << toolBar << QSize(670, 654) << QRect(0, 0, 530, 30);
    QTest::newRow("edge: a small check box at the top keeps its place")
        << ClientPart::Other << QRect(9, 44, 13, 13) << smaller << QRect(9, 44, 13, 13);
    // The share is -1 * 281 / 446 = -0.63, and cutting towards zero gives 0. Rounding to the
    // nearest pixel would give -1 and fail this row.
    QTest::newRow("edge: one pixel shorter, the source's share rounds to nothing")
        << ClientPart::SourceEditor << source << QSize(674, 653) << source;
    // The source editor gave up nothing, so the whole missing pixel comes off the result editor:
    // 165 - 1 = 164, with its top still at 440.
    QTest::newRow("edge: one pixel shorter, the result editor gives up the pixel")
        << ClientPart::ResultEditor << result << QSize(674, 653) << QRect(3, 440, 668, 164);
}

void TestMainRules::clientPlace()
{
    QFETCH(ClientPart, part);
    QFETCH(QRect, design);
    QFETCH(QSize, client);
    QFETCH(QRect, expected);
    // The qualified name is needed: inside this slot a plain `clientPlace` would find the slot
    // itself, which takes no arguments.
    QCOMPARE(sorvane::app::clientPlace(part, design, client), expected);
}

void TestMainRules::captureRequest_data()
{
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<bool>("modeTrad");
    QTest::addColumn<bool>("modeVadel");
    QTest::addColumn<CaptureStep>("step");
    QTest::addColumn<QString>("message");
    QTest::addColumn<qsizetype>("taken");

    const QString empty = QStringLiteral("Le contenu texte est vide.");
    // With no text left, the count of blocks already taken picks the message. It is 0 here, so the
    // text counts as empty; the "end" rows below use the same length with blocks taken.
    QTest::newRow("refusal: an empty text") << qsizetype(0) << true << false << CaptureStep::Refuse << empty << qsizetype(0);
    QTest::newRow("refusal: an empty text in Mode Vadel")
        << qsizetype(0) << false << true << CaptureStep::Refuse << empty << qsizetype(0);
    QTest::newRow("refusal: one character")
        << qsizetype(1) << true << false << CaptureStep::Refuse
        << QStringLiteral("Avec seulement 1 caractères, le contenu texte est quasi vide.") << qsizetype(0);
    QTest::newRow("refusal: nine characters, the longest text refused")
        << qsizetype(9) << false << true << CaptureStep::Refuse
        << QStringLiteral("Avec seulement 9 caractères, le contenu texte est quasi vide.") << qsizetype(0);
    // Ten is the shortest text let through; together with the nine-character refusal above, this
    // row fixes the limit from both sides.
    QTest::newRow("nominal: ten characters in Mode Trad")
        << qsizetype(10) << true << false << CaptureStep::ModeTrad << QString() << qsizetype(0);
    QTest::newRow("nominal: a long text in Mode Vadel")
        << qsizetype(50000) << false << true << CaptureStep::ModeVadel << QString() << qsizetype(0);
    QTest::newRow("edge: both flags, Mode Trad goes first")
        << qsizetype(100) << true << true << CaptureStep::ModeTrad << QString() << qsizetype(0);
    // With neither flag set the answer is a step of its own with no message, so it is not a
    // refusal that the user would be told about.
    QTest::newRow("edge: neither mode, nothing happens")
        << qsizetype(100) << false << false << CaptureStep::Nothing << QString() << qsizetype(0);
    // At the end of a walk that took blocks, the text is done, not empty.
    QTest::newRow("end: twelve blocks taken") << qsizetype(0) << true << false << CaptureStep::Refuse
                                              << QStringLiteral("Tout le texte a été traité, en 12 blocs.")
                                              << qsizetype(12);
    // One block gives the singular "1 bloc", while twelve give "12 blocs".
    QTest::newRow("end: one block taken") << qsizetype(0) << false << true << CaptureStep::Refuse
                                          << QStringLiteral("Tout le texte a été traité, en 1 bloc.")
                                          << qsizetype(1);
    // Blocks taken earlier change nothing while text is left: 40 characters still go to Mode Trad.
    QTest::newRow("edge: blocks taken, text left") << qsizetype(40) << true << false << CaptureStep::ModeTrad
                                                   << QString() << qsizetype(3);
}

void TestMainRules::captureRequest()
{
    QFETCH(qsizetype, length);
    QFETCH(bool, modeTrad);
    QFETCH(bool, modeVadel);
    QFETCH(CaptureStep, step);
    QFETCH(QString, message);
    QFETCH(qsizetype, taken);
    const sorvane::cutting::CaptureRequest request =
        sorvane::cutting::captureRequest(length, modeTrad, modeVadel, taken);
    QCOMPARE(request.step, step);
    QCOMPARE(request.message, message);
}

void TestMainRules::blockSizeKey_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<qsizetype>("selected");
    QTest::addColumn<bool>("accepted");

    // `length` is the field's length before the key and `selected` the number of characters the
    // key would replace. A digit passes when what remains leaves room within four: 3 - 0 = 3 here.
    QTest::newRow("nominal: a digit after three")
        << QStringLiteral("7") << qsizetype(3) << qsizetype(0) << true;
    QTest::newRow("nominal: a digit in an empty field")
        << QStringLiteral("0") << qsizetype(0) << qsizetype(0) << true;
    QTest::newRow("refusal: a fifth digit") << QStringLiteral("7") << qsizetype(4) << qsizetype(0) << false;
    // The field is full, but the digit replaces one character: 4 - 1 = 3 remain, and the result is
    // four digits again. Looking at the length alone would refuse it.
    QTest::newRow("nominal: a digit over a selected one of four")
        << QStringLiteral("7") << qsizetype(4) << qsizetype(1) << true;
    QTest::newRow("nominal: a digit over the whole field")
        << QStringLiteral("9") << qsizetype(4) << qsizetype(4) << true;
    // Backspace arrives as a control character, not as empty text. It must pass even in a full
    // field, or the user could not correct a four-digit size.
    QTest::newRow("nominal: Backspace in a full field")
        << QStringLiteral("\b") << qsizetype(4) << qsizetype(0) << true;
    QTest::newRow("nominal: a key without a character (an arrow)")
        << QString() << qsizetype(4) << qsizetype(0) << true;
    QTest::newRow("refusal: a letter") << QStringLiteral("a") << qsizetype(1) << qsizetype(0) << false;
    QTest::newRow("refusal: a minus sign") << QStringLiteral("-") << qsizetype(0) << qsizetype(0) << false;
    QTest::newRow("refusal: a blank") << QStringLiteral(" ") << qsizetype(0) << qsizetype(0) << false;
    // QChar::isDigit() is true for this character too, so the rule has to compare with '0' to '9'
    // to refuse it.
    QTest::newRow("refusal: a digit of another script")
        << QString(QChar(0x0663)) << qsizetype(0) << qsizetype(0) << false;
    // Refused although the empty field has room for both digits: the rule accepts a digit as a
    // single typed character.
    QTest::newRow("refusal: two digits at once (an input method)")
        << QStringLiteral("12") << qsizetype(0) << qsizetype(0) << false;
}

void TestMainRules::blockSizeKey()
{
    QFETCH(QString, typed);
    QFETCH(qsizetype, length);
    QFETCH(qsizetype, selected);
    QFETCH(bool, accepted);
    QCOMPARE(sorvane::settings::blockSizeKeyAccepted(typed, length, selected), accepted);
}

void TestMainRules::blockSizeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("afterChange");
    QTest::addColumn<QString>("afterKeyUp");

    QTest::newRow("nominal: a size stays")
        << QStringLiteral("750") << QStringLiteral("750") << QStringLiteral("750");
    // An empty text becomes the default as soon as it changes, whereas the key-up rule, given an
    // empty text, leaves it empty.
    QTest::newRow("nominal: emptied, the default") << QString() << QStringLiteral("500") << QString();
    QTest::newRow("edge: a lone zero, the default once the key is up")
        << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("500");
    // A leading zero is tolerated while the key is down. On key up the whole text gives way to
    // 500; it is not trimmed to 750.
    QTest::newRow("edge: a leading zero, the default once the key is up")
        << QStringLiteral("0750") << QStringLiteral("0750") << QStringLiteral("500");
    QTest::newRow("edge: a zero inside stays")
        << QStringLiteral("1000") << QStringLiteral("1000") << QStringLiteral("1000");
}

void TestMainRules::blockSizeText()
{
    QFETCH(QString, text);
    QFETCH(QString, afterChange);
    QFETCH(QString, afterKeyUp);
    // Both rules get the same raw text; the key-up rule is not fed the result of the change rule.
    // That is why the emptied row can expect 500 from one and nothing from the other.
    QCOMPARE(sorvane::settings::blockSizeAfterChange(text), afterChange);
    QCOMPARE(sorvane::settings::blockSizeAfterKeyUp(text), afterKeyUp);
    // The caption is built from the text after the change rule, so an emptied field is announced
    // with 500 characters.
    QCOMPARE(sorvane::settings::captureCaption(afterChange),
             QStringLiteral("Capture de chaque bloc un à un de ") + afterChange +
                 QStringLiteral(" caractères maximum"));
}

void TestMainRules::pastedBlockSize_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<bool>("matches");

    QTest::newRow("nominal: four digits") << QStringLiteral("1234") << true;
    QTest::newRow("nominal: nothing") << QString() << true;
    QTest::newRow("refusal: five digits") << QStringLiteral("12345") << false;
    // match() looks for the pattern anywhere in the text, so "1a" is refused only if the pattern
    // is tied to both the start and the end.
    QTest::newRow("refusal: a digit and a letter") << QStringLiteral("1a") << false;
    // The digit alone on the second line must not count: the start of the pattern means the start
    // of the text, not of a line.
    QTest::newRow("refusal: a digit after a line break") << QStringLiteral("\n1") << false;
}

void TestMainRules::pastedBlockSize()
{
    QFETCH(QString, pasted);
    QFETCH(bool, matches);
    QCOMPARE(sorvane::settings::pastedBlockSizePattern().match(pasted).hasMatch(), matches);
}

// This main creates no GUI application, which suffices while the rules need nothing beyond plain
// values such as QRect and QString. A test that creates a widget would need QTEST_MAIN.
QTEST_GUILESS_MAIN(TestMainRules)
#include "tst_mainrules.moc"
