/*
 * Drives the capture window of Mode Vadel together with a real main window, and checks the reading
 * and writing of colour texts on its own. The window cuts a block, limited by the main window's
 * size field, out of the source editor and shows it for editing. Accepting appends it to the
 * result editor, copies it to the clipboard and cuts the next one, while closing puts the block on
 * show back into the source. Colours and font come from the workspace's mirror and return to it on
 * closing. Message boxes are recorded by scripted services; a modal window blocks the call that
 * opens it, so its answer is prepared beforehand.
 */
#include "app/MainWindow.h"
#include "settings/ColorText.h"
#include "capture/CaptureWindow.h"
#include "platform/DesignFont.h"
#include "platform/ScriptedServices.h"
#include "text/TextEditors.h"
#include "widgets/StatusPanels.h"
#include "widgets/UpDown.h"
#include "workspace/Workspace.h"

#include "MainControls.h"
#include "MainFixture.h"
#include "Modal.h"

#include <QClipboard>
#include <QColorDialog>
#include <QFontComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using sorvane::testsupport::ui;

namespace settings = sorvane::settings;
namespace platform = sorvane::platform;
using platform::Icon;
using platform::ScriptedServices;
using sorvane::testsupport::whenModal;

namespace {

// A shown main window in Mode Vadel on an empty folder (so no settings file), with scripted
// message boxes.
// The shared fixture fails the test when its window does not come up.
struct Fixture : sorvane::testsupport::MainFixture
{
    // A reference into the base fixture's main window. The base is constructed before this member,
    // so the window already exists when the reference is bound.
    sorvane::workspace::Workspace &ws = main.workspace();

    Fixture()
    {
        // Both flags are set because Mode Trad goes first when both are on; with it left on, the
        // copy button would not open the capture window.
        ws.mirror.modeTrad = false;
        ws.mirror.modeVadel = true;
    }
};

// The clipboard is shared by the whole program and is not reset between tests, so a test that
// expects it unchanged must first put a known text there.
QString clipboard()
{
    return QGuiApplication::clipboard()->text();
}

// Whether any character of the document carries a background colour.
bool anyBackground(const QTextDocument *doc)
{
    // A fragment is a run of characters with one format, so looking at one format per fragment
    // covers each character. The test is for the presence of the property, not for a colour, so a
    // white background would count too.
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().hasProperty(QTextFormat::BackgroundBrush))
                return true;
        }
    }
    return false;
}

QColor backgroundAt(const QTextDocument *doc, int position)
{
    // QTextCursor takes a document that is not const; the cursor made here reads a format and
    // changes nothing.
    QTextCursor cursor(const_cast<QTextDocument *>(doc));
    cursor.setPosition(position + 1); // the format of the character before the cursor
    return cursor.charFormat().background().color();
}

// Answers the next colour dialog: notes its title, then picks `pick`.
[[nodiscard]] sorvane::testsupport::ModalAnswer answerColourDialog(QString *seenTitle, const QColor &pick)
{
    // The lambda runs later, when the dialog is up, so it copies the colour and the pointer. The
    // string behind `seenTitle` belongs to the caller and must live until the dialog has closed.
    return whenModal([=](QWidget *modal) {
        auto *dialog = qobject_cast<QColorDialog *>(modal);
        QVERIFY(dialog);
        *seenTitle = dialog->windowTitle();
        // The colour must be made current before accept(), which takes the current colour as the
        // user's choice.
        dialog->setCurrentColor(pick);
        dialog->accept();
    });
}

} // namespace

class TestCapture : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // Colour texts.
    void colourText_data();
    void colourText();
    void unreadableColourText_data();
    void unreadableColourText();
    // The window.
    void designValues();
    void helpMessage();
    void walkThroughTheWindow();
    void lastBlockClosesTheWindow();
    void blankRestClosesTheWindow_data();
    void blankRestClosesTheWindow();
    void fallbackCutOpensTheWindow_data();
    void fallbackCutOpensTheWindow();
    void closesItselfWhenShownWithNothingToCut();
    void undoStopsAtTheAcceptedBlocks();
    void enterAcceptsFromTheEditorOnly_data();
    void enterAcceptsFromTheEditorOnly();
    void f1ShowsTheHelp();
    void loadedDocumentWaitsForTheWindow();
    void userCloseReturnsTheBlock_data();
    void userCloseReturnsTheBlock();
    void blockSizeZero();
    void shownColours_data();
    void shownColours();
    void appearanceRoundTrip();
    void fullScreen();
};

void TestCapture::initTestCase()
{
    // In test mode QStandardPaths leads to separate folders, so the run neither reads nor
    // overwrites the user's own files.
    QStandardPaths::setTestModeEnabled(true);
}

void TestCapture::colourText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("written");

    // The number holds blue in its high colour byte and red in the lowest: 0x00800000 is blue 128,
    // navy, not a dark red.
    QTest::newRow("named colour") << QStringLiteral("clNavy") << 0x00800000u << QStringLiteral("clNavy");
    QTest::newRow("named colour in another case")
        << QStringLiteral("CLNAVY") << 0x00800000u << QStringLiteral("clNavy");
    // Writing prefers the name: a number equal to a named colour comes back as that name, so
    // `written` may differ from `text`.
    QTest::newRow("number of a named colour")
        << QStringLiteral("$00800000") << 0x00800000u << QStringLiteral("clNavy");
    QTest::newRow("decimal number") << QStringLiteral("8388608") << 0x00800000u << QStringLiteral("clNavy");
    QTest::newRow("colour without a name")
        << QStringLiteral("$00FF75BA") << 0x00FF75BAu << QStringLiteral("$00FF75BA");
    // Fewer than eight digits are read as they stand, but the text is written back with all eight:
    // $a0 becomes $000000A0.
    QTest::newRow("short hexadecimal") << QStringLiteral("$a0") << 0x000000A0u << QStringLiteral("$000000A0");
    QTest::newRow("last named colour")
        << QStringLiteral("clMedGray") << 0x00A4A0A0u << QStringLiteral("clMedGray");
    QTest::newRow("system colour") << QStringLiteral("clBtnFace") << 0xFF00000Fu
                                   << QStringLiteral("clBtnFace");
    // The negative number is the same 32-bit pattern read as signed: 4294967296 - 16777201 =
    // 4278190095, which is 0xFF00000F.
    QTest::newRow("system colour as a negative number")
        << QStringLiteral("-16777201") << 0xFF00000Fu << QStringLiteral("clBtnFace");
    // A number in the system range without a name keeps its hexadecimal form, so nothing is lost
    // by writing it.
    QTest::newRow("system number without a name")
        << QStringLiteral("$FF000019") << 0xFF000019u << QStringLiteral("$FF000019");
    QTest::newRow("none") << QStringLiteral("clNone") << 0x1FFFFFFFu << QStringLiteral("clNone");
    QTest::newRow("default") << QStringLiteral("clDefault") << 0x20000000u << QStringLiteral("clDefault");
}

