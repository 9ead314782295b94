/*
 * Drives the main window's list of sites from outside and checks what a user would see. Most tests
 * write URL.txt into the fixture's temporary folder, trigger the button, then read back the list's
 * entries, its drawn pixels, and the message boxes and opens recorded by the scripted services.
 * The services' records accumulate for the life of a fixture, so counts cover all the presses made
 * so far in a test. Some tests skip the list and call platform::openableUrl directly, since the
 * same rule decides there which lines may be opened and which mail fields remain.
 */
#include "MainControls.h"
#include "MainFixture.h"
#include "app/MainWindow.h"
#include "platform/Paths.h"
#include "platform/ScriptedServices.h"
#include "platform/ShellTarget.h"
#include "sites/SitesList.h"
#include "text/TextEditors.h"
#include "widgets/BgrColor.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>

#include <sys/stat.h>

using sorvane::testsupport::ui;

namespace platform = sorvane::platform;
using platform::ScriptedServices;
using sorvane::widgets::colorFromBgr;

namespace {

// A shown, active main window whose program folder is a temporary folder, with scripted boxes
// A shown, active main window on an empty folder, with scripted message boxes.
struct Fixture : sorvane::testsupport::MainFixture
{
    QString path(const QString &name) const { return dir.filePath(name); }
    // Truncate makes a second call replace the earlier content, which is how tests imitate an edit
    // between two presses. The file is closed when the function returns, so the bytes are on disk
    // before press() reads them. A failed QVERIFY leaves only this helper, not the calling test.
    void writeSites(const QByteArray &bytes) const
    {
        QFile file(path(QStringLiteral("URL.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QListWidget *list() const { return ui(main).lstBoxURL; }
    // Reads the items whether or not the list is shown, so tests can also check what a hidden list
    // still holds. Empty lines come back as empty strings.
    QStringList entries() const
    {
        QStringList texts;
        for (int i = 0; i < list()->count(); ++i)
            texts << list()->item(i)->text();
        return texts;
    }
    void press() { ui(main).btnURL->trigger(); }
    // The point is in viewport coordinates, so mouse events that use it must be sent to
    // list()->viewport(), not to the list itself.
    QPoint rowCentre(int row) const { return list()->visualItemRect(list()->item(row)).center(); }
};

// Colours of a row's pixels, read from a picture of the list as it is drawn.
QSet<QRgb> rowColours(QListWidget *list, int row)
{
    // The viewport is rendered afresh here. visualItemRect uses the same coordinates, so its
    // points index the picture directly as long as one logical pixel is one image pixel.
    const QImage picture = list->viewport()->grab().toImage();
    // Two pixels are taken off each side so that the focus rectangle on the row's edge does not
    // add its colours to the set.
    const QRect rect = list->visualItemRect(list->item(row)).adjusted(2, 2, -2, -2);
    QSet<QRgb> colours;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            colours.insert(picture.pixelColor(x, y).rgb() & 0xFFFFFF);
    return colours;
}

// Turns a blue-green-red value into the red-green-blue form read from pictures: 0x00FF0000 becomes
// 0x0000FF, pure blue. The mask drops the alpha byte, which rgb() sets to 0xFF and which would
// make every comparison with the constants below fail.
QRgb rgbOf(quint32 bgr)
{
    return colorFromBgr(bgr).rgb() & 0xFFFFFF;
}

// The background of a row: a pixel near its right end, where no text stands.
QRgb rowBackground(QListWidget *list, int row)
{
    // The sample is taken 6 pixels in from the right end at mid-height, so it is only valid for
    // entries short enough not to reach that point.
    const QImage picture = list->viewport()->grab().toImage();
    const QRect rect = list->visualItemRect(list->item(row));
    return picture.pixelColor(rect.right() - 6, rect.center().y()).rgb() & 0xFFFFFF;
}

// Background of rows 0, 2 and so on. The bytes DF EF FD, read backwards, give FD EF DF.
const QRgb kCream = 0xFDEFDF; // $00DFEFFD
// Background of odd rows. The pixel counts in selectedRowBoldBlueOnItsColour compare against it,
// so they only work on such a row.
const QRgb kBlue = 0xBFBFFF;  // $00FFBFBF

} // namespace

// Qt Test runs each private slot as a test, after initTestCase; a slot whose name ends in _data
// fills the table for the slot it is named after, which then runs once per row. Windows and
// folders belong to a local Fixture, but the locale, the current folder and the environment are
// shared by the whole process.
class TestSites : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void threeLinesAlternateColours();
    void selectedRowBoldBlueOnItsColour();
    void lineBreaks_data();
    void lineBreaks();
    void missingFile();
    void unreadableFile();
    void editedBetweenPresses();
    void openByClick();
    void openByDownArrow();
    void emptyFileChoosesNothing();
    void whatMayBeOpened_data();
    void whatMayBeOpened();
    void mailLinksKeepOnlyMailFields_data();
    void mailLinksKeepOnlyMailFields();
    void sourceEditorClickHides();
    void productPage();
    void hugeOrBinaryFile();
    void pastTheLimitsIsRefused_data();
    void pastTheLimitsIsRefused();
    void aPipeIsNoSitesFile();
    void shippedFile();
};

// The default locale only affects QLocale objects created afterwards, so it has to be set before
// the first window exists. It makes results independent of the machine's own locale.
void TestSites::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void TestSites::threeLinesAlternateColours()
{
    Fixture f;
    f.writeSites("https://un.example/\r\nhttps://deux.example/\r\nhttps://trois.example/\r\n");
    // Moves the current folder away from the fixture's folder, so the entries can only appear if
    // URL.txt is looked up in the program folder.
    QDir::setCurrent(QDir::tempPath());
    QVERIFY(f.list()->isHidden());
    f.press();
    QVERIFY(f.list()->isVisible());
    QCOMPARE(f.entries(),
             (QStringList{QStringLiteral("https://un.example/"), QStringLiteral("https://deux.example/"),
                          QStringLiteral("https://trois.example/")}));
    // A selected row is drawn bold and blue, so the colour checks below also depend on nothing
    // being selected after a press.
    QVERIFY(f.list()->selectedItems().isEmpty());
    // The current folder stays where it was.
    QCOMPARE(QFileInfo(QDir::currentPath()).canonicalFilePath(),
             QFileInfo(QDir::tempPath()).canonicalFilePath());

    QCOMPARE(f.list()->visualItemRect(f.list()->item(0)).height(), 23);
    QCOMPARE(rowBackground(f.list(), 0), kCream);
    QCOMPARE(rowBackground(f.list(), 1), kBlue);
    QCOMPARE(rowBackground(f.list(), 2), kCream);
    // Ties the hand-written constants to the colour conversion; a mistake in either one shows up
    // here.
    QCOMPARE(kCream, rgbOf(0x00DFEFFD));
    QCOMPARE(kBlue, rgbOf(0x00FFBFBF));
    // Unselected text is drawn in the window-text colour, never in the selection's blue.
    const QSet<QRgb> row1 = rowColours(f.list(), 1);
    QVERIFY(row1.contains(f.list()->palette().color(QPalette::Text).rgb() & 0xFFFFFF));
    QVERIFY(!row1.contains(rgbOf(0x00FF0000)));
    QVERIFY(f.services.boxes.isEmpty());
}

void TestSites::selectedRowBoldBlueOnItsColour()
{
    Fixture f;
    f.writeSites("https://un.example/\nhttps://deux.example/\nhttps://trois.example/\n");
    f.press();
    // Taken while nothing is selected, as the plain-text reference for the ink count further down.
    const QImage before = f.list()->viewport()->grab().toImage();
    {
        // Selected without choosing it, to look at how it is drawn.
        const QSignalBlocker quiet(f.list());
        // The blocker holds back only the list's own signals. The selection still changes and is
        // drawn, but the address is not opened and the list does not hide, as would happen with
        // the Down key.
        f.list()->setCurrentRow(1);
    }
    QVERIFY(f.services.opens.isEmpty());
    // Selection changes the text only: the row keeps its alternating colour instead of taking the
    // palette's highlight.
    QCOMPARE(rowBackground(f.list(), 1), kBlue);
    const QSet<QRgb> selected = rowColours(f.list(), 1);
    QVERIFY(selected.contains(rgbOf(0x00FF0000)));
    QVERIFY(!rowColours(f.list(), 0).contains(rgbOf(0x00FF0000)));
    // Bold text covers more of the row than the same text drawn plain.
    const QRect rect = f.list()->visualItemRect(f.list()->item(1));
    const QImage after = f.list()->viewport()->grab().toImage();
    // Counts pixels that differ from the row's background, including the softened edges of
    // letters. The margins keep the row's border out: in a 23-pixel row, y runs from top + 2 to
    // top + 20, so 19 lines are scanned.
    const auto inked = [&rect](const QImage &picture) {
        int count = 0;
        for (int y = rect.top() + 2; y < rect.bottom() - 1; ++y)
            for (int x = rect.left() + 8; x < rect.right() - 8; ++x)
                count += (picture.pixelColor(x, y).rgb() & 0xFFFFFF) != kBlue;
        return count;
    };
    QVERIFY(inked(after) > inked(before));

    // With the keyboard on the list, a focus rectangle goes round the current row's edge.
    const auto edge = [&rect](const QImage &picture) {
        // Collects the topmost and bottommost pixel lines of the row, where the horizontal sides
        // of a focus rectangle run.
        QList<QRgb> pixels;
        for (int x = rect.left() + 2; x < rect.right() - 2; ++x)
            pixels << (picture.pixelColor(x, rect.top()).rgb() & 0xFFFFFF)
                   << (picture.pixelColor(x, rect.bottom()).rgb() & 0xFFFFFF);
        return pixels;
    };
    // The focus is first moved to another widget to get a picture without the rectangle. Focus
    // changes may need the event loop, hence the QTRY_VERIFY waits before each picture.
    ui(f.main).richEdBrut->setFocus();
    QTRY_VERIFY(!f.list()->hasFocus());
    const QImage unfocused = f.list()->viewport()->grab().toImage();
    // Without this check, an empty pixel list would let the loop below pass without comparing
    // anything.
    QVERIFY(!edge(unfocused).isEmpty());
    for (QRgb pixel : edge(unfocused))
        QCOMPARE(pixel, kBlue);
    f.list()->setFocus();
    QTRY_VERIFY(f.list()->hasFocus());
    const QList<QRgb> focused = edge(f.list()->viewport()->grab().toImage());
    // One differing pixel is enough, because a style may draw the focus rectangle dotted and leave
    // background showing between the dots.
    QVERIFY(std::any_of(focused.cbegin(), focused.cend(), [](QRgb pixel) { return pixel != kBlue; }));
}

// The rows fix how bytes become entries: CR, LF and CR LF each end a line, and a final break does
// not add an empty entry after it.
void TestSites::lineBreaks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    const QString a = QStringLiteral("https://a.example/");
    const QString b = QStringLiteral("https://b.example/");
    QTest::newRow("CR LF") << QByteArray("https://a.example/\r\nhttps://b.example/") << QStringList{a, b};
    QTest::newRow("LF only, final break")
        << QByteArray("https://a.example/\nhttps://b.example/\n") << QStringList{a, b};
    QTest::newRow("CR only, final break")
        << QByteArray("https://a.example/\rhttps://b.example/\r") << QStringList{a, b};
    // Three kinds of break in one text give four entries; the CR LF pair must count once, or an
    // empty entry would appear between x and y.
    QTest::newRow("mixed breaks") << QByteArray("https://a.example/\rhttps://b.example/\nx\r\ny")
                                  << QStringList{a, b, QStringLiteral("x"), QStringLiteral("y")};
    QTest::newRow("an empty line in the middle gives an empty entry")
        << QByteArray("https://a.example/\r\n\r\nhttps://b.example/\r\n") << QStringList{a, QString(), b};
    // One break ends one empty line, so there is one entry. A file of zero bytes gives none, as
    // emptyFileChoosesNothing checks.
    QTest::newRow("a break alone is one empty entry") << QByteArray("\r\n") << QStringList{QString()};
    QTest::newRow("lines are taken whole, spaces kept")
        << QByteArray("  https://a.example/ \t\n") << QStringList{QStringLiteral("  https://a.example/ \t")};
    // The lone byte E9 is é in Windows-1252 but is not valid UTF-8 in this position.
    QTest::newRow("Windows-1252 bytes")
        << QByteArray("https://a.example/caf\xE9\n") << QStringList{QStringLiteral("https://a.example/café")};
    // The three mark bytes must not end up in the first entry, and C3 A9 must become a single é. A
    // hex escape swallows every hex digit after it, so the text following \xBF must not begin with
    // a digit or a letter from a to f.
    QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBFhttps://a.example/caf\xC3\xA9\n")
                                         << QStringList{QStringLiteral("https://a.example/café")};
}

void TestSites::lineBreaks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    Fixture f;
    f.writeSites(bytes);
    f.press();
    QCOMPARE(f.entries(), expected);
    QVERIFY(f.list()->isVisible());
}

void TestSites::missingFile()
{
    Fixture f;
    f.press();
    // The size is compared first because at(0) on an empty list would abort the program; a failed
    // QCOMPARE returns from the test instead.
    QCOMPARE(f.services.boxes.size(), 1);
    ScriptedServices::Box box = f.services.boxes.at(0);
    QCOMPARE(box.text, QStringLiteral("Oupssss, fichier URL.txt absent."));
    QCOMPARE(box.title, QStringLiteral("Sorvane"));
    QCOMPARE(box.icon, platform::Icon::None);
    QCOMPARE(box.buttons, platform::Buttons::Ok);
    QCOMPARE(box.owner.data(), static_cast<QWidget *>(&f.main));
    QVERIFY(f.list()->isHidden());

    // A list already shown keeps its entries.
    f.writeSites("https://a.example/\n");
    f.press();
    QVERIFY(QFile::remove(f.path(QStringLiteral("URL.txt"))));
    f.press();
    // The first press gave one box, the successful one none and this last one another, hence two.
    QCOMPARE(f.services.boxes.size(), 2);
    QVERIFY(f.list()->isVisible());
    QCOMPARE(f.entries(), QStringList{QStringLiteral("https://a.example/")});
}

void TestSites::unreadableFile()
{
    Fixture f;
    f.writeSites("https://a.example/\n");
    f.press();
    // A folder of that name exists but cannot be read as a file.
    QVERIFY(QFile::remove(f.path(QStringLiteral("URL.txt"))));
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("URL.txt")));
    f.press();
    QCOMPARE(f.services.boxes.size(), 1);
    const ScriptedServices::Box box = f.services.boxes.at(0);
    // The message shows an absolute path with native separators, so the expected text is built the
    // same way. Only this prefix is compared, as the system's reason varies.
    const QString prefix =
        QStringLiteral("Impossible d'ouvrir le fichier \"") +
        QDir::toNativeSeparators(QFileInfo(f.path(QStringLiteral("URL.txt"))).absoluteFilePath()) +
        QStringLiteral("\". ");
    QVERIFY2(box.text.startsWith(prefix), qPrintable(box.text));
    QVERIFY(box.text.size() > prefix.size()); // the system's reason follows
    QCOMPARE(box.icon, platform::Icon::Error);
    QCOMPARE(f.entries(), QStringList{QStringLiteral("https://a.example/")});
    QVERIFY(f.list()->isVisible());
}

