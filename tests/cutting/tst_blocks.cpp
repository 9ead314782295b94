/*
 * Drives the main window through its controls to check how a source text is cut into blocks,
 * captured, pasted and taken back. A capture removes a block from the head of the source, a paste
 * puts its translation in the other editor, and the counter tells how many blocks remain and where
 * the walk will be refused. Expected counts come from tables worked by hand and from countBlocks
 * run over the whole text. Tests that change the cutting settings in the workspace then call
 * notifySettingsChanged, so that the counter follows. Message boxes land in a scripted list, where
 * an empty list means that nothing was asked.
 */
#include "MainControls.h"
#include "MainFixture.h"
#include "app/MainWindow.h"
#include "capture/CaptureWindow.h"
#include "cutting/BlockCounter.h"
#include "cutting/BlockCutter.h"
#include "cutting/SourceCut.h"
#include "platform/ScriptedServices.h"
#include "text/TextEditors.h"
#include "widgets/StatusPanels.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QToolTip>
#include <QtTest>

using sorvane::testsupport::ui;

namespace platform = sorvane::platform;

using platform::Button;
using platform::Buttons;
using platform::Icon;
using sorvane::cutting::kShortestCapture;

// Needed for the column of pasteGuard_data that holds the answer to give.
Q_DECLARE_METATYPE(platform::Button)

namespace {

using Fixture = sorvane::testsupport::MainFixture;

// Replaces the whole content of the clipboard by plain text, so the mark a capture left there goes
// too. This is why pasteGuard gets a question for the very text that pasteRefusesAMarkedBlock sees
// refused.
void setClipboard(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

// A Mode Trad capture without the box that shows the block.
void capture(TMain &m)
{
    ui(m).CheckBoxCapture->setChecked(true);
    ui(m).BtnCopy->click();
}

} // namespace

class TestBlocks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pasteRestoresSpacing_data();
    void pasteRestoresSpacing();
    void pasteIsOneUndoStep();
    void pasteGuard_data();
    void pasteGuard();
    void pasteRefusesAMarkedBlock_data();
    void pasteRefusesAMarkedBlock();
    void counterMatchesTheWalk_data();
    void counterMatchesTheWalk();
    void counterInTheBackground();
    void counterInSlicesKeepsTheRule();
    void counterFollowsEachCaptureWithoutAWalk();
    void walkStepRule_data();
    void walkStepRule();
    void counterCountsByHand_data();
    void counterCountsByHand();
    void textReplacedWholeStartsANewWalk();
    void clickShowsTheStop();
    void statusTextsReadWhole();
    void counterFollowsSettings();
    void stepBackInModeTrad();
    void stepBackRefusedAfterAnEdit();
    void newTextStartsTheWalkAgain();
    void stepBackInModeVadel();
    void stepBackAcrossTheModes();
};

void TestBlocks::pasteRestoresSpacing_data()
{
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QString>("result");

    // The spacing compared is the one at the head of the captured block, two line breaks here. It
    // is added when the translation starts with a visible character; one that brings its own
    // blank, even a single space, is left alone. Line feeds come out as CR LF.
    QTest::newRow("a translation without the blank line gets it back")
        << QStringLiteral("Bloc suivant.") << QStringLiteral("Premier.\r\n\r\nBloc suivant.");
    QTest::newRow("a translation with its blank line is pasted as it is")
        << QStringLiteral("\n\nBloc suivant.") << QStringLiteral("Premier.\r\n\r\nBloc suivant.");
    QTest::newRow("a translation that begins with a blank gets nothing")
        << QStringLiteral(" Bloc suivant.") << QStringLiteral("Premier. Bloc suivant.");
}

void TestBlocks::pasteRestoresSpacing()
{
    QFETCH(QString, translation);
    QFETCH(QString, result);
    Fixture f;
    TMain &m = f.main;
    ui(m).richEdBrut->setWholeText(QStringLiteral("First.\r\n\r\nNext block. And the rest"));
    // With N = 20 the first capture stops after "First.", 6 characters, since "Next block." would
    // end at 21. The second then takes the two line breaks and the sentence, 4 + 11 = 15.
    ui(m).EdtNbrChars->setText(QStringLiteral("20"));
    capture(m);
    setClipboard(QStringLiteral("Premier."));
    ui(m).BtnPasteTrad->click();
    capture(m);
    QCOMPARE(m.workspace().lastBlock, QStringLiteral("\r\n\r\nNext block."));
    setClipboard(translation);
    ui(m).BtnPasteTrad->click();
    QCOMPARE(ui(m).richEdTrad->wholeText(), result);
    // The document counts its closing paragraph mark as a character, so the last place for a caret
    // is one less. The caret has to stand there, or the next paste would land inside the text.
    QCOMPARE(ui(m).richEdTrad->textCursor().position(), ui(m).richEdTrad->document()->characterCount() - 1);
    QVERIFY(f.services.boxes.isEmpty());
}

void TestBlocks::pasteIsOneUndoStep()
{
    Fixture f;
    TMain &m = f.main;
    ui(m).richEdBrut->setWholeText(QStringLiteral("\r\nUne phrase. La suite"));
    ui(m).EdtNbrChars->setText(QStringLiteral("15"));
    // Takes 13 characters, the line break and "Une phrase.", so the paste has a break to restore
    // before the sentence.
    capture(m);
    ui(m).richEdTrad->setFocus();
    QTest::keyClicks(ui(m).richEdTrad, QStringLiteral("abc"));
    setClipboard(QStringLiteral("A sentence."));
    ui(m).BtnPasteTrad->click();
    QCOMPARE(ui(m).richEdTrad->wholeText(), QStringLiteral("abc\r\nA sentence."));
    // The break put back and the pasted sentence have to go in a single undo. What was typed
    // before them stays, as a step of its own.
    ui(m).Annuler1->trigger();
    QCOMPARE(ui(m).richEdTrad->wholeText(), QStringLiteral("abc"));
}

void TestBlocks::pasteGuard_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<Button>("answer");
    QTest::addColumn<QString>("result");

    // The rows that ask differ from the block by their spacing alone: another kind of break,
    // blanks at the end, a break turned into a space, a blank line more. The comparison has to see
    // through these and still let a real translation pass.
    const QString block = QStringLiteral("Un bloc.\r\nSur deux lignes.");
    QTest::newRow("the block itself, Non pastes nothing") << block << true << Button::No << QString();
    QTest::newRow("the block itself, Oui pastes it") << block << true << Button::Yes << block;
    QTest::newRow("the block with line feeds, still asked")
        << QStringLiteral("Un bloc.\nSur deux lignes.") << true << Button::No << QString();
    QTest::newRow("the block trimmed, still asked")
        << QStringLiteral("Un bloc.\r\nSur deux lignes.  ") << true << Button::No << QString();
    QTest::newRow("the block with its line break collapsed, still asked")
        << QStringLiteral("Un bloc. Sur deux lignes.") << true << Button::No << QString();
    QTest::newRow("the block with a blank line more, still asked")
        << QStringLiteral("Un bloc.\n\nSur deux lignes.") << true << Button::No << QString();
    // The answer in this row is a filler: the test queues none when no question is expected.
    QTest::newRow("a translation is pasted without a question")
        << QStringLiteral("A block.\nOn two lines.") << false << Button::Ok
        << QStringLiteral("A block.\r\nOn two lines.");
}

