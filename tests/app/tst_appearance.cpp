#include "MainFixture.h"
#include "app/MainWindow.h"
#include "platform/ScriptedServices.h"
#include "text/TextEditors.h"
#include "widgets/UpDown.h"

#include <QFontComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

namespace platform = sorvane::platform;

namespace {

// A shown, active main window on an empty folder, with scripted message boxes.
struct Fixture : sorvane::testsupport::MainFixture
{
    int upperSize() const { return main.richEdBrut->font().pointSize(); }
    int lowerSize() const { return main.richEdTrad->font().pointSize(); }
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

void TestAppearance::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void TestAppearance::fontChosenWithTheKeyboard()
{
    Fixture f;
    TMain &m = f.main;
    m.richEdBrut->setWholeText(QStringLiteral("Texte du haut"));
    m.richEdTrad->setWholeText(QStringLiteral("Texte du bas"));
    QVERIFY(m.EdtFontName->count() > 1);
    m.EdtFontName->setCurrentIndex(0);
    m.EdtFontName->setFocus();
    QTest::keyClick(m.EdtFontName, Qt::Key_Down);
    const QString family = m.EdtFontName->itemText(1);
    QCOMPARE(m.EdtFontName->currentText(), family);
    QCOMPARE(m.richEdBrut->font().family(), family);
    QCOMPARE(m.richEdTrad->font().family(), family);
}

void TestAppearance::sizeTypedDigitByDigit()
{
    Fixture f;
    TMain &m = f.main;
    // The field shows 12 at start while the source editor has the system's size: set both.
    m.edtFontSize->setText(QStringLiteral("11"));
    m.edtFontSize->setText(QStringLiteral("12"));
    QCOMPARE(f.upperSize(), 12);
    QCOMPARE(f.lowerSize(), 12);
    m.edtFontSize->setFocus();
    m.edtFontSize->end(false);

    QTest::keyClick(m.edtFontSize, Qt::Key_Backspace);
    QCOMPARE(m.edtFontSize->text(), QStringLiteral("1"));
    QCOMPARE(f.upperSize(), 1);
    QCOMPARE(f.lowerSize(), 1);
    QVERIFY(f.services.boxes.isEmpty());

    QTest::keyClick(m.edtFontSize, Qt::Key_Backspace);
    QCOMPARE(m.edtFontSize->text(), QString());
    QCOMPARE(f.services.boxes.size(), 1);
    const platform::ScriptedServices::Box box = f.services.boxes.at(0);
    QCOMPARE(box.text, QStringLiteral("'' n'est pas une valeur entière correcte."));
    QCOMPARE(box.title, QStringLiteral("Sorvane"));
    QCOMPARE(box.icon, platform::Icon::Error);
    QCOMPARE(box.buttons, platform::Buttons::Ok);
    QCOMPARE(f.upperSize(), 1);
    QCOMPARE(f.lowerSize(), 1);

    QTest::keyClicks(m.edtFontSize, QStringLiteral("2"));
    QCOMPARE(f.upperSize(), 2);
    QCOMPARE(f.lowerSize(), 2);
    QTest::keyClicks(m.edtFontSize, QStringLiteral("0"));
    QCOMPARE(m.edtFontSize->text(), QStringLiteral("20"));
    QCOMPARE(f.upperSize(), 20);
    QCOMPARE(f.lowerSize(), 20);
    QCOMPARE(f.services.boxes.size(), 1);
}

void TestAppearance::spinArrowsStopAtTheirBounds()
{
    Fixture f;
    TMain &m = f.main;
    m.edtFontSize->setText(QStringLiteral("98"));
    QTest::mouseClick(m.UpDown1->upButton(), Qt::LeftButton);
    QCOMPARE(m.edtFontSize->text(), QStringLiteral("99"));
    QCOMPARE(f.upperSize(), 99);
    QCOMPARE(f.lowerSize(), 99);
    QTest::mouseClick(m.UpDown1->upButton(), Qt::LeftButton);
    QTest::mouseClick(m.UpDown1->upButton(), Qt::LeftButton);
    QCOMPARE(m.edtFontSize->text(), QStringLiteral("100"));
    QCOMPARE(f.upperSize(), 100);
    QCOMPARE(f.lowerSize(), 100);

    m.edtFontSize->setText(QStringLiteral("2"));
    QTest::mouseClick(m.UpDown1->downButton(), Qt::LeftButton);
    QCOMPARE(m.edtFontSize->text(), QStringLiteral("1"));
    QCOMPARE(f.upperSize(), 1);
    QCOMPARE(f.lowerSize(), 1);
    QTest::mouseClick(m.UpDown1->downButton(), Qt::LeftButton);
    QTest::mouseClick(m.UpDown1->downButton(), Qt::LeftButton);
    QCOMPARE(m.edtFontSize->text(), QStringLiteral("0"));
    QVERIFY(f.services.boxes.isEmpty());
}

void TestAppearance::caretPutsTheSourceSizeBack()
{
    Fixture f;
    TMain &m = f.main;
    m.richEdBrut->setWholeText(QStringLiteral("Une ligne de texte."));
    m.edtFontSize->setText(QStringLiteral("14"));
    QCOMPARE(f.upperSize(), 14);
    // A failed conversion leaves the field with a text the editors do not have.
    m.edtFontSize->setText(QStringLiteral("1x"));
    QCOMPARE(f.services.boxes.size(), 1);
    m.richEdTrad->setFont(QFont(m.richEdTrad->font().family(), 9));

    // The user moves the caret in the source editor with the keyboard.
    m.richEdBrut->setFocus();
    QTest::keyClick(m.richEdBrut, Qt::Key_End);
    QCOMPARE(m.edtFontSize->text(), QStringLiteral("14"));
    QCOMPARE(f.lowerSize(), 14);

    // And with the mouse: the font box shows the source editor's font, the result editor's
    // family stays its own.
    m.richEdTrad->setFont(QFont(m.EdtFontName->itemText(m.EdtFontName->count() - 1), 9));
    const QString lowerFamily = m.richEdTrad->font().family();
    m.edtFontSize->setText(QStringLiteral("1y"));
    QTest::mouseClick(m.richEdBrut->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(m.edtFontSize->text(), QStringLiteral("14"));
    QCOMPARE(f.lowerSize(), 14);
    QCOMPARE(m.richEdTrad->font().family(), lowerFamily);
    QCOMPARE(m.EdtFontName->currentText(), QFontInfo(m.richEdBrut->font()).family());
}

QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
