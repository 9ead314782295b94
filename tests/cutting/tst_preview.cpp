/*
 * Drives a real main window to check the button that previews where a block of N characters ends.
 * A test writes the settings and the source text, clicks the button, then reads the result: the
 * report in a status bar panel, the caret, the scroll position and the message boxes kept by the
 * scripted services. Other steps capture a block to compare it with the preview, or move the mouse
 * over the button for its hint. Each test builds its own Fixture, but the locale and the hint
 * settings belong to the whole process.
 */
#include "MainControls.h"
#include "MainFixture.h"
#include "app/MainWindow.h"
#include "platform/ScriptedServices.h"
#include "text/AnsiText.h"
#include "text/TextEditors.h"
#include "widgets/BgrColor.h"
#include "widgets/Hints.h"
#include "widgets/StatusPanels.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

using sorvane::testsupport::ui;

namespace platform = sorvane::platform;

namespace {

// A shown, active main window on an empty folder, with scripted message boxes.
struct Fixture : sorvane::testsupport::MainFixture
{
    sorvane::workspace::Workspace &ws() { return main.workspace(); }
    QString panel() const { return ui(main).StatusBarBrut->panelText(2); }
    // Characters before the caret, a line break counting two.
    qsizetype caretAfter() const
    {
        // textCursor() returns a copy, so selecting back to position 0 does not touch the editor's
        // own caret or selection. report() counts on that when it checks for a selection after
        // calling this.
        QTextCursor cursor = ui(main).richEdBrut->textCursor();
        cursor.setPosition(0, QTextCursor::KeepAnchor);
        return sorvane::text::withCrLf(cursor.selectedText()).size();
    }
    // Writes the settings straight into the workspace and tells no one. A test that needs the
    // window to hear of a change calls notifySettingsChanged() afterwards, as fallbackNote() does.
    void useSeparators(bool standard, bool unique, const QString &caption)
    {
        ws().mirror.separsStd = standard;
        ws().mirror.separUnique = unique;
        ws().mirror.uniqueSeparator = caption;
    }
};

QString withAt(qsizetype length, qsizetype at, QChar ch)
{
    QString text(length, QLatin1Char('a'));
    text[at - 1] = ch;
    return text;
}

// Line feed first, then carriage return: the reverse of the pair used in the texts. The hints are
// compared character by character, so the order matters.
const QString kBreak = QStringLiteral("\n\r");

} // namespace

class TestPreview : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void report_data();
    void report();
    void fallbackNote_data();
    void fallbackNote();
    void emptyText();
    void caretLineAtTop_data();
    void caretLineAtTop();
    void caretLineAtTopInWrappedText();
    void clickChangesNoText();
    void hint_data();
    void hint();
    void hintSettingsHoldForEveryHint();
};

