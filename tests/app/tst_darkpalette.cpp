// Every text stays readable, and every tool-bar icon visible, under a dark palette: where a
// window fixes a background or a text colour, it fixes the other one too.
#include "MainControls.h"
#include "MainFixture.h"
#include "app/MainWindow.h"
#include "platform/ScriptedServices.h"
#include "preferences/PreferencesDialog.h"
#include "update/UpdateCheck.h"
#include "update/UpdateDialog.h"
#include "widgets/ClickableLabel.h"
#include "widgets/Icons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <cmath>
#include <memory>

using sorvane::testsupport::ui;

namespace {

// Sets each text role next to the background it is drawn on, because a window that fixes only one
// of the two is what the tests look for. Roles not named here keep what a default-constructed
// QPalette holds.
QPalette darkPalette()
{
    QPalette p;
    // toolBarIconsHaveALightRim paints its icons on this same grey, written out again there, so
    // the two values have to change together.
    const QColor window(0x35, 0x35, 0x35);
    const QColor base(0x20, 0x20, 0x20);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::ToolTipBase, Qt::white);
    p.setColor(QPalette::ToolTipText, Qt::white);
    p.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    p.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x45));
    p.setColor(QPalette::Mid, QColor(0x28, 0x28, 0x28));
    p.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x18));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    p.setColor(QPalette::HighlightedText, Qt::black);
    return p;
}

// Relative luminance as WCAG defines it, from 0.0 for black to 1.0 for white. Alpha is ignored, so
// callers pass colours as they appear once blended.
double luminance(QRgb rgb)
{
    const auto channel = [](int v) {
        // Undoes the sRGB curve, which is linear near black and a power above that. For 0x35, 53 /
        // 255 = 0.208 gives about 0.036, so the grey of the dark window has luminance 0.036.
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

// The order of the two colours does not matter. The result runs from 1 for equal colours to 1.05 /
// 0.05 = 21 for white and black, and the 0.05 also keeps a black colour from causing a division by
// zero.
double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The contrast between the commonest colour of the picture (its background) and the colour that
// stands out most from it (its text).
double textContrast(const QImage &image)
{
    // Alpha is forced to opaque in the key, so pixels that differ only in alpha count as one
    // colour.
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    }
    QRgb background = 0;
    // Starting below zero lets the first colour win whatever its count. When two colours tie, the
    // hash's own order decides which becomes the background.
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    // 1.0 is the contrast of a colour with itself. A picture of one single colour, or an empty
    // one, therefore returns 1.0 and fails the callers' limit of 3.0 instead of passing unnoticed.
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = qMax(best, contrast(background, it.key()));
    return best;
}

// The widget's text area as its window shows it. A button's indicator is left out: it is drawn
// with the palette's own colours and would stand out even when the text does not.
QImage shownText(QWidget *widget)
{
    QRect area = widget->rect();
    // Other widgets keep their whole rectangle. The radio button's contents rectangle is asked for
    // whatever kind of button it is, and initFrom supplies the size and state the style needs to
    // work it out.
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        area = widget->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
    }
    // The picture is taken from the window, not from the widget, so a background painted by a
    // parent and anything lying over the widget are measured as the user sees them.
    QWidget *top = widget->window();
    return top->grab(QRect(widget->mapTo(top, area.topLeft()), area.size())).toImage();
}

// The window whose widget is checked, built under the dark palette and shown.
struct Shown
{
    // Filled for the "main" rows only. window stays null then, which is how textsStayReadable
    // knows that it has nothing to show itself.
    std::unique_ptr<sorvane::testsupport::MainFixture> main;
    std::unique_ptr<QWidget> window;
    // Borrowed from main or window, so it is valid only as long as this struct keeps its owner
    // alive.
    QWidget *widget = nullptr;
};

} // namespace

