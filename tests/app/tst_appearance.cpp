/*
 * Drives the main window's font box, size field and spin arrows, and checks that the source and
 * result editors follow. Each test builds its own Fixture, so the window and the list of recorded
 * message boxes start afresh. Input goes in as key presses, clicks or direct text changes, and the
 * outcome is read back from the controls and from the editors' fonts. The French default locale
 * has to be in place before the first window is built.
 */
#include "MainControls.h"
#include "MainFixture.h"
#include "app/MainWindow.h"
#include "platform/ScriptedServices.h"
#include "text/TextEditors.h"
#include "widgets/UpDown.h"

#include <QFontComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using sorvane::testsupport::ui;

namespace platform = sorvane::platform;

namespace {

// A shown, active main window on an empty folder, with scripted message boxes.
struct Fixture : sorvane::testsupport::MainFixture
{
    // pointSize() gives -1 for a font sized in pixels, so these readings rely on the editors being
    // sized in points.
    int upperSize() const { return ui(main).richEdBrut->font().pointSize(); }
    int lowerSize() const { return ui(main).richEdTrad->font().pointSize(); }
};

} // namespace

// The editors' looks, driven from the tool bar with the keyboard and mouse as a user would.
class TestAppearance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void fontChosenWithTheKeyboard();
    void sizeTypedDigitByDigit();
    void spinArrowsStopAtTheirBounds();
    void caretPutsTheSourceSizeBack();
};

// QtTest calls this once before the first test. setDefault() affects QLocale objects made
// afterwards, so it cannot wait until a Fixture exists.
void TestAppearance::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void TestAppearance::fontChosenWithTheKeyboard()
{
    Fixture f;
    TMain &m = f.main;
    ui(m).richEdBrut->setWholeText(QStringLiteral("Texte du haut"));
    ui(m).richEdTrad->setWholeText(QStringLiteral("Texte du bas"));
    // The Down key goes from entry 0 to entry 1, so the list needs at least two families.
    QVERIFY(ui(m).EdtFontName->count() > 1);
    ui(m).EdtFontName->setCurrentIndex(0);
    ui(m).EdtFontName->setFocus();
    QTest::keyClick(ui(m).EdtFontName, Qt::Key_Down);
    // The expected family is read from the list rather than written out, so the test does not
    // depend on which fonts are installed.
    const QString family = ui(m).EdtFontName->itemText(1);
    QCOMPARE(ui(m).EdtFontName->currentText(), family);
    QCOMPARE(ui(m).richEdBrut->font().family(), family);
    QCOMPARE(ui(m).richEdTrad->font().family(), family);
}

void TestAppearance::sizeTypedDigitByDigit()
{
    Fixture f;
    TMain &m = f.main;
    // The field shows 12 at start while the source editor has the system's size: set both.
    ui(m).edtFontSize->setText(QStringLiteral("11"));
    // Setting a text the field already holds signals no change; going through 11 makes 12 a real
    // change that reaches both editors.
    ui(m).edtFontSize->setText(QStringLiteral("12"));
    QCOMPARE(f.upperSize(), 12);
    QCOMPARE(f.lowerSize(), 12);
    ui(m).edtFontSize->setFocus();
    ui(m).edtFontSize->end(false);

    // The size follows each keystroke, with no Enter or loss of focus: 12 loses its last digit and
    // the editors go to 1 at once.
    QTest::keyClick(ui(m).edtFontSize, Qt::Key_Backspace);
    QCOMPARE(ui(m).edtFontSize->text(), QStringLiteral("1"));
    QCOMPARE(f.upperSize(), 1);
    QCOMPARE(f.lowerSize(), 1);
    QVERIFY(f.services.boxes.isEmpty());

    // The empty field cannot be converted, so one error box appears and the editors keep the last
    // good size, 1.
    QTest::keyClick(ui(m).edtFontSize, Qt::Key_Backspace);
    QCOMPARE(ui(m).edtFontSize->text(), QString());
    QCOMPARE(f.services.boxes.size(), 1);
    const platform::ScriptedServices::Box box = f.services.boxes.at(0);
    QCOMPARE(box.text, QStringLiteral("'' n'est pas une valeur entière correcte."));
    QCOMPARE(box.title, QStringLiteral("Sorvane"));
    QCOMPARE(box.icon, platform::Icon::Error);
    QCOMPARE(box.buttons, platform::Buttons::Ok);
    QCOMPARE(f.upperSize(), 1);
    QCOMPARE(f.lowerSize(), 1);

    // Typing goes on from the empty field: "2" gives size 2, then "0" makes "20" and size 20. The
    // box count stays at the one from the empty field.
    QTest::keyClicks(ui(m).edtFontSize, QStringLiteral("2"));
    QCOMPARE(f.upperSize(), 2);
    QCOMPARE(f.lowerSize(), 2);
    QTest::keyClicks(ui(m).edtFontSize, QStringLiteral("0"));
    QCOMPARE(ui(m).edtFontSize->text(), QStringLiteral("20"));
    QCOMPARE(f.upperSize(), 20);
    QCOMPARE(f.lowerSize(), 20);
    QCOMPARE(f.services.boxes.size(), 1);
}