void TestSites::editedBetweenPresses()
{
    Fixture f;
    f.writeSites("https://a.example/\nhttps://b.example/\n");
    f.press();
    {
        const QSignalBlocker quiet(f.list());
        f.list()->setCurrentRow(0);
    }
    // Row 0 is still selected when the content changes. The next press must neither carry that
    // selection over to the new entry nor take the replacement of the entries for a choice.
    f.writeSites("https://c.example/\n");
    f.press();
    QCOMPARE(f.entries(), QStringList{QStringLiteral("https://c.example/")});
    QVERIFY(f.list()->selectedItems().isEmpty());
    QVERIFY(f.services.opens.isEmpty());
}

void TestSites::openByClick()
{
    Fixture f;
    f.writeSites("https://a.example/\nhttps://b.example/\n");
    f.press();
    QTest::mouseClick(f.list()->viewport(), Qt::LeftButton, Qt::NoModifier, f.rowCentre(1));
    // A click both changes the current row and clicks it, so exactly one open shows that the two
    // together are handled as one choice.
    QCOMPARE(f.services.opens.size(), 1);
    QCOMPARE(f.services.opens.at(0).target, QStringLiteral("https://b.example/"));
    QCOMPARE(f.services.opens.at(0).verb, QStringLiteral("open"));
    QVERIFY(f.list()->isHidden());
    // The entries stay until the next press.
    QCOMPARE(f.entries().size(), 2);
}

