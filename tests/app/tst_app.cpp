/*
 * Drives the main window through its buttons, menus, keys and the clipboard, then compares what
 * the editors, status panels, message boxes and workspace hold. A test that needs a window builds
 * its own Fixture, while the clipboard is shared by the whole process. Message boxes are recorded
 * in f.services.boxes, which keeps growing until a test clears it, so the box counts cover
 * everything since the window was made. The colour dialog and the capture window open for real and
 * block the click that opens them, so their answers are set up beforehand. Text lengths count a
 * line break as its two characters, CR and LF.
 */
#include "MainFixture.h"
#include "app/MainWindow.h"
#include "cutting/BlockCutter.h"
#include "text/Statistics.h"
#include "platform/DesignFont.h"
#include "platform/ScriptedServices.h"
#include "text/TextEditors.h"
#include "widgets/ClickableLabel.h"
#include "widgets/StatusPanels.h"
#include "widgets/UpDown.h"
#include "workspace/Workspace.h"

#include "MainControls.h"
#include "Modal.h"
#include "app/EditorAppearance.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using sorvane::testsupport::ui;

namespace platform = sorvane::platform;

using platform::Button;
using platform::Buttons;
using platform::Icon;
using platform::ScriptedServices;
using sorvane::cutting::kShortestCapture;

// Lets a Button be stored in a QVariant, which is how closeConfirmation's table column and its
// QFETCH carry it. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(platform::Button)

namespace {

// A shown main window on an empty folder (so no settings file), with scripted message boxes.
using Fixture = sorvane::testsupport::MainFixture;

// Reads the clipboard back as plain text; a clipboard holding no text, such as a lone image, gives
// an empty string. Its content outlives a single test, so a test that depends on what was there
// before sets or clears it first.
QString clipboard()
{
    return QGuiApplication::clipboard()->text();
}

// Applies a little script of key presses and arrow clicks to the block-size field.
void drive(TMain &main, const QString &steps)
{
    // Steps are separated by spaces, so a pasted or typed step cannot itself hold one. The named
    // steps are matched whole and the prefixed ones next; whatever is left is typed key by key, so
    // "75" is two key presses.
    QLineEdit *field = ui(main).EdtNbrChars;
    for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step == QStringLiteral("End"))
            QTest::keyClick(field, Qt::Key_End);
        else if (step == QStringLiteral("Home"))
            QTest::keyClick(field, Qt::Key_Home);
        else if (step == QStringLiteral("BS"))
            QTest::keyClick(field, Qt::Key_Backspace);
        else if (step == QStringLiteral("SelectAll"))
            field->selectAll();
        else if (step == QStringLiteral("Up"))
            QTest::keyClick(field, Qt::Key_Up);
        else if (step == QStringLiteral("Down"))
            QTest::keyClick(field, Qt::Key_Down);
        else if (step == QStringLiteral("ArrowUp"))
            ui(main).UpDown2->upButton()->click();
        else if (step == QStringLiteral("ArrowDown"))
            ui(main).UpDown2->downButton()->click();
        else if (step.startsWith(QStringLiteral("paste:"))) {
            // Dropping the six characters of "paste:" leaves the text to paste. It goes through
            // the real clipboard and the field's own paste, so it meets the same checks as a paste
            // by the user.
            QGuiApplication::clipboard()->setText(step.mid(6));
            field->paste();
        } else if (step.startsWith(QStringLiteral("set:")))
            field->setText(step.mid(4));
        else
            QTest::keyClicks(field, step);
    }
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and calls a slot ending in _data
// first to fill the table of the test with the same name. The two names must therefore change
// together.
class TestApp : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test knows this slot by its name and runs it once, before the first test.
    void initTestCase();

    void designTable_data();
    void designTable();
    void designValues();
    void toolBarAndMenus();
    void blockSizeField_data();
    void blockSizeField();
    void centredByOuterSize();
    void tabLeavesTheBlockSizeField_data();
    void tabLeavesTheBlockSizeField();

    void captureCycle();
    void captureWithoutMessageBox();
    void captureLengthChecks_data();
    void captureLengthChecks();
    void blankRestEndsTheWalk_data();
    void blankRestEndsTheWalk();
    void refusedCaptureChangesNothing_data();
    void refusedCaptureChangesNothing();
    void uniqueSeparatorGovernsTheCut();
    void carriageReturnSeparatorLosesNothing();
    void blockSizeReadAtEveryCapture();
    void dispatchByMode_data();
    void dispatchByMode();
    void pasteAndUndo();
    void undoTakesOnlyTheLastPaste_data();
    void undoTakesOnlyTheLastPaste();
    void pasteWithoutText();
    void resultMenuFollowsText();

    void statusTexts_data();
    void statusTexts();
    void wrappedLinesCount();
    void countWords_data();
    void countWords();
    void wordCountMessage();

    void sizeFieldAndFontBox();
    void colourButtons_data();
    void colourButtons();

    void closeConfirmation_data();
    void closeConfirmation();
    void closeWithoutTextAsksNothing();
};

void TestApp::initTestCase()
{
    // Fixes the default locale whatever the machine uses. A number formatted through this locale
    // could come out with a group separator, while the texts expected below hold plain digits, as
    // in "30000 caractères capturés".
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

// One row for each object and property, named "object.property" so that a failure tells which
// value moved. The values are those of a window just shown, before any text or key.
void TestApp::designTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    // The value travels as a QVariant, so one table holds strings, rectangles and booleans; the
    // comparison in designTable needs the type the property itself returns.
    const auto row = [](const char *name, const char *property, const QVariant &value) {
        QTest::addRow("%s.%s", name, property) << QString::fromLatin1(name) << QByteArray(property) << value;
    };
    row("Main", "windowTitle", QStringLiteral("Sorvane v ") + QStringLiteral(SORVANE_VERSION));
    // This caption holds until the block size first changes; after that the button reads "Capture
    // de chaque bloc un à un de ... caractères maximum", as blockSizeField checks.
    row("BtnCopy", "text", QStringLiteral("Capturer un à un chaque bloc basé sur 500 caractères"));
    row("BtnCopy", "geometry", QRect(3, 38, 669, 25));
    row("EdtNbrChars", "text", QStringLiteral("500"));
    // The spaces at both ends of the hints are part of the expected text.
    row("EdtNbrChars", "toolTip", QStringLiteral(" Sélection du nombre de caractères des blocs de texte "));
    row("edtFontSize", "text", QStringLiteral("12"));
    row("lblChoixMode", "text", QStringLiteral("Mode"));
    row("lblChoixMode", "toolTip",
        QStringLiteral(" Clic ici afin d'aller directement en \"Options > Préférences\" "));
    row("BtnPasteTrad", "text", QStringLiteral("Coller un à un chaque bloc traité"));
    row("btnEnregistrer", "text", QStringLiteral("Enregistrer sous..."));
    row("CheckBoxCapture", "toolTip", QStringLiteral(" Ne pas montrer la capture "));
    row("CheckBoxCapture", "checked", false);
    row("lstBoxURL", "visible", false);
    row("richEdBrut", "geometry", QRect(3, 64, 668, 281));
    row("richEdTrad", "geometry", QRect(3, 440, 668, 165));
}

void TestApp::designTable()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    Fixture f;
    // findChild searches the descendants and would not find the window itself, hence the separate
    // case for its own name.
    QObject *object = name == f.main.objectName() ? &f.main : f.main.findChild<QObject *>(name);
    QVERIFY2(object, qPrintable(name));
    // A property name the object doesn't know gives an invalid QVariant, so a misspelt row fails
    // here instead of passing unnoticed.
    QCOMPARE(object->property(property.constData()), value);
}