void TestCapture::colourText()
{
    QFETCH(QString, text);
    QFETCH(quint32, value);
    QFETCH(QString, written);
    const std::optional<settings::ColorValue> read = settings::colorFromText(text);
    QVERIFY(read.has_value());
    QCOMPARE(*read, value);
    QCOMPARE(settings::colorToText(value), written);
    // The written form must read back to the same value, or a colour would change from one save to
    // the next.
    QCOMPARE(settings::colorFromText(written), std::optional<settings::ColorValue>(value));
}

void TestCapture::unreadableColourText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("a word") << QStringLiteral("bleu");
    QTest::newRow("dollar alone") << QStringLiteral("$");
    QTest::newRow("not hexadecimal") << QStringLiteral("$1G");
    QTest::newRow("more than eight digits") << QStringLiteral("$123456789");
    QTest::newRow("signed hexadecimal") << QStringLiteral("$-1");
    QTest::newRow("number and letters") << QStringLiteral("12abc");
    // 99999999999 is beyond 4294967295, the largest 32-bit value. It must be refused, not cut down
    // to some other colour.
    QTest::newRow("beyond 32 bits") << QStringLiteral("99999999999");
    QTest::newRow("sign alone") << QStringLiteral("-");
}

void TestCapture::unreadableColourText()
{
    QFETCH(QString, text);
    QVERIFY(!settings::colorFromText(text).has_value());
    // The second form takes a fallback and returns it for the same texts, so a caller always gets
    // a colour it can use.
    QCOMPARE(settings::colorFromText(text, 0x00A00000u), 0x00A00000u);
}