void TestBlocks::pasteGuard()
{
    QFETCH(QString, clipboard);
    QFETCH(bool, asked);
    QFETCH(Button, answer);
    QFETCH(QString, result);
    Fixture f;
    TMain &m = f.main;
    ui(m).richEdBrut->setWholeText(QStringLiteral("Un bloc.\r\nSur deux lignes. Et la suite"));
    // The two sentences take 8 + 2 + 16 = 26 characters, within 30, and no dot follows, so the
    // capture is exactly the block of the table.
    ui(m).EdtNbrChars->setText(QStringLiteral("30"));
    capture(m);
    setClipboard(clipboard);
    // The answer has to be queued before the click, because the question is put and answered while
    // the click is handled.
    if (asked)
        f.services.answer(answer);
    ui(m).BtnPasteTrad->click();
    QCOMPARE(f.services.boxes.size(), asked ? 1 : 0);
    if (asked) {
        const auto box = f.services.boxes.at(0);
        QCOMPARE(box.text,
                 QStringLiteral("Le presse-papiers contient encore le bloc capturé, non traduit.\r\n\r\n"
                                "Le coller quand même ?"));
        QCOMPARE(box.title, QStringLiteral("Mode Trad"));
        QCOMPARE(box.icon, Icon::Warning);
        QCOMPARE(box.buttons, Buttons::YesNo);
        QCOMPARE(box.defaultButton, 1);
    }
    QCOMPARE(ui(m).richEdTrad->wholeText(), result);
}

// F6 with the block still on the clipboard as a capture left it, or another Sorvane's block: the
// mark says it is untranslated, so nothing is pasted or asked, and the status bar says why.
void TestBlocks::pasteRefusesAMarkedBlock_data()
{
    QTest::addColumn<QString>("other");
    // An empty text means that the clipboard is left as the capture filled it.
    QTest::newRow("robustness: our own block, just captured") << QString();
    QTest::newRow("robustness: another instance's block") << QStringLiteral("Otro documento.");
}

void TestBlocks::pasteRefusesAMarkedBlock()
{
    QFETCH(QString, other);
    Fixture f;
    TMain &m = f.main;
    ui(m).richEdBrut->setWholeText(QStringLiteral("Un bloc.\r\nSur deux lignes. Et la suite"));
    ui(m).EdtNbrChars->setText(QStringLiteral("30"));
    capture(m);
    if (!other.isEmpty()) {
        auto *data = new QMimeData;
        // The text has nothing in common with the captured block, so the refusal can rest only on
        // the extra format and not on a comparison of texts.
        data->setText(other);
        data->setData(QStringLiteral("application/x-sorvane-block"), QByteArray("1"));
        // The clipboard takes ownership of the data, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
    }
    // The key goes to the source editor and not to the one that would receive the paste: the
    // shortcut has to work from there too.
    ui(m).richEdBrut->setFocus();
    QTest::keyClick(ui(m).richEdBrut, Qt::Key_F6);
    QCOMPARE(ui(m).richEdTrad->wholeText(), QString());
    QVERIFY(f.services.boxes.isEmpty());
    QCOMPARE(ui(m).StatusBarBrut->panelText(2),
             QStringLiteral("Bloc capturé par Sorvane, non traduit : pas collé (copiez sa traduction)"));
}

void TestBlocks::counterMatchesTheWalk_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("blockSize");
    QTest::addColumn<bool>("unique");
    QTest::addColumn<bool>("fallback");

    const QString prose =
        QStringLiteral("Une première phrase. Une deuxième, plus longue, qui continue un peu\u00A0! Et la "
                       "troisième\u00A0?\r\n"
                       "\r\nUn nouveau paragraphe. Il a des points... et des suites. Fin.\r\n");
    const QString list = QStringLiteral("Titre\r\nun élément de liste\r\nun autre élément\r\nencore un\r\n"
                                        "Une phrase enfin. Et une autre phrase pour finir.");
    QTest::newRow("prose to the end") << prose << 40 << false << false;
    QTest::newRow("a refusal in the middle") << list + prose << 30 << false << false;
    QTest::newRow("a refusal in the middle, fallback on") << list + prose << 30 << false << true;
    // Sixty letters in a row against N = 25: once the walk stands before them, neither a separator
    // nor a blank is within reach, so even the fallback has nowhere to cut.
    QTest::newRow("a long word even the fallback refuses")
        << QStringLiteral("Un début. ") + QString(60, QLatin1Char('x')) + QStringLiteral(" fin.") << 25
        << false << true;
    QTest::newRow("the unique separator")
        << QStringLiteral("un#deux#trois quatre#cinq six sept huit neuf#dix") << 12 << true << false;
    QTest::newRow("the unique separator, fallback on")
        << QStringLiteral("un#deux#trois quatre cinq six sept huit neuf#dix onze douze") << 12 << true
        << true;
    // The sentence takes 24 characters and leaves " Fin", 4 long. That is below the shortest
    // capture, so the walk ends there without counting as stopped.
    QTest::newRow("a tail shorter than a capture")
        << QStringLiteral("Une phrase assez longue. Fin") << 30 << false << false;
}

void TestBlocks::counterMatchesTheWalk()
{
    QFETCH(QString, text);
    QFETCH(int, blockSize);
    QFETCH(bool, unique);
    QFETCH(bool, fallback);
    Fixture f;
    TMain &m = f.main;
    m.workspace().mirror.separUnique = unique;
    m.workspace().mirror.uniqueSeparator = QStringLiteral("#");
    m.workspace().mirror.fallbackCut = fallback;
    // The mirror fields are plain values, and writing them tells nobody. This call passes the new
    // settings on to the counter.
    m.workspace().notifySettingsChanged();
    ui(m).EdtNbrChars->setText(QString::number(blockSize));
    ui(m).richEdBrut->setWholeText(text);
    // Read with no wait: a text this short is counted by the time it has been set.
    const std::optional<sorvane::cutting::BlockCount> rest = m.blockCounter().rest();
    QVERIFY(rest);
    // Taken before the captures, which shorten the source from its head. The stop is an offset in
    // the text as it stands now, and -1 means that the walk reaches the end.
    const QString stopText = rest->stopAt >= 0 ? ui(m).richEdBrut->wholeText().mid(rest->stopAt) : QString();

    // Capture until the button refuses: the count said how many it would take, and where.
    ui(m).CheckBoxCapture->setChecked(true);
    int captures = 0;
    // A box ends the loop, whether the head has no place to cut or too little is left. The click
    // that brings it is not counted. The limit of 1000 keeps a button that never refuses from
    // hanging the test.
    while (f.services.boxes.isEmpty() && captures < 1000) {
        ui(m).BtnCopy->click();
        if (f.services.boxes.isEmpty())
            ++captures;
    }
    QCOMPARE(captures, int(rest->blocks));
    if (rest->stopAt >= 0) {
        QCOMPARE(ui(m).richEdBrut->wholeText(), stopText);
        // The stop is named by the block that can't be taken: after 3 captures it is block 4.
        QVERIFY(f.panel(3).contains(QStringLiteral("arrêt au bloc %1").arg(captures + 1)));
    } else {
        QVERIFY(ui(m).richEdBrut->textLength() < kShortestCapture);
        QCOMPARE(f.panel(3), QStringLiteral("Bloc %1 / %1").arg(captures));
    }
}

