// Where windows go: the placement rule with real frames, and the windows themselves on a
// 640 x 480 screen, too small for the main window, the help window and the capture window. The
// offscreen platform draws a thin frame only, so real frames are the rule table's business.
#include "MainFixture.h"
#include "app/MainWindow.h"
#include "capture/CaptureWindow.h"
#include "info/HelpWindow.h"
#include "preferences/PreferencesDialog.h"
#include "text/TextEditors.h"
#include "widgets/StatusPanels.h"
#include "widgets/WindowPlacement.h"
#include "workspace/Workspace.h"

#include "MainControls.h"
#include "Modal.h"

#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QtTest>

using sorvane::testsupport::ui;

using sorvane::widgets::DesignPlace;
using sorvane::widgets::placeWindow;
using sorvane::widgets::WindowDesign;
using sorvane::widgets::WindowPlace;
using Fixture = sorvane::testsupport::MainFixture;

// QTest hands column values over through Qt's meta-type system, so WindowDesign is declared to it
// before addColumn and QFETCH use it in the rule table below.
Q_DECLARE_METATYPE(sorvane::widgets::WindowDesign)

namespace {

// Checks a shown window that had to shrink: resizable, inside the available area, centred.
void checkShrunk(QWidget *window)
{
    // A QVERIFY that fails here returns from this helper only. The test is marked as failed, but
    // its caller runs on with the lines after the call.
    const QRect area = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    QVERIFY2(area.contains(frame), qPrintable(window->objectName()));
    // A window of fixed size has equal minimum and maximum sizes. Once it has lost part of its
    // design size, the user must be able to enlarge it again.
    QVERIFY(window->minimumSize() != window->maximumSize());
    // One pixel of slack on each axis: an odd remainder cannot be split evenly, and
    // QRect::center() rounds to whole pixels as well.
    QVERIFY(qAbs(frame.center().x() - area.center().x()) <= 1);
    QVERIFY(qAbs(frame.center().y() - area.center().y()) <= 1);
}

// Sets the size alone and leaves the place at WindowDesign's default. The rows built with it
// expect centring, so they also pin down that default.
WindowDesign centred(const QSize &size)
{
    WindowDesign design;
    design.size = size;
    return design;
}

// With sizeIsOuter the size counts the frame. A 765 x 516 design in a frame of 1, 20, 1, 5 leaves
// 765 - 2 = 763 by 516 - 25 = 491 inside.
WindowDesign at(const QPoint &topLeft, const QSize &size, bool sizeIsOuter = false)
{
    WindowDesign design;
    design.place = DesignPlace::TopLeft;
    design.topLeft = topLeft;
    design.size = size;
    design.sizeIsOuter = sizeIsOuter;
    return design;
}

// The size given here must not show in the result: the rows pass 716 x 473 and expect the whole
// screen, 1024 x 768.
WindowDesign fullScreen(const QSize &size)
{
    WindowDesign design;
    design.place = DesignPlace::FullScreen;
    design.size = size;
    return design;
}

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rule_data();
    void rule();
    void mainWindowShrinksAndItsEditorsTakeTheSpace();
    void otherWindowsShrinkToo();
};