void TestCapture::designValues()
{
    Fixture f;
    // There must be text to cut before the window is shown, otherwise it closes itself and the
    // checks below have no open window to look at.
    ui(f.main).richEdBrut->setWholeText(QStringLiteral("Une phrase. Une autre."));
    TBoxCapture box(f.ws, &f.main);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Offscreen windows have no frame, so only the client area's place can be seen here.
    QTRY_VERIFY((box.geometry().center() - screen.center()).manhattanLength() <= 2);

    QCOMPARE(box.windowTitle(), QStringLiteral("Sorvane - Mode Vadel"));
    // The `&` marks a keyboard shortcut and is not displayed, so it is removed before the caption
    // is compared.
    QCOMPARE(QString(box.btnOK->text()).remove(QLatin1Char('&')), QStringLiteral("Faire succéder chaque bloc de texte"));
    QCOMPARE(box.btnOK->font().pointSize(), 11);
    QCOMPARE(box.btnOK->height(), 47);
    QCOMPARE(box.font().pointSize(), 8);
    QVERIFY(box.windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(box.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(box.StandardToolBar->maximumWidth() <= 490);
    QCOMPARE(box.EdtFontName->width(), 177);
    QCOMPARE(box.edtFontSize->width(), 26);

    // A name that is not found gives "(none)", so the comparison fails with a readable text
    // instead of following a null pointer.
    const auto hint = [&](const char *name) {
        auto *w = box.findChild<QWidget *>(QString::fromLatin1(name));
        return w ? w->toolTip() : QStringLiteral("(none)");
    };
    QCOMPARE(hint("btnURL"), QStringLiteral("Sites proposant la traduction"));
    QCOMPARE(hint("edtFontSize"), QStringLiteral(" Taille de la fonte "));
    QCOMPARE(hint("EdtFontName"), QStringLiteral(" Nom de la fonte "));
    QCOMPARE(hint("btnColorFont"), QStringLiteral(" Couleur de la fonte de cet éditeur "));
    QCOMPARE(hint("btnColorBack"), QStringLiteral(" Couleur du background de cet éditeur "));
    QCOMPARE(hint("btnAide"), QStringLiteral(" Principe de fonctionnement "));

    // The design looks of the capture editor, from the mirror's design texts.
    QCOMPARE(box.richEdCapture->font().family(), platform::designFont());
    QCOMPARE(box.richEdCapture->font().pointSize(), 12);
    QCOMPARE(box.edtFontSize->text(), QStringLiteral("12"));
    // The mirror's design text $00A00000 has blue A0 and no red or green, hence QColor(0, 0,
    // 0xA0). $00FFC4C4 likewise gives red C4, green C4 and blue FF.
    QCOMPARE(box.richEdCapture->palette().color(QPalette::Text), QColor(0, 0, 0xA0));
    QCOMPARE(box.richEdCapture->palette().color(QPalette::Base), QColor(0xC4, 0xC4, 0xFF));
    QCOMPARE(box.richEdCapture->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(box.richEdCapture->lineWrapMode(), QTextEdit::WidgetWidth);
    // The focus starts on the button, not in the editor; this is what lets the first Enter accept
    // the block without a click.
    QCOMPARE(box.focusWidget(), box.btnOK);

    // Anchoring: a larger window gives the editor and the button the room.
    const int editorWidth = box.richEdCapture->width();
    const int editorHeight = box.richEdCapture->height();
    // The sizes are measured before the resize, so the check is on the growth: 100 pixels wider
    // and 80 higher for the editor, while the button below keeps its height of 47.
    box.resize(box.width() + 100, box.height() + 80);
    QTRY_COMPARE(box.richEdCapture->width(), editorWidth + 100);
    QCOMPARE(box.richEdCapture->height(), editorHeight + 80);
    QCOMPARE(box.btnOK->height(), 47);
    // The last pixel column inside the window is width - 1, so the help button ends 6 pixels short
    // of the right edge and follows it.
    QCOMPARE(box.btnAide->geometry().right(), box.width() - 1 - 6);

    // The arrows of the size field step the capture editor's size.
    box.UpDown1->upButton()->click();
    QCOMPARE(box.edtFontSize->text(), QStringLiteral("13"));
    QCOMPARE(box.richEdCapture->font().pointSize(), 13);
    box.close();
}

void TestCapture::helpMessage()
{
    Fixture f;
    ui(f.main).richEdBrut->setWholeText(QStringLiteral("Une phrase."));
    TBoxCapture box(f.ws, &f.main);
    box.show();
    // The scripted services record the message box instead of showing it, so click() returns at
    // once and the box can be examined below.
    box.btnAide->click();
    QCOMPARE(f.services.boxes.size(), 1);
    const ScriptedServices::Box &shown = f.services.boxes.at(0);
    QCOMPARE(shown.title, QStringLiteral("Sorvane"));
    QCOMPARE(shown.icon, Icon::Information);
    QCOMPARE(shown.buttons, platform::Buttons::Ok);
    QCOMPARE(shown.owner.data(), &box);
    QCOMPARE(shown.text,
             QStringLiteral(" PRINCIPE DE FONCTIONNEMENT DE CETTE INTERFACE MODE VADEL\r\n"
                            "\r\n"
                            "-  Chaque clic sur le bouton du bas, relancera le bloc capturé suivant.\r\n"
                            "\r\n"
                            "-  Vous pouvez marquer une portion de texte en la sélectionnant \r\n"
                            "     ou en double-cliquant sur un mot.\r\n"
                            "\r\n"
                            "-  Vous pouvez modifier le texte à votre convenance, il sera\r\n"
                            "     automatiquement et correctement assemblé dans l'éditeur du bas\r\n"
                            "     de l'interface principale."));
    box.close();
}

void TestCapture::walkThroughTheWindow()
{
    Fixture f;
    TMain &m = f.main;
    // The size of 25 makes each sentence a block of its own: the first has 14 characters, and the
    // second ends at 14 + 15 = 29, outside the span. The final 29 characters hold no sentence end,
    // so the walk has to stop there.
    ui(m).EdtNbrChars->setText(QStringLiteral("25"));
    ui(m).richEdTrad->setWholeText(QStringLiteral("Avant.\r\n"));
    ui(m).richEdBrut->setWholeText(QStringLiteral("Un bloc court.\r\nDeux\r\nlignes. Le dernier\u00A0! "
                                                  "Reste sans point du tout ici"));
    const QString block1 = QStringLiteral("Un bloc court.");
    const QString block2 = QStringLiteral("\r\nDeux\r\nlignes.");
    const QString block3 = QStringLiteral(" Le dernier\u00A0!");
    const QString rest = QStringLiteral(" Reste sans point du tout ici");

    // QPointer turns null when the object is deleted, so after the click it tells whether the
    // closed window was also destroyed.
    QPointer<QWidget> opened;
    // The handler must be ready before BtnCopy is clicked, because that click does not return
    // until the modal window has closed. The handler runs inside it and captures by reference, so
    // these locals must outlive the click.
    const auto answer = whenModal([&](QWidget *modal) {
        opened = modal;
        auto *box = qobject_cast<TBoxCapture *>(modal);
        QVERIFY(box);
        sorvane::text::RichEditor *editor = box->richEdCapture;

        // The first block is shown and gone from the source.
        QCOMPARE(editor->wholeText(), block1);
        QCOMPARE(ui(m).richEdBrut->wholeText(), block2 + block3 + rest);
        // The status counts the characters of the block cut from the source: "Un bloc court." has
        // 14.
        QCOMPARE(ui(m).StatusBarBrut->panelText(2), QStringLiteral("14 caractères capturés"));

        // Edited and marked: a double click on "bloc" marks it and leaves the caret before it.
        editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor, QStringLiteral(" ajout"));
        QTextCursor at(editor->document());
        // Position 5 lies inside "bloc", which covers characters 3 to 6 of "Un bloc court.". The
        // cursor serves to find the point to click.
        at.setPosition(5);
        const QPoint word = editor->cursorRect(at).center();
        QTest::mouseDClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier, word);
        QTest::mouseRelease(editor->viewport(), Qt::LeftButton, Qt::NoModifier, word);
        // Characters 3 and 6, the first and last of the word, are yellow; character 8, the first
        // of "court", must not be.
        QCOMPARE(backgroundAt(editor->document(), 3), QColor(255, 255, 0));
        QCOMPARE(backgroundAt(editor->document(), 6), QColor(255, 255, 0));
        QVERIFY(!backgroundAt(editor->document(), 8).isValid() ||
                backgroundAt(editor->document(), 8) != QColor(255, 255, 0));
        // No selection may remain, or the next key typed would replace the word just marked.
        QVERIFY(!editor->textCursor().hasSelection());
        QCOMPARE(editor->textCursor().position(), 3);

        // Accepted by the button: the plain edited text follows the earlier result.
        box->btnOK->click();
        QCOMPARE(clipboard(), block1 + QStringLiteral(" ajout"));
        QCOMPARE(ui(m).richEdTrad->wholeText(),
                 QStringLiteral("Avant.\r\n") + block1 + QStringLiteral(" ajout"));
        // The marks are an aid inside the capture window: the block goes into the result as plain
        // text, and the next block shown does not take the yellow over either.
        QVERIFY(!anyBackground(ui(m).richEdTrad->document()));
        QCOMPARE(editor->wholeText(), block2);
        QVERIFY(!anyBackground(editor->document()));
        QCOMPARE(ui(m).richEdBrut->wholeText(), block3 + rest);

        // Shift+Enter breaks the line; Enter accepts and leaves the next block untouched.
        editor->setFocus();
        editor->moveCursor(QTextCursor::End);
        QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(editor, QStringLiteral("Fin."));
        QTest::keyClick(editor, Qt::Key_Return);
        // The typed line break reaches the clipboard as CR LF, like the breaks that came from the
        // source.
        QCOMPARE(clipboard(), block2 + QStringLiteral("\r\nFin."));
        QCOMPARE(editor->wholeText(), block3);
        QCOMPARE(ui(m).richEdTrad->wholeText(), QStringLiteral("Avant.\r\n") + block1 +
                                                    QStringLiteral(" ajout") + block2 +
                                                    QStringLiteral("\r\nFin."));

        // The last block: accepted with Enter on the keypad; the rest cannot be cut, the
        // refusal is shown and the window closes with the rest left in the source.
        QTest::keyClick(editor, Qt::Key_Enter, Qt::KeypadModifier);
        // This is the first message box of the whole walk: the earlier blocks were accepted
        // without one.
        QCOMPARE(f.services.boxes.size(), 1);
        const ScriptedServices::Box &refusal = f.services.boxes.at(0);
        QCOMPARE(refusal.title, QStringLiteral("Mode Vadel"));
        QCOMPARE(refusal.text, QStringLiteral("Dans le texte délimité par 25 caractères, n'existe plus aucun "
                                              "\"point\" de référence."));
        QCOMPARE(refusal.icon, Icon::Information);
        QCOMPARE(refusal.owner.data(), box);
        QVERIFY(!box->isVisible());
        // The window object is still alive while the handler runs, so its own copy of the
        // assembled text can be compared with the result editor, including "Avant." from before
        // the walk.
        QCOMPARE(box->accumulator(), ui(m).richEdTrad->wholeText());
    });
    ui(m).BtnCopy->click();
    QVERIFY(answer.answered());
    QVERIFY(opened.isNull()); // destroyed once closed
    QCOMPARE(ui(m).richEdTrad->wholeText(), QStringLiteral("Avant.\r\n") + block1 + QStringLiteral(" ajout") +
                                                block2 + QStringLiteral("\r\nFin.") + block3);
    QCOMPARE(clipboard(), block3); // no-break space kept
    QCOMPARE(ui(m).richEdBrut->wholeText(), rest);
    // Closing writes the look back to the mirror even though nothing was changed. The colours have
    // no name, so they are written as eight digits.
    QCOMPARE(f.ws.mirror.nameFont, platform::designFont());
    QCOMPARE(f.ws.mirror.fontSize, QStringLiteral("12"));
    QCOMPARE(f.ws.mirror.colorFont, QStringLiteral("$00A00000"));
    QCOMPARE(f.ws.mirror.colorBack, QStringLiteral("$00FFC4C4"));
}

void TestCapture::lastBlockClosesTheWindow()
{
    Fixture f;
    TMain &m = f.main;
    // The text is shorter than the block size, so the cut runs to the last sentence end and takes
    // all three sentences as one block.
    ui(m).richEdBrut->setWholeText(QStringLiteral("Un. Deux. Trois."));
    const auto answer = whenModal([&](QWidget *modal) {
        auto *box = qobject_cast<TBoxCapture *>(modal);
        QVERIFY(box);
        QCOMPARE(box->richEdCapture->wholeText(), QStringLiteral("Un. Deux. Trois."));
        QCOMPARE(ui(m).richEdBrut->textLength(), 0);
        // Accepting tries at once to cut the next block. The source is empty, so the window shows
        // its message and closes within this click.
        box->btnOK->click();
        QVERIFY(!box->isVisible());
    });
    ui(m).BtnCopy->click();
    QVERIFY(answer.answered());
    QCOMPARE(f.services.boxes.size(), 1);
    QCOMPARE(f.services.boxes.at(0).text, QStringLiteral("Aucun texte n'est contenu afin d'être traité."));
    QCOMPARE(f.services.boxes.at(0).title, QStringLiteral("Mode Vadel"));
    QCOMPARE(ui(m).richEdTrad->wholeText(), QStringLiteral("Un. Deux. Trois."));
    QCOMPARE(ui(m).richEdBrut->textLength(), 0); // the accepted block is not put back
}

void TestCapture::blankRestClosesTheWindow_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("blockSize");
    QTest::addColumn<QString>("lastBlock");
    // A blank tail that still fits into the block size is cut together with the last sentence, so
    // the break stays in the result.
    QTest::newRow("final CR LF") << QStringLiteral("Un. Deux.\r\n") << QStringLiteral("500")
                                 << QStringLiteral("Un. Deux.\r\n");
    QTest::newRow("spaces and line breaks") << QStringLiteral("Un. Deux. \r\n  \r\n") << QStringLiteral("500")
                                            << QStringLiteral("Un. Deux. \r\n  \r\n");
    // The sentences take 9 characters and the 30 blanks do not fit into 12. The block then ends at
    // the point, and the blanks are dropped instead of becoming a block.
    QTest::newRow("blanks longer than N") << (QStringLiteral("Un. Deux.") + QString(30, QLatin1Char(' ')))
                                          << QStringLiteral("12") << QStringLiteral("Un. Deux.");
}