void TestPreview::initTestCase()
{
    // The default locale is process-wide, so setting it here, before the first window is built,
    // covers all the tests.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

// caretAfter counts a line break as two characters, as N does. An expected text of "(kept)" means
// the panel must stay as it was, while an empty one means the click must clear it.
void TestPreview::report_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("blockSize");
    QTest::addColumn<bool>("standard");
    QTest::addColumn<bool>("unique");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expected"); // the panel's text; "(kept)" when it must not change
    QTest::addColumn<qsizetype>("caretAfter");

    const QString kept = QStringLiteral("(kept)");
    QTest::newRow("nominal: full stop at N")
        << withAt(600, 500, QLatin1Char('.')) << QStringLiteral("500") << true << false << QString()
        << QStringLiteral("Ce caractère n° 500 est un point de référence") << qsizetype(500);
    QTest::newRow("nominal: question mark at N")
        << withAt(600, 20, QLatin1Char('?')) << QStringLiteral("20") << true << false << QString()
        << QStringLiteral("Ce caractère n° 20 est un point de référence") << qsizetype(20);
    QTest::newRow("nominal: space at N")
        << withAt(600, 500, QLatin1Char(' ')) << QStringLiteral("500") << true << false << QString()
        << QStringLiteral("Ce caractère n° 500 est une \"espace\"") << qsizetype(500);
    QTest::newRow("nominal: letter e at N")
        << withAt(600, 500, QLatin1Char('e')) << QStringLiteral("500") << true << false << QString()
        << QStringLiteral("Ce caractère n° 500 est un \"e\"") << qsizetype(500);
    QTest::newRow("nominal: N = 1 names the first character")
        << QStringLiteral("Bonjour. Suite") << QStringLiteral("1") << true << false << QString()
        << QStringLiteral("Ce caractère n° 1 est un \"B\"") << qsizetype(1);
    // N = 4 falls on the return, but the editor holds a break as one step and has no caret
    // position inside it. The report names character 4 and the caret stands after the pair, at 5,
    // as in the next row.
    QTest::newRow("line break: carriage return at N named, caret after the pair")
        << QStringLiteral("abc\r\ndef") << QStringLiteral("4") << true << false << QString()
        << QStringLiteral("Ce caractère n° 4 est un \"retour chariot\"") << qsizetype(5);
    QTest::newRow("line break: line feed at N named")
        << QStringLiteral("abc\r\ndef") << QStringLiteral("5") << true << false << QString()
        << QStringLiteral("Ce caractère n° 5 est un \"saut de ligne\"") << qsizetype(5);
    QTest::newRow("line break: counted as two characters before N")
        << QStringLiteral("ab\r\ncd.ef") << QStringLiteral("7") << true << false << QString()
        << QStringLiteral("Ce caractère n° 7 est un point de référence") << qsizetype(7);
    QTest::newRow("unique: separator at N")
        << QStringLiteral("ab#cd") << QStringLiteral("3") << false << true << QStringLiteral("#")
        << QStringLiteral("Ce caractère n° 3 est votre séparateur \"#\" de référence") << qsizetype(3);
    QTest::newRow("unique: a full stop is an ordinary character")
        << QStringLiteral("ab.cd") << QStringLiteral("3") << false << true << QStringLiteral("#")
        << QStringLiteral("Ce caractère n° 3 est un \".\"") << qsizetype(3);
    QTest::newRow("unique: space at N")
        << QStringLiteral("ab cd") << QStringLiteral("3") << false << true << QStringLiteral("#")
        << QStringLiteral("Ce caractère n° 3 est une \"espace\"") << qsizetype(3);
    // The report compares the character with the whole stored string, so "#" is an ordinary
    // character when "#+" is stored. The hint, by contrast, quotes the first character alone.
    QTest::newRow("unique: compared with the whole stored separator")
        << QStringLiteral("ab#cd") << QStringLiteral("3") << false << true << QStringLiteral("#+")
        << QStringLiteral("Ce caractère n° 3 est un \"#\"") << qsizetype(3);
    // With both ticked the unique separator is ignored: "#" at 3 is reported as any other
    // character, and the stop at 4, in the next row, as a point.
    QTest::newRow("both ticked: the standard separators speak")
        << QStringLiteral("ab#.c") << QStringLiteral("3") << true << true << QStringLiteral("#")
        << QStringLiteral("Ce caractère n° 3 est un \"#\"") << qsizetype(3);
    QTest::newRow("both ticked: a full stop is a point")
        << QStringLiteral("ab#.c") << QStringLiteral("4") << true << true << QStringLiteral("#")
        << QStringLiteral("Ce caractère n° 4 est un point de référence") << qsizetype(4);
    QTest::newRow("neither ticked: no report, caret still placed")
        << QStringLiteral("ab#.c") << QStringLiteral("4") << false << false << QStringLiteral("#") << kept
        << qsizetype(4);
    // N = 500 is past the end, so the last character, number 4, is reported instead. The word
    // "restant" appears when that character is a separator; the next row, ending in a letter, does
    // without it.
    QTest::newRow("beyond the text: a last full stop remains")
        << QStringLiteral("Fin.") << QStringLiteral("500") << true << false << QString()
        << QStringLiteral("Ce caractère restant n° 4 est un point de référence") << qsizetype(4);
    QTest::newRow("beyond the text: a last letter")
        << QStringLiteral("Fin") << QStringLiteral("500") << true << false << QString()
        << QStringLiteral("Ce caractère n° 3 est un \"n\"") << qsizetype(3);
    QTest::newRow("beyond the text: a last space")
        << QStringLiteral("Fin ") << QStringLiteral("500") << true << false << QString()
        << QStringLiteral("Ce caractère n° 4 est une \"espace\"") << qsizetype(4);
    QTest::newRow("beyond the text: a last unique separator remains")
        << QStringLiteral("Fin#") << QStringLiteral("500") << false << true << QStringLiteral("#")
        << QStringLiteral("Ce caractère restant n° 4 est votre séparateur \"#\" de référence")
        << qsizetype(4);
    QTest::newRow("beyond the text: a last line break")
        << QStringLiteral("Fin.\r\n") << QStringLiteral("500") << true << false << QString()
        << QStringLiteral("Ce caractère n° 6 est un \"saut de ligne\"") << qsizetype(6);
    QTest::newRow("beyond the text: neither ticked") << QStringLiteral("Fin.") << QStringLiteral("500")
                                                     << false << false << QString() << kept << qsizetype(4);
    // Zero is not treated as a number past the end: no last character is reported, the panel is
    // cleared and the caret goes to the start.
    QTest::newRow("N = 0 names no character: the panel empties")
        << QStringLiteral("Fin.") << QStringLiteral("0") << true << false << QString() << QString()
        << qsizetype(0);
    // N = 3 falls on the first half of a surrogate pair. The whole character is shown, and the
    // caret stands after both halves, at 4.
    QTest::newRow("a character outside the basic plane stays whole")
        << QStringLiteral("ab\U0001F600cd") << QStringLiteral("3") << true << false << QString()
        << QStringLiteral("Ce caractère n° 3 est un \"\U0001F600\"") << qsizetype(4);
}