void TestSites::openByDownArrow()
{
    Fixture f;
    f.writeSites("https://a.example/\nhttps://b.example/\n");
    f.press();
    // Puts the focus elsewhere, so that the list can only gain it from the mouse moving over it.
    ui(f.main).richEdBrut->setFocus();
    QTest::mouseMove(f.list()->viewport(), f.rowCentre(1));
    QTRY_VERIFY(f.list()->hasFocus());
    QVERIFY(f.services.opens.isEmpty());
    // With no current row, Down goes to the first one. The address opened is therefore row 0's,
    // although the pointer rests on row 1, and changing the row by key is enough to open it.
    QTest::keyClick(f.list(), Qt::Key_Down);
    QCOMPARE(f.services.opens.size(), 1);
    QCOMPARE(f.services.opens.at(0).target, QStringLiteral("https://a.example/"));
    QVERIFY(f.list()->isHidden());
}

void TestSites::emptyFileChoosesNothing()
{
    Fixture f;
    f.writeSites("");
    f.press();
    QVERIFY(f.list()->isVisible());
    QCOMPARE(f.list()->count(), 0);
    // The point (20, 10) would lie in row 0 if there were one, since rows are 23 pixels high. Here
    // neither the key nor the click finds a row, so the list also stays visible.
    QTest::mouseMove(f.list()->viewport(), QPoint(20, 10));
    QTRY_VERIFY(f.list()->hasFocus());
    QTest::keyClick(f.list(), Qt::Key_Down);
    QTest::mouseClick(f.list()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    QVERIFY(f.services.opens.isEmpty());
    QVERIFY(f.list()->isVisible());
    QVERIFY(f.services.boxes.isEmpty());
}

void TestSites::whatMayBeOpened_data()
{
    QTest::addColumn<QString>("line"); // %1 stands for the program's folder
    QTest::addColumn<bool>("opened");
    QTest::newRow("nominal: https address") << QStringLiteral("https://www.example.com/traduire") << true;
    QTest::newRow("nominal: http address") << QStringLiteral("http://www.example.com/") << true;
    QTest::newRow("nominal: bare host name") << QStringLiteral("www.example.com") << true;
    QTest::newRow("nominal: mailto address") << QStringLiteral("mailto:traduction@example.com") << true;
    // A bare file name is resolved against the program folder.
    QTest::newRow("nominal: document beside the program") << QStringLiteral("notes.txt") << true;
    QTest::newRow("nominal: document by full path") << QStringLiteral("%1/notes.txt") << true;
    // The folder's path begins with a slash, so the address gets three slashes and an empty host,
    // unlike the refused address below that names a host.
    QTest::newRow("nominal: document as a file address") << QStringLiteral("file://%1/notes.txt") << true;
    // This name has no extension: the execute permission given to the file is what gets it
    // refused.
    QTest::newRow("refused: executable file beside the program") << QStringLiteral("outil") << false;
    QTest::newRow("refused: executable by full path") << QStringLiteral("%1/outil") << false;
    QTest::newRow("refused: executable as a file address") << QStringLiteral("file://%1/outil") << false;
    QTest::newRow("refused: a system program") << QStringLiteral("/bin/sh") << false;
    // This file and the next two are created without execute permission, so their names alone must
    // be enough for the refusal.
    QTest::newRow("refused: a launcher, not executable") << QStringLiteral("lanceur.desktop") << false;
    QTest::newRow("refused: a Windows program, not executable") << QStringLiteral("setup.exe") << false;
    QTest::newRow("refused: a shell script, not executable") << QStringLiteral("script.sh") << false;
    QTest::newRow("refused: a folder") << QStringLiteral("%1") << false;
    QTest::newRow("refused: missing local file") << QStringLiteral("%1/absent.txt") << false;
    QTest::newRow("refused: script scheme") << QStringLiteral("javascript:alert(1)") << false;
    QTest::newRow("refused: other scheme") << QStringLiteral("ms-settings:display") << false;
    QTest::newRow("refused: file on another host")
        << QStringLiteral("file://serveur/partage/doc.txt") << false;
    QTest::newRow("refused: empty line") << QString() << false;
}

void TestSites::whatMayBeOpened()
{
    QFETCH(QString, line);
    QFETCH(bool, opened);
    Fixture f;
    // Creates one file in the program folder. The execute bits are added to the permissions
    // already there, so the file stays readable and writable.
    const auto make = [&f](const QString &name, const QByteArray &bytes, bool executable) {
        QFile file(f.path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        if (executable)
            QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser));
    };
    make(QStringLiteral("notes.txt"), "Des notes.\n", false);
    make(QStringLiteral("outil"), "#!/bin/sh\necho\n", true);
    make(QStringLiteral("lanceur.desktop"), "[Desktop Entry]\nType=Application\nExec=xterm\n", false);
    make(QStringLiteral("setup.exe"), "MZ", false);
    make(QStringLiteral("script.sh"), "#!/bin/sh\necho\n", false);
    // arg() prints a warning when the text has no place marker, so it is called only on lines that
    // contain one.
    const QString entry = line.contains(QStringLiteral("%1")) ? line.arg(f.dir.path()) : line;
    f.writeSites(entry.toUtf8() + "\n");
    f.press();
    QCOMPARE(f.entries(), QStringList{entry});
    QTest::mouseClick(f.list()->viewport(), Qt::LeftButton, Qt::NoModifier, f.rowCentre(0));
    QCOMPARE(f.services.opens.size(), opened ? 1 : 0);
    // The recorded target is the line as written: notes.txt is passed on as notes.txt, not as a
    // full path.
    if (opened)
        QCOMPARE(f.services.opens.at(0).target, entry);
    // A refused line says why; either way the list hides.
    QCOMPARE(f.services.boxes.size(), opened ? 0 : 1);
    if (!opened)
        QVERIFY2(f.services.boxes.at(0).text.startsWith(QStringLiteral("Cette ligne n'est pas ouverte")),
                 qPrintable(f.services.boxes.at(0).text));
    QVERIFY(f.list()->isHidden());
    // The real shell open applies the same rule to the same text.
    QCOMPARE(platform::openableUrl(entry, platform::programFolder()).isValid(), opened);
}