// Checks what a table of plain properties cannot express: sizes, colours, the settings mirror and
// values that have to agree with one another.
void TestApp::designValues()
{
    Fixture f;
    TMain &m = f.main;
    // The version is spelled out here, whereas designTable takes it from SORVANE_VERSION, so a new
    // version number needs this line changed too.
    QCOMPARE(m.windowTitle(), QStringLiteral("Sorvane v 1.0.0"));
    QCOMPARE(m.centralWidget()->size(), QSize(674, 654));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(m.minimumSize(), m.maximumSize());

    // Both editors show the size the tool bar shows, and moving the caret keeps it.
    QCOMPARE(ui(m).edtFontSize->text(), QStringLiteral("12"));
    QCOMPARE(ui(m).richEdBrut->font().pointSize(), 12);
    QCOMPARE(ui(m).richEdTrad->font().pointSize(), 12);
    // Text is needed for the caret move to go somewhere: from the start to the end of the nine
    // characters.
    ui(m).richEdBrut->setWholeText(QStringLiteral("Du texte."));
    ui(m).richEdBrut->moveCursor(QTextCursor::End);
    QCOMPARE(ui(m).edtFontSize->text(), QStringLiteral("12"));
    QCOMPARE(ui(m).richEdTrad->font().pointSize(), 12);
    ui(m).richEdBrut->clear();

    // The check box on the capture button is drawn whole, centred where the 13 x 13 box stood.
    QVERIFY(ui(m).CheckBoxCapture->width() >= ui(m).CheckBoxCapture->sizeHint().width());
    // A box smaller than its size hint would be clipped by the style, so width and height are
    // checked as lower bounds rather than as exact values.
    QVERIFY(ui(m).CheckBoxCapture->height() >= ui(m).CheckBoxCapture->sizeHint().height());
    QVERIFY((ui(m).CheckBoxCapture->geometry().center() - QPoint(15, 50)).manhattanLength() <= 1);
    // The box is laid over the capture button, whose rectangle runs from y 38 to 62; a centre near
    // y 50 leaves it about twelve pixels either way.
    QVERIFY(ui(m).BtnCopy->geometry().contains(ui(m).CheckBoxCapture->geometry()));
    // Without the design font installed, the font box shows the family drawn in its place.
    QCOMPARE(ui(m).EdtFontName->currentText(), QFontInfo(ui(m).richEdBrut->font()).family());

    // Editor colours.
    QCOMPARE(sorvane::app::editorBackColor(ui(m).richEdBrut), QColor(0, 0, 0xA0));
    QCOMPARE(sorvane::app::editorTextColor(ui(m).richEdBrut), QColor(0xFF, 0xFF, 0));
    QCOMPARE(sorvane::app::editorBackColor(ui(m).richEdTrad), QColor(0x4A, 0x4A, 0));
    QCOMPARE(sorvane::app::editorTextColor(ui(m).richEdTrad), QColor(0xFF, 0xFF, 0xFF));

    // The settings mirror.
    QVERIFY(m.workspace().mirror.modeTrad);
    // The two mode flags are independent booleans, so both are checked; dispatchByMode covers the
    // cases where both or neither are set.
    QVERIFY(!m.workspace().mirror.modeVadel);
    QVERIFY(m.workspace().mirror.separsStd);
    QVERIFY(!m.workspace().mirror.separUnique);
    QVERIFY(!m.workspace().mirror.fullScreen);
    QCOMPARE(m.workspace().mirror.uniqueSeparator, QString());
    // The mirror keeps the name of the design font even where that font is not installed, unlike
    // the font box above, which shows the family really drawn.
    QCOMPARE(m.workspace().mirror.nameFont, platform::designFont());
    QCOMPARE(m.workspace().mirror.fontSize, QStringLiteral("12"));
    QCOMPARE(m.workspace().mirror.colorFont, QStringLiteral("$00A00000"));
    QCOMPARE(m.workspace().mirror.colorBack, QStringLiteral("$00FFC4C4"));
    QVERIFY(m.modeControlsVisible());

    // Status panels after the first show.
    QCOMPARE(f.panel(0), QStringLiteral("Nombre de lignes"));
    // With no text the panels show these captions instead of a count of zero; statusTexts checks
    // that they come back once the text is emptied.
    QCOMPARE(f.panel(1), QStringLiteral("Nombre de caractères"));
    QCOMPARE(f.panel(2), QStringLiteral("Nombre de caractères capturés"));
    QCOMPARE(f.resultPanel(0), QStringLiteral("Nombre de lignes"));
    QCOMPARE(f.resultPanel(1), QStringLiteral("Nombre de caractères"));
    QCOMPARE(m.objectName(), QStringLiteral("Main"));
}

// Checks the order of the tool bar, that its buttons and menu entries have icons, and the captions
// of the four menus, hidden entries included.
void TestApp::toolBarAndMenus()
{
    Fixture f;
    TMain &m = f.main;
    QStringList named;
    // An action that has no name of its own is identified by its widget, as with the size field
    // and the font box. Entries where neither has a name, such as plain separators, are passed
    // over.
    for (QAction *a : ui(m).StandardToolBar->actions()) {
        if (!a->objectName().isEmpty())
            named << a->objectName();
        else if (QWidget *w = ui(m).StandardToolBar->widgetForAction(a); w && !w->objectName().isEmpty())
            named << w->objectName();
    }
    // Lists are compared whole, so a button added, dropped or moved fails the test.
    QCOMPARE(named,
             (QStringList{QStringLiteral("btnQuit"), QStringLiteral("btnOpen"), QStringLiteral("separ12"),
                          QStringLiteral("btnURL"), QStringLiteral("edtFontSize"), QStringLiteral("UpDown1"),
                          QStringLiteral("EdtFontName"), QStringLiteral("btnColorFontH"),
                          QStringLiteral("btnColorBackH"), QStringLiteral("btnColorFontB"),
                          QStringLiteral("btnColorBackB")}));
    // Asking for a 24 pixel pixmap proves that the image can be loaded; an icon whose file is
    // missing may still say that it is not null.
    for (QAction *button : {ui(m).btnQuit, ui(m).btnOpen, ui(m).btnURL, ui(m).btnColorFontH,
                            ui(m).btnColorBackH, ui(m).btnColorFontB, ui(m).btnColorBackB})
        QVERIFY2(!button->icon().isNull() && !button->icon().pixmap(24).isNull(),
                 qPrintable(button->objectName()));
    QVERIFY(!ui(m).btnGetCursor->icon().pixmap(24).isNull());
    QVERIFY(!ui(m).btnInfo->icon().pixmap(24).isNull());
    // The hint is read from the button on the tool bar, not from the action, because the button is
    // what the user hovers over.
    QCOMPARE(ui(m).StandardToolBar->widgetForAction(ui(m).btnColorBackB)->toolTip(),
             QStringLiteral(" Couleur du background de l'éditeur du bas "));
    // Hidden for Mode Vadel and shown again, the sites button keeps its hint's spaces.
    m.setModeControlsVisible(false);
    // Hiding and showing again may have the tool bar refresh its button from the action, so the
    // hint is read after the round trip.
    m.setModeControlsVisible(true);
    QCOMPARE(ui(m).StandardToolBar->widgetForAction(ui(m).btnURL)->toolTip(),
             QStringLiteral(" Sites proposant la traduction "));

    // The menus' texts, their mnemonic marks aside; the editors' menus until their standard part.
    const auto captionsOf = [](QMenu *menu) {
        // Gives the captions in order, with "-" for a separator, and stops at the entry named
        // "stdSeparator". A menu without that entry is listed to its end.
        QStringList list;
        for (QAction *a : menu->actions()) {
            if (a->objectName() == QStringLiteral("stdSeparator"))
                break;
            // Mnemonic marks are removed so that a changed access key does not fail the
            // comparison.
            list << (a->isSeparator() ? QStringLiteral("-") : QString(a->text()).remove(QLatin1Char('&')));
        }
        return list;
    };
    QCOMPARE(m.menuBar()->actions().size(), 2);
    QCOMPARE(QString(ui(m).Options1->title()).remove(QLatin1Char('&')), QStringLiteral("Options"));
    QCOMPARE(QString(ui(m).N1->title()).remove(QLatin1Char('&')), QStringLiteral("?"));
    QCOMPARE(captionsOf(ui(m).Options1),
             (QStringList{QStringLiteral("Préférences"), QStringLiteral("Compter les mots"),
                          QStringLiteral("Documents récents"), QStringLiteral("-"),
                          QStringLiteral("Relecture"), QStringLiteral("Exporter la mémoire (TMX)…"),
                          QStringLiteral("Importer une mémoire (TMX)…"),
                          QStringLiteral("Exporter les paires (CSV)…")}));
    QCOMPARE(captionsOf(ui(m).N1),
             (QStringList{QStringLiteral("A propos..."), QStringLiteral("Licence"), QStringLiteral("Credits"),
                          QStringLiteral("Raccourcis clavier"), QStringLiteral("-"),
                          QStringLiteral("Sorvane sur le Web")}));
    // QMenu::actions() also returns hidden entries, so "Traduire tout le texte" is expected in the
    // list although the check after it finds it invisible.
    QCOMPARE(captionsOf(ui(m).ppMenuH),
             (QStringList{QStringLiteral("Coller directement un texte à traiter"), QStringLiteral("-"),
                          QStringLiteral("Supprimer tout le texte"), QStringLiteral("-"),
                          QStringLiteral("Annuler la dernière capture"),
                          QStringLiteral("Traduire tout le texte")}));
    // The engine's entry only shows when an engine is set.
    QVERIFY(!ui(m).itemTraduireTout->isVisible());
    QCOMPARE(
        captionsOf(ui(m).ppMenuB),
        (QStringList{QStringLiteral("Enregistrer sous..."), QStringLiteral("-"), QStringLiteral("Annuler"),
                     QStringLiteral("-"), QStringLiteral("Supprimer tout le texte")}));
    // Unlike captionsOf, this loop does not stop at "stdSeparator", so the standard entries of the
    // editors' menus need icons as well.
    for (QMenu *menu : {ui(m).Options1, ui(m).N1, ui(m).ppMenuH, ui(m).ppMenuB}) {
        for (QAction *a : menu->actions())
            QVERIFY2(a->isSeparator() || !a->icon().isNull(), qPrintable(a->objectName()));
    }
}

