// The clipboard watch's rules: which copied text is the translation of the last block.
#include "translation/CopiedText.h"

#include <QtTest>

using sorvane::platform::ClipboardOffer;
using sorvane::translation::CopyVerdict;

// Lets QTest carry these types in data columns and fetch them back by name.
Q_DECLARE_METATYPE(ClipboardOffer)
Q_DECLARE_METATYPE(CopyVerdict)

namespace {

// An unmarked offer of plain text. The fourth field, whether the owner answered, is left to its
// default, which the rows for a silent owner override with false.
ClipboardOffer plain(const QString &text)
{
    return {false, true, text};
}

} // namespace

class TestCopiedText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void verdict_data();
    void verdict();
    void longest_data();
    void longest();
    void refusals_data();
    void refusals();
    void pasteRefusals_data();
    void pasteRefusals();
};

void TestCopiedText::verdict_data()
{
    QTest::addColumn<ClipboardOffer>("offer");
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<CopyVerdict>("expected");

    // 39 characters with its line breaks, so the longest copy accepted for it is 3,900. The outer
    // line breaks, the blank line and the no-break space are what the echo rows vary.
    const QString block = QStringLiteral("\r\nHola, ¿cómo estás?\r\n\r\nEl gato\u00A0come.\r\n");
    const QString pasted = QStringLiteral("Bonjour.\r\nLe chien dort.");
    const QString answer = QStringLiteral("Salut, comment vas-tu ?\r\n\r\nLe chat mange.");

    QTest::newRow("nominal: a translation") << plain(answer) << block << pasted << CopyVerdict::Take;
    QTest::newRow("nominal: the first translation, none pasted yet")
        << plain(answer) << block << QString() << CopyVerdict::Take;
    // The last translation is compared as a whole text; merely starting with it is no repeat.
    QTest::newRow("nominal: a translation that contains the last one")
        << plain(pasted + QStringLiteral(" Encore.")) << block << pasted << CopyVerdict::Take;
    // Only the á of estás differs, so the echo comparison must not fold accents.
    QTest::newRow("nominal: a translation differing from the block by one letter")
        << plain(QStringLiteral("Hola, ¿cómo estas?\r\n\r\nEl gato\u00A0come.")) << block << pasted
        << CopyVerdict::Take;

    // The text equals the block too, which would be an echo: the mark has to be judged first.
    QTest::newRow("robustness: our own block, marked")
        << ClipboardOffer{true, true, block} << block << pasted << CopyVerdict::OurBlock;
    // The text matches nothing known here, so the mark alone decides.
    QTest::newRow("robustness: another instance's block, marked")
        << ClipboardOffer{true, true, QStringLiteral("Another document's block.")} << block << pasted
        << CopyVerdict::OurBlock;
    QTest::newRow("robustness: a file list, no plain text")
        << ClipboardOffer{false, false, QString()} << block << pasted << CopyVerdict::NotText;
    // Differs from the file list above only in the last field, so the missing answer must be
    // looked at before the missing text.
    QTest::newRow("robustness: an owner that never answered")
        << ClipboardOffer{false, false, QString(), false} << block << pasted << CopyVerdict::NoAnswer;
    // Plain text is offered but is empty, which is a verdict apart from having no plain text.
    QTest::newRow("robustness: plain text with nothing in it")
        << plain(QString()) << block << pasted << CopyVerdict::Empty;

    // The limit is inclusive: 3,900 characters pass for this block of 39, and 3,901 in the next
    // row do not.
    QTest::newRow("robustness: 100 times the block is still taken")
        << plain(QString(100 * block.size(), QLatin1Char('a'))) << block << pasted << CopyVerdict::Take;
    QTest::newRow("robustness: one character more is too long")
        << plain(QString(100 * block.size() + 1, QLatin1Char('a'))) << block << pasted
        << CopyVerdict::TooLong;
    // A hundred times 20,000 would allow 2,000,000 characters, so it is the fixed cap of 1,000,000
    // that refuses this one.
    QTest::newRow("robustness: over 1,000,000 characters for a large block")
        << plain(QString(1000001, QLatin1Char('a'))) << QString(20000, QLatin1Char('b')) << pasted
        << CopyVerdict::TooLong;
    QTest::newRow("robustness: 1,000,000 characters for a large block")
        << plain(QString(1000000, QLatin1Char('a'))) << QString(20000, QLatin1Char('b')) << pasted
        << CopyVerdict::Take;
    // 102 characters against a limit of 100 for a one-character block. Trimmed, the copy would
    // equal the block, so the verdict shows which check comes first.
    QTest::newRow("robustness: a long block, too long checked before the echo")
        << plain(QString(101, QLatin1Char(' ')) + QStringLiteral("x")) << QStringLiteral("x") << QString()
        << CopyVerdict::TooLong;

    QTest::newRow("robustness: the block itself") << plain(block) << block << pasted << CopyVerdict::Echo;
    QTest::newRow("robustness: the block trimmed")
        << plain(QStringLiteral("Hola, ¿cómo estás?\r\n\r\nEl gato\u00A0come.")) << block << pasted
        << CopyVerdict::Echo;
    // For an echo, a run of blanks counts the same whatever it is made of: here \r\n\r\n in the
    // block matches a single \n in the copy.
    QTest::newRow("robustness: the block with its blank line collapsed and line feeds")
        << plain(QStringLiteral("Hola, ¿cómo estás?\nEl gato\u00A0come.\n")) << block << pasted
        << CopyVerdict::Echo;
    QTest::newRow("robustness: the block on one line, a plain space for the no-break one")
        << plain(QStringLiteral("Hola, ¿cómo estás? El gato come.")) << block << pasted << CopyVerdict::Echo;

    QTest::newRow("robustness: the last translation again")
        << plain(pasted) << block << pasted << CopyVerdict::SameAgain;
    QTest::newRow("robustness: the last translation with a trailing space")
        << plain(pasted + QLatin1Char(' ')) << block << pasted << CopyVerdict::SameAgain;
    // For a repeat, blanks around the text and the kind of line ending are ignored.
    QTest::newRow("robustness: the last translation with blanks around and line feeds")
        << plain(QStringLiteral("\n  Bonjour.\nLe chien dort.\t\n")) << block << pasted
        << CopyVerdict::SameAgain;
    // Blanks inside the text do count here, unlike in the echo comparison, because a translation
    // corrected only in its spacing must still be pasted. The next row does the same with one
    // space before the line break.
    QTest::newRow("nominal: the last translation with a blank line more is another text")
        << plain(QStringLiteral("Bonjour.\r\n\r\nLe chien dort.")) << block << pasted << CopyVerdict::Take;
    QTest::newRow("nominal: the last translation with a space inside is another text")
        << plain(QStringLiteral("Bonjour. \r\nLe chien dort.")) << block << pasted << CopyVerdict::Take;
}