// The dark palette is set for the whole application before the first test and taken back after the
// last, so each window built in between starts with it. A test that changes the application
// palette has to put the dark one back.
class TestDarkPalette : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void textsStayReadable_data();
    void textsStayReadable();
    void upToDateNoticeStaysReadable();
    void modeCaptionStripIsTheWindowsColour();
    void toolBarIconsHaveALightRim();
    void updateTabTextTakesItsParentsColour();

private:
    // The palette in force before the tests. cleanupTestCase restores it, and
    // updateTabTextTakesItsParentsColour also uses it as its second case.
    QPalette m_saved;
    QTemporaryDir m_home;
};

void TestDarkPalette::initTestCase()
{
    // Never the real home: the main window reads and writes its settings under these.
    QVERIFY(m_home.isValid());
    // The variables have to be set before the first window is built. Each XDG folder gets its
    // variable's name as its folder name, so XDG_CONFIG_HOME becomes <home>/XDG_CONFIG_HOME.
    qputenv("HOME", m_home.path().toLocal8Bit());
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        qputenv(name, m_home.filePath(QString::fromLatin1(name)).toLocal8Bit());
    // The runtime folder must exist and belong to its owner alone, as the XDG rules ask; Qt checks
    // its permissions when it looks the folder up.
    QDir().mkpath(m_home.filePath(QStringLiteral("XDG_RUNTIME_DIR")));
    QFile::setPermissions(m_home.filePath(QStringLiteral("XDG_RUNTIME_DIR")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Read before the next line replaces it, otherwise the dark palette would be saved as the one
    // to restore.
    m_saved = QApplication::palette();
    QApplication::setPalette(darkPalette());
}

void TestDarkPalette::cleanupTestCase()
{
    QApplication::setPalette(m_saved);
}

// "window" picks the branch that builds the window and "name" is the object name looked up in it.
// A name that is not found leaves a null widget, which fails the row.
void TestDarkPalette::textsStayReadable_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");

    QTest::newRow("main: the mode caption") << "main"
                                            << "lblChoixMode";
    QTest::newRow("main: the sites list") << "main"
                                          << "lstBoxURL";
    QTest::newRow("preferences: standard separators") << "preferences"
                                                      << "rbSeparsStd";
    QTest::newRow("preferences: unique separator") << "preferences"
                                                   << "rbSeparUnique";
    QTest::newRow("preferences: Mode Trad") << "preferences"
                                            << "rbModeTrad";
    QTest::newRow("preferences: the update tab's text") << "preferences"
                                                        << "mmInfoZip";
    QTest::newRow("update dialog: title") << "update"
                                          << "lblTitle";
    QTest::newRow("update dialog: new version") << "update"
                                                << "lblVersion";
    QTest::newRow("update dialog: news caption") << "update"
                                                 << "lblQouiNeuf";
    QTest::newRow("update dialog: news") << "update"
                                         << "memoUpdate";
}

void TestDarkPalette::textsStayReadable()
{
    QFETCH(QString, window);
    QFETCH(QString, name);

    Shown shown;
    if (window == QLatin1String("main")) {
        shown.main = std::make_unique<sorvane::testsupport::MainFixture>();
        TMain &m = shown.main->main;
        // Caption and list are given some text, as a widget without any would measure 1.0 and fail
        // for the wrong reason.
        ui(m).lblChoixMode->setText(QStringLiteral("Mode Trad séparateurs standards : . ... ! ? "));
        ui(m).lstBoxURL->addItem(QStringLiteral("https://traduction.example/"));
        ui(m).lstBoxURL->show();
        ui(m).lstBoxURL->raise();
        shown.widget = m.findChild<QWidget *>(name);
    } else if (window == QLatin1String("preferences")) {
        auto dialog = std::make_unique<TPreferences>(nullptr);
        // A page that is not the current one is not painted, so the update tab is brought forward
        // before its text box is measured.
        if (name == QLatin1String("mmInfoZip"))
            dialog->PageCtrl->setCurrentWidget(dialog->TabSheet3);
        // Looked up before the move on the next line, after which dialog is null. The widget
        // itself stays where it is, now owned through shown.window.
        shown.widget = dialog->findChild<QWidget *>(name);
        shown.window = std::move(dialog);
    } else {
        // Set before the dialog is constructed, with the server's number one above the program's,
        // so the dialog is built for a newer version.
        sorvane::update::ProgVersion = 1000000;
        sorvane::update::ServVersion = 1000001;
        auto dialog = std::make_unique<TUpdateVersion>();
        dialog->lblVersion->setText(QStringLiteral("Sorvane 1.0.1"));
        // Resized to the new text, otherwise part of it could be cut off and the picture would not
        // show the whole label.
        dialog->lblVersion->adjustSize();
        shown.widget = dialog->findChild<QWidget *>(name);
        shown.window = std::move(dialog);
    }
    QVERIFY(shown.widget);
    if (shown.window) {
        // The grab has to wait until the window is exposed, when its layout and styles have been
        // applied.
        shown.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.window.get()));
    }
    // On the 0x35 window, white text gives 1.05 / 0.086, about 12.3, and passes. Black text left
    // there by mistake gives 0.086 / 0.05, about 1.7, and fails.
    const double ratio = textContrast(shownText(shown.widget));
    QVERIFY2(ratio >= 3.0, qPrintable(QStringLiteral("contrast %1").arg(ratio)));
}