void TestCapture::blankRestClosesTheWindow()
{
    QFETCH(QString, text);
    QFETCH(QString, blockSize);
    QFETCH(QString, lastBlock);
    Fixture f;
    TMain &m = f.main;
    ui(m).EdtNbrChars->setText(blockSize);
    ui(m).richEdBrut->setWholeText(text);
    const auto answer = whenModal([&](QWidget *modal) {
        auto *box = qobject_cast<TBoxCapture *>(modal);
        QVERIFY(box);
        QCOMPARE(box->richEdCapture->wholeText(), lastBlock);
        // The source is already empty while the block is on show: a blank tail leaves it with this
        // cut, not on the next click.
        QCOMPARE(ui(m).richEdBrut->textLength(), 0);
        box->btnOK->click();
        QVERIFY(!box->isVisible());
    });
    ui(m).BtnCopy->click();
    QVERIFY(answer.answered());
    // The walk ends as on an empty source: no refusal about the blanks.
    QCOMPARE(f.services.boxes.size(), 1);
    QCOMPARE(f.services.boxes.at(0).text, QStringLiteral("Aucun texte n'est contenu afin d'être traité."));
    QCOMPARE(ui(m).richEdTrad->wholeText(), lastBlock);
}

void TestCapture::fallbackCutOpensTheWindow_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown"); // the first block on show; empty when refused before
    // "Titre sans point" and its CR LF make 18 characters, within the 20. The cut falls after the
    // break and not at the blank before "point", so a line break goes before a blank.
    QTest::newRow("a line break in the span") << QStringLiteral("Titre sans point\r\nSuite du texte. Fin.")
                                              << QStringLiteral("Titre sans point\r\n");
    // The last blank in the span is its 20th character, so the block is exactly 20 long and keeps
    // that blank. The first point comes at character 25, too late to be used.
    QTest::newRow("a blank only") << QStringLiteral("Titre sans point ni saut. Fin.")
                                  << QStringLiteral("Titre sans point ni ");
    // The first 20 characters are "Titresanspointnisaut", with no point, break or blank among
    // them, so there is nowhere to cut.
    QTest::newRow("neither: refused before the window opens")
        << QStringLiteral("Titresanspointnisautnulle part. Fin.") << QString();
}