void TestPreview::report()
{
    QFETCH(QString, text);
    QFETCH(QString, blockSize);
    QFETCH(bool, standard);
    QFETCH(bool, unique);
    QFETCH(QString, caption);
    QFETCH(QString, expected);
    QFETCH(qsizetype, caretAfter);

    Fixture f;
    TMain &m = f.main;
    f.useSeparators(standard, unique, caption);
    ui(m).richEdBrut->setWholeText(text);
    ui(m).EdtNbrChars->setText(blockSize);
    // A known text in the panel lets the comparison tell a panel left alone from one that was
    // cleared or rewritten.
    ui(m).StatusBarBrut->setPanelText(2, QStringLiteral("avant"));
    // The focus starts in the other editor, so finding it in richEdBrut at the end proves that the
    // click moved it there.
    ui(m).richEdTrad->setFocus();

    QTest::mouseClick(ui(m).btnGetCursor, Qt::LeftButton);

    QCOMPARE(f.panel(), expected == QStringLiteral("(kept)") ? QStringLiteral("avant") : expected);
    QCOMPARE(f.caretAfter(), caretAfter);
    QVERIFY(!ui(m).richEdBrut->textCursor().hasSelection());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ui(m).richEdBrut));
    QVERIFY(f.services.boxes.isEmpty());
}

// Each row ties the note in the panel to what the capture then takes, so the preview and the cut
// cannot drift apart unnoticed.
void TestPreview::fallbackNote_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("unique");
    QTest::addColumn<bool>("fallback");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("captured"); // what the next capture takes; 0 when it is refused

    // N is 20 throughout; the 20th character is a letter unless said otherwise.
    const QString noStop = QStringLiteral("un deux\r\ntrois quatre cinq six.");
    QTest::newRow("off: the report alone, even with no separator")
        << noStop << false << false << QStringLiteral("Ce caractère n° 20 est un \"r\"") << 0;
    QTest::newRow("on, a separator in the span: the report alone")
        << QStringLiteral("Un deux. Trois quatre cinq six.") << false << true
        << QStringLiteral("Ce caractère n° 20 est un \"r\"") << 8;
    // The break takes characters 8-9 and the last blank in the span is at 15. The break wins
    // although it gives the shorter block, and the number shown is that of its line feed.
    QTest::newRow("on, no separator: the cut after the last line break, the pair whole")
        << noStop << false << true
        << QStringLiteral("Ce caractère n° 20 est un \"r\" — coupe au saut de ligne n° 9") << 9;
    QTest::newRow("on, no separator nor line break: the cut after the last blank")
        << QStringLiteral("un deux trois quatre cinq six.") << false << true
        << QStringLiteral("Ce caractère n° 20 est un \"e\" — coupe à l'espace n° 14") << 14;
    QTest::newRow("on, nothing to cut on: the capture will be refused")
        << QStringLiteral("abcdefghijklmnopqrstuvwxyz.") << false << true
        << QStringLiteral("Ce caractère n° 20 est un \"t\" — capture refusée") << 0;
    // The stop at 3 does not count in unique mode, and "#" is character 22, past N = 20. The last
    // blank in the span, at 15, is used.
    QTest::newRow("on, unique separator: a full stop is no separator")
        << QStringLiteral("un. deux trois quatre#") << true << true
        << QStringLiteral("Ce caractère n° 20 est un \"r\" — coupe à l'espace n° 15") << 15;
}