void TestSites::mailLinksKeepOnlyMailFields_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("opened");
    // When no field is left, the question mark goes too.
    QTest::newRow("robustness: a file to attach is dropped")
        << QStringLiteral("mailto:x@example.com?attach=/etc/passwd")
        << QStringLiteral("mailto:x@example.com");
    // The remaining fields keep their order and are joined again with a single &.
    QTest::newRow("robustness: other fields around the mail fields")
        << QStringLiteral("mailto:x@example.com?subject=Bonjour&attach=%2Fetc%2Fpasswd&body=Texte&X-Mailer=z")
        << QStringLiteral("mailto:x@example.com?subject=Bonjour&body=Texte");
    // %61 is the letter a, so the third field is also named attach and is dropped: names are
    // compared after decoding and without regard to case. A field that stays keeps its own
    // spelling, here CC.
    QTest::newRow("robustness: names in any case or encoded")
        << QStringLiteral("mailto:x@example.com?CC=y@example.com&Attachment=a&%61ttach=b&ATTACH=c")
        << QStringLiteral("mailto:x@example.com?CC=y@example.com");
    QTest::newRow("nominal: every mail field kept")
        << QStringLiteral(
               "mailto:x@example.com?to=y@example.com&cc=z@example.com&bcc=w@example.com&subject=S&body=B")
        << QStringLiteral(
               "mailto:x@example.com?to=y@example.com&cc=z@example.com&bcc=w@example.com&subject=S&body=B");
}