void TestCapture::fallbackCutOpensTheWindow()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    Fixture f;
    TMain &m = f.main;
    f.ws.mirror.fallbackCut = true;
    // The mirror is a plain store, so the changed flag is announced before the capture that relies
    // on it.
    f.ws.notifySettingsChanged();
    ui(m).EdtNbrChars->setText(QStringLiteral("20"));
    ui(m).richEdBrut->setWholeText(text);
    // An empty `shown` means that no window opens. The click then returns directly, and a modal
    // handler prepared for it would never be answered.
    if (shown.isEmpty()) {
        ui(m).BtnCopy->click();
        QCOMPARE(f.services.boxes.size(), 1);
        QCOMPARE(f.services.boxes.at(0).text,
                 QStringLiteral("Dans le texte délimité par 20 caractères, n'existe plus aucun séparateur de "
                                "référence."));
        QCOMPARE(ui(m).richEdBrut->wholeText(), text);
        return;
    }
    const auto answer = whenModal([&](QWidget *modal) {
        auto *box = qobject_cast<TBoxCapture *>(modal);
        QVERIFY(box);
        QCOMPARE(box->richEdCapture->wholeText(), shown);
        // Rejecting counts as a close by the user, so the block on show returns to the source and
        // the whole text is there again.
        box->reject();
    });
    ui(m).BtnCopy->click();
    QVERIFY(answer.answered());
    QCOMPARE(ui(m).richEdBrut->wholeText(), text); // the block on show went back
}

void TestCapture::closesItselfWhenShownWithNothingToCut()
{
    // Opened on an empty source, the window says so and ends its own modal run.
    Fixture f;
    TBoxCapture box(f.ws, &f.main);
    bool rescued = false;
    // exec() would block for ever if the window failed to close itself. The timer ends it after
    // ten seconds, and `rescued` tells that case from a proper close.
    QTimer guard;
    guard.setSingleShot(true);
    // With the window as context, the connection ends with the window and the lambda cannot run on
    // a destroyed one.
    connect(&guard, &QTimer::timeout, &box, [&] {
        rescued = true;
        box.reject();
    });
    guard.start(10000);
    box.exec();
    QVERIFY(!rescued);
    QCOMPARE(f.services.boxes.size(), 1);
    QCOMPARE(f.services.boxes.at(0).text, QStringLiteral("Aucun texte n'est contenu afin d'être traité."));
    QCOMPARE(f.services.boxes.at(0).owner.data(), &box);
    QVERIFY(!box.isVisible());
}

void TestCapture::undoStopsAtTheAcceptedBlocks()
{
    sorvane::testsupport::MainFixture f;
    TMain &m = f.main;
    m.workspace().mirror.modeTrad = false;
    m.workspace().mirror.modeVadel = true;
    // At 15 characters each sentence is a block: "Alpha beta." has 11, and the next would end at
    // 11 + 13 = 24.
    ui(m).EdtNbrChars->setText(QStringLiteral("15"));
    ui(m).richEdTrad->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("Résultat antérieur. "));
    // The earlier result arrives by pasting, as a user's edit would, so there is something before
    // the accepted blocks that an undo going too far could reach.
    ui(m).richEdTrad->paste();
    ui(m).richEdBrut->setWholeText(QStringLiteral("Alpha beta. Gamma delta. Epsilon zeta."));
    const auto answer = whenModal([&](QWidget *modal) {
        auto *box = qobject_cast<TBoxCapture *>(modal);
        QVERIFY(box);
        QTest::keyClick(box->richEdCapture, Qt::Key_Return);
        QTest::keyClick(box->richEdCapture, Qt::Key_Return);
        // Two blocks are accepted; the third is on show and Escape returns it to the source. This
        // is why `taken()` is 2 at the end.
        QTest::keyClick(box->richEdCapture, Qt::Key_Escape);
    });
    ui(m).BtnCopy->click();
    QVERIFY(answer.answered());
    const QString earlier = QStringLiteral("Résultat antérieur. ");
    QCOMPARE(ui(m).richEdTrad->wholeText(), earlier + QStringLiteral("Alpha beta. Gamma delta."));

    // The accepted blocks are no longer in the source: undoing them in the result alone would
    // lose them. "Annuler" and Ctrl+Z stop at the last one and say why; typing after it is undone.
    const QString why = QStringLiteral("Ctrl+Z n'enlève pas un bloc accepté : il n'est plus dans le texte source");
    const QString source = ui(m).richEdBrut->wholeText();
    ui(m).Annuler1->trigger();
    QCOMPARE(ui(m).richEdTrad->wholeText(), earlier + QStringLiteral("Alpha beta. Gamma delta."));
    QCOMPARE(ui(m).StatusBarBrut->panelText(2), why);
    // The report is cleared so that the later checks show whether Ctrl+Z itself wrote the reason
    // again.
    m.workspace().setCaptureReport(QString());
    ui(m).richEdTrad->setFocus();
    ui(m).richEdTrad->moveCursor(QTextCursor::End);
    QTest::keyClicks(ui(m).richEdTrad, QStringLiteral(" Fin"));
    // The first Ctrl+Z takes back the typed " Fin" as a whole and reports nothing. The second one
    // meets the accepted block, changes nothing and gives the reason.
    QTest::keyClick(ui(m).richEdTrad, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(ui(m).richEdTrad->wholeText(), earlier + QStringLiteral("Alpha beta. Gamma delta."));
    QCOMPARE(ui(m).StatusBarBrut->panelText(2), QString());
    QTest::keyClick(ui(m).richEdTrad, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(ui(m).richEdTrad->wholeText(), earlier + QStringLiteral("Alpha beta. Gamma delta."));
    QCOMPARE(ui(m).StatusBarBrut->panelText(2), why);
    QCOMPARE(ui(m).richEdBrut->wholeText(), source);
    QCOMPARE(m.workspace().walk.taken(), qsizetype(2));
}

void TestCapture::enterAcceptsFromTheEditorOnly_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("accepted");
    // In the fields of the tool bar Enter belongs to the field; accepting there would send off a
    // block while the user is setting the font.
    QTest::newRow("size field") << QStringLiteral("edtFontSize") << int(Qt::Key_Return) << false;
    QTest::newRow("font box") << QStringLiteral("EdtFontName") << int(Qt::Key_Return) << false;
    // The window opens with the focus on its button: the first Enter accepts.
    QTest::newRow("as the window opens") << QString() << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter as the window opens") << QString() << int(Qt::Key_Enter) << true;
    QTest::newRow("Space on the button") << QStringLiteral("btnOK") << int(Qt::Key_Space) << true;
    QTest::newRow("capture editor") << QStringLiteral("richEdCapture") << int(Qt::Key_Return) << true;
}