// Each row is a script for drive() and the text the field must end with. Rows begin by setting or
// selecting the text, as the field starts at 500.
void TestApp::blockSizeField_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("text");

    QTest::newRow("typing a letter is discarded") << QStringLiteral("set:42 End a") << QStringLiteral("42");
    QTest::newRow("typing punctuation is discarded")
        << QStringLiteral("set:42 End - . ,") << QStringLiteral("42");
    // The first digit typed replaces the selection, so the field goes from 500 to 7 and then 75.
    QTest::newRow("digits are typed") << QStringLiteral("SelectAll 75") << QStringLiteral("75");
    QTest::newRow("pasted letters are refused")
        << QStringLiteral("set:42 End paste:x1") << QStringLiteral("42");
    QTest::newRow("pasted digits go in") << QStringLiteral("SelectAll paste:250") << QStringLiteral("250");
    QTest::newRow("a paste beyond four digits is refused")
        << QStringLiteral("set:42 SelectAll paste:123456") << QStringLiteral("42");
    // 42 followed by 123 would be 42123; the whole paste is refused rather than cut down to the
    // two digits that would fit.
    QTest::newRow("a paste that would make five digits is refused")
        << QStringLiteral("set:42 End paste:123") << QStringLiteral("42");
    QTest::newRow("a paste up to four digits goes in")
        << QStringLiteral("set:42 End paste:12") << QStringLiteral("4212");
    // Typing differs from pasting: the first four key presses are kept and the last two are
    // dropped, where a paste of 123456 changes nothing.
    QTest::newRow("four typed characters at most")
        << QStringLiteral("SelectAll 123456") << QStringLiteral("1234");
    QTest::newRow("deleting the last digit puts 500 back")
        << QStringLiteral("set:7 End BS") << QStringLiteral("500");
    QTest::newRow("Backspace on a selection of all")
        << QStringLiteral("SelectAll BS") << QStringLiteral("500");
    // Home puts the caret before the 5, so the key would give "05". A leading zero is replaced by
    // the default, while the zero typed after the digit in the row below gives a plain 50.
    QTest::newRow("a typed leading zero turns into 500")
        << QStringLiteral("set:5 Home 0") << QStringLiteral("500");
    QTest::newRow("a zero after a digit stays") << QStringLiteral("set:5 End 0") << QStringLiteral("50");
    QTest::newRow("spin down from 1 leaves 0") << QStringLiteral("set:1 ArrowDown") << QStringLiteral("0");
    QTest::newRow("spin down stops at 0")
        << QStringLiteral("set:1 ArrowDown ArrowDown") << QStringLiteral("0");
    // The Down key and the arrow button differ at the bottom: both step from 1 to 0, but the key
    // ends on the default 500 while a click on the arrow leaves 0.
    QTest::newRow("Down key at 1 ends with 500") << QStringLiteral("set:1 Down") << QStringLiteral("500");
    QTest::newRow("Up key steps") << QStringLiteral("set:41 Up Up") << QStringLiteral("43");
    QTest::newRow("spin up from 999 gives 1000")
        << QStringLiteral("set:999 ArrowUp") << QStringLiteral("1000");
    // The limit of four digits holds for typing and pasting, not for the arrows, which go on up to
    // 32700.
    QTest::newRow("spin up past four digits")
        << QStringLiteral("set:9999 ArrowUp") << QStringLiteral("10000");
    QTest::newRow("spin up stops at 32700")
        << QStringLiteral("set:32699 ArrowUp ArrowUp") << QStringLiteral("32700");
    // The arrow has to read the field when it is clicked: counting from a position kept since the
    // start would give 501 instead of 21.
    QTest::newRow("spin starts from the typed number")
        << QStringLiteral("SelectAll 20 ArrowUp") << QStringLiteral("21");
}

// Runs the script on a focused field, then checks the field and the capture button's caption
// together, since the caption repeats the number.
void TestApp::blockSizeField()
{
    QFETCH(QString, steps);
    QFETCH(QString, text);
    Fixture f;
    ui(f.main).EdtNbrChars->setFocus();
    drive(f.main, steps);
    QCOMPARE(ui(f.main).EdtNbrChars->text(), text);
    // Before the first change the button still has its design caption, so a row whose script never
    // altered the field would fail here. "SelectAll BS" passes because the field is emptied before
    // 500 comes back.
    QCOMPARE(ui(f.main).BtnCopy->text(), QStringLiteral("Capture de chaque bloc un à un de ") + text +
                                             QStringLiteral(" caractères maximum"));
}

// Checks that the window opens in the middle of the screen. Two pixels are allowed, as halving odd
// sizes rounds, and the check is retried while the window system places the window.
void TestApp::centredByOuterSize()
{
    Fixture f;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Offscreen windows have no frame, so only the client area's place can be seen here.
    QTRY_VERIFY((f.main.geometry().center() - screen.center()).manhattanLength() <= 2);
    QCOMPARE(f.main.centralWidget()->size(), QSize(674, 654));
}

void TestApp::tabLeavesTheBlockSizeField_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Tab") << Qt::Key_Tab << Qt::KeyboardModifiers(Qt::NoModifier);
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, not as Key_Tab.
    QTest::newRow("Shift+Tab") << Qt::Key_Backtab << Qt::KeyboardModifiers(Qt::ShiftModifier);
}

// Tab must move the focus both ways instead of being swallowed by the filter that discards
// non-digits in this field.
void TestApp::tabLeavesTheBlockSizeField()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    Fixture f;
    // A widget has the keyboard focus only in the active window, so without the activation the
    // first hasFocus() check could not hold.
    f.main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.main));
    ui(f.main).EdtNbrChars->setFocus();
    QTRY_VERIFY(ui(f.main).EdtNbrChars->hasFocus());
    QTest::keyClick(ui(f.main).EdtNbrChars, key, modifiers);
    QTRY_VERIFY(!ui(f.main).EdtNbrChars->hasFocus());
    // Leaving must not edit the value either: the Tab is not inserted and the number stays as it
    // was.
    QCOMPARE(ui(f.main).EdtNbrChars->text(), QStringLiteral("500"));
}