void TestBlocks::counterInTheBackground()
{
    Fixture f;
    TMain &m = f.main;
    // From this length on, a text is counted in the background. The 400 sentences are far longer,
    // so the panel shows a placeholder until the event loop has run.
    m.blockCounter().setBackgroundFrom(1000);
    QString text;
    for (int i = 0; i < 400; ++i)
        text += QStringLiteral("Phrase numéro %1 du texte. ").arg(i);
    // A tail of 300 letters with no separator makes the walk stop. The full stop added further
    // down puts a separator within N = 500 of the last sentence, 302 characters with the blank,
    // and the walk then reaches the end.
    text += QString(300, QLatin1Char('x'));
    ui(m).EdtNbrChars->setText(QStringLiteral("500"));
    ui(m).richEdBrut->setWholeText(text);
    // This has to be checked before anything runs the event loop, or the count might already be
    // there.
    QCOMPARE(f.panel(3), QStringLiteral("…"));
    QTRY_VERIFY(m.blockCounter().rest().has_value());
    const sorvane::cutting::BlockCount expected = sorvane::cutting::countBlocks(
        ui(m).richEdBrut->wholeText(), sorvane::cutting::cutSettings(m.workspace()), kShortestCapture);
    QCOMPARE(m.blockCounter().rest()->blocks, expected.blocks);
    QCOMPARE(m.blockCounter().rest()->stopAt, expected.stopAt);
    QVERIFY(expected.stopAt > 0);
    QVERIFY(f.panel(3).startsWith(QStringLiteral("Bloc 0 / %1 — arrêt au bloc ").arg(expected.blocks)));

    // An edit during a count: the stale count never reaches the panel.
    ui(m).richEdBrut->moveCursor(QTextCursor::End);
    ui(m).richEdBrut->insertPlainText(QStringLiteral("."));
    QCOMPARE(f.panel(3), QStringLiteral("…"));
    QTRY_VERIFY(m.blockCounter().rest().has_value());
    // The count made before the edit had a stop and the new one has none, so -1 shows which of the
    // two arrived.
    QCOMPARE(m.blockCounter().rest()->stopAt, qsizetype(-1));
}

void TestBlocks::counterInSlicesKeepsTheRule()
{
    // Texts of random paragraphs (empty ones, ones longer than N, no separator for a while)
    // under random settings: the walk read a paragraph at a time gives what the rule gives
    // over the whole text.
    Fixture f;
    TMain &m = f.main;
    // With 0 no text is short enough to be counted at once, so the rounds below go through the
    // sliced walk, even with a few characters.
    m.blockCounter().setBackgroundFrom(0);
    QRandomGenerator random(17);
    const QStringList pieces = {
        QStringLiteral("Une phrase. "), QStringLiteral("mot "), QStringLiteral("sans-point"),
        QStringLiteral("Fin ! "),       QStringLiteral("#"),    QStringLiteral("\t")};
    for (int round = 0; round < 40; ++round) {
        QString text;
        const int paragraphs = 1 + int(random.bounded(30));
        for (int p = 0; p < paragraphs; ++p) {
            // From 0 to 11 pieces, so some paragraphs are empty and others have no separator at
            // all. The generator's seed is fixed, so a failure comes back with the same texts.
            const int count = int(random.bounded(12));
            for (int i = 0; i < count; ++i)
                text += pieces.at(int(random.bounded(pieces.size())));
            // The last paragraph gets no break, so a text may end on a visible character as well
            // as on a blank.
            if (p + 1 < paragraphs)
                text += QStringLiteral("\r\n");
        }
        m.workspace().mirror.separUnique = random.bounded(3) == 0;
        m.workspace().mirror.uniqueSeparator = QStringLiteral("#");
        m.workspace().mirror.fallbackCut = random.bounded(2) == 0;
        m.workspace().notifySettingsChanged();
        // From 1 to 60. Small values make paragraphs longer than N, where a cut has to be decided
        // inside a paragraph.
        ui(m).EdtNbrChars->setText(QString::number(1 + random.bounded(60)));
        ui(m).richEdBrut->setWholeText(text);
        m.blockCounter().recount();
        QTRY_VERIFY(m.blockCounter().rest().has_value());
        const sorvane::cutting::BlockCount expected = sorvane::cutting::countBlocks(
            ui(m).richEdBrut->wholeText(), sorvane::cutting::cutSettings(m.workspace()), kShortestCapture);
        QCOMPARE(m.blockCounter().rest()->blocks, expected.blocks);
        QCOMPARE(m.blockCounter().rest()->stopAt, expected.stopAt);
    }

    // Long enough for the walk to drop what it has walked past, inside one long paragraph too.
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral("Phrase %1 du texte.").arg(i) +
                (i % 7 == 0 ? QStringLiteral("\r\n") : QStringLiteral(" "));
    // No line break is added in this loop, so its 6000 sentences form one paragraph of more than
    // 120000 characters. The sentences before it are spread over many short ones.
    for (int i = 0; i < 6000; ++i)
        text += QStringLiteral("Une autre phrase %1. ").arg(i);
    // The tail is 42 characters long with no separator, and the fallback is off, so the walk is
    // refused there. The stop then lies near the end of the text, and an offset that went wrong
    // after a dropped part would show.
    text += QStringLiteral("\r\nsans-point-final-du-tout-ni-espace-ni-rien");
    m.workspace().mirror.separUnique = false;
    m.workspace().mirror.fallbackCut = false;
    m.workspace().notifySettingsChanged();
    ui(m).EdtNbrChars->setText(QStringLiteral("37"));
    ui(m).richEdBrut->setWholeText(text);
    m.blockCounter().recount();
    QTRY_VERIFY(m.blockCounter().rest().has_value());
    const sorvane::cutting::BlockCount expected = sorvane::cutting::countBlocks(
        ui(m).richEdBrut->wholeText(), sorvane::cutting::cutSettings(m.workspace()), kShortestCapture);
    // Makes sure that the text is long enough for the case to mean something before the two counts
    // are compared.
    QVERIFY(expected.stopAt > 100000);
    QCOMPARE(m.blockCounter().rest()->blocks, expected.blocks);
    QCOMPARE(m.blockCounter().rest()->stopAt, expected.stopAt);
}