void TestDarkPalette::upToDateNoticeStaysReadable()
{
    // Nothing passes this object to ShowUpToDate. It acts by existing, so it has to be built
    // before the call and outlive it.
    sorvane::platform::ScriptedServices scripted;
    // Stays 0 if the hook never runs or finds no visible notice, so the check below fails instead
    // of passing without a measurement.
    double ratio = 0;
    // The notice is measured from inside the wait, while it is on the screen; once ShowUpToDate
    // has returned it may be gone.
    scripted.onWait = [&](int, int) {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("UpdateNotice") && w->isVisible())
                ratio = textContrast(shownText(w->findChild<QLabel *>(QStringLiteral("lblNotice"))));
        }
    };
    sorvane::update::ShowUpToDate({});
    QVERIFY2(ratio >= 3.0, qPrintable(QStringLiteral("contrast %1").arg(ratio)));
}

// No light strip across a dark window: the caption's corners show the window's own colour.
void TestDarkPalette::modeCaptionStripIsTheWindowsColour()
{
    sorvane::testsupport::MainFixture f;
    QLabel *caption = ui(f.main).lblChoixMode;
    caption->setText(QStringLiteral("Mode Trad"));
    const QImage strip = shownText(caption);
    const QColor window = QApplication::palette().color(QPalette::Window);
    // One pixel in from two opposite corners, where no glyph is expected but a strip with its own
    // background would show. Names such as #353535 are compared so that a failure prints readable
    // colours.
    for (const QPoint corner : {QPoint(1, 1), QPoint(strip.width() - 2, strip.height() - 2)})
        QCOMPARE(strip.pixelColor(corner).name(), window.name());
    // Its text is still readable there.
    const double ratio = textContrast(strip);
    QVERIFY2(ratio >= 3.0, qPrintable(QStringLiteral("contrast %1").arg(ratio)));
}