void TestCapture::enterAcceptsFromTheEditorOnly()
{
    QFETCH(QString, where);
    QFETCH(int, key);
    QFETCH(bool, accepted);
    Fixture f;
    ui(f.main).EdtNbrChars->setText(QStringLiteral("15"));
    ui(f.main).richEdBrut->setWholeText(QStringLiteral("Alpha beta. Gamma delta."));
    TBoxCapture box(f.ws, &f.main);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QWidget *target = where.isEmpty() ? box.btnOK : box.findChild<QWidget *>(where);
    QVERIFY(target);
    // QApplication::focusWidget() is null while no window of the program is active, so the window
    // is activated first. The focus is then awaited and not set, because the row checks where it
    // lies by itself.
    if (where.isEmpty()) {
        QApplication::setActiveWindow(&box);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box.btnOK));
    } else {
        target->setFocus();
    }
    QTest::keyClick(target, Qt::Key(key));
    // Accepted means that the first block is in the result and the second on show. Otherwise the
    // result stays empty and the first block is still there.
    QCOMPARE(ui(f.main).richEdTrad->wholeText(), accepted ? QStringLiteral("Alpha beta.") : QString());
    QCOMPARE(box.richEdCapture->wholeText(),
             accepted ? QStringLiteral(" Gamma delta.") : QStringLiteral("Alpha beta."));
    QVERIFY(box.isVisible());
    box.close();
}

void TestCapture::f1ShowsTheHelp()
{
    Fixture f;
    ui(f.main).richEdBrut->setWholeText(QStringLiteral("Alpha beta. Gamma delta."));
    TBoxCapture box(f.ws, &f.main);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The button and the editor have different types, so both are cast to QWidget pointers to form
    // one list. F1 has to work from either of them.
    for (QWidget *where : {static_cast<QWidget *>(box.btnOK), static_cast<QWidget *>(box.richEdCapture)}) {
        const auto before = f.services.boxes.size();
        where->setFocus();
        QTest::keyClick(where, Qt::Key_F1);
        // Exactly one more box per key press: a key handled by both the child and the window would
        // show the help twice.
        QCOMPARE(f.services.boxes.size(), before + 1);
        QCOMPARE(f.services.boxes.last().title, QStringLiteral("Sorvane"));
    }
    // The block is untouched.
    QCOMPARE(box.richEdCapture->wholeText(), QStringLiteral("Alpha beta. Gamma delta."));
}

void TestCapture::loadedDocumentWaitsForTheWindow()
{
    sorvane::testsupport::MainFixture f;
    TMain &m = f.main;
    m.workspace().mirror.modeTrad = false;
    m.workspace().mirror.modeVadel = true;
    ui(m).EdtNbrChars->setText(QStringLiteral("15"));
    ui(m).richEdBrut->setWholeText(QStringLiteral("Alpha beta. Gamma delta. Epsilon zeta."));
    bool arrived = false;
    const auto answer = whenModal([&](QWidget *modal) {
        auto *box = qobject_cast<TBoxCapture *>(modal);
        QVERIFY(box);
        // The first function delivers the document, the second is told once it has been put into
        // the editor. `arrived` is captured by reference and must outlive the whole load.
        ui(m).richEdBrut->loadInBackground(
            [] { return std::optional<QString>(QStringLiteral("Nouveau document.")); },
            [&](bool loaded) { arrived = loaded; });
        // The document has been read but is held back while the capture window is open, since
        // replacing the source now would mix the old blocks with a new text.
        QTRY_VERIFY(ui(m).richEdBrut->loadWaiting());
        // The window goes on with the text it cut from.
        QCOMPARE(box->richEdCapture->wholeText(), QStringLiteral("Alpha beta."));
        QTest::keyClick(box->richEdCapture, Qt::Key_Return);
        QCOMPARE(box->richEdCapture->wholeText(), QStringLiteral(" Gamma delta."));
        QCOMPARE(ui(m).richEdBrut->wholeText(), QStringLiteral(" Epsilon zeta."));
        QVERIFY(!arrived);
        // Escape returns " Gamma delta." to the old source first. The waiting document then
        // replaces that text whole, so the returned block does not end up in front of the new one.
        QTest::keyClick(box->richEdCapture, Qt::Key_Escape);
    });
    ui(m).BtnCopy->click();
    QVERIFY(answer.answered());
    // Once the window has closed, the document takes the place of the old text whole.
    QVERIFY(arrived);
    QVERIFY(!ui(m).richEdBrut->isLoading());
    QCOMPARE(ui(m).richEdBrut->wholeText(), QStringLiteral("Nouveau document."));
    // The block accepted before the document arrived stays in the result; the load concerns the
    // source alone.
    QCOMPARE(ui(m).richEdTrad->wholeText(), QStringLiteral("Alpha beta."));
}

void TestCapture::userCloseReturnsTheBlock_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Escape in the editor") << QStringLiteral("escape-editor");
    QTest::newRow("Escape on the button") << QStringLiteral("escape-button");
    QTest::newRow("close box") << QStringLiteral("close");
}