void TestCopiedText::verdict()
{
    QFETCH(ClipboardOffer, offer);
    QFETCH(QString, block);
    QFETCH(QString, pasted);
    QFETCH(CopyVerdict, expected);
    QCOMPARE(sorvane::translation::judgeCopy(offer, block, pasted), expected);
}

void TestCopiedText::longest_data()
{
    // The column type must be exactly the one fetched, hence the qsizetype casts on the plain
    // numbers below.
    QTest::addColumn<qsizetype>("block");
    QTest::addColumn<qsizetype>("longest");
    QTest::newRow("nominal: a block of 500") << qsizetype(500) << qsizetype(50000);
    QTest::newRow("nominal: a one-character block") << qsizetype(1) << qsizetype(100);
    // 100 x 10,000 is just the cap, where the two limits meet.
    QTest::newRow("robustness: the cap reached exactly") << qsizetype(10000) << qsizetype(1000000);
    // 100 x 32,700 would be 3,270,000, cut down to the cap.
    QTest::newRow("robustness: a block past the cap") << qsizetype(32700) << qsizetype(1000000);
    // With no block the product would be 0 and refuse every copy, so the cap alone applies.
    QTest::newRow("robustness: no block") << qsizetype(0) << qsizetype(1000000);
}

void TestCopiedText::longest()
{
    QFETCH(qsizetype, block);
    QFETCH(qsizetype, longest);
    QCOMPARE(sorvane::translation::longestTranslation(block), longest);
}