// Follows one Mode Trad capture through each place it shows: the message box, the clipboard, the
// source text, both status panels and the last block kept in the workspace.
void TestApp::captureCycle()
{
    Fixture f;
    TMain &m = f.main;
    // The text has 44 characters, among them a no-break space before the "!".
    // QTextDocument::toPlainText() would turn that into an ordinary space, so the comparisons
    // below fail if a block is read that way.
    const QString first = QStringLiteral("Première phrase\u00A0! Elle a des « guillemets ».");
    const QString second = QStringLiteral("\r\nDeuxième ligne sans fin");
    ui(m).richEdBrut->setWholeText(first + second);
    // The size is 49, five past the final full stop. Those five fall in the second part, which has
    // no separator, so the cut goes back to character 44.
    ui(m).EdtNbrChars->setText(QString::number(first.size() + 5));

    ui(m).BtnCopy->click();

    QCOMPARE(f.services.boxes.size(), 1);
    const ScriptedServices::Box box = f.services.boxes.at(0);
    QCOMPARE(box.text, first);
    QCOMPARE(box.title, QString::number(first.size()) + QStringLiteral(" caractères capturés"));
    QCOMPARE(box.icon, Icon::None);
    QCOMPARE(box.buttons, Buttons::Ok);
    QCOMPARE(box.owner.data(), &m);
    QCOMPARE(clipboard(), first); // the no-break space is still one
    // The rest keeps its leading line break: the cut ends right after the separator and takes no
    // blank along while text still follows.
    QCOMPARE(ui(m).richEdBrut->wholeText(), second);
    QCOMPARE(f.panel(2), QString::number(first.size()) + QStringLiteral(" caractères capturés"));
    // The source count has already followed the cut: 25 characters are left, the two of the line
    // break included.
    QCOMPARE(f.panel(1), QString::number(second.size()) + QStringLiteral(" caractères"));
    QCOMPARE(m.workspace().lastBlock, first);

    // A block of 30,000 characters: the box shows its head only, so it stays on the screen; the
    // clipboard has it whole.
    const QString large = QStringLiteral("Mot ").repeated(7499) + QStringLiteral("fin.");
    ui(m).richEdBrut->setWholeText(large);
    // Five digits could not be typed, but setText puts them in, as the arrows may too. The text is
    // 7499 times 4 characters plus 4, exactly 30000, so the block is the whole text.
    ui(m).EdtNbrChars->setText(QStringLiteral("30000"));
    // The box of the first capture is still recorded; clearing the list makes index 0 the box of
    // this one.
    f.services.boxes.clear();
    ui(m).BtnCopy->click();
    QCOMPARE(f.services.boxes.size(), 1);
    QCOMPARE(f.services.boxes.at(0).title, QStringLiteral("30000 caractères capturés"));
    // Together with the next check this frames the shortened text: at least its first 1000
    // characters, and fewer than 2000 in total.
    QVERIFY(f.services.boxes.at(0).text.size() < 2000);
    QVERIFY(f.services.boxes.at(0).text.startsWith(large.left(1000)));
    QCOMPARE(clipboard(), large);
}

// With the box on the capture button ticked, a capture does its work without a message, and the
// focus goes to the source editor.
void TestApp::captureWithoutMessageBox()
{
    Fixture f;
    TMain &m = f.main;
    ui(m).CheckBoxCapture->setChecked(true);
    ui(m).richEdBrut->setWholeText(QStringLiteral("Un.\r\nDeux.\r\nTrois."));
    // Twelve characters reach to the end of the second line break, but the last separator within
    // them is the full stop after "Deux", at character 10. The break therefore stays at the head
    // of the rest.
    ui(m).EdtNbrChars->setText(QStringLiteral("12"));
    ui(m).BtnCopy->click();
    QVERIFY(f.services.boxes.isEmpty());
    QCOMPARE(clipboard(), QStringLiteral("Un.\r\nDeux."));
    QCOMPARE(ui(m).richEdBrut->wholeText(), QStringLiteral("\r\nTrois."));
    QCOMPARE(f.panel(2), QStringLiteral("10 caractères capturés"));
    QVERIFY(ui(m).richEdBrut->hasFocus());
}

// Texts just below and just at the shortest length a capture accepts. An empty message stands for
// a capture that goes through.
void TestApp::captureLengthChecks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // An empty text has a message of its own and does not get the one that gives a number of
    // characters.
    QTest::newRow("empty") << QString() << QStringLiteral("Le contenu texte est vide.");
    // A line break counts as its two characters.
    QTest::newRow("a word and a break, one short of a capture")
        << QString(kShortestCapture - 3, QLatin1Char('B')) + QStringLiteral("\r\n")
        << QStringLiteral("Avec seulement %1 caractères, le contenu texte est quasi vide.")
               .arg(kShortestCapture - 1);
    QTest::newRow("one character") << QStringLiteral(".")
                                   << QStringLiteral(
                                          "Avec seulement 1 caractères, le contenu texte est quasi vide.");
    QTest::newRow("the shortest capture goes on")
        << QString(kShortestCapture - 1, QLatin1Char('a')) + QLatin1Char('.') << QString();
}

// Checks both outcomes: either the whole text is taken without a box, or one box explains the
// refusal and the text stays.
void TestApp::captureLengthChecks()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    Fixture f;
    ui(f.main).CheckBoxCapture->setChecked(true);
    ui(f.main).richEdBrut->setWholeText(text);
    ui(f.main).BtnCopy->click();
    // The accepted row has a full stop as its last character, so the cut takes the text whole and
    // empties the editor.
    if (message.isEmpty()) {
        QVERIFY(f.services.boxes.isEmpty());
        QCOMPARE(ui(f.main).richEdBrut->wholeText(), QString());
        QCOMPARE(clipboard(), text);
        return;
    }
    QCOMPARE(f.services.boxes.size(), 1);
    QCOMPARE(f.services.boxes.at(0).text, message);
    QCOMPARE(f.services.boxes.at(0).title, QStringLiteral("Mode Trad"));
    QCOMPARE(f.services.boxes.at(0).icon, Icon::Information);
    QCOMPARE(ui(f.main).richEdBrut->wholeText(), text);
}

// Texts that end in blanks after their last separator. Such a tail must not be left behind as a
// rest that no capture could take.
void TestApp::blankRestEndsTheWalk_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("blockSize");
    QTest::addColumn<QStringList>("blocks");
    // The first cut takes 11 characters and leaves 13, the final CR LF included. With a size of 13
    // that fits whole, so the break is part of the last block.
    QTest::newRow("final CR LF taken with the last block")
        << QStringLiteral("Une phrase. Une autre.\r\n") << QStringLiteral("13")
        << QStringList{QStringLiteral("Une phrase."), QStringLiteral(" Une autre.\r\n")};
    QTest::newRow("spaces and line breaks taken with the last block")
        << QStringLiteral("Une seule phrase. \t\r\n \r\n\r\n") << QStringLiteral("500")
        << QStringList{QStringLiteral("Une seule phrase. \t\r\n \r\n\r\n")};
    // The same text with a size of 12: the 13 characters left no longer fit, so the block ends at
    // its full stop after 11 and the break is cleared from the editor without being captured.
    QTest::newRow("final CR LF past N cleared with the last block")
        << QStringLiteral("Une phrase. Une autre.\r\n") << QStringLiteral("12")
        << QStringList{QStringLiteral("Une phrase."), QStringLiteral(" Une autre.")};
    // The sentence has 17 characters and is followed by 44 blanks, more than twice the size of 20,
    // so clearing them must not depend on what one block can hold.
    QTest::newRow("blanks longer than N cleared with the last block")
        << (QStringLiteral("Une seule phrase.") + QString(40, QLatin1Char(' ')) + QStringLiteral("\r\n\r\n"))
        << QStringLiteral("20") << QStringList{QStringLiteral("Une seule phrase.")};
}

