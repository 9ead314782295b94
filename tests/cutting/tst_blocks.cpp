#include "MainFixture.h"
#include "app/MainForm.h"
#include "platform/ScriptedServices.h"
#include "text/TextEditors.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace platform = sorvane::platform;

using platform::Button;
using platform::Buttons;
using platform::Icon;

Q_DECLARE_METATYPE(platform::Button)

namespace {

using Fixture = sorvane::testsupport::MainFixture;

void setClipboard(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

// A Mode Trad capture without the box that shows the block.
void capture(TMain &m)
{
    m.CheckBoxCapture->setChecked(true);
    m.BtnCopy->click();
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
};

void TestBlocks::pasteRestoresSpacing_data()
{
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QString>("result");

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
    m.richEdBrut->setWholeText(QStringLiteral("First.\r\n\r\nNext block. And the rest"));
    m.EdtNbrChars->setText(QStringLiteral("20"));
    capture(m);
    setClipboard(QStringLiteral("Premier."));
    m.BtnPasteTrad->click();
    capture(m);
    QCOMPARE(m.workspace().lastBlock, QStringLiteral("\r\n\r\nNext block."));
    setClipboard(translation);
    m.BtnPasteTrad->click();
    QCOMPARE(m.richEdTrad->wholeText(), result);
    QCOMPARE(m.richEdTrad->textCursor().position(), m.richEdTrad->document()->characterCount() - 1);
    QVERIFY(f.services.boxes.isEmpty());
}

void TestBlocks::pasteIsOneUndoStep()
{
    Fixture f;
    TMain &m = f.main;
    m.richEdBrut->setWholeText(QStringLiteral("\r\nUne phrase. La suite"));
    m.EdtNbrChars->setText(QStringLiteral("15"));
    capture(m);
    m.richEdTrad->setFocus();
    QTest::keyClicks(m.richEdTrad, QStringLiteral("abc"));
    setClipboard(QStringLiteral("A sentence."));
    m.BtnPasteTrad->click();
    QCOMPARE(m.richEdTrad->wholeText(), QStringLiteral("abc\r\nA sentence."));
    m.Annuler1->trigger();
    QCOMPARE(m.richEdTrad->wholeText(), QStringLiteral("abc"));
}

void TestBlocks::pasteGuard_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<Button>("answer");
    QTest::addColumn<QString>("result");

    const QString block = QStringLiteral("Un bloc.\r\nSur deux lignes.");
    QTest::newRow("the block itself, Non pastes nothing") << block << true << Button::No << QString();
    QTest::newRow("the block itself, Oui pastes it") << block << true << Button::Yes << block;
    QTest::newRow("the block with line feeds, still asked")
        << QStringLiteral("Un bloc.\nSur deux lignes.") << true << Button::No << QString();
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
    m.richEdBrut->setWholeText(QStringLiteral("Un bloc.\r\nSur deux lignes. Et la suite"));
    m.EdtNbrChars->setText(QStringLiteral("30"));
    capture(m);
    setClipboard(clipboard);
    if (asked)
        f.services.answer(answer);
    m.BtnPasteTrad->click();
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
    QCOMPARE(m.richEdTrad->wholeText(), result);
}

QTEST_MAIN(TestBlocks)
#include "tst_blocks.moc"