void TestSites::mailLinksKeepOnlyMailFields()
{
    QFETCH(QString, line);
    QFETCH(QString, opened);
    // FullyEncoded compares the address in the percent-encoded form, so that no decoding for
    // display can hide a difference.
    QCOMPARE(platform::openableUrl(line).toString(QUrl::FullyEncoded), opened);
}

void TestSites::sourceEditorClickHides()
{
    Fixture f;
    f.writeSites("https://a.example/\n");
    f.press();
    // The tool bar, a button and the result editor leave it shown.
    QTest::mouseClick(ui(f.main).StandardToolBar, Qt::LeftButton, Qt::NoModifier, QPoint(590, 15));
    QTest::mouseClick(ui(f.main).richEdTrad->viewport(), Qt::LeftButton);
    // The point (-5, -5) lies outside the button's rectangle, so a plain push button receives the
    // event without being activated.
    QTest::mouseClick(ui(f.main).btnEnregistrer, Qt::LeftButton, Qt::NoModifier, QPoint(-5, -5));
    QVERIFY(f.list()->isVisible());
    // A click in the source editor, beside the list, hides it.
    QTest::mouseClick(ui(f.main).richEdBrut->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 200));
    QVERIFY(f.list()->isHidden());
    QVERIFY(f.services.opens.isEmpty());
}