// Captures until the source is empty and compares the blocks with the list expected, in order.
void TestApp::blankRestEndsTheWalk()
{
    QFETCH(QString, text);
    QFETCH(QString, blockSize);
    QFETCH(QStringList, blocks);
    Fixture f;
    TMain &m = f.main;
    ui(m).CheckBoxCapture->setChecked(true);
    ui(m).EdtNbrChars->setText(blockSize);
    ui(m).richEdBrut->setWholeText(text);
    QStringList captured;
    // The second condition limits the clicks to the number of blocks expected, so a capture that
    // leaves text behind ends in a failed comparison and not in an endless loop.
    while (ui(m).richEdBrut->textLength() > 0 && captured.size() < blocks.size()) {
        ui(m).BtnCopy->click();
        captured << clipboard();
    }
    QVERIFY(f.services.boxes.isEmpty());
    QCOMPARE(captured, blocks);
    QCOMPARE(ui(m).richEdBrut->textLength(), 0);
    // The report gives the length of the last block alone. In the row with size 12 that is 11,
    // without the two cleared characters of the line break.
    QCOMPARE(f.panel(2), QStringLiteral("%1 caractères capturés").arg(blocks.last().size()));
    // Closing asks nothing: no text is left.
    QVERIFY(m.FormCloseQuery());
    QVERIFY(f.services.boxes.isEmpty());
}

// The two ways to find no separator, each with a message of its own: a text shorter than the block
// size, and a longer one with no separator within the size.
void TestApp::refusedCaptureChangesNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("blockSize");
    QTest::addColumn<QString>("message");
    // The 36 characters include a comma, so this row also shows that a comma is no separator.
    QTest::newRow("shorter than the block size")
        << QStringLiteral("aucun séparateur ici, vraiment aucun") << QStringLiteral("500")
        << QStringLiteral(
               "Le nombre de caractères dans le texte est de 36, donc inférieur aux 500 caractères "
               "paramétrés, et il n'existe plus aucun séparateur de référence.");
    // The full stop is character 11 and the size is 10, so the search must not look even one
    // character too far.
    QTest::newRow("separator just past the block size")
        << QStringLiteral("abcdefghij.") << QStringLiteral("10")
        << QStringLiteral(
               "Dans le texte délimité par 10 caractères, n'existe plus aucun séparateur de référence.");
}

void TestApp::refusedCaptureChangesNothing()
{
    QFETCH(QString, text);
    QFETCH(QString, blockSize);
    QFETCH(QString, message);
    Fixture f;
    TMain &m = f.main;
    // A known text on the clipboard shows afterwards that the refused capture did not write to it.
    QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
    ui(m).richEdBrut->setWholeText(text);
    ui(m).EdtNbrChars->setText(blockSize);
    // Compared with itself afterwards, so the test does not depend on which caption the panel
    // starts with.
    const QString panelBefore = f.panel(2);
    ui(m).BtnCopy->click();
    QCOMPARE(f.services.boxes.size(), 1);
    QCOMPARE(f.services.boxes.at(0).text, message);
    QCOMPARE(f.services.boxes.at(0).title, QStringLiteral("Mode Trad"));
    QCOMPARE(clipboard(), QStringLiteral("avant"));
    QCOMPARE(ui(m).richEdBrut->wholeText(), text);
    QCOMPARE(f.panel(2), panelBefore);
}

// A unique separator replaces the standard ones: "Un." ends with a full stop but the cut goes on
// to the "#".
void TestApp::uniqueSeparatorGovernsTheCut()
{
    Fixture f;
    TMain &m = f.main;
    ui(m).CheckBoxCapture->setChecked(true);
    // The standard separators stay switched on to show that the unique one takes precedence over
    // them.
    m.workspace().mirror.separsStd = true;
    m.workspace().mirror.separUnique = true;
    m.workspace().mirror.uniqueSeparator = QStringLiteral("#");
    ui(m).richEdBrut->setWholeText(QStringLiteral("Un. Deux # Trois. Quatre"));
    ui(m).BtnCopy->click();
    QCOMPARE(clipboard(), QStringLiteral("Un. Deux #"));

    // This text has two full stops but no "#". With the unique separator in force it is refused,
    // and the message names the separator that was looked for.
    ui(m).richEdBrut->setWholeText(QStringLiteral("Sans dièse. Vraiment."));
    ui(m).BtnCopy->click();
    // The list has not been cleared, so a count of one also shows that the first capture opened no
    // box.
    QCOMPARE(f.services.boxes.size(), 1);
    QVERIFY(f.services.boxes.at(0).text.endsWith(QStringLiteral("aucun séparateur \"#\" de référence.")));
}

// A carriage return as the separator is the first half of a line break. The cut must take the line
// feed too, or the rest would start with half a break.
void TestApp::carriageReturnSeparatorLosesNothing()
{
    Fixture f;
    TMain &m = f.main;
    ui(m).CheckBoxCapture->setChecked(true);
    m.workspace().mirror.separUnique = true;
    m.workspace().mirror.uniqueSeparator = QStringLiteral("\r");
    const QString text = QStringLiteral("Ligne un\r\nLigne deux\r\nReste");
    ui(m).richEdBrut->setWholeText(text);
    ui(m).BtnCopy->click();
    QCOMPARE(clipboard(), QStringLiteral("Ligne un\r\nLigne deux\r\n"));
    // The two lines have 10 and 12 characters with their breaks. A cut right after the second
    // carriage return would give 21.
    QCOMPARE(f.panel(2), QStringLiteral("22 caractères capturés"));
    QCOMPARE(ui(m).richEdBrut->wholeText(), QStringLiteral("Reste"));
}

// The size is read from the field at the click and not remembered from an earlier one: with 5 the
// cut stops at "Un.", with 500 the next takes the rest.
void TestApp::blockSizeReadAtEveryCapture()
{
    Fixture f;
    TMain &m = f.main;
    ui(m).CheckBoxCapture->setChecked(true);
    ui(m).richEdBrut->setWholeText(QStringLiteral("Un. Deux. Trois. Quatre."));
    ui(m).EdtNbrChars->setText(QStringLiteral("5"));
    ui(m).BtnCopy->click();
    QCOMPARE(clipboard(), QStringLiteral("Un."));
    ui(m).EdtNbrChars->setText(QStringLiteral("500"));
    ui(m).BtnCopy->click();
    QCOMPARE(clipboard(), QStringLiteral(" Deux. Trois. Quatre."));
    QCOMPARE(ui(m).richEdBrut->textLength(), 0);
}

// Which mode answers the capture button, for each pair of mode flags. "captured" means that the
// source ends up empty, "refused" that the pre-check found nothing to cut.
void TestApp::dispatchByMode_data()
{
    QTest::addColumn<bool>("trad");
    QTest::addColumn<bool>("vadel");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title"); // of the one box shown, empty for none
    QTest::addColumn<bool>("captured");
    QTest::addColumn<bool>("refused");

    QTest::newRow("both modes: Mode Trad wins") << true << true << QStringLiteral("Une phrase complète.")
                                                << QStringLiteral("20 caractères capturés") << true << false;
    // No message box is expected, as the pass shows in the capture window instead, and the text is
    // not captured because closing that window gives the block back.
    QTest::newRow("Mode Vadel pre-check passes")
        << false << true << QStringLiteral("Une phrase complète.") << QString() << false << false;
    QTest::newRow("Mode Vadel pre-check refuses") << false << true << QStringLiteral("Une phrase sans fin")
                                                  << QStringLiteral("Mode Vadel") << false << true;
    // Five characters are below the shortest capture, so the length check stops it before the
    // pre-check; its box bears the Mode Trad title in both modes.
    QTest::newRow("Mode Vadel quasi-empty text is titled Mode Trad")
        << false << true << QStringLiteral("Cinq.") << QStringLiteral("Mode Trad") << false << false;
    QTest::newRow("neither mode does nothing")
        << false << false << QStringLiteral("Une phrase complète.") << QString() << false << false;
}