// Each row gives a screen, its area free of panels, a frame and a design, then the place expected
// for them. Rows are grouped by window and named after the outcome: nominal, moves, shrinks, edge
// or robustness.
void TestScreenFit::rule_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<WindowDesign>("design");
    // The two expected values measure different things: topLeft is the corner of the frame, size
    // is the inside without the frame. Add the frame's margins to size before comparing it with
    // the available area.
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<QSize>("size");
    // True only when the window loses part of its design size. A window that is merely moved, as
    // in the "moves" rows, expects false.
    QTest::addColumn<bool>("shrunk");

    // The main window's inner size: the client area below its menu bar.
    const QSize main(674, 678);
    const QSize preferences(346, 427);
    const QSize about(385, 434);
    const QSize capture(716, 473);
    const QRect large(0, 0, 1280, 1024);
    const QRect usual(0, 0, 1024, 768);
    // 1024 x 768 at a scale of 2, in the logical pixels windows are placed in.
    const QRect scaled(0, 0, 512, 384);
    const QRect small(0, 0, 640, 480);
    // Frames as openbox draws them (borders, title bar, bottom handle), and none.
    const QMargins openbox(1, 20, 1, 5);
    const QMargins openboxScaled(1, 10, 1, 3);
    const QMargins thick(4, 30, 4, 4);
    const QMargins none;

    // Outer size 674 + 2 by 678 + 25, that is 676 x 703. Centred: (1280 - 676) / 2 = 302 and (1024
    // - 703) / 2 = 160.5, truncated to 160.
    QTest::newRow("nominal: main window centred by its outer size on 1280 x 1024")
        << large << large << openbox << centred(main) << QPoint(302, 160) << main << false;
    QTest::newRow("nominal: main window on 1024 x 768, odd remainder truncated")
        << usual << usual << openbox << centred(main) << QPoint(174, 32) << main << false;
    QTest::newRow("shrinks: main window on 1024 x 768 at scale 2")
        << scaled << scaled << openboxScaled << centred(main) << QPoint(0, 0) << QSize(510, 371) << true;
    QTest::newRow("shrinks: main window on 640 x 480 without a frame")
        << small << small << none << centred(main) << QPoint(0, 0) << QSize(640, 480) << true;
    // Centring is done in the available area, then offset by its origin: 27 + (741 - 712) / 2 = 27
    // + 14 = 41. Centring on the whole screen would give 28.
    QTest::newRow("nominal: main window below a top panel")
        << QRect(0, 0, 1366, 768) << QRect(0, 27, 1366, 741) << thick << centred(main) << QPoint(342, 41)
        << main << false;
    QTest::newRow("nominal: main window beside a left panel")
        << large << QRect(48, 0, 1232, 1024) << openbox << centred(main) << QPoint(326, 160) << main << false;
    // Each axis shrinks by itself. The width stays 674 and is centred at (1024 - 682) / 2 = 171,
    // while the height becomes 576 - 34 = 542.
    QTest::newRow("shrinks: main window, only its height, below a top panel")
        << QRect(0, 0, 1024, 600) << QRect(0, 24, 1024, 576) << thick << centred(main) << QPoint(171, 24)
        << QSize(674, 542) << true;
    // This row and the next hold the boundary: an outer height of 703 in 703 is a fit, and in 702
    // it costs one pixel of inner height.
    QTest::newRow("edge: the frame fills the available area exactly")
        << QRect(0, 0, 676, 703) << QRect(0, 0, 676, 703) << openbox << centred(main) << QPoint(0, 0) << main
        << false;
    QTest::newRow("edge: one pixel short, shrinks")
        << QRect(0, 0, 676, 702) << QRect(0, 0, 676, 702) << openbox << centred(main) << QPoint(0, 0)
        << QSize(674, 677) << true;
    // The second screen starts at x = 1280, so a result computed from 0 would land on the first
    // one.
    QTest::newRow("edge: second screen with a top panel, shrinks")
        << QRect(1280, 0, 640, 480) << QRect(1280, 24, 640, 456) << openbox << centred(main)
        << QPoint(1280, 24) << QSize(638, 431) << true;

    QTest::newRow("nominal: preferences at their design place on 1280 x 1024")
        << large << large << openbox << at(QPoint(341, 128), preferences) << QPoint(341, 128) << preferences
        << false;
    QTest::newRow("nominal: preferences at their design place on 1024 x 768")
        << usual << usual << openbox << at(QPoint(341, 128), preferences) << QPoint(341, 128) << preferences
        << false;
    // A design place that overflows is pulled back just far enough: 640 - 346 = 294 and 480 - 427
    // = 53.
    QTest::newRow("moves: preferences moved just inside 640 x 480")
        << small << small << none << at(QPoint(341, 128), preferences) << QPoint(294, 53) << preferences
        << false;
    QTest::newRow("moves: preferences right of a wide left panel")
        << large << QRect(400, 0, 880, 1024) << openbox << at(QPoint(341, 128), preferences)
        << QPoint(400, 128) << preferences << false;
    // Once the window has to shrink, its design place is dropped and it is centred: (512 - 348) /
    // 2 = 82. Its height is what the frame leaves, 384 - 13 = 371.
    QTest::newRow("shrinks: preferences on 1024 x 768 at scale 2, centred")
        << scaled << scaled << openboxScaled << at(QPoint(341, 128), preferences) << QPoint(82, 0)
        << QSize(346, 371) << true;

    QTest::newRow("nominal: help window, its design size and place the frame's")
        << large << large << openbox << at(QPoint(291, 152), QSize(765, 516), true) << QPoint(291, 152)
        << QSize(763, 491) << false;
    // Only the axis that overflows moves. 291 + 765 passes 1024, so x becomes 1024 - 765 = 259,
    // while 152 + 516 = 668 fits in 768 and y stays.
    QTest::newRow("moves: help window on 1024 x 768, left to fit")
        << usual << usual << openbox << at(QPoint(291, 152), QSize(765, 516), true) << QPoint(259, 152)
        << QSize(763, 491) << false;
    QTest::newRow("shrinks: help window on 1024 x 768 at scale 2")
        << scaled << scaled << openboxScaled << at(QPoint(291, 152), QSize(765, 516), true) << QPoint(0, 0)
        << QSize(510, 371) << true;

    QTest::newRow("shrinks: about box on 1024 x 768 at scale 2 keeps its title bar")
        << scaled << scaled << openboxScaled << centred(about) << QPoint(62, 0) << QSize(385, 371) << true;
    QTest::newRow("nominal: about box with a thick frame")
        << large << large << thick << centred(about) << QPoint(443, 278) << about << false;
    QTest::newRow("nominal: capture window centred on 1024 x 768")
        << usual << usual << openbox << centred(capture) << QPoint(153, 135) << capture << false;
    // Full screen goes by the screen and not by the available area: it starts at y = 0, over the
    // 24 pixels of the panel, and no frame is taken off.
    QTest::newRow("nominal: full-screen capture window covers the screen, panel included")
        << usual << QRect(0, 24, 1024, 744) << openbox << fullScreen(capture) << QPoint(0, 0)
        << QSize(1024, 768) << false;
    QTest::newRow("nominal: full screen on a second screen")
        << QRect(1280, 0, 1024, 768) << QRect(1280, 0, 1024, 768) << openbox << fullScreen(capture)
        << QPoint(1280, 0) << QSize(1024, 768) << false;

    // The minimum wins over the screen: 700 x 600 goes down to 600 x 500 and no further, though
    // the area is 512 x 384. Centring would give x = (512 - 600) / 2 = -44, so the corner is held
    // at 0, 0 and the overflow goes right and down.
    WindowDesign stubborn = centred(QSize(700, 600));
    stubborn.minimum = QSize(600, 500);
    QTest::newRow("robustness: a minimum larger than the screen keeps the title bar on it")
        << scaled << scaled << none << stubborn << QPoint(0, 0) << QSize(600, 500) << true;
}