void TestBlocks::counterFollowsEachCaptureWithoutAWalk()
{
    // A block taken off the head leaves the walk already counted, less that block: the count
    // follows at once, even for a text counted in the background, and stays the rule's own.
    Fixture f;
    TMain &m = f.main;
    m.blockCounter().setBackgroundFrom(0);
    ui(m).CheckBoxCapture->setChecked(true);
    QRandomGenerator random(23);
    const QStringList pieces = {
        QStringLiteral("Une phrase. "), QStringLiteral("mot "), QStringLiteral("sans-point"),
        QStringLiteral("Fin\u00A0! "),  QStringLiteral("#"),    QStringLiteral("  ")};
    // The parameter is the least length a capture may have. With 0 a short tail counts as well,
    // which is the number that blocksToTheEnd gives; with the usual value it is the one the panel
    // shows.
    const auto expected = [&m](qsizetype shortest) {
        return sorvane::cutting::countBlocks(ui(m).richEdBrut->wholeText(),
                                             sorvane::cutting::cutSettings(m.workspace()), shortest);
    };
    for (int round = 0; round < 12; ++round) {
        QString text;
        const int paragraphs = 1 + int(random.bounded(20));
        for (int p = 0; p < paragraphs; ++p) {
            const int count = int(random.bounded(14));
            for (int i = 0; i < count; ++i)
                text += pieces.at(int(random.bounded(pieces.size())));
            if (p + 1 < paragraphs)
                text += QStringLiteral("\r\n");
        }
        m.workspace().mirror.separUnique = random.bounded(4) == 0;
        m.workspace().mirror.uniqueSeparator = QStringLiteral("#");
        m.workspace().mirror.fallbackCut = random.bounded(2) == 0;
        m.workspace().notifySettingsChanged();
        ui(m).EdtNbrChars->setText(QString::number(10 + random.bounded(50)));
        ui(m).richEdBrut->setWholeText(text);
        QTRY_VERIFY(m.blockCounter().rest().has_value());
        // The list of boxes has to be empty on entry, so it is cleared at the end of each round.
        // The inner test leaves when the click was refused or took nothing off the source.
        for (int capture = 0; f.services.boxes.isEmpty() && capture < 200; ++capture) {
            const qsizetype before = ui(m).richEdBrut->textLength();
            ui(m).BtnCopy->click();
            if (!f.services.boxes.isEmpty() || ui(m).richEdBrut->textLength() == before)
                break;
            // No walk ran: the count is there as the capture returns.
            QVERIFY(m.blockCounter().rest().has_value());
            const sorvane::cutting::BlockCount rule = expected(kShortestCapture);
            QCOMPARE(m.blockCounter().rest()->blocks, rule.blocks);
            QCOMPARE(m.blockCounter().rest()->stopAt, rule.stopAt);
            QCOMPARE(m.blockCounter().blocksToTheEnd(), std::optional<qsizetype>(expected(0).blocks));
            // A capture moves one block from the remaining side to the taken side, so the total
            // stays: 0 of 5 becomes 1 of 5, with 4 remaining.
            QVERIFY(f.panel(3).startsWith(QStringLiteral("Bloc %1 / %2")
                                              .arg(m.workspace().walk.taken())
                                              .arg(m.workspace().walk.taken() + rule.blocks)));
        }
        f.services.boxes.clear();
    }
    // Any other edit needs a walk again, and gets the rule's count.
    ui(m).EdtNbrChars->setText(QStringLiteral("30"));
    // The repeated text has 20 times 52 characters, so position 200 further down is well inside it
    // and away from the head that the capture cuts.
    ui(m).richEdBrut->setWholeText(
        QStringLiteral("Un. Deux trois. Quatre cinq six. Sept huit neuf dix.").repeated(20));
    QTRY_VERIFY(m.blockCounter().rest().has_value());
    ui(m).BtnCopy->click();
    QVERIFY(m.blockCounter().rest().has_value());
    QTextCursor middle(ui(m).richEdBrut->document());
    middle.setPosition(200);
    middle.insertText(QStringLiteral("Ajout. "));
    // The edit drops the known count at once instead of leaving an outdated one to be read. The
    // new one comes when the event loop runs.
    QVERIFY(!m.blockCounter().rest().has_value());
    QTRY_VERIFY(m.blockCounter().rest().has_value());
    QCOMPARE(m.blockCounter().rest()->blocks, expected(kShortestCapture).blocks);
}

void TestBlocks::walkStepRule_data()
{
    // Lengths counted by hand, positions from 1; a capture takes at least 10 characters.
    QTest::addColumn<QString>("rest");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("blockSize");
    QTest::addColumn<bool>("unique");
    QTest::addColumn<bool>("fallback");
    // A positive number is the length of the next block, 0 says that the walk is over, and -1 that
    // there is text left but no place to cut it.
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("blanks"); // blanks that end the whole text
    const QString sentences = QStringLiteral("Une phrase. Deux phrases. Trois"); // 31, dots at 11 and 25
    QTest::newRow("nominal: last dot within N") << sentences << 31 << 20 << false << false << 11 << 0;
    QTest::newRow("nominal: a wider N reaches the next dot")
        << sentences << 31 << 30 << false << false << 25 << 0;
    QTest::newRow("nominal: ? and ! cut too")
        << QStringLiteral("Quoi? Oui! Non") << 14 << 500 << false << false << 10 << 0;
    QTest::newRow("edge: exactly ten characters")
        << QStringLiteral("abcdefghi.") << 10 << 500 << false << false << 10 << 0;
    QTest::newRow("edge: fewer than ten left ends the walk")
        << QStringLiteral("Fin.") << 4 << 500 << false << false << 0 << 0;
    QTest::newRow("edge: N below 1 ends the walk") << sentences << 31 << 0 << false << false << 0 << 0;
    // What is left may be longer than the text handed over. "The end is near" has to be judged by
    // the first, and the place to cut by the second: here the dot at 4, within N = 10.
    QTest::newRow("edge: only the head is given, what is left is longer")
        << QStringLiteral("abc. defghi") << 1000 << 10 << false << false << 4 << 0;
    QTest::newRow("error: no separator refuses")
        << QStringLiteral("sans point du tout ici") << 22 << 500 << false << false << -1 << 0;
    QTest::newRow("error: the dot beyond N refuses")
        << QStringLiteral("abcdefghijkl. x") << 15 << 5 << false << false << -1 << 0;
    // The break ends at 8 + 2 = 10, and the cut falls after both of its characters. The blank in
    // "ligne deux" comes later, yet the line break wins.
    QTest::newRow("fallback: after the last line break")
        << QStringLiteral("ligne un\r\nligne deux sans") << 25 << 500 << false << true << 10 << 0;
    QTest::newRow("fallback: after the last blank")
        << QStringLiteral("mot mot mot") << 11 << 500 << false << true << 8 << 0;
    QTest::newRow("fallback: a separator still comes first")
        << QStringLiteral("Un. deux\r\ntrois") << 15 << 500 << false << true << 3 << 0;
    // Nine letters, then CR at 10 and LF at 11. N = 10 sees the CR alone, which doesn't count as a
    // break, so the head is refused; with N = 11 in the next row the cut falls after the pair.
    QTest::newRow("fallback: a CR LF cut by N is no break")
        << QStringLiteral("abcdefghi\r\nxyz") << 14 << 10 << false << true << -1 << 0;
    QTest::newRow("fallback: the whole CR LF within N")
        << QStringLiteral("abcdefghi\r\nxyz") << 14 << 11 << false << true << 11 << 0;
    QTest::newRow("unique: the last # within N, dots ignored")
        << QStringLiteral("a.b#c.d#efghij") << 14 << 500 << true << false << 8 << 0;
    QTest::newRow("unique: no # within N refuses")
        << QStringLiteral("abcdefghij#k") << 12 << 5 << true << false << -1 << 0;
    // Five empty lines end the text: the last block takes them along, then the walk is over.
    const QString tail = QStringLiteral("Une phrase.\r\n\r\n\r\n\r\n\r\n"); // 11 + 10
    // The dot is at 11 and the ten blank characters after it end the text. They go along, 11 + 10
    // = 21, because left alone they would make a block with nothing to translate.
    QTest::newRow("blanks: the last block takes the blank tail")
        << tail << 21 << 80 << false << false << 21 << 10;
    QTest::newRow("blanks: the same with the fallback") << tail << 21 << 80 << false << true << 21 << 10;
    QTest::newRow("blanks: only blanks left end the walk")
        << QStringLiteral("\r\n\r\n\r\n\r\n\r\n") << 10 << 80 << false << true << 0 << 10;
    QTest::newRow("blanks: more text after the blanks, no end")
        << QStringLiteral("Une phrase.\r\n\r\nDeux.") << 20 << 80 << false << false << 20 << 0;
    // The blanks that end the text are added after the cut has been chosen, so the block may pass
    // N: the dot at 11 fits in 15, and the step is 11 + 20 = 31.
    QTest::newRow("blanks: a tail past N still goes with the last block")
        << QStringLiteral("Une phrase.") + QString(20, QLatin1Char(' ')) << 31 << 15 << false << false << 31
        << 20;
}