void TestPreview::fallbackNote()
{
    QFETCH(QString, text);
    QFETCH(bool, unique);
    QFETCH(bool, fallback);
    QFETCH(QString, expected);
    QFETCH(int, captured);
    Fixture f;
    TMain &m = f.main;
    f.useSeparators(!unique, unique, QStringLiteral("#"));
    f.ws().mirror.fallbackCut = fallback;
    // The settings were written directly into the workspace, so the window is told here, before
    // the click that depends on them.
    f.ws().notifySettingsChanged();
    ui(m).richEdBrut->setWholeText(text);
    ui(m).EdtNbrChars->setText(QStringLiteral("20"));
    ui(m).btnGetCursor->click();
    QCOMPARE(f.panel(), expected);

    // The note says what the capture then does.
    ui(m).CheckBoxCapture->setChecked(true);
    ui(m).BtnCopy->click();
    // A capture puts exactly the announced number of characters on the clipboard, without a
    // message. A refusal shows one box and must leave the source text whole.
    if (captured > 0) {
        QVERIFY(f.services.boxes.isEmpty());
        QCOMPARE(QApplication::clipboard()->text(), text.left(captured));
    } else {
        QCOMPARE(f.services.boxes.size(), 1);
        QCOMPARE(ui(m).richEdBrut->wholeText(), text);
    }
}

void TestPreview::emptyText()
{
    Fixture f;
    TMain &m = f.main;
    // The panel starts with the message of an earlier capture. The click on an empty text has to
    // clear it as well as show the box, or the old count would stay on view.
    ui(m).StatusBarBrut->setPanelText(2, QStringLiteral("12 caractères capturés"));
    ui(m).btnGetCursor->click();
    QCOMPARE(f.services.boxes.size(), 1);
    const platform::ScriptedServices::Box box = f.services.boxes.at(0);
    QCOMPARE(box.text, QStringLiteral("Il n'existe aucun texte à traiter."));
    QCOMPARE(box.title, QStringLiteral("Texte absent"));
    QCOMPARE(box.icon, platform::Icon::Information);
    QCOMPARE(box.buttons, platform::Buttons::Ok);
    QCOMPARE(box.owner.data(), static_cast<QWidget *>(&m));
    QCOMPARE(f.panel(), QString());
}

// The rows make the view scroll both down and up to reach the line. The highest, 250, still has
// 149 lines after it; a line close to the end might not reach the top, as there would be too
// little text below it.
void TestPreview::caretLineAtTop_data()
{
    QTest::addColumn<QString>("startAt"); // where the view stands before the click
    QTest::addColumn<int>("line");        // the line (from 0) whose first character is N
    QTest::newRow("view at the top, caret a few lines down") << QStringLiteral("top") << 12;
    QTest::newRow("view at the top, caret far below the first 100 lines") << QStringLiteral("top") << 180;
    QTest::newRow("view at the end, caret near the top") << QStringLiteral("end") << 30;
    QTest::newRow("view in the middle, caret below it") << QStringLiteral("middle") << 250;
}