// Each black or grey stroke of a tool-bar icon has a light pixel next to it on a dark tool bar,
// so no stroke melts into it.
void TestDarkPalette::toolBarIconsHaveALightRim()
{
    sorvane::testsupport::MainFixture f;
    QList<QPair<QString, QIcon>> icons;
    for (QAction *action : ui(f.main).StandardToolBar->actions()) {
        // Separators and other actions without an icon have nothing to check.
        if (!action->icon().isNull())
            icons.append({action->objectName(), action->icon()});
    }
    // These two are buttons with icons of their own, which the loop over the tool bar's actions
    // does not read.
    icons.append({QStringLiteral("btnGetCursor"), ui(f.main).btnGetCursor->icon()});
    icons.append({QStringLiteral("btnInfo"), ui(f.main).btnInfo->icon()});
    // Guards against a loop that checks nothing, should the icons fail to load.
    QVERIFY(icons.size() >= 9);

    const QColor dark(0x35, 0x35, 0x35);
    for (const auto &[name, icon] : icons) {
        const QSize size = ui(f.main).StandardToolBar->iconSize();
        // The picture keeps its alpha here, so strokes can be told from transparent pixels by the
        // icon's own values.
        const QImage alone = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        // Sized from the picture really obtained, which can be smaller than asked for, so one pair
        // of coordinates fits both images.
        QImage onDark(alone.size(), QImage::Format_ARGB32);
        onDark.fill(dark);
        {
            // The inner block ends the painter before onDark's pixels are read.
            QPainter painter(&onDark);
            painter.drawImage(0, 0, alone);
        }
        for (int y = 0; y < alone.height(); ++y) {
            for (int x = 0; x < alone.width(); ++x) {
                const QRgb pixel = alone.pixel(x, y);
                // Black and grey strokes only: a dark colour is the swatch's own point.
                const int spread = qMax(qRed(pixel), qMax(qGreen(pixel), qBlue(pixel))) -
                                   qMin(qRed(pixel), qMin(qGreen(pixel), qBlue(pixel)));
                // Looks only at nearly opaque, nearly grey pixels that are hard to see on the bar.
                // Black has contrast 1.7 with it and is checked; a grey of 0x80 has 3.1 and is
                // skipped, and pure blue has a spread of 255 and is skipped too.
                if (qAlpha(pixel) < 200 || spread > 40 || contrast(pixel, dark.rgb()) >= 2.0)
                    continue;
                bool rim = false;
                // Searches the 5 by 5 square around the stroke and leaves both loops at the first
                // light pixel. The neighbour is read from onDark, since a half-transparent rim
                // counts by its blended colour.
                for (int dy = -2; dy <= 2 && !rim; ++dy) {
                    for (int dx = -2; dx <= 2 && !rim; ++dx) {
                        const QPoint near(x + dx, y + dy);
                        // The bounds test comes first because strokes near an edge have neighbours
                        // outside the image. A contrast of 4.0 with this bar needs a grey of about
                        // 148 out of 255 or lighter.
                        rim = onDark.rect().contains(near) && contrast(onDark.pixel(near), dark.rgb()) >= 4.0;
                    }
                }
                QVERIFY2(rim,
                         qPrintable(QStringLiteral("%1: a dark stroke at %2,%3 melts into a dark tool bar")
                                        .arg(name)
                                        .arg(x)
                                        .arg(y)));
            }
        }
    }
}

// The update tab's text box shows no box of its own: around its text it has the colour of what
// lies behind it.
void TestDarkPalette::updateTabTextTakesItsParentsColour()
{
    // The dialog is built anew inside the loop, after the palette is set, so each pass checks a
    // window created under that palette.
    for (const QPalette &palette : {darkPalette(), m_saved}) {
        QApplication::setPalette(palette);
        TPreferences dialog(nullptr);
        dialog.PageCtrl->setCurrentWidget(dialog.TabSheet3);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QImage shot = dialog.grab().toImage();
        const QRect memo(dialog.mmInfoZip->mapTo(&dialog, QPoint(0, 0)), dialog.mmInfoZip->size());
        // Inside the box, past its last line, and just below the box.
        const QRgb inside = shot.pixel(memo.right() - 4, memo.bottom() - 4);
        // Both points lie in the same column, four rows above and four rows below the box's last
        // row, so a box with its own background makes them differ.
        const QRgb outside = shot.pixel(memo.right() - 4, memo.bottom() + 4);
        QCOMPARE(QColor(inside), QColor(outside));
    }
    // The loop leaves m_saved in force, while the class expects the dark palette until
    // cleanupTestCase.
    QApplication::setPalette(darkPalette());
}

// Makes the main function with its QApplication and runs the slots in the order they are declared.
// The moc file is included after it because the Q_OBJECT class lives in this source file.
QTEST_MAIN(TestDarkPalette)
#include "tst_darkpalette.moc"