void TestSites::productPage()
{
    Fixture f;
    // The variable is set after the window has been built, so the test passes only if it is read
    // when the menu item is triggered. It is removed before the second trigger, which also keeps
    // it from later tests.
    qputenv("SORVANE_SITE_BASE_URL", "https://essai.example/sorvane/");
    ui(f.main).itemWebPage->trigger();
    qunsetenv("SORVANE_SITE_BASE_URL");
    ui(f.main).itemWebPage->trigger();
    QCOMPARE(f.services.opens.size(), 2);
    // This verb has a capital O, whereas lines from the list are opened with "open"; QCOMPARE on
    // strings is case-sensitive.
    QCOMPARE(f.services.opens.at(0).verb, QStringLiteral("Open"));
    QCOMPARE(f.services.opens.at(0).target, QStringLiteral("https://essai.example/sorvane/sorvane.php"));
    // Without the variable, the address the program was built with.
    const QUrl built(f.services.opens.at(1).target);
    QCOMPARE(built.scheme(), QStringLiteral("https"));
    QVERIFY(!built.host().isEmpty());
    QVERIFY(built.path().endsWith(QStringLiteral("/sorvane.php")));
    // The base address and the page name must be joined with exactly one slash.
    QVERIFY(!built.path().contains(QStringLiteral("//")));
}