void TestPreview::caretLineAtTop()
{
    QFETCH(QString, startAt);
    QFETCH(int, line);
    Fixture f;
    TMain &m = f.main;
    // 400 short lines "Ligne 000." and so on, each 10 characters and a break.
    QStringList lines;
    for (int i = 0; i < 400; ++i)
        lines << QStringLiteral("Ligne %1.").arg(i, 3, 10, QLatin1Char('0'));
    ui(m).richEdBrut->setWholeText(lines.join(QStringLiteral("\r\n")));
    QScrollBar *bar = ui(m).richEdBrut->verticalScrollBar();
    if (startAt == QStringLiteral("end"))
        bar->setValue(bar->maximum());
    else if (startAt == QStringLiteral("middle"))
        bar->setValue(bar->maximum() / 2);
    else
        bar->setValue(0);

    // N on the full stop that ends the line: the caret stands on that line.
    ui(m).EdtNbrChars->setText(QString::number(line * 12 + 10));
    ui(m).btnGetCursor->click();

    QCOMPARE(f.panel(), QStringLiteral("Ce caractère n° %1 est un point de référence").arg(line * 12 + 10));
    QCOMPARE(ui(m).richEdBrut->textCursor().blockNumber(), line);
    // The line at the top of the view.
    QCOMPARE(ui(m).richEdBrut->cursorForPosition(QPoint(4, 4)).blockNumber(), line);
}

void TestPreview::caretLineAtTopInWrappedText()
{
    Fixture f;
    TMain &m = f.main;
    // Long paragraphs that wrap over several shown lines each.
    QStringList paragraphs;
    // Each of the 600 letters becomes "mot ", which makes paragraphs of 2400 characters, or 2402
    // with the break between them.
    for (int i = 0; i < 80; ++i)
        paragraphs << QString(600, QLatin1Char('m')).replace(QLatin1Char('m'), QStringLiteral("mot "));
    ui(m).richEdBrut->setWholeText(paragraphs.join(QStringLiteral("\r\n")));
    // Starting at the end means the click has to scroll up to reach the caret.
    ui(m).richEdBrut->verticalScrollBar()->setValue(ui(m).richEdBrut->verticalScrollBar()->maximum());
    // In the middle of the 31st paragraph: the caret's shown line is not its paragraph's first.
    const qsizetype n = 30 * (2400 + 2) + 1300;
    ui(m).EdtNbrChars->setText(QString::number(n));
    ui(m).btnGetCursor->click();

    // N is 30 * 2402 + 1300 = 73360: thirty whole paragraphs with their breaks, then 1300
    // characters into the next one, whose block number is 30 because blocks count from 0.
    QCOMPARE(f.caretAfter(), n);
    QCOMPARE(ui(m).richEdBrut->textCursor().blockNumber(), 30);
    const QRect caret = ui(m).richEdBrut->cursorRect();
    // cursorRect() is relative to the visible area. A top between 0 and one caret height puts the
    // caret on the first shown line and allows for a few pixels of margin.
    QVERIFY2(caret.top() >= 0 && caret.top() < caret.height(), qPrintable(QString::number(caret.top())));
    // The paragraph's start is above the view: its first shown lines scrolled out.
    QVERIFY(ui(m).richEdBrut->cursorForPosition(QPoint(4, 4)).position() >
            ui(m).richEdBrut->textCursor().block().position());
}

// The click may move the caret and the view, but neither the source text nor the typed N may
// change.
void TestPreview::clickChangesNoText()
{
    Fixture f;
    TMain &m = f.main;
    const QString text = QStringLiteral("Un. Deux.\r\nTrois quatre.");
    ui(m).richEdBrut->setWholeText(text);
    ui(m).EdtNbrChars->setText(QStringLiteral("6"));
    ui(m).btnGetCursor->click();
    QCOMPARE(ui(m).richEdBrut->wholeText(), text);
    QCOMPARE(ui(m).EdtNbrChars->text(), QStringLiteral("6"));
    QCOMPARE(f.panel(), QStringLiteral("Ce caractère n° 6 est un \"e\""));
}

