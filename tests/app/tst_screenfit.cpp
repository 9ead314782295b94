// The screen-fit rule: a window too big for the screen's available area becomes resizable, takes
// the largest size that fits and is centred; where it fits nothing changes. This program runs on
// a 640 x 480 screen, too small for the main window, the help window and the capture window.
#include "MainFixture.h"
#include "app/MainWindow.h"
#include "capture/CaptureWindow.h"
#include "info/HelpWindow.h"
#include "preferences/PreferencesDialog.h"
#include "text/TextEditors.h"
#include "widgets/ScreenFit.h"
#include "widgets/StatusPanels.h"
#include "workspace/Workspace.h"

#include "MainControls.h"
#include "Modal.h"

#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QtTest>

using sorvane::testsupport::ui;

using sorvane::widgets::fitOnScreen;
using sorvane::widgets::keptInside;
using sorvane::widgets::ScreenFit;
using Fixture = sorvane::testsupport::MainFixture;

namespace {

// Checks a shown window that had to shrink: resizable, inside the available area, centred.
void checkShrunk(QWidget *window)
{
    const QRect area = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    // A failed check leaves this helper but not the test that called it; the caller carries on,
    // though the test is already marked as failed.
    QVERIFY2(area.contains(frame), qPrintable(window->objectName()));
    // A window of fixed size has equal minimum and maximum sizes, so a difference shows that the
    // user can resize it.
    QVERIFY(window->minimumSize() != window->maximumSize());
    // QRect::center() rounds to whole pixels, so two centred rectangles may differ by one when one
    // size is odd and the other even.
    QVERIFY(qAbs(frame.center().x() - area.center().x()) <= 1);
    QVERIFY(qAbs(frame.center().y() - area.center().y()) <= 1);
}

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rule_data();
    void rule();
    void keptInsideTheArea_data();
    void keptInsideTheArea();
    void mainWindowShrinksAndItsEditorsTakeTheSpace();
    void otherWindowsShrinkToo();
};

void TestScreenFit::rule_data()
{
    QTest::addColumn<QSize>("design");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("position");
    const QSize main(674, 678);
    // Left 4, top 28, right 4 and bottom 4: the frame adds 8 to the width and 32 to the height, so
    // the main window needs 682 x 710 on the screen.
    const QMargins frame(4, 28, 4, 4);
    QTest::newRow("nominal: full HD, fits")
        << main << frame << QRect(0, 0, 1920, 1040) << true << QSize() << QPoint();
    QTest::newRow("nominal: 1366 x 768 laptop with a top panel, fits")
        << main << frame << QRect(0, 27, 1366, 741) << true << QSize() << QPoint();
    QTest::newRow("nominal: exactly the area, fits")
        << main << frame << QRect(0, 0, 682, 710) << true << QSize() << QPoint();
    QTest::newRow("shrinks: 1280 x 1024 at scale 2")
        << main << frame << QRect(0, 0, 640, 488) << false << QSize(632, 456) << QPoint(0, 0);
    // Each direction is limited on its own. The width stays at 674 and the frame is centred, (800
    // - 682) / 2 = 59; the height becomes 600 - 32 = 568 and fills the area from its top.
    QTest::newRow("shrinks: 800 x 600, only the height")
        << main << frame << QRect(0, 0, 800, 600) << false << QSize(674, 568) << QPoint(59, 0);
    QTest::newRow("shrinks: one pixel too high")
        << main << frame << QRect(0, 0, 1024, 709) << false << QSize(674, 677) << QPoint(171, 0);
    // The position is in the coordinates of the whole desktop, so the area's own corner is added:
    // 1980 + (700 - 682) / 2 = 1989.
    QTest::newRow("shrinks: second screen with a left panel")
        << main << frame << QRect(1980, 10, 700, 600) << false << QSize(674, 568) << QPoint(1989, 10);
    // The frame is 765 + 8 = 773 wide; half of the remaining 251 pixels is cut to 125.
    QTest::newRow("shrinks: help window on 1024 x 600 netbook")
        << QSize(765, 516) << frame << QRect(0, 24, 1024, 536) << false << QSize(765, 504) << QPoint(125, 24);
    // With empty margins the client area may take the full 640 x 480.
    QTest::newRow("robustness: no frame known yet")
        << main << QMargins() << QRect(0, 0, 640, 480) << false << QSize(640, 480) << QPoint(0, 0);
}

void TestScreenFit::rule()
{
    QFETCH(QSize, design);
    QFETCH(QMargins, frame);
    QFETCH(QRect, available);
    QFETCH(bool, fits);
    QFETCH(QSize, size);
    QFETCH(QPoint, position);
    const ScreenFit fit = fitOnScreen(design, frame, available);
    QCOMPARE(fit.fits, fits);
    // A row that fits leaves `size` and `position` at their defaults, so they must not be
    // compared.
    if (fits)
        return;
    QCOMPARE(fit.size, size);
    QCOMPARE(fit.framePosition, position);
    // The whole frame, title bar included, lies in the area.
    const QRect outer(fit.framePosition, fit.size.grownBy(frame));
    QVERIFY(available.contains(outer));
}