void TestCapture::userCloseReturnsTheBlock()
{
    QFETCH(QString, how);
    Fixture f;
    TMain &m = f.main;
    ui(m).richEdTrad->setWholeText(QStringLiteral("Déjà là."));
    ui(m).richEdBrut->setWholeText(QStringLiteral("Premier bloc. Second bloc."));
    ui(m).EdtNbrChars->setText(QStringLiteral("20"));
    // A known text on the clipboard makes it visible that closing, unlike accepting, copies
    // nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
    {
        TBoxCapture box(f.ws, &m);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(box.richEdCapture->wholeText(), QStringLiteral("Premier bloc."));
        QCOMPARE(ui(m).richEdBrut->wholeText(), QStringLiteral(" Second bloc."));
        // Typing before the close shows that the edited block goes back, not the text as it was
        // cut: "Le Premier bloc." stands again in front of " Second bloc.".
        box.richEdCapture->moveCursor(QTextCursor::Start);
        QTest::keyClicks(box.richEdCapture, QStringLiteral("Le "));
        if (how == QStringLiteral("escape-editor"))
            QTest::keyClick(box.richEdCapture, Qt::Key_Escape);
        else if (how == QStringLiteral("escape-button"))
            QTest::keyClick(box.btnOK, Qt::Key_Escape);
        else
            box.close();
        QVERIFY(!box.isVisible());
    }
    QCOMPARE(ui(m).richEdBrut->wholeText(), QStringLiteral("Le Premier bloc. Second bloc."));
    QCOMPARE(ui(m).richEdTrad->wholeText(), QStringLiteral("Déjà là."));
    QCOMPARE(clipboard(), QStringLiteral("avant"));
    // The capture is undone: the status no longer reports it.
    QCOMPARE(ui(m).StatusBarBrut->panelText(2), QStringLiteral("Nombre de caractères capturés"));
    QVERIFY(f.services.boxes.isEmpty());

    // The next opening shows the block again, as the user left it.
    TBoxCapture again(f.ws, &m);
    again.show();
    // The returned block now has 16 characters, still within the 20, so the same cut finds it
    // whole with the added word.
    QCOMPARE(again.richEdCapture->wholeText(), QStringLiteral("Le Premier bloc."));
    again.close();
}

void TestCapture::blockSizeZero()
{
    Fixture f;
    TMain &m = f.main;
    // A size of 0 still opens the window, but with an empty editor: no block is cut, and the
    // user's own text can be sent on.
    ui(m).EdtNbrChars->setText(QStringLiteral("0"));
    ui(m).richEdTrad->setWholeText(QStringLiteral("Avant."));
    ui(m).richEdBrut->setWholeText(QStringLiteral("Une phrase. Une autre."));
    const auto answer = whenModal([&](QWidget *modal) {
        auto *box = qobject_cast<TBoxCapture *>(modal);
        QVERIFY(box);
        QCOMPARE(box->richEdCapture->wholeText(), QString());
        QTest::keyClicks(box->richEdCapture, QStringLiteral("Mot"));
        // With nothing to cut next, the editor keeps its text after accepting. The second click
        // below therefore appends the same word again, giving "MotMot".
        box->btnOK->click();
        QVERIFY(box->isVisible());
        QCOMPARE(box->richEdCapture->wholeText(), QStringLiteral("Mot"));
        box->btnOK->click();
        QCOMPARE(ui(m).richEdTrad->wholeText(), QStringLiteral("Avant.MotMot"));
        QCOMPARE(clipboard(), QStringLiteral("Mot"));
        QTest::keyClick(box->btnOK, Qt::Key_Escape);
    });
    ui(m).BtnCopy->click();
    QVERIFY(answer.answered());
    QVERIFY(f.services.boxes.isEmpty());
    QCOMPARE(ui(m).richEdTrad->wholeText(), QStringLiteral("Avant.MotMot"));
    // Nothing was cut, so nothing goes back.
    QCOMPARE(ui(m).richEdBrut->wholeText(), QStringLiteral("Une phrase. Une autre."));
}

void TestCapture::shownColours_data()
{
    QTest::addColumn<QString>("fontText");
    QTest::addColumn<QString>("backText");
    QTest::addColumn<QColor>("font");
    QTest::addColumn<QColor>("back");
    QTest::addColumn<QString>("fontWritten");
    QTest::addColumn<QString>("backWritten");

    // The palette is the one the application gives to QTextEdit widgets, so the expected system
    // colours are those the capture editor starts from, whatever the platform's theme.
    const QPalette palette = QApplication::palette("QTextEdit");
    QTest::newRow("named and hexadecimal")
        << QStringLiteral("clNavy") << QStringLiteral("$00FF75BA") << QColor(0, 0, 128)
        << QColor(186, 117, 255) << QStringLiteral("clNavy") << QStringLiteral("$00FF75BA");
    // System colours are shown through the palette but written back by name. Writing the number on
    // show would tie the setting to the current theme.
    QTest::newRow("system colours show the palette's")
        << QStringLiteral("clInfoText") << QStringLiteral("clInfoBk") << palette.color(QPalette::ToolTipText)
        << palette.color(QPalette::ToolTipBase) << QStringLiteral("clInfoText") << QStringLiteral("clInfoBk");
    QTest::newRow("default and none show the editor's own")
        << QStringLiteral("clDefault") << QStringLiteral("clNone") << palette.color(QPalette::Text)
        << palette.color(QPalette::Base) << QStringLiteral("clDefault") << QStringLiteral("clNone");
    // An unreadable text is replaced by the design colour, and closing writes that colour back, so
    // the bad text does not survive in the mirror.
    QTest::newRow("unreadable texts give the design colours")
        << QStringLiteral("bleu") << QStringLiteral("$zz") << QColor(0, 0, 0xA0) << QColor(0xC4, 0xC4, 0xFF)
        << QStringLiteral("$00A00000") << QStringLiteral("$00FFC4C4");
}

void TestCapture::shownColours()
{
    QFETCH(QString, fontText);
    QFETCH(QString, backText);
    QFETCH(QColor, font);
    QFETCH(QColor, back);
    QFETCH(QString, fontWritten);
    QFETCH(QString, backWritten);
    Fixture f;
    f.ws.mirror.colorFont = fontText;
    f.ws.mirror.colorBack = backText;
    // An unreadable size is treated like the colours: 12 is shown and written back, with no
    // message, because the user did not type it here.
    f.ws.mirror.fontSize = QStringLiteral("douze");
    ui(f.main).richEdBrut->setWholeText(QStringLiteral("Une phrase."));
    TBoxCapture box(f.ws, &f.main);
    box.show();
    QCOMPARE(box.richEdCapture->palette().color(QPalette::Text), font);
    QCOMPARE(box.richEdCapture->palette().color(QPalette::Base), back);
    QCOMPARE(box.richEdCapture->font().pointSize(), 12);
    QCOMPARE(box.edtFontSize->text(), QStringLiteral("12"));
    QVERIFY(f.services.boxes.isEmpty());
    box.close();
    // The mirror is read after the close because that is when the window writes its look back.
    QCOMPARE(f.ws.mirror.colorFont, fontWritten);
    QCOMPARE(f.ws.mirror.colorBack, backWritten);
    QCOMPARE(f.ws.mirror.fontSize, QStringLiteral("12"));
}