// placeWindow gets plain geometry and no widget, so panels, second screens and thick frames can be
// checked on the offscreen platform.
void TestScreenFit::rule()
{
    QFETCH(QRect, screen);
    QFETCH(QRect, available);
    QFETCH(QMargins, frame);
    QFETCH(WindowDesign, design);
    QFETCH(QPoint, topLeft);
    QFETCH(QSize, size);
    QFETCH(bool, shrunk);
    const WindowPlace place = placeWindow(screen, available, frame, design);
    QCOMPARE(place.frameTopLeft, topLeft);
    QCOMPARE(place.size, size);
    QCOMPARE(place.shrunk, shrunk);
    // A full-screen window may cover panels, so the containment check below does not apply to it.
    if (design.place == DesignPlace::FullScreen)
        return;
    // Wherever the smallest size fits, the whole frame, title bar included, lies in the area.
    const QSize smallest = design.minimum.grownBy(frame);
    // The row with the 600 x 500 minimum is exempt here, since 600 is wider than its area of 512.
    if (smallest.width() <= available.width() && smallest.height() <= available.height())
        QVERIFY(available.contains(QRect(place.frameTopLeft, place.size.grownBy(frame))));
}

void TestScreenFit::mainWindowShrinksAndItsEditorsTakeTheSpace()
{
    Fixture f;
    TMain &m = f.main;
    QCOMPARE(m.screen()->availableGeometry().size(), QSize(640, 480));
    // Retried, because the window may reach its final size only after some events. The checks in
    // checkShrunk are made once, so the wait comes first.
    QTRY_VERIFY(m.frameGeometry().height() <= 480);
    checkShrunk(&m);
    const QWidget *client = m.centralWidget();
    QVERIFY(client->height() < 654);
    // Every full-width row follows the client area; the editors share what height there is.
    const int dx = client->width() - 674;
    // dx and dy are how far the client area is from its 674 x 654 design, negative here. A client
    // 640 wide gives dx = -34, and BtnCopy must then end at 671 - 34 = 637.
    const int dy = client->height() - 654;
    QCOMPARE(ui(m).BtnCopy->geometry().right(), 671 + dx);
    QCOMPARE(ui(m).richEdBrut->geometry().right(), 670 + dx);
    QCOMPARE(ui(m).richEdTrad->geometry().right(), 670 + dx);
    QCOMPARE(ui(m).btnEnregistrer->geometry().right(), 671 + dx);
    QCOMPARE(ui(m).StatusBarTrad->geometry().bottom(), 650 + dy);
    // The + 1 lets the two rectangles share one row of pixels. The check of StatusBarBrut against
    // BtnPasteTrad allows no shared row.
    QVERIFY(ui(m).richEdBrut->geometry().bottom() < ui(m).StatusBarBrut->geometry().top() + 1);
    QVERIFY(ui(m).StatusBarBrut->geometry().bottom() < ui(m).BtnPasteTrad->geometry().top());
    QVERIFY(ui(m).BtnPasteTrad->geometry().bottom() < ui(m).richEdTrad->geometry().top() + 1);
    QVERIFY(ui(m).richEdBrut->height() > 100);
    QVERIFY(ui(m).richEdTrad->height() > 50);

    // The user may resize it; the editors follow.
    const int before = ui(m).richEdBrut->height();
    m.resize(m.width(), m.height() - 40);
    QTRY_VERIFY(ui(m).richEdBrut->height() < before);
    // The client height is read again, since dy still holds the value from before the resize.
    QCOMPARE(ui(m).StatusBarTrad->geometry().bottom(), 650 + client->height() - 654);
}