void TestCopiedText::refusals_data()
{
    QTest::addColumn<CopyVerdict>("verdict");
    QTest::addColumn<QString>("text");
    // The 50,000 in the message is a hundred times the block length of 500 that refusals() passes.
    QTest::newRow("too long names both lengths")
        << CopyVerdict::TooLong
        << QStringLiteral("Copie de 5000001 caractères non collée : trop longue pour traduire le bloc "
                          "(50000 au plus)");
    QTest::newRow("an echo") << CopyVerdict::Echo
                             << QStringLiteral(
                                    "Bloc copié non traduit : pas collé, en attente de sa traduction");
    QTest::newRow("the same translation again")
        << CopyVerdict::SameAgain
        << QStringLiteral("Traduction déjà collée, copiée de nouveau : pas collée (F6 pour la coller)");
    QTest::newRow("a silent owner")
        << CopyVerdict::NoAnswer
        << QStringLiteral("Le programme qui détient le presse-papiers ne répond pas : rien collé");
    // An empty message means nothing is said. These copies don't look like an attempt at an
    // answer, so a notice would only distract.
    QTest::newRow("our own block is quiet") << CopyVerdict::OurBlock << QString();
    QTest::newRow("a file list is quiet") << CopyVerdict::NotText << QString();
    QTest::newRow("an empty text is quiet") << CopyVerdict::Empty << QString();
    QTest::newRow("a translation taken says nothing here") << CopyVerdict::Take << QString();
}

void TestCopiedText::refusals()
{
    QFETCH(CopyVerdict, verdict);
    QFETCH(QString, text);
    // The same two lengths, of the copy and of the block, go with each verdict; only the message
    // for a copy that is too long shows them.
    QCOMPARE(sorvane::translation::copyRefusal(verdict, 5000001, 500), text);
}

// F6 stops only at a block of ours and a silent owner; what else the watch leaves (an echo, a
// long text, the same translation again) is the user's to paste by hand.
void TestCopiedText::pasteRefusals_data()
{
    QTest::addColumn<ClipboardOffer>("offer");
    QTest::addColumn<QString>("text");
    const QString ours =
        QStringLiteral("Bloc capturé par Sorvane, non traduit : pas collé (copiez sa traduction)");
    QTest::newRow("nominal: a translation") << plain(QStringLiteral("Bonjour.")) << QString();
    // Twice the watch's cap, yet not refused: pasteRefusal() is given no block to measure against.
    QTest::newRow("nominal: a long text") << plain(QString(2000000, QLatin1Char('a'))) << QString();
    QTest::newRow("nominal: nothing, left to the empty clipboard's box") << plain(QString()) << QString();
    QTest::newRow("robustness: a marked block")
        << ClipboardOffer{true, true, QStringLiteral("Hola.")} << ours;
    // The mark is enough even when no plain text comes with it.
    QTest::newRow("robustness: a marked clipboard without text")
        << ClipboardOffer{true, false, QString()} << ours;
    // Told apart from the empty text above by the last field, so a silent owner gets its own
    // message instead of passing for an empty clipboard.
    QTest::newRow("robustness: a silent owner")
        << ClipboardOffer{false, false, QString(), false}
        << QStringLiteral("Le programme qui détient le presse-papiers ne répond pas : rien collé");
}

void TestCopiedText::pasteRefusals()
{
    QFETCH(ClipboardOffer, offer);
    QFETCH(QString, text);
    QCOMPARE(sorvane::translation::pasteRefusal(offer), text);
}

// No application object is created: these rules work on values passed in and need neither a
// clipboard nor an event loop.
QTEST_APPLESS_MAIN(TestCopiedText)
#include "tst_copiedtext.moc"