void TestBlocks::walkStepRule()
{
    QFETCH(QString, rest);
    QFETCH(int, left);
    QFETCH(int, blockSize);
    QFETCH(bool, unique);
    QFETCH(bool, fallback);
    QFETCH(int, step);
    QFETCH(int, blanks);
    sorvane::cutting::CutSettings settings;
    settings.blockSize = blockSize;
    // The settings hold the size as a number and as text, and the two are filled from the same
    // value so that they agree.
    settings.blockSizeText = QString::number(blockSize);
    settings.unique = unique;
    settings.uniqueSeparator = QStringLiteral("#");
    settings.fallback = fallback;
    QCOMPARE(sorvane::cutting::walkStep(rest, left, settings, sorvane::cutting::kShortestCapture, blanks),
             qsizetype(step));
}

void TestBlocks::counterCountsByHand_data()
{
    // Blocks and the offset of the refused head, walked by hand.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("blockSize");
    QTest::addColumn<bool>("fallback");
    QTest::addColumn<bool>("background");
    QTest::addColumn<int>("blocks");
    QTest::addColumn<int>("stopAt");
    const QString three = QStringLiteral("Un. Deux. Trois.");                   // 16: dots at 3, 9, 16
    const QString lines = QStringLiteral("Ligne un.\r\nLigne deux sans point"); // 32: dot at 9
    // The same rows run twice, counted at once and in the background. The two ways have to give
    // equal results, so the expected numbers are written once.
    for (const bool background : {false, true}) {
        const char *how = background ? " (in the background)" : "";
        QTest::newRow(qPrintable(QStringLiteral("one block%1").arg(QLatin1String(how))))
            << three << 500 << false << background << 1 << -1;
        // 3, then " Deux." (6), then " Trois." is 7 < 10.
        QTest::newRow(qPrintable(QStringLiteral("two blocks, a short tail%1").arg(QLatin1String(how))))
            << three << 6 << false << background << 2 << -1;
        // 3, then " Deux" holds no dot.
        QTest::newRow(qPrintable(QStringLiteral("refused after one%1").arg(QLatin1String(how))))
            << three << 5 << false << background << 1 << 3;
        // The stop is 0 here, the head itself. That is a real offset, which is why a walk without
        // a stop is told by -1 and not by 0.
        QTest::newRow(qPrintable(QStringLiteral("refused at once%1").arg(QLatin1String(how))))
            << QStringLiteral("Une phrase sans point final") << 500 << false << background << 0 << 0;
        QTest::newRow(qPrintable(QStringLiteral("too short to count%1").arg(QLatin1String(how))))
            << QStringLiteral("Court.") << 500 << false << background << 0 << -1;
        // "Aaaa. " five times: 5, then 6 three times; 7 left at 23.
        QTest::newRow(qPrintable(QStringLiteral("equal steps%1").arg(QLatin1String(how))))
            << QStringLiteral("Aaaa. ").repeated(5) << 6 << false << background << 4 << -1;
        QTest::newRow(qPrintable(QStringLiteral("refused after a line%1").arg(QLatin1String(how))))
            << lines << 500 << false << background << 1 << 9;
        // 9, the line break (2), "Ligne deux sans " (16), then "point" is 5 < 10.
        QTest::newRow(qPrintable(QStringLiteral("fallback to the end%1").arg(QLatin1String(how))))
            << lines << 500 << true << background << 3 << -1;
        // "Un. Deux." then five empty lines at N = 6: 3, then " Deux." with the blank tail.
        QTest::newRow(qPrintable(QStringLiteral("empty lines at the end%1").arg(QLatin1String(how))))
            << QStringLiteral("Un. Deux.\r\n\r\n\r\n\r\n\r\n") << 6 << false << background << 2 << -1;
        QTest::newRow(
            qPrintable(QStringLiteral("empty lines at the end, fallback%1").arg(QLatin1String(how))))
            << QStringLiteral("Un. Deux.\r\n\r\n\r\n\r\n\r\n") << 6 << true << background << 2 << -1;
    }
}

void TestBlocks::counterCountsByHand()
{
    QFETCH(QString, text);
    QFETCH(int, blockSize);
    QFETCH(bool, fallback);
    QFETCH(bool, background);
    QFETCH(int, blocks);
    QFETCH(int, stopAt);
    Fixture f;
    TMain &m = f.main;
    // The texts of the table are far shorter than a million characters and none is below 0, so
    // this one number decides which way they are counted.
    m.blockCounter().setBackgroundFrom(background ? 0 : 1000000);
    m.workspace().mirror.separUnique = false;
    m.workspace().mirror.fallbackCut = fallback;
    m.workspace().notifySettingsChanged();
    ui(m).EdtNbrChars->setText(QString::number(blockSize));
    ui(m).richEdBrut->setWholeText(text);
    // The offsets in the table suppose that the editor gives back the text as it was set, CR LF
    // included. A change there would shift the stops and look like a fault of the counter.
    QCOMPARE(ui(m).richEdBrut->wholeText(), text);
    m.blockCounter().recount();
    QTRY_VERIFY(m.blockCounter().rest().has_value());
    QCOMPARE(m.blockCounter().rest()->blocks, qsizetype(blocks));
    QCOMPARE(m.blockCounter().rest()->stopAt, qsizetype(stopAt));
    // The walk the other counter tests take as their reference gives the same.
    const sorvane::cutting::BlockCount walked =
        sorvane::cutting::countBlocks(text, sorvane::cutting::cutSettings(m.workspace()), 10);
    QCOMPARE(walked.blocks, qsizetype(blocks));
    QCOMPARE(walked.stopAt, qsizetype(stopAt));
}