void TestAppearance::spinArrowsStopAtTheirBounds()
{
    Fixture f;
    TMain &m = f.main;
    ui(m).edtFontSize->setText(QStringLiteral("98"));
    QTest::mouseClick(ui(m).UpDown1->upButton(), Qt::LeftButton);
    QCOMPARE(ui(m).edtFontSize->text(), QStringLiteral("99"));
    QCOMPARE(f.upperSize(), 99);
    QCOMPARE(f.lowerSize(), 99);
    // Two clicks from 99: the first reaches 100, the second must leave it there.
    QTest::mouseClick(ui(m).UpDown1->upButton(), Qt::LeftButton);
    QTest::mouseClick(ui(m).UpDown1->upButton(), Qt::LeftButton);
    QCOMPARE(ui(m).edtFontSize->text(), QStringLiteral("100"));
    QCOMPARE(f.upperSize(), 100);
    QCOMPARE(f.lowerSize(), 100);

    ui(m).edtFontSize->setText(QStringLiteral("2"));
    QTest::mouseClick(ui(m).UpDown1->downButton(), Qt::LeftButton);
    QCOMPARE(ui(m).edtFontSize->text(), QStringLiteral("1"));
    QCOMPARE(f.upperSize(), 1);
    QCOMPARE(f.lowerSize(), 1);
    // Same at the lower end: from 1, the first click gives 0 and the second changes nothing. 0
    // still converts as a number, so no box is expected.
    QTest::mouseClick(ui(m).UpDown1->downButton(), Qt::LeftButton);
    QTest::mouseClick(ui(m).UpDown1->downButton(), Qt::LeftButton);
    QCOMPARE(ui(m).edtFontSize->text(), QStringLiteral("0"));
    QVERIFY(f.services.boxes.isEmpty());
}

void TestAppearance::caretPutsTheSourceSizeBack()
{
    Fixture f;
    TMain &m = f.main;
    ui(m).richEdBrut->setWholeText(QStringLiteral("Une ligne de texte."));
    ui(m).edtFontSize->setText(QStringLiteral("14"));
    QCOMPARE(f.upperSize(), 14);
    // A failed conversion leaves the field with a text the editors do not have.
    ui(m).edtFontSize->setText(QStringLiteral("1x"));
    QCOMPARE(f.services.boxes.size(), 1);
    // Size 9 differs from the source editor's 14, so finding 14 here later proves that the caret
    // move applied the size again.
    ui(m).richEdTrad->setFont(QFont(ui(m).richEdTrad->font().family(), 9));

    // The user moves the caret in the source editor with the keyboard.
    ui(m).richEdBrut->setFocus();
    QTest::keyClick(ui(m).richEdBrut, Qt::Key_End);
    QCOMPARE(ui(m).edtFontSize->text(), QStringLiteral("14"));
    QCOMPARE(f.lowerSize(), 14);

    // And with the mouse: the font box shows the source editor's font, the result editor's
    // family stays its own.
    ui(m).richEdTrad->setFont(QFont(ui(m).EdtFontName->itemText(ui(m).EdtFontName->count() - 1), 9));
    // Read back after the change, so that the check below compares with the family the result
    // editor really holds.
    const QString lowerFamily = ui(m).richEdTrad->font().family();
    // Another text that does not convert, so the 14 found after the click must have been put back
    // by it.
    ui(m).edtFontSize->setText(QStringLiteral("1y"));
    // In a scrolling editor the viewport receives the mouse events, so the click is sent there and
    // not to the editor itself.
    QTest::mouseClick(ui(m).richEdBrut->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(ui(m).edtFontSize->text(), QStringLiteral("14"));
    QCOMPARE(f.lowerSize(), 14);
    QCOMPARE(ui(m).richEdTrad->font().family(), lowerFamily);
    // QFontInfo names the family actually used for display, which can differ from the requested
    // one that font().family() returns.
    QCOMPARE(ui(m).EdtFontName->currentText(), QFontInfo(ui(m).richEdBrut->font()).family());
}

QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
