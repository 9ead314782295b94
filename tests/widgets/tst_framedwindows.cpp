// Every window framed by a real window manager on a screen too small for most of them: 1024 x 768
// at a scale of 2. Its whole frame, title bar included, lies on the screen, and so does each of
// its push buttons, unclipped. tests/support/x-server.sh starts the X server and the window
// manager.
#include "EveryWindow.h"
#include "MainFixture.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <memory>

using sorvane::testsupport::makeWindow;

using Fixture = sorvane::testsupport::MainFixture;

namespace {

// The part of a control its ancestors leave visible, in the window's coordinates.
QRect visiblePart(QWidget *control, QWidget *window)
{
    QRect part = control->rect();
    for (QWidget *w = control; w != window; w = w->parentWidget()) {
        part.translate(w->pos());
        part &= w->parentWidget()->rect();
    }
    return part;
}

QString describe(const QRect &frame, const QRect &area)
{
    return QStringLiteral("frame %1,%2 %3x%4 on %5,%6 %7x%8")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height())
        .arg(area.x())
        .arg(area.y())
        .arg(area.width())
        .arg(area.height());
}

} // namespace

class TestFramedWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void onScreen_data();
    void onScreen();
};

void TestFramedWindows::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server with a window manager: run by tests/support/x-server.sh");
    // The small dense screen the test is about, not whatever screen it was started on.
    const QScreen *screen = QGuiApplication::primaryScreen();
    QCOMPARE(screen->devicePixelRatio(), 2.0);
    QCOMPARE(screen->geometry().size() * 2, QSize(1024, 768));
}

void TestFramedWindows::onScreen_data()
{
    QTest::addColumn<QString>("window");
    for (const QString &name : sorvane::testsupport::everyWindow())
        QTest::newRow(qPrintable(name)) << name;
}

void TestFramedWindows::onScreen()
{
    QFETCH(QString, window);
    Fixture f;
    std::unique_ptr<QWidget> made = makeWindow(window, f);
    QWidget *w = made ? made.get() : &f.main;
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QRect screen = w->screen()->geometry();
    const QRect area = w->screen()->availableGeometry();
    if (window.endsWith(QLatin1String("full screen"))) {
        // No frame: Qt may still report the margins of the frame the window had for a moment.
        QTRY_VERIFY2(w->geometry() == screen,
                     qPrintable(describe(w->frameGeometry(), screen) +
                                QStringLiteral(" visible %1 state %2 inner %3x%4")
                                    .arg(w->isVisible())
                                    .arg(int(w->windowState()))
                                    .arg(w->width())
                                    .arg(w->height())));
    } else {
        // Framed by the window manager, then placed again with the frame counted.
        QTRY_VERIFY(w->frameGeometry() != w->geometry());
        QTRY_VERIFY2(area.contains(w->frameGeometry()), qPrintable(describe(w->frameGeometry(), area)));
    }
    for (QPushButton *button : w->findChildren<QPushButton *>()) {
        if (!button->isVisibleTo(w))
            continue;
        const QRect whole(button->mapTo(w, QPoint(0, 0)), button->size());
        QVERIFY2(visiblePart(button, w) == whole, qPrintable(button->objectName()));
    }
}

QTEST_MAIN(TestFramedWindows)
#include "tst_framedwindows.moc"