// Ctrl+A then a paste of another text: the counter starts again from block 0; a capture's own
// removal, typing, or a paste in the middle keeps the count.
void TestBlocks::textReplacedWholeStartsANewWalk()
{
    Fixture f;
    TMain &m = f.main;
    ui(m).EdtNbrChars->setText(QStringLiteral("15"));
    ui(m).CheckBoxCapture->setChecked(true);
    ui(m).richEdBrut->setWholeText(QStringLiteral("Une phrase. Deux phrases. Trois phrases."));
    // With N = 15 this takes "Une phrase.", 11 characters, and the number of blocks taken becomes
    // 1.
    m.BtnCopyClick();
    QCOMPARE(m.workspace().walk.taken(), qsizetype(1));
    auto *source = ui(m).richEdBrut;
    source->setFocus();
    source->moveCursor(QTextCursor::End);
    QTest::keyClicks(source, QStringLiteral(" Fin."));
    // Text typed at the end belongs to the same walk, so the block already taken still counts.
    QCOMPARE(m.workspace().walk.taken(), qsizetype(1));
    QGuiApplication::clipboard()->setText(QStringLiteral("Un autre texte. Tout neuf."));
    // Select all and paste go through real keys, the way a user replaces a text, and not through
    // setWholeText.
    QTest::keyClick(source, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(source, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(source->wholeText(), QStringLiteral("Un autre texte. Tout neuf."));
    QCOMPARE(m.workspace().walk.taken(), qsizetype(0));
    m.blockCounter().recount();
    QTRY_VERIFY(f.panel(3).startsWith(QStringLiteral("Bloc 0 / ")));
}

void TestBlocks::statusTextsReadWhole()
{
    // At the window's own size the counter's stop is read whole; the capture report gives way
    // only for it, and takes back its width when the counter is short again.
    Fixture f;
    TMain &m = f.main;
    auto *report = ui(m).StatusBarBrut->findChild<QLabel *>(QStringLiteral("panel2"));
    auto *counter = ui(m).StatusBarBrut->findChild<QLabel *>(QStringLiteral("panel3"));
    QVERIFY(report && counter);
    // Compares the width of the text in the panel's own font with the room inside its margins. A
    // text may be set in full and still be cut on screen.
    const auto fits = [](const QLabel *panel) {
        return panel->fontMetrics().horizontalAdvance(panel->text()) <= panel->contentsRect().width();
    };
    QString text;
    for (int i = 0; i < 400; ++i)
        text += QStringLiteral("Phrase numéro %1. ").arg(i);
    // The forty letters without a separator exceed N = 30, so the walk stops and the counter shows
    // its long form. Without them it goes back to the short one.
    ui(m).richEdBrut->setWholeText(text + QString(40, QLatin1Char('x')));
    ui(m).EdtNbrChars->setText(QStringLiteral("30"));
    QVERIFY(f.panel(3).contains(QStringLiteral("arrêt au bloc")));
    // The layout follows the new text when the event loop runs, so widths are waited for, while
    // texts are compared at once.
    QTRY_VERIFY(fits(counter));
    QVERIFY(report->width() < 250);

    ui(m).richEdBrut->setWholeText(text);
    QVERIFY(!f.panel(3).contains(QStringLiteral("arrêt")));
    QTRY_COMPARE(report->width(), 250);

    // A report longer than its panel uses what the counter leaves; the bar's minimum stays as
    // designed, so the window can still be made narrower.
    const int narrowest = ui(m).StatusBarBrut->minimumSizeHint().width();
    ui(m).StatusBarBrut->setPanelText(
        2, QStringLiteral("Ce caractère n° 30 est un point de référence — un peu plus"));
    QTRY_VERIFY(report->width() > 250);
    QVERIFY(fits(counter));
    QCOMPARE(ui(m).StatusBarBrut->minimumSizeHint().width(), narrowest);

    // Still too long: the whole text shows in a hint.
    const QString longReport = QString(300, QLatin1Char('m'));
    ui(m).StatusBarBrut->setPanelText(2, longReport);
    QTRY_VERIFY(!fits(report));
    // The help event is built and sent by hand, since no mouse rests on the panel during the test.
    // It is handled before sendEvent returns, but the hint may take a moment to show.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), report->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(report, &help);
    QTRY_COMPARE(QToolTip::text(), longReport);
}

void TestBlocks::clickShowsTheStop()
{
    Fixture f;
    TMain &m = f.main;
    const QString head = QStringLiteral("Une phrase. Une autre phrase.");
    ui(m).richEdBrut->setWholeText(head + QStringLiteral("\r\nTitre sans point suffisamment long\r\nSuite."));
    // The two sentences take 11 + 18 = 29 characters and fit in 30 as one block. The next 30 hold
    // no separator, so block 2 is the one refused.
    ui(m).EdtNbrChars->setText(QStringLiteral("30"));
    QCOMPARE(f.panel(3), QStringLiteral("Bloc 0 / 1 — arrêt au bloc 2"));
    auto *panel = ui(m).StatusBarBrut->findChild<QLabel *>(QStringLiteral("panel3"));
    QVERIFY(panel);
    QCOMPARE(panel->palette().color(QPalette::WindowText), QColor(Qt::red));
    QTest::mouseClick(panel, Qt::LeftButton);
    // The walk stops at the line break after the second sentence: the caret stands before it.
    QCOMPARE(ui(m).richEdBrut->textCursor().position(), int(head.size()));
    // A window that the platform has not made active can't give focus to a child, so the focus is
    // asked for only when the window is active.
    QVERIFY(ui(m).richEdBrut->hasFocus() || !m.isActiveWindow());

    // A separator added there lets the walk reach the end.
    ui(m).richEdBrut->setWholeText(head + QStringLiteral("\r\nTitre. Suite."));
    QCOMPARE(f.panel(3), QStringLiteral("Bloc 0 / 2"));
    QVERIFY(panel->palette().color(QPalette::WindowText) != QColor(Qt::red));
}

void TestBlocks::counterFollowsSettings()
{
    Fixture f;
    TMain &m = f.main;
    ui(m).richEdBrut->setWholeText(QStringLiteral("Titre\r\nUne phrase. Une autre."));
    ui(m).EdtNbrChars->setText(QStringLiteral("10"));
    // The first 10 characters are the title, its break and "Une": no separator, so nothing can be
    // taken and the stop is already at block 1.
    QCOMPARE(f.panel(3), QStringLiteral("Bloc 0 / 0 — arrêt au bloc 1"));
    m.workspace().mirror.fallbackCut = true;
    m.workspace().notifySettingsChanged();
    // With the fallback the steps are 7 after the line break, 4 after a blank, 7 at the dot and 5
    // after a blank. The 6 characters left are too few for a capture, which makes 4 blocks.
    QCOMPARE(f.panel(3), QStringLiteral("Bloc 0 / 4"));
    ui(m).EdtNbrChars->setText(QStringLiteral("500"));
    // The size field reaches the counter without notifySettingsChanged. With N = 500 the last dot
    // is within reach, so the whole text is one block.
    QCOMPARE(f.panel(3), QStringLiteral("Bloc 0 / 1"));
}

void TestBlocks::stepBackInModeTrad()
{
    Fixture f;
    TMain &m = f.main;
    const QString text = QStringLiteral("\r\nUn. Deux.\r\n\r\nTrois. Quatre. Fin");
    ui(m).richEdBrut->setWholeText(text);
    // The blocks are 11, 10 and 8 long, line breaks included, and " Fin" stays behind as a tail
    // too short to take.
    ui(m).EdtNbrChars->setText(QStringLiteral("12"));
    QVERIFY(!ui(m).itemAnnulerCapture->isEnabled());
    QCOMPARE(ui(m).itemAnnulerCapture->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F5));
    const QString first = f.panel(3);
    QCOMPARE(first, QStringLiteral("Bloc 0 / 3"));

    capture(m);
    capture(m);
    capture(m);
    QCOMPARE(f.panel(3), QStringLiteral("Bloc 3 / 3"));
    QCOMPARE(ui(m).richEdBrut->wholeText(), QStringLiteral(" Fin"));
    QVERIFY(ui(m).itemAnnulerCapture->isEnabled());

    // Taken back one by one: each block returns to the head as it was cut.
    QTest::keyClick(&m, Qt::Key_F5, Qt::ShiftModifier);
    QCOMPARE(ui(m).richEdBrut->wholeText(), QStringLiteral(" Quatre. Fin"));
    // The report goes back to the block that is now the last one taken: two line breaks and
    // "Trois.", 4 + 6 = 10 characters. The last block kept in the workspace follows it.
    QCOMPARE(f.panel(2), QStringLiteral("10 caractères capturés"));
    QCOMPARE(f.panel(3), QStringLiteral("Bloc 2 / 3"));
    QCOMPARE(m.workspace().lastBlock, QStringLiteral("\r\n\r\nTrois."));
    ui(m).itemAnnulerCapture->trigger();
    ui(m).itemAnnulerCapture->trigger();
    // After the third step back the source is equal to the text set at first, breaks included, and
    // the report and the counter show their first texts again.
    QCOMPARE(ui(m).richEdBrut->wholeText(), text);
    QCOMPARE(f.panel(2), QStringLiteral("Nombre de caractères capturés"));
    QCOMPARE(f.panel(3), first);
    QVERIFY(!ui(m).itemAnnulerCapture->isEnabled());
    QCOMPARE(ui(m).itemAnnulerCapture->toolTip(), QStringLiteral(" Aucune capture à annuler "));

    // The walk again gives the same blocks.
    capture(m);
    // A step back has to leave nothing behind that would change the cut, so the first block comes
    // out as it did before.
    QCOMPARE(m.workspace().lastBlock, QStringLiteral("\r\nUn. Deux."));
}

void TestBlocks::stepBackRefusedAfterAnEdit()
{
    Fixture f;
    TMain &m = f.main;
    QString rest;
    for (int i = 0; i < 6; ++i)
        rest += QStringLiteral(" Une phrase de plus.");
    ui(m).richEdBrut->setWholeText(QStringLiteral("Un. Deux.") + rest);
    // "Un. Deux." is 9 long and fits in 10, so the capture leaves exactly the six added sentences,
    // 120 characters.
    ui(m).EdtNbrChars->setText(QStringLiteral("10"));
    capture(m);
    QCOMPARE(ui(m).richEdBrut->wholeText(), rest);
    // An edit far from the head leaves the step back possible.
    ui(m).richEdBrut->moveCursor(QTextCursor::End);
    // The edit is more than a hundred characters away from the place where the block would go
    // back.
    ui(m).richEdBrut->insertPlainText(QStringLiteral(" Six."));
    QVERIFY(ui(m).itemAnnulerCapture->isEnabled());
    // An edit at the head does not.
    ui(m).richEdBrut->moveCursor(QTextCursor::Start);
    ui(m).richEdBrut->insertPlainText(QStringLiteral("X"));
    QVERIFY(!ui(m).itemAnnulerCapture->isEnabled());
    QCOMPARE(ui(m).itemAnnulerCapture->toolTip(),
             QStringLiteral(" Le début du texte a changé depuis la capture "));
    // A disabled action ignores the trigger, so the text has to stay as it is, with the X at its
    // head and the words added at its end.
    ui(m).itemAnnulerCapture->trigger();
    QCOMPARE(ui(m).richEdBrut->wholeText(), QStringLiteral("X") + rest + QStringLiteral(" Six."));
    // Undoing the edit makes it possible again.
    ui(m).richEdBrut->undo();
    // The action follows the text and not the number of edits made: once the head is again what
    // the capture left, the block can go back in front of it.
    QVERIFY(ui(m).itemAnnulerCapture->isEnabled());
    ui(m).itemAnnulerCapture->trigger();
    // The addition at the end outlives the step back, which puts the block back at the head and
    // does not restore an older copy of the text.
    QCOMPARE(ui(m).richEdBrut->wholeText(), QStringLiteral("Un. Deux.") + rest + QStringLiteral(" Six."));
}

void TestBlocks::newTextStartsTheWalkAgain()
{
    Fixture f;
    TMain &m = f.main;
    ui(m).richEdBrut->setWholeText(QStringLiteral("Un. Deux. Trois et quatre. Cinq."));
    ui(m).EdtNbrChars->setText(QStringLiteral("20"));
    capture(m);
    // 9 characters are taken, and " Trois et quatre." takes 17 more. " Cinq." is then below the
    // shortest capture, so the total is 2.
    QCOMPARE(f.panel(3), QStringLiteral("Bloc 1 / 2"));
    ui(m).richEdBrut->selectAll();
    setClipboard(QStringLiteral("Autre texte. Tout neuf."));
    m.btnPasteClick();
    QCOMPARE(f.panel(3), QStringLiteral("Bloc 0 / 2"));
    // The captured block belongs to the text that was replaced. Putting it back at the head of the
    // new one would mix the two.
    QVERIFY(!ui(m).itemAnnulerCapture->isEnabled());
}

void TestBlocks::stepBackInModeVadel()
{
    Fixture f;
    TMain &m = f.main;
    sorvane::workspace::Workspace &ws = m.workspace();
    ws.mirror.modeTrad = false;
    ws.mirror.modeVadel = true;
    ui(m).richEdBrut->setWholeText(QStringLiteral("\r\nUn. Deux.\r\n\r\nTrois. Quatre. Fin"));
    ui(m).EdtNbrChars->setText(QStringLiteral("12"));
    QCOMPARE(f.panel(3), QStringLiteral("Bloc 0 / 3"));

    // The window is parented to the main window but lives on the stack. Declared after the
    // fixture, it is destroyed before it, so the parent has no child left to delete.
    TBoxCapture box(ws, &m);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.richEdCapture->wholeText(), QStringLiteral("\r\nUn. Deux."));
    // Showing the window has already taken a block off the source, but nothing has been accepted,
    // so there is nothing to go back to and the counter stays at 0.
    QVERIFY(!box.btnPrecedent->isEnabled()); // the first block of the session
    QCOMPARE(QString(box.btnPrecedent->text()).remove(QLatin1Char('&')), QStringLiteral("Bloc précédent"));
    QCOMPARE(box.btnPrecedent->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Left));
    QCOMPARE(f.panel(3), QStringLiteral("Bloc 0 / 3"));

    // The edit lost the leading line break: the acceptance puts it back.
    box.richEdCapture->setPlainText(QStringLiteral("One. Two."));
    // One click does three things in order: it adds the edited text to the translation, counts the
    // block as taken, and brings the next one from the source.
    box.btnOK->click();
    QCOMPARE(ui(m).richEdTrad->wholeText(), QStringLiteral("\r\nOne. Two."));
    QCOMPARE(box.richEdCapture->wholeText(), QStringLiteral("\r\n\r\nTrois."));
    QCOMPARE(f.panel(3), QStringLiteral("Bloc 1 / 3"));
    QVERIFY(box.btnPrecedent->isEnabled());

    box.btnPrecedent->click();
    QCOMPARE(ui(m).richEdTrad->wholeText(), QString());
    // The step back brings the translation as it was accepted, with its line break, and not the
    // source block: the work done on it is not lost. The block that was on show returns to the
    // source first in line.
    QCOMPARE(box.richEdCapture->wholeText(), QStringLiteral("\r\nOne. Two."));
    QCOMPARE(ui(m).richEdBrut->wholeText(), QStringLiteral("\r\n\r\nTrois. Quatre. Fin"));
    QCOMPARE(f.panel(3), QStringLiteral("Bloc 0 / 3"));
    QVERIFY(!box.btnPrecedent->isEnabled());

    // Accepted again, then two more; the step back then takes the last one only.
    box.btnOK->click();
    box.btnOK->click();
    QCOMPARE(ui(m).richEdTrad->wholeText(), QStringLiteral("\r\nOne. Two.\r\n\r\nTrois."));
    QCOMPARE(box.richEdCapture->wholeText(), QStringLiteral(" Quatre."));
    QCOMPARE(f.panel(3), QStringLiteral("Bloc 2 / 3"));
    box.btnPrecedent->click();
    QCOMPARE(ui(m).richEdTrad->wholeText(), QStringLiteral("\r\nOne. Two."));
    QCOMPARE(box.richEdCapture->wholeText(), QStringLiteral("\r\n\r\nTrois."));
    QCOMPARE(ui(m).richEdBrut->wholeText(), QStringLiteral(" Quatre. Fin"));
    QCOMPARE(f.panel(3), QStringLiteral("Bloc 1 / 3"));
    // The window keeps its own copy of what it has accepted. It has to shrink with the editor at a
    // step back, or the two would differ from here on.
    QCOMPARE(box.accumulator(), ui(m).richEdTrad->wholeText());
    box.close();
    // The block on show went back to the source at the close.
    QCOMPARE(ui(m).richEdBrut->wholeText(), QStringLiteral("\r\n\r\nTrois. Quatre. Fin"));
    // Closing gives back the block on show, which was not accepted, so the count of blocks taken
    // does not move.
    QCOMPARE(f.panel(3), QStringLiteral("Bloc 1 / 3"));
}