// Sets the two mode flags, clicks capture and compares the box, the capture window, the source
// text and the refusal flag with the row.
void TestApp::dispatchByMode()
{
    QFETCH(bool, trad);
    QFETCH(bool, vadel);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(bool, captured);
    QFETCH(bool, refused);
    Fixture f;
    TMain &m = f.main;
    m.workspace().mirror.modeTrad = trad;
    m.workspace().mirror.modeVadel = vadel;
    m.workspace().captureRefused = true; // the button clears it before the pre-check
    ui(m).richEdBrut->setWholeText(text);
    // A passed pre-check opens the capture window on the first block; closing it puts the
    // block back.
    const bool opens = vadel && !trad && text.size() >= kShortestCapture && !refused;
    // These are filled from inside the modal window and read after it has closed. They are
    // declared before the answer object, so they outlive the lambda that refers to them.
    QString shownTitle;
    QString shownBlock;
    using sorvane::testsupport::ModalAnswer;
    // Has to exist before the click, because the click does not return while the capture window is
    // open. A window is required in the row where one opens and merely tolerated in the others.
    const ModalAnswer answer(
        [&](QWidget *modal) {
            shownTitle = modal->windowTitle();
            auto *editor = sorvane::testsupport::child<sorvane::text::RichEditor>(
                modal, QStringLiteral("richEdCapture"));
            QVERIFY(editor);
            shownBlock = editor->wholeText();
        },
        sorvane::testsupport::kModalWaitMs,
        opens ? ModalAnswer::Expect::Window : ModalAnswer::Expect::Optional, std::source_location::current());
    ui(m).BtnCopy->click();
    if (opens) {
        QVERIFY(answer.answered());
        QCOMPARE(shownTitle, QStringLiteral("Sorvane - Mode Vadel"));
        QCOMPARE(shownBlock, text);
    }
    if (title.isEmpty()) {
        QVERIFY(f.services.boxes.isEmpty());
    } else {
        QCOMPARE(f.services.boxes.size(), 1);
        QCOMPARE(f.services.boxes.at(0).title, title);
    }
    // Holds for the refusals and for the closed capture window alike: in both cases the text is
    // back, or was never taken.
    QCOMPARE(ui(m).richEdBrut->wholeText().isEmpty(), captured);
    // The flag is checked just for rows that reach the pre-check. It was set to true beforehand,
    // so false shows that the button cleared it, and true in the refused row that the pre-check
    // raised it.
    if (vadel && !trad && text.size() >= kShortestCapture)
        QCOMPARE(m.workspace().captureRefused, refused);
}

// Two pastes go to the end of the result as they come, in the tool bar's font, and each undo takes
// one of them off.
void TestApp::pasteAndUndo()
{
    Fixture f;
    TMain &m = f.main;
    ui(m).edtFontSize->setText(QStringLiteral("15"));
    QGuiApplication::clipboard()->setText(QStringLiteral("Première traduction.\r\n"));
    ui(m).BtnPasteTrad->click();
    QGuiApplication::clipboard()->setText(QStringLiteral("Seconde\u00A0!"));
    ui(m).BtnPasteTrad->click();
    // Nothing is added between the pastes; the line break here came with the first one.
    QCOMPARE(ui(m).richEdTrad->wholeText(), QStringLiteral("Première traduction.\r\nSeconde\u00A0!"));
    QCOMPARE(ui(m).richEdTrad->font().pointSize(), 15);
    QCOMPARE(ui(m).richEdTrad->font().family(), ui(m).EdtFontName->currentText());
    // characterCount() includes the final paragraph mark, so one less is the position at the very
    // end, where the next paste belongs.
    QCOMPARE(ui(m).richEdTrad->textCursor().position(), ui(m).richEdTrad->document()->characterCount() - 1);
    QCOMPARE(f.resultPanel(0), QStringLiteral("2 lignes"));
    // 22 characters with the line break, then 9 with the no-break space.
    QCOMPARE(f.resultPanel(1), QStringLiteral("31 caractères"));

    ui(m).Annuler1->trigger();
    QCOMPARE(ui(m).richEdTrad->wholeText(), QStringLiteral("Première traduction.\r\n"));
    ui(m).Annuler1->trigger();
    QCOMPARE(ui(m).richEdTrad->wholeText(), QString());
    // An empty result shows the caption again, not "0 caractères".
    QCOMPARE(f.resultPanel(1), QStringLiteral("Nombre de caractères"));
    QVERIFY(f.services.boxes.isEmpty());
}

// Qt's text document can merge neighbouring insertions into one undo step. These rows put typing
// and pastes side by side, where such a merge would make one undo remove too much.
void TestApp::undoTakesOnlyTheLastPaste_data()
{
    QTest::addColumn<QString>("typed"); // typed before the pastes
    QTest::addColumn<QStringList>("pastes");
    QTest::addColumn<QString>("typedAfter");
    QTest::addColumn<QString>("afterOneUndo");

    QTest::newRow("two one-line pastes")
        << QString() << QStringList{QStringLiteral("Un."), QStringLiteral("Deux.")} << QString()
        << QStringLiteral("Un.");
    QTest::newRow("typing then a paste")
        << QStringLiteral("abc") << QStringList{QStringLiteral("Un.")} << QString() << QStringLiteral("abc");
    // The first undo removes all three typed letters but must stop at the paste before them.
    QTest::newRow("a paste then typing")
        << QString() << QStringList{QStringLiteral("Un.")} << QStringLiteral("xyz") << QStringLiteral("Un.");
}

// Types, pastes and types again as the row says, then undoes once. An empty text to type sends no
// keys, so the same steps serve the three rows.
void TestApp::undoTakesOnlyTheLastPaste()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, pastes);
    QFETCH(QString, typedAfter);
    QFETCH(QString, afterOneUndo);
    Fixture f;
    TMain &m = f.main;
    ui(m).richEdTrad->setFocus();
    QTest::keyClicks(ui(m).richEdTrad, typed);
    for (const QString &paste : pastes) {
        QGuiApplication::clipboard()->setText(paste);
        ui(m).BtnPasteTrad->click();
    }
    QTest::keyClicks(ui(m).richEdTrad, typedAfter);
    ui(m).Annuler1->trigger();
    QCOMPARE(ui(m).richEdTrad->wholeText(), afterOneUndo);
}