void TestSites::hugeOrBinaryFile()
{
    Fixture f;
    // At the limits: 10 000 lines, and up to 1 Mo.
    QByteArray bytes;
    // The numbers run from 0 to 9999, so the last entry has index 9999. The text comes to 228,890
    // bytes, far below the size limit, so only the number of lines is at its limit.
    for (int i = 0; i < 10000; ++i)
        bytes += "https://" + QByteArray::number(i) + ".example/\r\n";
    f.writeSites(bytes);
    f.press();
    QCOMPARE(f.list()->count(), 10000);
    QCOMPARE(f.list()->item(9999)->text(), QStringLiteral("https://9999.example/"));
    f.list()->scrollToBottom();
    QVERIFY(!f.list()->viewport()->grab().isNull());

    // Binary bytes: one long line with every byte value, drawn without trouble.
    QByteArray binary;
    // As 7 has no common factor with 256, each run of 256 bytes goes through all the values once:
    // 1, 8, 15 and so on. Values 10 and 13 are replaced by x, since either would break the line.
    // The total is exactly 1,048,576 bytes, the largest size accepted.
    for (int i = 0; i < 1024 * 1024; ++i)
        binary += char((i * 7 + 1) % 256 == 10 || (i * 7 + 1) % 256 == 13 ? 'x' : (i * 7 + 1) % 256);
    f.writeSites(binary);
    f.press();
    QCOMPARE(f.list()->count(), 1);
    // Equal sizes mean one character per byte: nothing was dropped or merged, and zero bytes did
    // not cut the text short.
    QCOMPARE(f.list()->item(0)->text().size(), binary.size());
    QVERIFY(!f.list()->viewport()->grab().isNull());
    QVERIFY(f.services.boxes.isEmpty());
}