void TestBlocks::stepBackAcrossTheModes()
{
    Fixture f;
    TMain &m = f.main;
    sorvane::workspace::Workspace &ws = m.workspace();
    ui(m).richEdBrut->setWholeText(QStringLiteral("Un. Deux. Trois. Quatre."));
    // With N = 8 the blocks are 3, 6 and 7 long. " Quatre.", the 8 characters left, is below the
    // shortest capture, which gives 3 blocks in all.
    ui(m).EdtNbrChars->setText(QStringLiteral("8"));
    capture(m);
    QCOMPARE(f.panel(3), QStringLiteral("Bloc 1 / 3"));
    QVERIFY(ui(m).itemAnnulerCapture->isEnabled());

    ws.mirror.modeTrad = false;
    ws.mirror.modeVadel = true;
    {
        // The inner scope destroys the window before the source is checked and before a second
        // window is opened on the same workspace.
        TBoxCapture box(ws, &m);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(box.richEdCapture->wholeText(), QStringLiteral(" Deux."));
        QVERIFY(!box.btnPrecedent->isEnabled()); // the capture before the window is not its own
        box.btnOK->click();
        QCOMPARE(f.panel(3), QStringLiteral("Bloc 2 / 3"));
        QVERIFY(box.btnPrecedent->isEnabled());
        box.close();
    }
    // The block on show went back; the accepted one stands between the capture and the head.
    QCOMPARE(ui(m).richEdBrut->wholeText(), QStringLiteral(" Trois. Quatre."));
    QCOMPARE(f.panel(3), QStringLiteral("Bloc 2 / 3"));
    // " Deux." was accepted in the window and has left the source. Putting "Un." back now would
    // set it right before " Trois.", out of its place, so the step back is refused.
    QVERIFY(!ui(m).itemAnnulerCapture->isEnabled());
    QCOMPARE(ui(m).itemAnnulerCapture->toolTip(),
             QStringLiteral(" Le début du texte a changé depuis la capture "));
    ui(m).itemAnnulerCapture->trigger();
    QCOMPARE(ui(m).richEdBrut->wholeText(), QStringLiteral(" Trois. Quatre."));

    // A window of its own takes back only its own acceptances.
    TBoxCapture again(ws, &m);
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(again.richEdCapture->wholeText(), QStringLiteral(" Trois."));
    QVERIFY(!again.btnPrecedent->isEnabled());
    // Called directly, past the disabled button, the step back still has to refuse. The
    // translation accepted in the first window then stays in the editor.
    QVERIFY(!again.BlocPrecedent());
    QCOMPARE(ui(m).richEdTrad->wholeText(), QStringLiteral(" Deux."));
    again.close();
    QCOMPARE(f.panel(3), QStringLiteral("Bloc 2 / 3"));
}

// The macro creates the application object before the tests run. The widgets and the clipboard
// used above can't work without it.
QTEST_MAIN(TestBlocks)
#include "tst_blocks.moc"