// A clipboard with a picture but no text is treated like an empty one: both give the same message
// and leave the result as it was.
void TestApp::pasteWithoutText()
{
    Fixture f;
    TMain &m = f.main;
    ui(m).richEdTrad->setWholeText(QStringLiteral("déjà là"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // setImage replaces the whole content of the clipboard, so no text from an earlier test is
    // left beside the picture.
    QGuiApplication::clipboard()->setImage(picture);
    ui(m).BtnPasteTrad->click();
    QGuiApplication::clipboard()->clear();
    ui(m).BtnPasteTrad->click();
    QCOMPARE(f.services.boxes.size(), 2);
    for (const ScriptedServices::Box &box : f.services.boxes) {
        QCOMPARE(box.text, QStringLiteral("Le contenu de votre Presse-Papiers est vide."));
        QCOMPARE(box.title, QStringLiteral("Mode Trad"));
        QCOMPARE(box.icon, Icon::Information);
    }
    QCOMPARE(ui(m).richEdTrad->wholeText(), QStringLiteral("déjà là"));
}

// The entries of both editor menus follow what is there to act on. The popup handlers are called
// directly, which updates the entries without opening a menu that would wait for the user.
void TestApp::resultMenuFollowsText()
{
    Fixture f;
    TMain &m = f.main;
    m.ppMenuBPopup();
    QVERIFY(!ui(m).Enregistrer1->isEnabled());
    QVERIFY(!ui(m).Annuler1->isEnabled());
    QVERIFY(!ui(m).Supprimertoutletexte2->isEnabled());
    ui(m).richEdTrad->setWholeText(QStringLiteral("x"));
    m.ppMenuBPopup();
    QVERIFY(ui(m).Enregistrer1->isEnabled());
    QVERIFY(ui(m).Annuler1->isEnabled());
    QVERIFY(ui(m).Supprimertoutletexte2->isEnabled());
    // Emptied by the user, the editor can still be given its text back from the menu.
    ui(m).richEdTrad->selectAll();
    // Deleting with the key keeps the undo history, so the editor is empty and "Annuler" is still
    // enabled; that entry cannot depend on the text alone.
    QTest::keyClick(ui(m).richEdTrad, Qt::Key_Delete);
    m.ppMenuBPopup();
    QVERIFY(ui(m).Annuler1->isEnabled());
    ui(m).Annuler1->trigger();
    QCOMPARE(ui(m).richEdTrad->wholeText(), QStringLiteral("x"));

    // Paste depends on the clipboard and delete on the source text, so both need to be empty for
    // this part.
    QGuiApplication::clipboard()->clear();
    m.ppMenuHPopup();
    QVERIFY(!ui(m).itemPaste->isEnabled());
    QVERIFY(!ui(m).Supprimertoutletexte1->isEnabled());
    ui(m).richEdBrut->setWholeText(QStringLiteral("Un texte complet."));
    ui(m).CheckBoxCapture->setChecked(true);
    ui(m).BtnCopy->click(); // a capture fills the clipboard
    m.ppMenuHPopup();
    QVERIFY(ui(m).itemPaste->isEnabled());
}

// The wording for none, one and several, and what counts as a line or a character. Zero gives the
// caption, one is written out as a word and larger counts are digits.
void TestApp::statusTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("characters");
    QTest::newRow("empty") << QString() << QStringLiteral("Nombre de lignes")
                           << QStringLiteral("Nombre de caractères");
    QTest::newRow("one letter") << QStringLiteral("a") << QStringLiteral("Une ligne")
                                << QStringLiteral("Un caractère");
    QTest::newRow("two lines, break counts two")
        << QStringLiteral("ab\r\ncd") << QStringLiteral("2 lignes") << QStringLiteral("6 caractères");
    // The CR LF at the end adds its two characters to the count of 5, but the empty line after it
    // is not counted.
    QTest::newRow("final break adds no line")
        << QStringLiteral("abc\r\n") << QStringLiteral("Une ligne") << QStringLiteral("5 caractères");
    QTest::newRow("no-break space is one character")
        << QStringLiteral("a\u00A0!") << QStringLiteral("Une ligne") << QStringLiteral("3 caractères");
}

// Gives both editors the same text and expects the same wording in both status bars, so neither
// can drift from the other.
void TestApp::statusTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, lines);
    QFETCH(QString, characters);
    Fixture f;
    // Go through a change first, so the empty case is a real recount.
    ui(f.main).richEdBrut->setWholeText(QStringLiteral("xx\r\nyy\r\nzz"));
    ui(f.main).richEdTrad->setWholeText(QStringLiteral("xx\r\nyy\r\nzz"));
    ui(f.main).richEdBrut->setWholeText(text);
    ui(f.main).richEdTrad->setWholeText(text);
    QCOMPARE(f.panel(0), lines);
    QCOMPARE(f.panel(1), characters);
    QCOMPARE(f.resultPanel(0), lines);
    QCOMPARE(f.resultPanel(1), characters);
}

// The line count is that of the lines as wrapped on screen, not of the paragraphs: one paragraph
// shows as three lines.
void TestApp::wrappedLinesCount()
{
    Fixture f;
    TMain &m = f.main;
    // One paragraph about two and a half editor widths wide, of short words: three lines.
    const auto paragraphFor = [](QWidget *editor, int viewportWidth) {
        // Measures with the editor's own font, so the text is long enough whatever font the
        // machine really draws.
        const QFontMetrics metrics(editor->font());
        QString text;
        // Multiplying before dividing keeps the half width in integer arithmetic: 5 / 2 on its own
        // would be 2. Words of three letters lose little room at each wrap, so the text ends about
        // halfway along the third line.
        while (metrics.horizontalAdvance(text) < viewportWidth * 5 / 2)
            text += QStringLiteral("mot ");
        return text.trimmed();
    };
    ui(m).richEdBrut->setWholeText(paragraphFor(ui(m).richEdBrut, ui(m).richEdBrut->viewport()->width()));
    ui(m).richEdTrad->setWholeText(paragraphFor(ui(m).richEdTrad, ui(m).richEdTrad->viewport()->width()));
    QCOMPARE(f.panel(0), QStringLiteral("3 lignes"));
    QCOMPARE(f.resultPanel(0), QStringLiteral("3 lignes"));

    // Typing keeps it exact.
    ui(m).richEdBrut->moveCursor(QTextCursor::End);
    // The third line is about half full, so " fin" fits on it and the count stays at 3; Return and
    // "suite" then add the fourth line.
    QTest::keyClicks(ui(m).richEdBrut, QStringLiteral(" fin"));
    QTest::keyClick(ui(m).richEdBrut, Qt::Key_Return);
    QTest::keyClicks(ui(m).richEdBrut, QStringLiteral("suite"));
    QCOMPARE(f.panel(0), QStringLiteral("4 lignes"));
}

// The space is the separator tested here: a tab, a comma or a line break joins what stands on its
// two sides into one word.
void TestApp::countWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("words");
    QTest::newRow("spaces around") << QStringLiteral("  un  deux ") << 2;
    QTest::newRow("a line break does not separate") << QStringLiteral("un\r\ndeux") << 1;
    QTest::newRow("punctuation does not separate") << QStringLiteral("un,deux") << 1;
    QTest::newRow("tabs do not separate") << QStringLiteral("un\tdeux trois") << 2;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("only spaces") << QStringLiteral("   ") << 0;
    // Counting stops at the NUL, so " trois" is left out and the result is 2 instead of 3.
    QTest::newRow("a NUL character ends the text")
        << QStringLiteral("un deux") + QChar(0) + QStringLiteral(" trois") << 2;
}

void TestApp::countWords()
{
    QFETCH(QString, text);
    QFETCH(int, words);
    // QCOMPARE wants the same type on both sides, and the table holds an int.
    QCOMPARE(sorvane::text::countWords(text), qsizetype(words));
}

// Asks for the count twice, on empty editors and then with text, and expects one box each time.
void TestApp::wordCountMessage()
{
    Fixture f;
    TMain &m = f.main;
    ui(m).Compterlesmots1->trigger();
    ui(m).richEdBrut->setWholeText(QStringLiteral("  un  deux "));
    ui(m).richEdTrad->setWholeText(QStringLiteral("one"));
    ui(m).Compterlesmots1->trigger();
    QCOMPARE(f.services.boxes.size(), 2);
    // Zero takes the singular "mot", as one does; the plural starts at two. The space before the
    // line breaks and the one at the end belong to the text.
    QCOMPARE(
        f.services.boxes.at(0).text,
        QStringLiteral("Il existe 0 mot dans l'éditeur du haut. \r\n\r\nEt 0 mot dans l'éditeur du bas. "));
    QCOMPARE(
        f.services.boxes.at(1).text,
        QStringLiteral("Il existe 2 mots dans l'éditeur du haut. \r\n\r\nEt 1 mot dans l'éditeur du bas. "));
    QCOMPARE(f.services.boxes.at(1).title, QStringLiteral("Nombre de mots"));
    QCOMPARE(f.services.boxes.at(1).icon, Icon::Information);
    // Counting leaves the text alone, its extra spaces included.
    QCOMPARE(ui(m).richEdBrut->wholeText(), QStringLiteral("  un  deux "));
}