// The hint is built from three settings: N as typed, leading zero included, the kind of separator,
// and the fallback, which adds a paragraph before the last one.
void TestPreview::hint_data()
{
    QTest::addColumn<bool>("unique");
    QTest::addColumn<bool>("fallback");
    QTest::addColumn<QString>("expected");
    QTest::newRow("standard separators")
        << false << false
        << QStringLiteral(" Visualiser la position du curseur après ces 0500 caractères. ") + kBreak +
               kBreak + QStringLiteral(" Notons qu'une espace est également un caractère.") + kBreak +
               kBreak + QStringLiteral(" Le découpage sera effectué du haut de ce texte, en allant ") +
               kBreak + QStringLiteral(" vers le bas, jusqu'à la droite du premier point de ") + kBreak +
               QStringLiteral(" séparation rencontré entre ces 0500 caractères. ") + kBreak + kBreak +
               QStringLiteral(" Ce caractère 0500 sera indiqué sous le texte, lors d'un clic ici. ");
    // hint() stores "§x" and the text quotes "§" alone. The remark about spaces, present with the
    // standard separators, is left out here.
    QTest::newRow("unique separator, its first character quoted")
        << true << false
        << QStringLiteral(" Visualiser la position du curseur après ces 0500 caractères. ") + kBreak +
               kBreak + QStringLiteral(" Le découpage sera effectué du haut de ce texte, en allant ") +
               kBreak + QStringLiteral(" vers le bas, jusqu'à la droite du premier séparateur \"§\" ") +
               kBreak + QStringLiteral(" rencontré entre ces 0500 caractères. ") + kBreak + kBreak +
               QStringLiteral(" Ce caractère 0500 sera indiqué sous le texte, lors d'un clic ici. ");
    QTest::newRow("fallback cut on: one more paragraph")
        << false << true
        << QStringLiteral(" Visualiser la position du curseur après ces 0500 caractères. ") + kBreak +
               kBreak + QStringLiteral(" Notons qu'une espace est également un caractère.") + kBreak +
               kBreak + QStringLiteral(" Le découpage sera effectué du haut de ce texte, en allant ") +
               kBreak + QStringLiteral(" vers le bas, jusqu'à la droite du premier point de ") + kBreak +
               QStringLiteral(" séparation rencontré entre ces 0500 caractères. ") + kBreak + kBreak +
               QStringLiteral(" Sans séparateur, au dernier saut de ligne, ") + kBreak +
               QStringLiteral(" sinon à la dernière espace. ") + kBreak + kBreak +
               QStringLiteral(" Ce caractère 0500 sera indiqué sous le texte, lors d'un clic ici. ");
}

void TestPreview::hint()
{
    QFETCH(bool, unique);
    QFETCH(bool, fallback);
    QFETCH(QString, expected);
    Fixture f;
    TMain &m = f.main;
    f.useSeparators(!unique, unique, QStringLiteral("§x"));
    f.ws().mirror.fallbackCut = fallback;
    ui(m).EdtNbrChars->setText(QStringLiteral("0500"));
    QTest::mouseMove(ui(m).btnGetCursor, QPoint(5, 5));
    // The tooltip is written in answer to the mouse move, which may be handled later, so the
    // comparison is retried while events are processed.
    QTRY_COMPARE(ui(m).btnGetCursor->toolTip(), expected);

    // The hint follows the settings as they stand at the next move.
    ui(m).EdtNbrChars->setText(QStringLiteral("42"));
    // The point differs from the first one so that the pointer really moves; the hint is rebuilt
    // on a move, not when the field changes.
    QTest::mouseMove(ui(m).btnGetCursor, QPoint(8, 6));
    QTRY_VERIFY(ui(m).btnGetCursor->toolTip().startsWith(
        QStringLiteral(" Visualiser la position du curseur après ces 42 caractères. ")));
}

// The order of the checks matters: the first value holds until the mouse reaches the button.
// hint() has already moved over a button in this process, so the 15 seconds also show that a new
// window sets its own value again.
void TestPreview::hintSettingsHoldForEveryHint()
{
    Fixture f;
    TMain &m = f.main;
    // The window's first show set 15 seconds.
    QCOMPARE(sorvane::widgets::hints::hintHideTime(), 15000);
    QTest::mouseMove(ui(m).btnGetCursor, QPoint(5, 5));
    QTRY_COMPARE(sorvane::widgets::hints::hintHideTime(), 50000);
    QCOMPARE(sorvane::widgets::hints::hintPause(), 0);
    // The colour sits in the palette shared by all tooltips, not in the button, so it too applies
    // to the other hints.
    QCOMPARE(QToolTip::palette().color(QPalette::ToolTipBase), sorvane::widgets::colorFromBgr(0x00FFFFF0));
    // Leaving the button changes nothing: the settings hold for the whole program.
    QTest::mouseMove(ui(m).richEdTrad, QPoint(20, 20));
    QCOMPARE(sorvane::widgets::hints::hintHideTime(), 50000);
}

// This main creates a QApplication, which the windows, the focus checks, the clipboard and the
// tooltips need.
QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