void TestScreenFit::otherWindowsShrinkToo()
{
    // One fixture serves the three blocks. Each window is destroyed at the end of its block,
    // before the next is built and before the main window it was given.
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
        // Set before the box is built: checkShrunk wants a centred window inside the available
        // area, not one that covers the screen.
        ws.mirror.fullScreen = false;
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
        // The preferences dialog (346 x 427, wider where its texts and its four tabs need it)
        // fits: its size stays, its design place (341, 128) moves just inside the area.
        TPreferences preferences(&f.main.workspace(), &f.main);
        // Taken before show(), so that the comparison after it proves that placing the window did
        // not resize it.
        const QSize built = preferences.size();
        QVERIFY(built.width() >= 346 && built.width() < 440);
        QCOMPARE(built.height(), 427);
        preferences.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preferences));
        QCOMPARE(preferences.size(), built);
        const QSize outer = preferences.frameGeometry().size();
        // At (341, 128) the dialog would end at 341 + 346 = 687 and 128 + 427 = 555, past 640 x
        // 480 on both axes, so it must touch the right and bottom edges. The corner comes from the
        // measured outer size because the width varies with the texts.
        QTRY_COMPARE(preferences.frameGeometry().topLeft(),
                     QPoint(640 - outer.width(), 480 - outer.height()));
        QVERIFY(preferences.screen()->availableGeometry().contains(preferences.frameGeometry()));
        preferences.close();
    }
}

QTEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