// Covers the traffic in both directions between the tool bar's size and family fields and the two
// editors.
void TestApp::sizeFieldAndFontBox()
{
    Fixture f;
    TMain &m = f.main;
    // Changing the text is enough; the size reaches both editors without Enter or a change of
    // focus.
    ui(m).edtFontSize->setText(QStringLiteral("20"));
    QCOMPARE(ui(m).richEdBrut->font().pointSize(), 20);
    QCOMPARE(ui(m).richEdTrad->font().pointSize(), 20);

    // Not a number: the box names the text it could not read, the editors keep 20 and the field
    // keeps what was typed, so that it can be corrected.
    ui(m).edtFontSize->setText(QStringLiteral("2a"));
    QCOMPARE(f.services.boxes.size(), 1);
    QCOMPARE(f.services.boxes.at(0).text, QStringLiteral("'2a' n'est pas une valeur entière correcte."));
    QCOMPARE(f.services.boxes.at(0).icon, Icon::Error);
    QCOMPARE(ui(m).richEdBrut->font().pointSize(), 20);
    QCOMPARE(ui(m).edtFontSize->text(), QStringLiteral("2a"));

    // Moving the caret puts the source editor's size back into the field and the result editor.
    ui(m).richEdTrad->setFont(QFont(ui(m).richEdTrad->font().family(), 9));
    ui(m).richEdBrut->setWholeText(QStringLiteral("abc"));
    // The caret move is what triggers the update: the field goes from "2a" back to 20 and the
    // result editor from 9 to 20.
    ui(m).richEdBrut->moveCursor(QTextCursor::Start);
    QCOMPARE(ui(m).edtFontSize->text(), QStringLiteral("20"));
    QCOMPARE(ui(m).richEdTrad->font().pointSize(), 20);

    // A family chosen by the user goes to both editors; one chosen from code goes nowhere.
    const int other = ui(m).EdtFontName->currentIndex() == 0 ? 1 : 0;
    // With a single family there would be no other one to choose, and the rest of the test would
    // prove nothing.
    QVERIFY(ui(m).EdtFontName->count() > 1);
    const QString family = ui(m).EdtFontName->itemText(other);
    const QString before = ui(m).richEdTrad->font().family();
    // setCurrentIndex changes the selection without emitting activated(), the signal a combo box
    // keeps for a choice by the user.
    ui(m).EdtFontName->setCurrentIndex(other);
    QCOMPARE(ui(m).richEdTrad->font().family(), before);
    // Emitting the signal by hand stands for that choice, so the family already selected above now
    // reaches both editors.
    Q_EMIT ui(m).EdtFontName->activated(other);
    QCOMPARE(ui(m).richEdBrut->font().family(), family);
    QCOMPARE(ui(m).richEdTrad->font().family(), family);
}

// One row for each of the four buttons: which editor it changes, upper or lower, and which role,
// background or text.
void TestApp::colourButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("upper");
    QTest::addColumn<bool>("background");
    QTest::newRow("upper text") << QStringLiteral("btnColorFontH")
                                << QStringLiteral("Couleur fonte texte en haut") << true << false;
    QTest::newRow("upper background")
        << QStringLiteral("btnColorBackH") << QStringLiteral("Couleur background en haut") << true << true;
    QTest::newRow("lower text") << QStringLiteral("btnColorFontB")
                                << QStringLiteral("Couleur fonte texte en bas") << false << false;
    QTest::newRow("lower background")
        << QStringLiteral("btnColorBackB") << QStringLiteral("Couleur background en bas") << false << true;
}

// Besides the new colour, checks that the other editor and the other role of the same editor keep
// theirs, so a button wired to the wrong target fails.
void TestApp::colourButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(bool, upper);
    QFETCH(bool, background);
    Fixture f;
    TMain &m = f.main;
    auto *action = m.findChild<QAction *>(button);
    QVERIFY(action);
    // The casts give both branches the common type QWidget *, which the conditional operator needs
    // when the two editors are of different classes.
    QWidget *changed =
        upper ? static_cast<QWidget *>(ui(m).richEdBrut) : static_cast<QWidget *>(ui(m).richEdTrad);
    QWidget *untouched =
        upper ? static_cast<QWidget *>(ui(m).richEdTrad) : static_cast<QWidget *>(ui(m).richEdBrut);
    // Reads the role this row is about, so the same comparisons serve text and background.
    const auto colourOf = [&](QWidget *editor) {
        return background ? sorvane::app::editorBackColor(editor) : sorvane::app::editorTextColor(editor);
    };
    const QColor untouchedBefore = colourOf(untouched);
    const QColor otherRoleBefore =
        background ? sorvane::app::editorTextColor(changed) : sorvane::app::editorBackColor(changed);

    // Answers the dialog: notes its title and first colour, then picks `pick` or cancels.
    const auto answer = [](QString *seenTitle, QColor *seenColour, QColor pick) {
        // The lambda copies the pointers and the colour, as it runs after this helper has
        // returned. The pointers lead to locals of the test, which are still alive then.
        return sorvane::testsupport::whenModal([=](QWidget *modal) {
            auto *dialog = qobject_cast<QColorDialog *>(modal);
            QVERIFY(dialog);
            *seenTitle = dialog->windowTitle();
            *seenColour = dialog->currentColor();
            // A default-built QColor is invalid, and that stands for cancelling the dialog.
            if (pick.isValid()) {
                dialog->setCurrentColor(pick);
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
    };
    QString seenTitle;
    QColor seenColour;
    const auto picked = answer(&seenTitle, &seenColour, QColor(12, 34, 56));
    // Returns once the dialog has closed, which is why the answer is set up on the line before.
    action->trigger();
    QVERIFY(picked.answered());
    QCOMPARE(seenTitle, title);
    // The first opening starts on black and not on the editor's present colour, which for the
    // upper text is yellow at the start.
    QCOMPARE(seenColour, QColor(Qt::black));
    QCOMPARE(colourOf(changed), QColor(12, 34, 56));
    QCOMPARE(colourOf(untouched), untouchedBefore);
    QCOMPARE(background ? sorvane::app::editorTextColor(changed) : sorvane::app::editorBackColor(changed),
             otherRoleBefore);

    // The next use opens on the colour chosen before; cancelling changes nothing.
    const auto cancelled = answer(&seenTitle, &seenColour, QColor());
    action->trigger();
    QVERIFY(cancelled.answered());
    // The title and colour were written again by the second dialog, so this shows where that one
    // opened and not what the first left behind.
    QCOMPARE(seenColour, QColor(12, 34, 56));
    QCOMPARE(colourOf(changed), QColor(12, 34, 56));
}

// The answers to the question put when text remains, reached by the quit button or by Escape. Both
// "Non" and "Annuler" keep the window open.
void TestApp::closeConfirmation_data()
{
    QTest::addColumn<Button>("answer");
    QTest::addColumn<bool>("useEscape");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Oui closes") << Button::Yes << false << true;
    QTest::newRow("Non keeps the program") << Button::No << false << false;
    QTest::newRow("Annuler keeps the program") << Button::Cancel << false << false;
    QTest::newRow("Escape asks too, Annuler keeps") << Button::Cancel << true << false;
    QTest::newRow("Escape asks too, Oui closes") << Button::Yes << true << true;
}

// Text in the result editor alone is enough for the question to be asked, even though the source
// is empty.
void TestApp::closeConfirmation()
{
    QFETCH(Button, answer);
    QFETCH(bool, useEscape);
    QFETCH(bool, closes);
    Fixture f;
    TMain &m = f.main;
    ui(m).richEdTrad->setWholeText(QStringLiteral("reste"));
    // The answer is queued before closing starts, because the scripted box takes it at the moment
    // it is asked.
    f.services.answer(answer);
    if (useEscape)
        QTest::keyClick(ui(m).richEdBrut, Qt::Key_Escape);
    else
        ui(m).btnQuit->trigger();
    QCOMPARE(f.services.boxes.size(), 1);
    const ScriptedServices::Box box = f.services.boxes.at(0);
    QCOMPARE(box.text, QStringLiteral("Existe encore du texte :\r\n\r\nsouhaitez-vous vraiment quitter ?"));
    QCOMPARE(box.title, QStringLiteral("Quitter ?"));
    QCOMPARE(box.icon, Icon::Warning);
    QCOMPARE(box.buttons, Buttons::YesNoCancel);
    QCOMPARE(box.defaultButton, 1);
    QCOMPARE(m.isVisible(), !closes);
    // The question itself does not touch the text, whichever way it is answered.
    QCOMPARE(ui(m).richEdTrad->wholeText(), QStringLiteral("reste"));
}

// With both editors empty the window closes without a question, and the settings are written on
// the way out.
void TestApp::closeWithoutTextAsksNothing()
{
    Fixture f;
    f.main.close();
    QVERIFY(f.services.boxes.isEmpty());
    QVERIFY(!f.main.isVisible());
    // The settings go to the user's own file, made at the first close; none beside the program.
    QVERIFY(!QFile::exists(f.settingsPath()));
    // The two paths differ: the fixture's is the one beside the program, the window's own is where
    // the settings are really kept.
    QVERIFY(QFile::exists(f.main.settingsPath()));
}

// Supplies main() with the QApplication that widgets need. The moc file included after it is
// required because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestApp)
#include "tst_app.moc"