void TestSites::pastTheLimitsIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // One byte more than the size hugeOrBinaryFile loads successfully.
    QTest::newRow("robustness: larger than 1 Mo")
        << QByteArray(1024 * 1024 + 1, 'a')
        << QStringLiteral(
               "Le fichier URL.txt dépasse la taille maximale de 1 Mo : la liste n'est pas affichée.");
    // One line too many, but only 20,002 bytes, so the size limit cannot be the cause of this
    // refusal.
    QTest::newRow("robustness: more than 10 000 lines")
        << QByteArray("a\n").repeated(10001)
        << QStringLiteral(
               "Le fichier URL.txt dépasse le nombre maximal de 10 000 lignes : la liste n'est pas "
               "affichée.");
}

void TestSites::pastTheLimitsIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    Fixture f;
    f.writeSites("https://a.example/\n");
    f.press();
    // Hidden by hand so that a refused press which wrongly showed the list would be noticed. The
    // old entry must also still be there afterwards.
    f.list()->hide();
    f.writeSites(bytes);
    f.press();
    // Said, never cut silently; the list keeps its state.
    QCOMPARE(f.services.boxes.size(), 1);
    QCOMPARE(f.services.boxes.at(0).text, text);
    QCOMPARE(f.services.boxes.at(0).icon, platform::Icon::Warning);
    QVERIFY(f.list()->isHidden());
    QCOMPARE(f.entries(), QStringList{QStringLiteral("https://a.example/")});
}

void TestSites::aPipeIsNoSitesFile()
{
    Fixture f;
    // A blocking open for reading on a pipe waits until some process opens it for writing, which
    // none does here, so the press would hang the test. The name does exist, so the message is the
    // one for an unreadable file and not the one for a missing file.
    QCOMPARE(::mkfifo(QFile::encodeName(f.path(QStringLiteral("URL.txt"))).constData(), 0600), 0);
    // Opening it never waits for a writer.
    f.press();
    QCOMPARE(f.services.boxes.size(), 1);
    QVERIFY2(f.services.boxes.at(0).text.startsWith(QStringLiteral("Impossible d'ouvrir le fichier \"")),
             qPrintable(f.services.boxes.at(0).text));
    QVERIFY(f.list()->isHidden());
}

void TestSites::shippedFile()
{
    // SORVANE_SHIPPED_SITES has to be defined by the build as a quoted string, because
    // QStringLiteral accepts only a literal.
    QFile file(QStringLiteral(SORVANE_SHIPPED_SITES));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Guards the loop below, which would pass without checking anything if the file were empty.
    QVERIFY(lines.size() >= 3);
    for (const QString &line : lines) {
        // The text was split at LF only, so trimming also removes a CR left at the end of a line.
        const QUrl url = platform::openableUrl(line.trimmed());
        QVERIFY2(url.isValid(), qPrintable(line));
        QCOMPARE(url.scheme(), QStringLiteral("https"));
    }
}

// Supplies main(), which creates the application and runs the slots. The .moc include after it is
// needed because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestSites)
#include "tst_sites.moc"