void TestScreenFit::keptInsideTheArea_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QPoint>("position");
    const QRect area(0, 0, 640, 480);
    QTest::newRow("inside stays") << QRect(10, 20, 300, 200) << QPoint(10, 20);
    // The frame keeps its size and moves back from the right and bottom edges: 640 - 354 = 286 and
    // 480 - 459 = 21.
    QTest::newRow("design place off the right") << QRect(341, 128, 354, 459) << QPoint(286, 21);
    QTest::newRow("above the top") << QRect(100, -30, 300, 200) << QPoint(100, 0);
}

void TestScreenFit::keptInsideTheArea()
{
    QFETCH(QRect, frame);
    QFETCH(QPoint, position);
    // The area is written out again here and must stay the one that the rows' positions were
    // worked out for.
    QCOMPARE(keptInside(frame, QRect(0, 0, 640, 480)), position);
}

void TestScreenFit::mainWindowShrinksAndItsEditorsTakeTheSpace()
{
    Fixture f;
    TMain &m = f.main;
    // Checked first because the rest of the test relies on a screen that is too small for the
    // window.
    QCOMPARE(m.screen()->availableGeometry().size(), QSize(640, 480));
    QTRY_VERIFY(m.frameGeometry().height() <= 480);
    checkShrunk(&m);
    const QWidget *client = m.centralWidget();
    QVERIFY(client->height() < 654);
    // Every full-width row follows the client area; the editors share what height there is.
    const int dx = client->width() - 674;
    // `dx` and `dy` are negative here, since 674 x 654 is the design client area. The right and
    // bottom edges below are design values moved by them; QRect::right() is x + width - 1, so 3 +
    // 669 - 1 = 671.
    const int dy = client->height() - 654;
    QCOMPARE(ui(m).BtnCopy->geometry().right(), 671 + dx);
    QCOMPARE(ui(m).richEdBrut->geometry().right(), 670 + dx);
    QCOMPARE(ui(m).richEdTrad->geometry().right(), 670 + dx);
    QCOMPARE(ui(m).btnEnregistrer->geometry().right(), 671 + dx);
    QCOMPARE(ui(m).StatusBarTrad->geometry().bottom(), 650 + dy);
    // The `+ 1` lets the editor and its status bar share one pixel row, as they do by design: the
    // editor ends at 64 + 281 - 1 = 344, where the bar starts.
    QVERIFY(ui(m).richEdBrut->geometry().bottom() < ui(m).StatusBarBrut->geometry().top() + 1);
    QVERIFY(ui(m).StatusBarBrut->geometry().bottom() < ui(m).BtnPasteTrad->geometry().top());
    QVERIFY(ui(m).BtnPasteTrad->geometry().bottom() < ui(m).richEdTrad->geometry().top() + 1);
    QVERIFY(ui(m).richEdBrut->height() > 100);
    QVERIFY(ui(m).richEdTrad->height() > 50);

    // The user may resize it; the editors follow.
    const int before = ui(m).richEdBrut->height();
    m.resize(m.width(), m.height() - 40);
    QTRY_VERIFY(ui(m).richEdBrut->height() < before);
    // The client height is read again, because `dy` still holds the difference from before the
    // resize.
    QCOMPARE(ui(m).StatusBarTrad->geometry().bottom(), 650 + client->height() - 654);
}

void TestScreenFit::otherWindowsShrinkToo()
{
    Fixture f;
    {
        // The help window (765 x 516) and the capture window (716 x 473) are larger than the screen.
        TInfos help(&f.main);
        help.show();
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        QTRY_VERIFY(help.width() <= 640);
        checkShrunk(&help);
    }
    {
        sorvane::workspace::Workspace &ws = f.main.workspace();
        // In full-screen mode the capture window would cover the whole screen instead of shrinking
        // into the available area.
        ws.mirror.fullScreen = false;
        // The window needs something to cut: opened on an empty source, it reports that and closes
        // itself.
        ui(f.main).richEdBrut->setWholeText(
            QStringLiteral("Une phrase. Une autre phrase. Encore une phrase."));
        TBoxCapture box(ws, &f.main);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTRY_VERIFY(box.width() <= 640);
        checkShrunk(&box);
        box.close();
    }
    {
        // The preferences dialog (346 x 427) fits: its size stays, its frame is inside the area.
        TPreferences preferences(&f.main.workspace(), &f.main);
        preferences.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preferences));
        // The counterpart to the two windows above: 346 x 427 goes into 640 x 480, so the size
        // must not change.
        QCOMPARE(preferences.size(), QSize(346, 427));
        QTRY_VERIFY(preferences.screen()->availableGeometry().contains(preferences.frameGeometry()));
        preferences.close();
    }
}

QTEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
