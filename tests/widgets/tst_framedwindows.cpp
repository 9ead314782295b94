// Every window framed by a real window manager on a screen too small for most of them: 1024 x 768
// at a scale of 2. Its whole frame, title bar included, lies on the screen, and so does each of
// its push buttons, unclipped. framed-windows.sh starts the X server and the window manager.
#include "MainControls.h"
#include "MainFixture.h"
#include "app/MainWindow.h"
#include "capture/CaptureWindow.h"
#include "info/AboutBox.h"
#include "info/CreditsWindow.h"
#include "info/HelpWindow.h"
#include "info/LicenceWindow.h"
#include "preferences/PreferencesDialog.h"
#include "text/TextEditors.h"
#include "update/UpdateDialog.h"
#include "workspace/Workspace.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <memory>

using sorvane::testsupport::ui;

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

std::unique_ptr<QWidget> makeWindow(const QString &name, Fixture &f)
{
    sorvane::workspace::Workspace &ws = f.main.workspace();
    if (name.startsWith(QLatin1String("capture"))) {
        ws.mirror.fullScreen = name.endsWith(QLatin1String("full screen"));
        ui(f.main).richEdBrut->setWholeText(
            QStringLiteral("Une phrase. Une autre phrase. Encore une phrase."));
        return std::make_unique<TBoxCapture>(ws, &f.main);
    }
    if (name == QLatin1String("preferences"))
        return std::make_unique<TPreferences>(&ws, &f.main);
    if (name == QLatin1String("about"))
        return std::make_unique<TAboutBox>(&f.main);
    if (name == QLatin1String("help"))
        return std::make_unique<TInfos>(&f.main);
    if (name == QLatin1String("licence"))
        return std::make_unique<TLicence>(&f.main);
    if (name == QLatin1String("credits"))
        return std::make_unique<TCredits>(&f.main);
    if (name == QLatin1String("update"))
        return std::make_unique<TUpdateVersion>(&f.main);
    return nullptr;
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
        QSKIP("needs an X server with a window manager: run by framed-windows.sh");
}

void TestFramedWindows::onScreen_data()
{
    QTest::addColumn<QString>("window");
    for (const char *name : {"main", "capture", "capture full screen", "preferences", "about", "help",
                             "licence", "credits", "update"})
        QTest::newRow(name) << QString::fromLatin1(name);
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