void TestCapture::appearanceRoundTrip()
{
    // The folder has to outlive both main windows, since the second must read what the first
    // saved. The shared fixture holds a single window and cannot show that.
    QTemporaryDir dir;
    ScriptedServices services;
    const QString ini = dir.filePath(QStringLiteral("Sorvane.ini"));
    {
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The modes come from the file this time and are not set by hand, so the test also covers
        // reading them. No size is given for the capture editor, which leads to the default of 23
        // below.
        file.write("[PREFERENCES]\r\nModeTrad=0\r\nModeVadel=1\r\nFullScreen=0\r\nSeparatorU=0\r\n");
    }
    QString family;
    {
        // The block ends the first run: its main window is closed and destroyed before the file is
        // read and a second one is created.
        TMain main(dir.path());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        sorvane::workspace::Workspace &ws = main.workspace();
        QVERIFY(ws.mirror.modeVadel);
        ui(main).richEdBrut->setWholeText(QStringLiteral("Une phrase."));

        TBoxCapture box(ws, &main);
        box.show();
        // The file's default size for the capture editor.
        QCOMPARE(box.richEdCapture->font().pointSize(), 23);
        // Any font other than the current one will do, so that the change can be seen; the machine
        // needs at least two.
        const int other = box.EdtFontName->currentIndex() == 0 ? 1 : 0;
        family = box.EdtFontName->itemText(other);
        box.EdtFontName->setCurrentIndex(other);
        // setCurrentIndex() does not emit activated(), which stands for a choice made by the user,
        // so the test emits it itself.
        Q_EMIT box.EdtFontName->activated(other);
        QCOMPARE(box.richEdCapture->font().family(), family);

        // The text is checked as soon as it changes. "2a" brings the error box and leaves the
        // editor at 23, whereas "20" is taken over at once.
        box.edtFontSize->setText(QStringLiteral("2a"));
        QCOMPARE(services.boxes.size(), 1);
        QCOMPARE(services.boxes.at(0).text, QStringLiteral("'2a' n'est pas une valeur entière correcte."));
        QCOMPARE(services.boxes.at(0).icon, Icon::Error);
        QCOMPARE(box.richEdCapture->font().pointSize(), 23);
        box.edtFontSize->setText(QStringLiteral("20"));
        QCOMPARE(box.richEdCapture->font().pointSize(), 20);

        QString title;
        // The answer is prepared before trigger(), which returns once the dialog has closed.
        // `title` is filled by the handler and used again for the second dialog.
        const auto fontColour = answerColourDialog(&title, QColor(0, 0, 128));
        box.btnColorFont->trigger();
        QVERIFY(fontColour.answered());
        QCOMPARE(title, QStringLiteral("Couleur fonte texte"));
        const auto backColour = answerColourDialog(&title, QColor(186, 117, 255));
        box.btnColorBack->trigger();
        QVERIFY(backColour.answered());
        QCOMPARE(title, QStringLiteral("Couleur background"));
        QCOMPARE(box.richEdCapture->palette().color(QPalette::Text), QColor(0, 0, 128));
        QCOMPARE(box.richEdCapture->palette().color(QPalette::Base), QColor(186, 117, 255));
        // Escape gives the block back to the source but keeps the look: font, size and colours
        // still go to the mirror.
        QTest::keyClick(box.richEdCapture, Qt::Key_Escape);
        QCOMPARE(ws.mirror.nameFont, family);
        QCOMPARE(ws.mirror.fontSize, QStringLiteral("20"));
        QCOMPARE(ws.mirror.colorFont, QStringLiteral("clNavy"));
        QCOMPARE(ws.mirror.colorBack, QStringLiteral("$00FF75BA"));

        // The next opening takes them up.
        TBoxCapture again(ws, &main);
        again.show();
        QCOMPARE(again.richEdCapture->font().family(), family);
        QCOMPARE(again.EdtFontName->currentText(), family);
        QCOMPARE(again.richEdCapture->font().pointSize(), 20);
        QCOMPARE(again.edtFontSize->text(), QStringLiteral("20"));
        QCOMPARE(again.richEdCapture->palette().color(QPalette::Base), QColor(186, 117, 255));
        again.close();
        // Closing `again` put the phrase back into the source, so it is removed before the main
        // window closes; the check on isVisible() then shows that the close went through.
        ui(main).richEdBrut->clear();
        main.close();
        QVERIFY(!main.isVisible());
    }
    QFile written(ini);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    // QVERIFY2 prints the whole file on failure, which shows what was written instead.
    QVERIFY2(text.contains("ColorCapt=clNavy"), text.constData());
    QVERIFY2(text.contains("SizeCapt=20"), text.constData());

    // The next run reads them back from the settings file.
    TMain main(dir.path());
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    ui(main).richEdBrut->setWholeText(QStringLiteral("Une phrase."));
    TBoxCapture box(main.workspace(), &main);
    box.show();
    // The text on show confirms that the window opened with a block, so the look checked below is
    // that of a working window and not of one that has closed itself.
    QCOMPARE(box.richEdCapture->wholeText(), QStringLiteral("Une phrase."));
    QCOMPARE(box.richEdCapture->font().family(), family);
    QCOMPARE(box.richEdCapture->font().pointSize(), 20);
    QCOMPARE(box.richEdCapture->palette().color(QPalette::Text), QColor(0, 0, 128));
    QCOMPARE(box.richEdCapture->palette().color(QPalette::Base), QColor(186, 117, 255));
    box.close();
    ui(main).richEdBrut->clear();
    main.close();
}

void TestCapture::fullScreen()
{
    Fixture f;
    // The flag is set before the capture window is constructed, so the window can choose its flags
    // and its size from it.
    f.ws.mirror.fullScreen = true;
    ui(f.main).richEdBrut->setWholeText(QStringLiteral("Une phrase."));
    TBoxCapture box(f.ws, &f.main);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The comparison is with the whole screen, not with the available area: in this mode the
    // window also covers panels, which is why it stays on top.
    QTRY_COMPARE(box.frameGeometry(), box.screen()->geometry());
    box.close();
}

QTEST_MAIN(TestCapture)
#include "tst_capture.moc"

