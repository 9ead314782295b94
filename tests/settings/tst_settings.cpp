// The settings file as the main window reads and writes it, and the preferences dialog that
// edits the settings mirror.
#include "MainControls.h"
#include "app/EditorAppearance.h"
#include "app/MainWindow.h"
#include "platform/DesignFont.h"
#include "platform/Paths.h"
#include "platform/ScriptedServices.h"
#include "preferences/PreferencesDialog.h"
#include "text/TextEditors.h"
#include "widgets/ClickableLabel.h"
#include "workspace/Workspace.h"

#include "Modal.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>

#include <sys/resource.h>
#include <sys/stat.h>

using sorvane::testsupport::ui;

namespace platform = sorvane::platform;

namespace {

// The ten controls of the settings mirror, or the same choices as the dialog shows them.
struct Choice
{
    // These initial values are the design values: what the mirror holds when no settings file
    // could be read. Tests compare against a plain Choice{} for that case. They differ from the
    // defaults of a file that exists but lacks keys, where unique and fullScreen are true and the
    // separator is "#".
    bool trad = true;
    bool vadel = false;
    bool standard = true;
    bool unique = false;
    bool fullScreen = false;
    // Left null by default, which QString compares as equal to an empty string, so Choice{} also
    // matches a mirror whose separator is empty.
    QString separator;

    // A new field joins this comparison by itself, but toString, mirrorOf, setMirror and dialogOf
    // list the fields by hand and must be extended with it.
    friend bool operator==(const Choice &, const Choice &) = default;
};

// Lets QCOMPARE print both sides when they differ.
char *toString(const Choice &c)
{
    // The separator is filled in last, so a separator containing something like "%1" is printed as
    // it is and not taken for a place marker by a later arg().
    const QString text =
        QStringLiteral("{trad=%1 vadel=%2 standard=%3 unique=%4 fullScreen=%5 separator=\"%6\"}")
            .arg(int(c.trad))
            .arg(int(c.vadel))
            .arg(int(c.standard))
            .arg(int(c.unique))
            .arg(int(c.fullScreen))
            .arg(c.separator);
    // QtTest takes ownership of the returned string and releases it with delete[], so it has to
    // come from qstrdup and not point into the temporary QByteArray.
    return qstrdup(text.toUtf8().constData());
}

// Shows the window, which reads the settings file of its folder.
bool showMain(TMain &main)
{
    // The settings are read on showing, not in the constructor, so a test can prepare the window
    // between the two, as readColours does. A window that is not exposed within the default wait
    // gives false, and the callers turn that into a failure with QVERIFY.
    main.show();
    return QTest::qWaitForWindowExposed(&main);
}

// The choice with one change made to it.
Choice with(Choice c, const std::function<void(Choice &)> &change)
{
    // The choice arrives by value, so the caller's base stays as it was and several rows can be
    // derived from the same one. For example with(tradStd, set unique) leaves tradStd.unique
    // false.
    change(c);
    return c;
}

const QByteArray kBom("\xEF\xBB\xBF");

QString tradStandard()
{
    // The trailing space belongs to the caption. The label text is compared exactly, so trimming
    // it here would make the standard-separator rows fail.
    return QStringLiteral("Mode Trad séparateurs standards : . ... ! ? ");
}

QString vadelStandard()
{
    return QStringLiteral("Mode Vadel séparateurs standards : . ... ! ? ");
}

QString tradUnique(const QString &separator)
{
    return QStringLiteral("Mode Trad séparateur unique : ") + separator;
}

QString vadelUnique(const QString &separator)
{
    return QStringLiteral("Mode Vadel séparateur unique : ") + separator;
}

Choice mirrorOf(const TMain &main)
{
    // The values are matched to the fields by position. The first five are all bool, so a swapped
    // pair would still compile and would only show as wrong comparisons. The order must follow the
    // declaration of Choice.
    return {main.workspace().mirror.modeTrad,   main.workspace().mirror.modeVadel,
            main.workspace().mirror.separsStd,  main.workspace().mirror.separUnique,
            main.workspace().mirror.fullScreen, main.workspace().mirror.uniqueSeparator};
}

void setMirror(TMain &main, const Choice &c)
{
    // Only the mirror is assigned; nothing here asks the window to redraw its caption or its mode
    // controls. Tests that call this therefore know that a caption seen later came from closing
    // the preferences dialog.
    main.workspace().mirror.modeTrad = c.trad;
    main.workspace().mirror.modeVadel = c.vadel;
    main.workspace().mirror.separsStd = c.standard;
    main.workspace().mirror.separUnique = c.unique;
    main.workspace().mirror.fullScreen = c.fullScreen;
    main.workspace().mirror.uniqueSeparator = c.separator;
}

Choice dialogOf(const TPreferences &dialog)
{
    // Reads the widgets and not the mirror, so what the dialog shows can be compared separately
    // from what it stores. Positional like mirrorOf: radio buttons for the modes, then for the
    // separators, then the check box and the field.
    return {dialog.rbModeTrad->isChecked(),   dialog.rbModeVadel->isChecked(),
            dialog.rbSeparsStd->isChecked(),  dialog.rbSeparUnique->isChecked(),
            dialog.cbPleinEcran->isChecked(), dialog.edtSeparUnique->text()};
}

QString iniPath(const QTemporaryDir &dir)
{
    // The presence of something under this name in the program folder decides where settings live:
    // with it the window uses this path, without it the user's own settings file. That is why
    // tests that want a file here create it before constructing the window, even if it is empty.
    return dir.filePath(QStringLiteral("Sorvane.ini"));
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // WriteOnly truncates what was there, and no Text flag is given, so line breaks reach the disk
    // exactly as passed. An empty array writes 0 bytes, which equals its size, so the call
    // succeeds and leaves an empty file.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads the same as an empty one, so a test that must tell the
    // two apart needs another check, such as QFileInfo::exists.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// The seventeen keys the window writes, as "SECTION/KEY".
const QSet<QByteArray> &writtenKeys()
{
    // Held in upper case because splitFile raises both section and key before looking them up. The
    // section is part of the name since keys repeat between sections: FONT/SIZE and BLOCK/SIZE are
    // two entries. The keys of [OPTIONS] are not listed, as splitFile sets that whole section
    // aside.
    static const QSet<QByteArray> keys = {"FONT/NAME",
                                          "FONT/SIZE",
                                          "BLOCK/SIZE",
                                          "FONT/COLORT",
                                          "BACKGROUND/COLORT",
                                          "FONT/COLORB",
                                          "BACKGROUND/COLORB",
                                          "PREFERENCES/MODETRAD",
                                          "PREFERENCES/MODEVADEL",
                                          "PREFERENCES/FULLSCREEN",
                                          "PREFERENCES/UNIQUECHAR",
                                          "PREFERENCES/SEPARATORS",
                                          "PREFERENCES/SEPARATORU",
                                          "FONT/NAMECAPT",
                                          "FONT/SIZECAPT",
                                          "FONT/COLORCAPT",
                                          "BACKGROUND/COLORCAPT"};
    return keys;
}

// Both lists keep file order. Order matters for the lines that must survive a write untouched,
// while the names in keyLines are compared as a set.
struct SplitFile
{
    QList<QByteArray> others;   // every other line, with its own line break
    // Repeats are kept, so a key written twice makes this list longer than the set of expected
    // keys even though the set itself would not change.
    QList<QByteArray> keyLines; // "SECTION/KEY" of each written-key line met
};

// Splits file bytes (without a BOM) into the lines of the seventeen keys (and the [OPTIONS]
// section) and all the rest, so the rest can be compared byte for byte before and after a write.
SplitFile splitFile(const QByteArray &bytes)
{
    // One pass over the bytes, line by line. A section header sets the current section, which then
    // qualifies the keys below it. Keys above the first header get an empty section, such as
    // "/NAME", and match nothing in writtenKeys, so those lines count as others.
    SplitFile split;
    QByteArray section;
    qsizetype start = 0;
    // Each round moves forward, since a line has at least one byte of content or a line break. For
    // "A=1\r\nB" the first round has start 0, end 3, next 5, and the second has start 5, end 6,
    // next 6, which ends the loop.
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        // The break is measured separately from the content: two bytes for "\r\n", one for a lone
        // '\r' or '\n', none when the file ends without one. The stored line includes it, so a
        // changed style of line break shows up as a difference.
        qsizetype next = end;
        if (next < bytes.size())
            next += (bytes[next] == '\r' && next + 1 < bytes.size() && bytes[next + 1] == '\n') ? 2 : 1;
        // Trimming serves only to recognise the line, so an indented header or key is still found.
        // What goes into others is taken from the original bytes, with indentation and trailing
        // blanks intact.
        const QByteArray content = bytes.mid(start, end - start).trimmed();
        bool written = false;
        if (content.startsWith('[')) {
            const qsizetype close = content.indexOf(']');
            // For "[FONT]" the closing bracket is at 5, so four characters from position 1 give
            // "FONT". A header without a closing bracket takes the rest of the line as its name.
            section = (close < 0 ? content.mid(1) : content.mid(1, close - 1)).trimmed().toUpper();
            // The section of the newer options is the program's own, header included.
            written = section == "OPTIONS";
        } else if (section == "OPTIONS") {
            // Blank lines and comments inside this section are set aside too, not just its keys,
            // until the next header begins.
            written = true;
        } else if (!content.startsWith(';') && content.contains('=')) {
            // A line starting with ';' is a comment even when it contains '=', so it never reaches
            // this point. The key is the part before the first '=', so further '=' signs belong to
            // the value.
            const QByteArray name = section + '/' + content.left(content.indexOf('=')).trimmed().toUpper();
            if (writtenKeys().contains(name)) {
                written = true;
                split.keyLines.append(name);
            }
        }
        // Headers other than [OPTIONS] land here as well. A section added by a write therefore
        // appears among the others, which is why the expected lists end with such headers.
        if (!written)
            split.others.append(bytes.mid(start, next - start));
        start = next;
    }
    return split;
}

QByteArray withoutBom(const QByteArray &bytes)
{
    // Has to run before splitFile. With the mark still in front, a header on the first line would
    // not start with '[' and its keys would be counted under the wrong section.
    return bytes.startsWith(kBom) ? bytes.mid(kBom.size()) : bytes;
}

// Runs act on the preferences dialog once it runs modally. act is meant to close it; if it
// does not, the dialog is closed anyway so the test cannot hang, and the run says so. A dialog
// that never comes fails the test.
struct DialogRun
{
    // The callback captures this to record what it saw, so the object must not move once built.
    // The modal flag is read before act runs, because act closes the dialog. A failed QVERIFY in
    // here leaves just the callback, not the test function, so the test still has to check seen()
    // and closedByAction() itself.
    DialogRun(std::function<void(TPreferences *)> act, std::source_location where)
        : answer(
              [this, act = std::move(act)](QWidget *window) {
                  auto *dialog = qobject_cast<TPreferences *>(window);
                  QVERIFY(dialog);
                  modal = dialog->isModal();
                  act(dialog);
              },
              sorvane::testsupport::kModalWaitMs, sorvane::testsupport::ModalAnswer::Expect::Window, where)
    {
    }
    bool seen() const { return answer.answered(); }
    bool closedByAction() const { return answer.closedByAction(); }

    // Stays false until the callback has met the dialog, so a check of this flag also fails when
    // no dialog came.
    bool modal = false;
    // Declared after modal, so it is initialised later and destroyed earlier. The callback it
    // holds writes to modal and must not outlive it.
    sorvane::testsupport::ModalAnswer answer;
};

std::unique_ptr<DialogRun> whenPreferencesOpen(std::function<void(TPreferences *)> act,
                                               std::source_location where = std::source_location::current())
{
    // Must be called before the step that opens the dialog, because that step does not return
    // until the dialog is closed. The result has to be kept until then. The default argument is
    // evaluated where this is called, so a failure is reported at the test's own line. The heap
    // allocation gives the object the fixed address its callback relies on.
    return std::make_unique<DialogRun>(std::move(act), where);
}

} // namespace

// Lets a Choice be a column of test data. The macro specialises a Qt template and has to stand at
// global scope, so it follows the end of the anonymous namespace.
Q_DECLARE_METATYPE(Choice)

class SettingsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs initTestCase once before everything and init before each test function and each
    // of its data rows. A slot named with the ending _data supplies the rows for the slot of the
    // same name without it.
    void initTestCase();
    void init();
    void restartRoundTrip_data();
    void restartRoundTrip();
    void emptyFileReadsDefaultsAndWritesSeventeenKeys();
    void noFileMeansNoFile();
    void installedProgramKeepsItsSettingsInTheUserFolder();
    void readMirror_data();
    void readMirror();
    void readColours_data();
    void readColours();
    void readTexts_data();
    void readTexts();
    void otherLinesKept_data();
    void otherLinesKept();
    void folderInPlaceOfFile();
    void failedRewriteLeavesFile();
    void garbageFile();
    void unusableFile_data();
    void unusableFile();

    void preferencesLoadAndStore_data();
    void preferencesLoadAndStore();
    void preferencesWarnings_data();
    void preferencesWarnings();
    void preferencesModeHidesControls();
    void preferencesCloseWays_data();
    void preferencesCloseWays();
    void preferencesUniqueSeparatorCaption();
    void captionClickOpensPreferences();
};

// ---- Settings file -----------------------------------------------------------------------------

void SettingsTest::initTestCase()
{
    // The design font is installed nowhere; which family the system draws in its place varies
    // between machines, so fix it to one the build installs.
    QFont::insertSubstitution(platform::designFont(), QStringLiteral("DejaVu Sans"));
}

// A window without a file in its program folder creates the user's file when it closes. Left
// behind, that file would be read by the next test in place of the design values. The result of
// the removal is ignored because the file is often not there.
void SettingsTest::init()
{
    // Each test starts as a first run: no settings file of the user's (the test's own home).
    QFile::remove(platform::userSettingsFilePath());
}

// Each row gives what is stored in the mirror, the caption and control visibility expected after
// the restart, and whether the written file must start with a byte order mark.
void SettingsTest::restartRoundTrip_data()
{
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("controlsVisible");
    QTest::addColumn<bool>("bom");

    // The arrow has no code in windows-1252, so the file cannot stay in that encoding and is
    // written as UTF-8 with a mark.
    QTest::newRow("vadel, unique arrow needs utf-8") << Choice{.trad = false,
                                                               .vadel = true,
                                                               .standard = false,
                                                               .unique = true,
                                                               .fullScreen = false,
                                                               .separator = QStringLiteral("→")}
                                                     << vadelUnique(QStringLiteral("→")) << false << true;
    // The section sign is a single byte in windows-1252, A7, which is not valid UTF-8 by itself.
    // The file can be read back without doubt, so no mark is needed.
    QTest::newRow("trad, standard, windows-1252 separator") << Choice{.trad = true,
                                                                      .vadel = false,
                                                                      .standard = true,
                                                                      .unique = false,
                                                                      .fullScreen = true,
                                                                      .separator = QStringLiteral("§")}
                                                            << tradStandard() << true << false;
    // In windows-1252 these two characters are the bytes C2 A7, which are also the UTF-8 form of
    // "§" alone. Without a mark the next start would read one character in place of two, so the
    // file has to be UTF-8 with a mark although windows-1252 could hold the text.
    QTest::newRow("single bytes that would read as UTF-8 get a BOM")
        << Choice{.trad = true,
                  .vadel = false,
                  .standard = false,
                  .unique = true,
                  .fullScreen = false,
                  .separator = QStringLiteral("Â§")}
        << tradUnique(QStringLiteral("Â§")) << true << true;
    // QString::trimmed() counts this character as white space, so trimming the value that way on
    // reading would leave an empty separator. It exists in windows-1252 as A0, hence no mark.
    QTest::newRow("no-break space separator survives")
        << Choice{.trad = true,
                  .vadel = false,
                  .standard = false,
                  .unique = true,
                  .fullScreen = false,
                  .separator = QStringLiteral("\u00A0")}
        << tradUnique(QStringLiteral("\u00A0")) << true << false;
    // The same danger from trimming, but this character is missing from windows-1252, so the row
    // covers the UTF-8 path as well.
    QTest::newRow("narrow no-break space separator survives")
        << Choice{.trad = true,
                  .vadel = false,
                  .standard = false,
                  .unique = true,
                  .fullScreen = false,
                  .separator = QStringLiteral("\u202F")}
        << tradUnique(QStringLiteral("\u202F")) << true << true;
}

// Two windows share one folder: the first changes the settings and writes them at its close, the
// second reads them. Anything lost or altered on the way to the file or back shows in the second
// window.
void SettingsTest::restartRoundTrip()
{
    QFETCH(Choice, choice);
    QFETCH(QString, caption);
    QFETCH(bool, controlsVisible);
    QFETCH(bool, bom);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The empty file makes the first window use this folder. Without it the settings would go to
    // the user's file and the check for the byte order mark would look at nothing.
    QVERIFY(writeFile(iniPath(dir), QByteArray()));
    platform::ScriptedServices services;

    // Four different colours, none with two equal components, so swapping the editors, text with
    // background, or red with blue cannot go unnoticed.
    const QColor sourceText(1, 2, 3);
    const QColor sourceBack(40, 50, 60);
    const QColor resultText(200, 100, 7);
    const QColor resultBack(9, 250, 128);
    QString family;
    {
        TMain main(dir.path());
        QVERIFY(showMain(main));

        // A family other than the current one, whose name finds its own entry again.
        for (int i = 0; i < ui(main).EdtFontName->count() && family.isEmpty(); ++i) {
            // MatchFixedString ignores letter case, so a name can find an earlier entry that
            // differs only in case. Such an entry would come back as the other one after the
            // restart, so the loop takes one whose first match is itself. It stops at the first
            // that fits, since family is then no longer empty.
            const QString name = ui(main).EdtFontName->itemText(i);
            if (i != ui(main).EdtFontName->currentIndex() &&
                ui(main).EdtFontName->findText(name, Qt::MatchFixedString) == i) {
                ui(main).EdtFontName->setCurrentIndex(i);
                main.EdtFontNameChange();
                family = name;
            }
        }
        QVERIFY2(!family.isEmpty(), "the font box needs a second family");

        ui(main).edtFontSize->setText(QStringLiteral("17"));
        ui(main).EdtNbrChars->setText(QStringLiteral("1234"));
        sorvane::app::setEditorColors(ui(main).richEdBrut, sourceText, sourceBack);
        sorvane::app::setEditorColors(ui(main).richEdTrad, resultText, resultBack);
        setMirror(main, choice);
        // These caption values differ from the editor's own font, size and colours set above, for
        // instance 31 against 17, so mixing up FONT/SIZE and FONT/SIZECAPT would be caught.
        main.workspace().mirror.nameFont = QStringLiteral("Nimbus Mono");
        main.workspace().mirror.fontSize = QStringLiteral("31");
        main.workspace().mirror.colorFont = QStringLiteral("$00123456");
        main.workspace().mirror.colorBack = QStringLiteral("$00ABCDEF");
        // Closing is what writes the file. The window is then destroyed at the end of the block,
        // before the second one is made, so the second can get these values only from disk.
        QVERIFY(main.close());
    }
    // No message box means that the write was not reported as failed.
    QVERIFY(services.boxes.isEmpty());
    QCOMPARE(readFile(iniPath(dir)).startsWith(kBom), bom);

    TMain again(dir.path());
    QVERIFY(showMain(again));

    QCOMPARE(ui(again).EdtFontName->currentText(), family);
    QCOMPARE(ui(again).richEdBrut->font().family(), family);
    QCOMPARE(ui(again).edtFontSize->text(), QStringLiteral("17"));
    QCOMPARE(ui(again).richEdBrut->font().pointSize(), 17);
    QCOMPARE(ui(again).richEdTrad->font().pointSize(), 17);
    QCOMPARE(ui(again).EdtNbrChars->text(), QStringLiteral("1234"));
    QCOMPARE(sorvane::app::editorTextColor(ui(again).richEdBrut), sourceText);
    QCOMPARE(sorvane::app::editorBackColor(ui(again).richEdBrut), sourceBack);
    QCOMPARE(sorvane::app::editorTextColor(ui(again).richEdTrad), resultText);
    QCOMPARE(sorvane::app::editorBackColor(ui(again).richEdTrad), resultBack);
    QCOMPARE(mirrorOf(again), choice);
    QCOMPARE(again.workspace().mirror.nameFont, QStringLiteral("Nimbus Mono"));
    QCOMPARE(again.workspace().mirror.fontSize, QStringLiteral("31"));
    QCOMPARE(again.workspace().mirror.colorFont, QStringLiteral("$00123456"));
    QCOMPARE(again.workspace().mirror.colorBack, QStringLiteral("$00ABCDEF"));
    QCOMPARE(ui(again).lblChoixMode->text(), caption);
    QCOMPARE(again.modeControlsVisible(), controlsVisible);
    QVERIFY(services.boxes.isEmpty());
}

// An empty file is still a settings file: missing keys take the file defaults, not the design
// values. The write at the close is then compared byte for byte, which fixes the order of sections
// and keys, the spelling and the CRLF breaks.
void SettingsTest::emptyFileReadsDefaultsAndWritesSeventeenKeys()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(iniPath(dir), QByteArray()));
    platform::ScriptedServices services;
    TMain main(dir.path());
    QVERIFY(showMain(main));

    // Both separator flags are set by default. The standard one decides the caption in that case,
    // as the check on the label shows.
    const Choice defaults{.trad = true,
                          .vadel = false,
                          .standard = true,
                          .unique = true,
                          .fullScreen = true,
                          .separator = QStringLiteral("#")};
    QCOMPARE(mirrorOf(main), defaults);
    QCOMPARE(main.workspace().mirror.fontSize, QStringLiteral("23"));
    QCOMPARE(main.workspace().mirror.colorFont, QStringLiteral("$00FF75BA"));
    QCOMPARE(main.workspace().mirror.colorBack, QStringLiteral("$00000040"));
    QCOMPARE(ui(main).lblChoixMode->text(), tradStandard());
    QVERIFY(main.modeControlsVisible());

    // The default family by its name, as this machine's fonts resolve it, not as the box shows it.
    const QByteArray name = QFontInfo(QFont(platform::designFont())).family().toLatin1();
    QVERIFY(main.close());
    QVERIFY(services.boxes.isEmpty());

    // Name holds the family actually drawn, while NameCapt holds the design font's own name. The
    // four editor colours are decimal numbers and the caption colours are the mirror's text,
    // copied with its '$'. The [OPTIONS] lines appear here in full, since splitFile leaves them
    // out in the other tests.
    const QByteArray expected = "[FONT]\r\n"
                                "Name=" +
                                name +
                                "\r\n"
                                "Size=12\r\n"
                                "ColorT=65535\r\n"
                                "ColorB=16777215\r\n"
                                "NameCapt=" +
                                platform::designFont().toLatin1() +
                                "\r\n"
                                "SizeCapt=23\r\n"
                                "ColorCapt=$00FF75BA\r\n"
                                "[BLOCK]\r\n"
                                "Size=500\r\n"
                                "[BACKGROUND]\r\n"
                                "ColorT=10485760\r\n"
                                "ColorB=19018\r\n"
                                "ColorCapt=$00000040\r\n"
                                "[PREFERENCES]\r\n"
                                "ModeTrad=1\r\n"
                                "ModeVadel=0\r\n"
                                "FullScreen=1\r\n"
                                "UniqueChar=#\r\n"
                                "SeparatorS=1\r\n"
                                "SeparatorU=1\r\n"
                                "[OPTIONS]\r\n"
                                "CoupeRepli=0\r\n"
                                "CollerAuto=0\r\n"
                                "CaptureAuto=0\r\n"
                                "Moteur=\r\n"
                                "DelaiMoteur=60\r\n"
                                "DernierDossier=\r\n"
                                "Orthographe=1\r\n"
                                "Dictionnaire=\r\n"
                                "RapportMin=50\r\n"
                                "RapportMax=200\r\n"
                                "LangueSource=\r\n"
                                "LangueCible=\r\n";
    QCOMPARE(readFile(iniPath(dir)), expected);
}

// With no file in the program folder and none of the user's, nothing is read. The window keeps its
// design values, for example size "12" where an empty file would give "23", and the caption stays
// the bare "Mode".
void SettingsTest::noFileMeansNoFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    platform::ScriptedServices services;
    TMain main(dir.path());
    QVERIFY(showMain(main));
    QCOMPARE(main.settingsPath(), platform::userSettingsFilePath());

    // The design values, untouched by any file default.
    QCOMPARE(mirrorOf(main), Choice{});
    QCOMPARE(ui(main).lblChoixMode->text(), QStringLiteral("Mode"));
    QCOMPARE(main.workspace().mirror.fontSize, QStringLiteral("12"));
    QCOMPARE(main.workspace().mirror.colorFont, QStringLiteral("$00A00000"));
    QCOMPARE(main.workspace().mirror.colorBack, QStringLiteral("$00FFC4C4"));
    QCOMPARE(ui(main).EdtNbrChars->text(), QStringLiteral("500"));
    QVERIFY(main.modeControlsVisible());

    // The user's own file is made at the first close, never one beside the program.
    main.workspace().mirror.uniqueSeparator = QStringLiteral("*");
    QVERIFY(main.close());
    QVERIFY(!main.isVisible());
    QVERIFY(services.boxes.isEmpty());
    // Hidden entries are listed too, so a temporary file left in the program folder would also
    // fail the check.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
    QVERIFY(QFileInfo::exists(platform::userSettingsFilePath()));
}

// The same fallback to the user's file as in noFileMeansNoFile, but with a program folder that
// cannot hold a file, and carried through a restart to show that the values are read back from
// there.
void SettingsTest::installedProgramKeepsItsSettingsInTheUserFolder()
{
    // A program folder that cannot be written stands for an installed program.
    QStandardPaths::setTestModeEnabled(true);
    // Asked for after test mode is switched on, because that mode changes the locations
    // QStandardPaths returns.
    const QString configFile = platform::userSettingsFilePath();
    QFile::remove(configFile);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // This folder is never created, so no file can be opened or made in it. The temporary
    // directory around it only guarantees that the name is free.
    const QString installed = QDir(dir.path()).filePath(QStringLiteral("bin-not-writable"));
    platform::ScriptedServices services;
    {
        TMain main(installed);
        QVERIFY(showMain(main));
        QCOMPARE(main.settingsPath(), configFile);
        main.workspace().mirror.uniqueSeparator = QStringLiteral("*");
        ui(main).EdtNbrChars->setText(QStringLiteral("321"));
        QVERIFY(main.close());
    }
    QVERIFY(services.boxes.isEmpty());
    QVERIFY(QFileInfo::exists(configFile));
    {
        TMain again(installed);
        QVERIFY(showMain(again));
        QCOMPARE(again.workspace().mirror.uniqueSeparator, QStringLiteral("*"));
        QCOMPARE(ui(again).EdtNbrChars->text(), QStringLiteral("321"));
        QVERIFY(again.close());
    }
    // Removed while test mode is still on, then the mode is put back, so the tests that follow
    // start with neither this file nor changed locations.
    QFile::remove(configFile);
    QStandardPaths::setTestModeEnabled(false);
}

// Each row is the raw content of a settings file with the mirror, caption and control visibility
// it must give. Rows name only the keys they are about, and the other fields keep the file
// defaults.
void SettingsTest::readMirror_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<Choice>("mirror");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("controlsVisible");

    const Choice defaults{.trad = true,
                          .vadel = false,
                          .standard = true,
                          .unique = true,
                          .fullScreen = true,
                          .separator = QStringLiteral("#")};
    const auto withDefaults = [&defaults](const std::function<void(Choice &)> &change) {
        return with(defaults, change);
    };

    QTest::newRow("empty file gives defaults") << QByteArray() << defaults << tradStandard() << true;
    QTest::newRow("vadel with unique separator")
        << QByteArray("[PREFERENCES]\r\nModeTrad=0\r\nModeVadel=1\r\nFullScreen=0\r\nUniqueChar=*\r\n"
                      "SeparatorS=0\r\nSeparatorU=1\r\n")
        << Choice{.trad = false,
                  .vadel = true,
                  .standard = false,
                  .unique = true,
                  .fullScreen = false,
                  .separator = QStringLiteral("*")}
        << vadelUnique(QStringLiteral("*")) << false;
    // The mirror keeps both flags as read; nothing is corrected while loading. Only the caption
    // and the visibility have to pick one, and Vadel takes precedence. The preferences dialog
    // settles the same state the other way, as Trad.
    QTest::newRow("both modes: vadel caption wins")
        << QByteArray("[PREFERENCES]\r\nModeTrad=1\r\nModeVadel=1\r\n")
        << withDefaults([](Choice &c) { c.vadel = true; }) << vadelStandard() << false;
    // With neither flag set, no caption is written and the controls are left as they were, so the
    // design text and the visible state remain.
    QTest::newRow("neither mode: caption stays")
        << QByteArray("[PREFERENCES]\r\nModeTrad=0\r\nModeVadel=0\r\n")
        << withDefaults([](Choice &c) { c.trad = false; }) << QStringLiteral("Mode") << true;
    QTest::newRow("trad with unique separator")
        << QByteArray("[PREFERENCES]\r\nSeparatorS=0\r\nUniqueChar=!\r\n") << withDefaults([](Choice &c) {
               c.standard = false;
               c.separator = QStringLiteral("!");
           })
        << tradUnique(QStringLiteral("!")) << true;
    // The default for this flag is false, so only a reading that takes 2 as true can give the
    // expected result.
    QTest::newRow("flag 2 counts as set")
        << QByteArray("[PREFERENCES]\r\nModeVadel=2\r\n") << withDefaults([](Choice &c) { c.vadel = true; })
        << vadelStandard() << false;
    QTest::newRow("empty flags give defaults")
        << QByteArray(
               "[PREFERENCES]\r\nModeTrad=\r\nModeVadel=\r\nFullScreen=\r\nSeparatorS=\r\nSeparatorU=\r\n")
        << defaults << tradStandard() << true;
    // A word is not interpreted: "yes" does not set Vadel, whose default is false, and "no" does
    // not clear the unique flag, whose default is true.
    QTest::newRow("words give defaults")
        << QByteArray("[PREFERENCES]\r\nModeTrad=abc\r\nModeVadel=yes\r\nFullScreen=abc\r\nSeparatorS=x\r\n"
                      "SeparatorU=no\r\n")
        << defaults << tradStandard() << true;
    // Covers the prefixes 0x, 0X and $. The five flags all come out opposite to their defaults, so
    // a value that failed to parse and fell back would show.
    QTest::newRow("hexadecimal flags")
        << QByteArray("[PREFERENCES]\r\nModeTrad=0x0\r\nModeVadel=0X1\r\nFullScreen=$0\r\nSeparatorS=$00\r\n"
                      "SeparatorU=0x0\r\n")
        << Choice{.trad = false,
                  .vadel = true,
                  .standard = false,
                  .unique = false,
                  .fullScreen = false,
                  .separator = QStringLiteral("#")}
        << vadelUnique(QStringLiteral("#")) << false;
    // A key that is missing gives "#", but a key with nothing after the '=' is a value in its own
    // right and stays empty.
    QTest::newRow("present but empty separator stays empty")
        << QByteArray("[PREFERENCES]\r\nSeparatorS=0\r\nUniqueChar=\r\n") << withDefaults([](Choice &c) {
               c.standard = false;
               c.separator.clear();
           })
        << tradUnique(QString()) << true;
    // The byte 80 is the euro sign in windows-1252 and is not valid UTF-8 by itself, so the file
    // must be taken as windows-1252.
    QTest::newRow("windows-1252 separator byte")
        << QByteArray("[PREFERENCES]\r\nSeparatorS=0\r\nUniqueChar=\x80\r\n") << withDefaults([](Choice &c) {
               c.standard = false;
               c.separator = QStringLiteral("€");
           })
        << tradUnique(QStringLiteral("€")) << true;
    // The bytes E2 86 92 form a valid UTF-8 sequence, so the file is read as UTF-8 even without a
    // mark.
    QTest::newRow("utf-8 separator without bom")
        << QByteArray("[PREFERENCES]\r\nSeparatorS=0\r\nUniqueChar=\xE2\x86\x92\r\n")
        << withDefaults([](Choice &c) {
               c.standard = false;
               c.separator = QStringLiteral("→");
           })
        << tradUnique(QStringLiteral("→")) << true;
    // The mark stands directly before the first header. Unless it is skipped, the section would
    // not be recognised and the separator would fall back to "#".
    QTest::newRow("utf-8 separator with bom")
        << QByteArray("\xEF\xBB\xBF[PREFERENCES]\r\nSeparatorS=0\r\nUniqueChar=\xC2\xA7\r\n")
        << withDefaults([](Choice &c) {
               c.standard = false;
               c.separator = QStringLiteral("§");
           })
        << tradUnique(QStringLiteral("§")) << true;
}

// The window is never closed by the test itself, so what is checked is the effect of reading
// alone.
void SettingsTest::readMirror()
{
    QFETCH(QByteArray, ini);
    QFETCH(Choice, mirror);
    QFETCH(QString, caption);
    QFETCH(bool, controlsVisible);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(iniPath(dir), ini));
    platform::ScriptedServices services;
    TMain main(dir.path());
    QVERIFY(showMain(main));

    QCOMPARE(mirrorOf(main), mirror);
    QCOMPARE(ui(main).lblChoixMode->text(), caption);
    QCOMPARE(main.modeControlsVisible(), controlsVisible);
    // Each of the four answers for itself.
    QCOMPARE(ui(main).btnURL->isVisible(), controlsVisible);
    QCOMPARE(ui(main).separ12->isVisible(), controlsVisible);
    QCOMPARE(ui(main).BtnPasteTrad->isVisible(), controlsVisible);
    QCOMPARE(ui(main).CheckBoxCapture->isVisible(), controlsVisible);
    QVERIFY(services.boxes.isEmpty());
}

// The expected colours follow the order text then background for the source editor, then the same
// for the result editor. In the file that is FONT/ColorT, BACKGROUND/ColorT, FONT/ColorB,
// BACKGROUND/ColorB.
void SettingsTest::readColours_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QColor>("sourceText");
    QTest::addColumn<QColor>("sourceBack");
    QTest::addColumn<QColor>("resultText");
    QTest::addColumn<QColor>("resultBack");

    // A colour is stored as red + 256 × green + 65536 × blue. So 65535 is 255 + 256 × 255, yellow;
    // 10485760 is 65536 × 160, a blue of 160; and 19018 is 74 + 256 × 74.
    const QColor yellow(255, 255, 0);  // 65535
    const QColor darkBlue(0, 0, 160);  // 10485760
    const QColor white(255, 255, 255); // 16777215
    const QColor olive(74, 74, 0);     // 19018

    QTest::newRow("missing keys give defaults")
        << QByteArray("[FONT]\r\n") << yellow << darkBlue << white << olive;
    // 255 is pure red, 65280 is 256 × 255, pure green, and 16711680 is 65536 × 255, pure blue.
    // Reading the number in the usual RGB order would swap red and blue.
    QTest::newRow("decimal numbers are blue green red")
        << QByteArray(
               "[FONT]\r\nColorT=255\r\nColorB=16711680\r\n[BACKGROUND]\r\nColorT=65280\r\nColorB=0\r\n")
        << QColor(255, 0, 0) << QColor(0, 255, 0) << QColor(0, 0, 255) << QColor(0, 0, 0);
    QTest::newRow("hexadecimal prefixes")
        << QByteArray("[FONT]\r\nColorT=0xFF\r\nColorB=$FF0000\r\n[BACKGROUND]\r\nColorT=0XFF00\r\nColorB=$"
                      "00808080\r\n")
        << QColor(255, 0, 0) << QColor(0, 255, 0) << QColor(0, 0, 255) << QColor(128, 128, 128);
    // A number must parse as a whole: "12z" is not read as 12, and "0x" without digits is not read
    // as 0, which would be black. Each falls back to its own default.
    QTest::newRow("words give defaults")
        << QByteArray("[FONT]\r\nColorT=abc\r\nColorB=12z\r\n[BACKGROUND]\r\nColorT=red\r\nColorB=0x\r\n")
        << yellow << darkBlue << white << olive;
    QTest::newRow("empty values give defaults")
        << QByteArray("[FONT]\r\nColorT=\r\nColorB=\r\n[BACKGROUND]\r\nColorT=\r\nColorB=\r\n") << yellow
        << darkBlue << white << olive;
}

void SettingsTest::readColours()
{
    QFETCH(QByteArray, ini);
    QFETCH(QColor, sourceText);
    QFETCH(QColor, sourceBack);
    QFETCH(QColor, resultText);
    QFETCH(QColor, resultBack);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(iniPath(dir), ini));
    platform::ScriptedServices services;
    TMain main(dir.path());
    // Something else first, so a read that leaves the colours alone shows.
    sorvane::app::setEditorColors(ui(main).richEdBrut, QColor(7, 7, 7), QColor(8, 8, 8));
    sorvane::app::setEditorColors(ui(main).richEdTrad, QColor(9, 9, 9), QColor(10, 10, 10));
    // Comes after the colours are set, since showing the window is what loads the file over them.
    QVERIFY(showMain(main));

    QCOMPARE(sorvane::app::editorTextColor(ui(main).richEdBrut), sourceText);
    QCOMPARE(sorvane::app::editorBackColor(ui(main).richEdBrut), sourceBack);
    QCOMPARE(sorvane::app::editorTextColor(ui(main).richEdTrad), resultText);
    QCOMPARE(sorvane::app::editorBackColor(ui(main).richEdTrad), resultBack);
}

// The family column is the name the editor's font asks for, which keeps the spelling of the file.
// The shown column is the entry the font box settles on, so the two can differ.
void SettingsTest::readTexts_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("blockSize");
    QTest::addColumn<QString>("nameCapt");
    QTest::addColumn<QString>("sizeCapt");
    QTest::addColumn<QString>("colorCapt");
    QTest::addColumn<QString>("backCapt");
    QTest::addColumn<QString>("shown"); // the font box's entry

    QTest::newRow("missing keys give defaults")
        << QByteArray("[BLOCK]\r\n") << platform::designFont() << 12 << QStringLiteral("500")
        << platform::designFont() << QStringLiteral("23") << QStringLiteral("$00FF75BA")
        << QStringLiteral("$00000040") << QStringLiteral("DejaVu Sans");
    QTest::newRow("values as written")
        << QByteArray("[FONT]\r\nName=DejaVu Serif\r\nSize=20\r\nNameCapt=Courier\r\nSizeCapt=40\r\n"
                      "ColorCapt=$00010203\r\n[BLOCK]\r\nSize=750\r\n[BACKGROUND]\r\nColorCapt=$00040506\r\n")
        << QStringLiteral("DejaVu Serif") << 20 << QStringLiteral("750") << QStringLiteral("Courier")
        << QStringLiteral("40") << QStringLiteral("$00010203") << QStringLiteral("$00040506")
        << QStringLiteral("DejaVu Serif");
    // 0x10 is 16. The size field must then show the decimal "16", as readTexts builds its
    // expectation from the number.
    QTest::newRow("hexadecimal font size")
        << QByteArray("[FONT]\r\nSize=0x10\r\n") << platform::designFont() << 16
        << QStringLiteral("500") << platform::designFont() << QStringLiteral("23")
        << QStringLiteral("$00FF75BA") << QStringLiteral("$00000040") << QStringLiteral("DejaVu Sans");
    // The value is a million digits long with no line break after it. The file is still under the
    // size at which it would be refused, so it is read and the value alone is rejected.
    QTest::newRow("a block size the field could not hold gives 500")
        << QByteArray("[BLOCK]\r\nSize=") + QByteArray(1000 * 1000, '9') << platform::designFont()
        << 12 << QStringLiteral("500") << platform::designFont() << QStringLiteral("23")
        << QStringLiteral("$00FF75BA") << QStringLiteral("$00000040") << QStringLiteral("DejaVu Sans");
    QTest::newRow("word font size gives 12")
        << QByteArray("[FONT]\r\nSize=big\r\n") << platform::designFont() << 12
        << QStringLiteral("500") << platform::designFont() << QStringLiteral("23")
        << QStringLiteral("$00FF75BA") << QStringLiteral("$00000040") << QStringLiteral("DejaVu Sans");
    // The editor's font keeps the lower-case name from the file, while the box has to find its
    // entry without regard to case and show it as "DejaVu Serif".
    QTest::newRow("a family in other letter case shows as installed")
        << QByteArray("[FONT]\r\nName=dejavu serif\r\n") << QStringLiteral("dejavu serif") << 12
        << QStringLiteral("500") << platform::designFont() << QStringLiteral("23")
        << QStringLiteral("$00FF75BA") << QStringLiteral("$00000040") << QStringLiteral("DejaVu Serif");
}

void SettingsTest::readTexts()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, family);
    QFETCH(int, points);
    QFETCH(QString, blockSize);
    QFETCH(QString, nameCapt);
    QFETCH(QString, sizeCapt);
    QFETCH(QString, colorCapt);
    QFETCH(QString, backCapt);
    QFETCH(QString, shown);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(iniPath(dir), ini));
    platform::ScriptedServices services;
    TMain main(dir.path());
    QVERIFY(showMain(main));

    QCOMPARE(ui(main).richEdBrut->font().family(), family);
    QCOMPARE(ui(main).richEdBrut->font().pointSize(), points);
    QCOMPARE(ui(main).edtFontSize->text(), QString::number(points));
    // The size field's own handler passes the size on to the result editor.
    QCOMPARE(ui(main).richEdTrad->font().pointSize(), points);
    QCOMPARE(ui(main).EdtNbrChars->text(), blockSize);
    // Loading "500" over the design "500" is no change, so the design caption stays.
    QCOMPARE(ui(main).BtnCopy->text(),
             blockSize == QLatin1String("500")
                 ? QStringLiteral("Capturer un à un chaque bloc basé sur 500 caractères")
                 : QStringLiteral("Capture de chaque bloc un à un de %1 caractères maximum").arg(blockSize));
    QCOMPARE(main.workspace().mirror.nameFont, nameCapt);
    QCOMPARE(main.workspace().mirror.fontSize, sizeCapt);
    QCOMPARE(main.workspace().mirror.colorFont, colorCapt);
    QCOMPARE(main.workspace().mirror.colorBack, backCapt);
    // The design font is not installed anywhere: the box shows the family drawn in its place.
    QCOMPARE(ui(main).EdtFontName->currentText(), shown);
    QVERIFY(services.boxes.isEmpty());
}

// The expected other lines come from running splitFile on the original, so both sides of the
// comparison are cut up by the same rules.
void SettingsTest::otherLinesKept_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QString>("separator"); // put in the mirror before closing; null leaves it
    QTest::addColumn<bool>("bom");
    QTest::addColumn<QList<QByteArray>>("otherLines"); // the lines kept, then the headers added

    // Holds one of each thing the program must leave alone: comments before and inside sections,
    // blank lines, a section it does not know, a line without '=', and an unknown key in a section
    // it does know.
    const QByteArray windows1252 = "; R\xE9glages \x80 \xE0 la main\r\n"
                                   "\r\n"
                                   "[FONT]\r\n"
                                   "; garder ce commentaire\r\n"
                                   "Name=Nimbus Sans\r\n"
                                   "\r\n"
                                   "[AUTRE]\r\n"
                                   "Cl\xE9=valeur ; \xE9t\xE9\r\n"
                                   "  indent\xE9 sans signe\r\n"
                                   "\r\n"
                                   "[PREFERENCES]\r\n"
                                   "Perso=1\r\n"
                                   "ModeTrad=1\r\n"
                                   "\r\n";
    QByteArray utf8 = windows1252;
    // Rewrites the same text as UTF-8. None of the inserted bytes is one that a later replacement
    // searches for, so no character is converted twice.
    utf8.replace("\xE9", "\xC3\xA9").replace("\xE0", "\xC3\xA0").replace("\x80", "\xE2\x82\xAC");
    QByteArray lineFeeds = windows1252;
    lineFeeds.replace("\r\n", "\n");
    // Sections the file lacks are added at its end.
    const QList<QByteArray> added = {"[BLOCK]\r\n", "[BACKGROUND]\r\n"};

    QTest::newRow("windows-1252 stays windows-1252")
        << windows1252 << QString() << false << splitFile(windows1252).others + added;
    QTest::newRow("utf-8 without bom stays so")
        << utf8 << QString() << false << splitFile(utf8).others + added;
    QTest::newRow("utf-8 with bom keeps its bom")
        << kBom + utf8 << QString() << true << splitFile(utf8).others + added;
    QTest::newRow("line feeds kept") << lineFeeds << QString() << false
                                     << splitFile(lineFeeds).others + added;
    // One character outside windows-1252 changes the encoding of the whole file, so every accented
    // line has to be converted with it. The kept lines are therefore compared with the UTF-8
    // version of the original.
    QTest::newRow("arrow turns windows-1252 into utf-8 with bom")
        << windows1252 << QStringLiteral("→") << true << splitFile(utf8).others + added;
}

void SettingsTest::otherLinesKept()
{
    QFETCH(QByteArray, original);
    QFETCH(QString, separator);
    QFETCH(bool, bom);
    QFETCH(QList<QByteArray>, otherLines);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(iniPath(dir), original));
    platform::ScriptedServices services;
    TMain main(dir.path());
    QVERIFY(showMain(main));
    // Null and empty are told apart on purpose: a null column leaves the mirror as it was read,
    // while an empty string would be stored as a separator.
    if (!separator.isNull())
        main.workspace().mirror.uniqueSeparator = separator;
    QVERIFY(main.close());
    QVERIFY(services.boxes.isEmpty());

    const QByteArray written = readFile(iniPath(dir));
    QCOMPARE(written.startsWith(kBom), bom);
    const SplitFile split = splitFile(withoutBom(written));
    QCOMPARE(split.others, otherLines);
    // Every key once: replaced where it stood, added where it was missing.
    QCOMPARE(split.keyLines.size(), writtenKeys().size());
    QCOMPARE(QSet<QByteArray>(split.keyLines.cbegin(), split.keyLines.cend()), writtenKeys());
    // The surrounding line breaks make sure that the separator is the whole value and that the key
    // starts its line.
    if (!separator.isNull())
        QVERIFY(written.contains("\r\nUniqueChar=" + separator.toUtf8() + "\r\n"));
}

// A folder that bears the file's name can be neither read nor replaced. It still counts as the
// settings location, so the failure is reported for this path and the settings do not move to the
// user's file.
void SettingsTest::folderInPlaceOfFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Sorvane.ini")));
    platform::ScriptedServices services;
    TMain main(dir.path());
    QVERIFY(showMain(main));

    // Nothing read: the design values stay.
    QCOMPARE(mirrorOf(main), Choice{});
    QCOMPARE(ui(main).lblChoixMode->text(), QStringLiteral("Mode"));
    QCOMPARE(main.workspace().mirror.fontSize, QStringLiteral("12"));

    QVERIFY(main.close());
    QVERIFY(!main.isVisible());
    // Exactly one message, and the window closes all the same: a failed write must not keep the
    // user from leaving the program.
    QCOMPARE(services.boxes.size(), qsizetype(1));
    QCOMPARE(services.boxes.first().text,
             QStringLiteral("Impossible d'écrire dans ") + QDir::toNativeSeparators(iniPath(dir)));
    // The folder is still there and still empty, so the write neither replaced it nor left
    // anything inside.
    QVERIFY(QFileInfo(iniPath(dir)).isDir());
    QCOMPARE(QDir(iniPath(dir)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

void SettingsTest::failedRewriteLeavesFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Longer than 16 bytes, and so is anything the window would write in its place, so the limit
    // set below is bound to stop the rewrite partway.
    const QByteArray original = "; mine\r\n[FONT]\r\nName=Nimbus Sans\r\n[PREFERENCES]\r\nUniqueChar=%\r\n";
    QVERIFY(writeFile(iniPath(dir), original));
    platform::ScriptedServices services;
    TMain main(dir.path());
    QVERIFY(showMain(main));
    // A change that would show in the file if the write went through, so the unchanged bytes at
    // the end mean something.
    main.workspace().mirror.uniqueSeparator = QStringLiteral("@");

    // Root ignores file modes, but not the file-size limit: no file can grow past 16 bytes.
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit low = saved;
    // Lowers just the soft limit. The hard limit stays as it was, which is what allows an ordinary
    // user to raise the soft one again afterwards.
    low.rlim_cur = 16;
    // By default this signal ends the process when a write crosses the limit. Ignored, it lets the
    // write fail with an error the program can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // From here until the limit is restored nothing is verified, only remembered. A failing
    // QVERIFY returns at once and would leave the limit and the signal handler changed for the
    // rest of the run.
    const bool lowered = setrlimit(RLIMIT_FSIZE, &low) == 0;
    const bool closed = main.close();
    const bool restored = setrlimit(RLIMIT_FSIZE, &saved) == 0;
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(lowered);
    QVERIFY(restored);
    QVERIFY(closed);
    QVERIFY(!main.isVisible());
    QCOMPARE(services.boxes.size(), qsizetype(1));
    QCOMPARE(services.boxes.first().text,
             QStringLiteral("Impossible d'écrire dans ") + QDir::toNativeSeparators(iniPath(dir)));
    QCOMPARE(readFile(iniPath(dir)), original);
    // No half-written copy left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Sorvane.ini")});
}

// Loads and rewrites bytes that are mostly not text. Nothing in them is a usable value, so the
// file defaults must appear, and the junk must come back unchanged apart from the added keys and
// sections.
void SettingsTest::garbageFile()
{
    QByteArray garbage;
    // Every byte value twice in rising order, so '\n' and '\r' each occur alone as line breaks and
    // not as a pair.
    for (int round = 0; round < 2; ++round) {
        for (int b = 0; b < 256; ++b)
            garbage.append(char(b));
    }
    // The length is given because the text contains zero bytes, at which the one-argument form
    // would stop: two for CRLF, three zeros, two for CRLF make 7.
    garbage.append("\r\n\0\0\0\r\n", 7);
    garbage.append("[FONT]\r\n");
    // A line of binary bytes inside a real section, without '=' or a line break, that brings
    // the file close to the largest size read.
    quint32 seed = 12345;
    // The whole file comes to just over 1,000,500 bytes, below the 1,048,576 that unusableFile
    // goes beyond, so it is still read.
    QByteArray line(1000 * 1000, Qt::Uninitialized);
    for (char &c : line) {
        // A fixed seed gives the same bytes on each run, so a failure can be repeated. The
        // multiplication wraps in 32 unsigned bits, which is well defined, and the top byte is
        // used because the low bits of such a generator repeat quickly.
        seed = seed * 1664525u + 1013904223u;
        c = char(seed >> 24);
        if (c == '\r' || c == '\n' || c == '=')
            c = '\0';
    }
    // Keeps the line from starting with '[' or ';', which would make it a header or a comment.
    line[0] = 'G';
    garbage.append(line);
    garbage.append("\r\n\xFF\xFE\0\x81\x8D\x8F\x90\x9D\r\n", 12);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(iniPath(dir), garbage));
    platform::ScriptedServices services;
    TMain main(dir.path());
    QVERIFY(showMain(main));

    // The extra parentheses keep the commas between the braces from being read as further macro
    // arguments.
    QCOMPARE(mirrorOf(main), (Choice{.trad = true,
                                     .vadel = false,
                                     .standard = true,
                                     .unique = true,
                                     .fullScreen = true,
                                     .separator = QStringLiteral("#")}));
    QCOMPARE(ui(main).lblChoixMode->text(), tradStandard());
    QCOMPARE(sorvane::app::editorTextColor(ui(main).richEdBrut), QColor(255, 255, 0));
    QCOMPARE(sorvane::app::editorBackColor(ui(main).richEdTrad), QColor(74, 74, 0));
    QCOMPARE(main.workspace().mirror.fontSize, QStringLiteral("23"));
    QCOMPARE(ui(main).EdtNbrChars->text(), QStringLiteral("500"));

    QVERIFY(main.close());
    QVERIFY(services.boxes.isEmpty());
    const QByteArray written = readFile(iniPath(dir));
    QVERIFY(!written.startsWith(kBom));
    // No need for withoutBom here, as the check above has just established that there is no mark.
    const SplitFile split = splitFile(written);
    QCOMPARE(split.keyLines.size(), writtenKeys().size());
    // The junk kept line for line, then the sections the file lacked, at its end.
    const QList<QByteArray> expectedOthers =
        splitFile(garbage).others + QList<QByteArray>{"[BLOCK]\r\n", "[BACKGROUND]\r\n", "[PREFERENCES]\r\n"};
    // QVERIFY, not QCOMPARE: a failing comparison of a megabyte would flood the log.
    QVERIFY(split.others == expectedOthers);
}

void SettingsTest::unusableFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("robustness: a file past the largest size read") << "large";
    QTest::newRow("robustness: a link to an endless device") << "zero";
    QTest::newRow("robustness: a FIFO without a writer") << "fifo";
}

// What is not a small regular file counts as no settings file at start-up, and is not replaced
// by the program's keys alone at the close.
void SettingsTest::unusableFile()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = iniPath(dir);
    // Holds proper keys with values unlike the design ones, such as a block size of 42, so reading
    // even the start of the file would show. The padding sits in a comment line and alone makes up
    // 1,048,576 bytes, which puts the file over that size.
    QByteArray large = "[PREFERENCES]\r\nModeTrad=0\r\nModeVadel=1\r\n[BLOCK]\r\nSize=42\r\n; ";
    large += QByteArray(1024 * 1024, 'x');
    if (kind == QLatin1String("large"))
        QVERIFY(writeFile(path, large));
    else if (kind == QLatin1String("zero"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);

    platform::ScriptedServices services;
    TMain main(dir.path());
    QVERIFY(showMain(main));
    QCOMPARE(mirrorOf(main), Choice{});
    QCOMPARE(ui(main).lblChoixMode->text(), QStringLiteral("Mode"));
    QCOMPARE(ui(main).EdtNbrChars->text(), QStringLiteral("500"));
    QVERIFY(main.modeControlsVisible());
    // Nothing is reported at start-up. The single message comes at the close, when the settings
    // cannot be saved.
    QVERIFY(services.boxes.isEmpty());

    QVERIFY(main.close());
    QVERIFY(!main.isVisible());
    QCOMPARE(services.boxes.size(), qsizetype(1));
    QCOMPARE(services.boxes.first().text,
             QStringLiteral("Impossible d'écrire dans ") + QDir::toNativeSeparators(path));
    if (kind == QLatin1String("large"))
        QVERIFY(readFile(path) == large);
    else
        QCOMPARE(QFileInfo(path).isSymLink(), kind == QLatin1String("zero"));
    // The keyword struct is required because stat names both the type and the function.
    struct stat st
    {
    };
    // stat follows links, so for the link it describes the device behind it, and the link itself
    // is checked with isSymLink above. S_ISFIFO must hold for the FIFO alone, which shows that it
    // was not replaced by a regular file.
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(S_ISFIFO(st.st_mode), kind == QLatin1String("fifo"));
}

// ---- Preferences dialog ------------------------------------------------------------------------

void SettingsTest::preferencesLoadAndStore_data()
{
    // Three states per row: the mirror before opening, what the dialog shows of it, and the mirror
    // after OK. Shown differs from before where the dialog cannot display the state, and after
    // differs from shown where closing corrects the separator.
    QTest::addColumn<Choice>("before");
    QTest::addColumn<Choice>("shown");
    QTest::addColumn<Choice>("after");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("controlsVisible");

    const Choice tradStd{.trad = true,
                         .vadel = false,
                         .standard = true,
                         .unique = false,
                         .fullScreen = false,
                         .separator = QStringLiteral("#")};
    const Choice vadelUniqueFull{.trad = false,
                                 .vadel = true,
                                 .standard = false,
                                 .unique = true,
                                 .fullScreen = true,
                                 .separator = QStringLiteral("*")};
    QTest::newRow("trad standard unchanged") << tradStd << tradStd << tradStd << tradStandard() << true;
    QTest::newRow("vadel unique full screen unchanged")
        << vadelUniqueFull << vadelUniqueFull << vadelUniqueFull << vadelUnique(QStringLiteral("*")) << false;
    {
        // The field shows the empty separator as it is; "#" is put in its place only at the close.
        const Choice before = with(tradStd, [](Choice &c) {
            c.standard = false;
            c.unique = true;
            c.separator.clear();
        });
        QTest::newRow("empty separator becomes #")
            << before << before << with(before, [](Choice &c) { c.separator = QStringLiteral("#"); })
            << tradUnique(QStringLiteral("#")) << true;
    }
    {
        const Choice before = with(tradStd, [](Choice &c) {
            c.separator = QStringLiteral("a b");
            c.standard = false;
            c.unique = true;
        });
        QTest::newRow("separator with a space becomes #")
            << before << before << with(before, [](Choice &c) { c.separator = QStringLiteral("#"); })
            << tradUnique(QStringLiteral("#")) << true;
    }
    {
        // The two separator buttons cannot both be checked, so a mirror with both flags shows as
        // unique, and that is what is stored back.
        const Choice before = with(tradStd, [](Choice &c) {
            c.unique = true;
            c.separator = QStringLiteral("!");
        });
        const Choice uniqueOnly = with(before, [](Choice &c) { c.standard = false; });
        QTest::newRow("both separators become unique only")
            << before << uniqueOnly << uniqueOnly << tradUnique(QStringLiteral("!")) << true;
    }
    {
        const Choice before = with(tradStd, [](Choice &c) { c.trad = false; });
        const Choice vadel = with(before, [](Choice &c) { c.vadel = true; });
        QTest::newRow("neither mode becomes vadel") << before << vadel << vadel << vadelStandard() << false;
    }
    {
        // The dialog ends up with Trad when both modes are set, although the window, reading the
        // same pair from a file, gives its caption to Vadel.
        const Choice before = with(vadelUniqueFull, [](Choice &c) { c.trad = true; });
        const Choice trad = with(before, [](Choice &c) { c.vadel = false; });
        QTest::newRow("both modes become trad")
            << before << trad << trad << tradUnique(QStringLiteral("*")) << true;
    }
    {
        // Here neither button is checked and OK leaves it so. The caption takes the unique wording
        // because it depends on the standard flag being clear.
        const Choice before = with(vadelUniqueFull, [](Choice &c) {
            c.unique = false;
            c.separator = QStringLiteral("%");
        });
        QTest::newRow("neither separator stays clear, unique caption")
            << before << before << before << vadelUnique(QStringLiteral("%")) << false;
    }
}

void SettingsTest::preferencesLoadAndStore()
{
    QFETCH(Choice, before);
    QFETCH(Choice, shown);
    QFETCH(Choice, after);
    QFETCH(QString, caption);
    QFETCH(bool, controlsVisible);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    platform::ScriptedServices services;
    TMain main(dir.path());
    QVERIFY(showMain(main));
    setMirror(main, before);
    // The opposite of what closing must leave, so a missed update shows.
    main.setModeControlsVisible(!controlsVisible);

    Choice seen;
    QString fieldAfterClose;
    // The callback runs inside PreferencesClick below, so capturing the locals by reference is
    // sound. The choice is read before the click and the field after it, because closing may
    // rewrite the field.
    const auto run = whenPreferencesOpen([&](TPreferences *dialog) {
        seen = dialogOf(*dialog);
        dialog->btnOK->click();
        fieldAfterClose = dialog->edtSeparUnique->text();
    });
    main.PreferencesClick();

    QVERIFY(run->seen());
    QVERIFY(run->modal);
    QVERIFY(run->closedByAction());
    // Checked after seen(), since without a dialog this would still hold the initial Choice{} and
    // the comparison would mislead.
    QCOMPARE(seen, shown);
    QCOMPARE(mirrorOf(main), after);
    QCOMPARE(fieldAfterClose, after.separator);
    QCOMPARE(ui(main).lblChoixMode->text(), caption);
    QCOMPARE(main.modeControlsVisible(), controlsVisible);
    QCOMPARE(ui(main).BtnPasteTrad->isHidden(), !controlsVisible);
    QCOMPARE(ui(main).CheckBoxCapture->isHidden(), !controlsVisible);
}

// Each row gives the text put into the field, the warning it must raise, and the separator left
// after the close. The unusable texts all end as "#".
void SettingsTest::preferencesWarnings_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("title"); // empty: no warning
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");

    const QString spaceTitle = QStringLiteral("Caractère non conforme");
    const QString spaceText = QStringLiteral("Ce caractère espace n'est pas permis ici !");
    QTest::newRow("a space alone") << QStringLiteral(" ") << spaceTitle << spaceText << QStringLiteral("#");
    QTest::newRow("a space among others")
        << QStringLiteral("a b") << spaceTitle << spaceText << QStringLiteral("#");
    QTest::newRow("empty field") << QString() << QStringLiteral("Champ vide")
                                 << QStringLiteral("Ce champ ne peut être vide !") << QStringLiteral("#");
    QTest::newRow("one character is fine")
        << QStringLiteral("§") << QString() << QString() << QStringLiteral("§");
}

void SettingsTest::preferencesWarnings()
{
    QFETCH(QString, typed);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, stored);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    platform::ScriptedServices services;
    TMain main(dir.path());
    QVERIFY(showMain(main));
    setMirror(main, Choice{.trad = true,
                           .vadel = false,
                           .standard = false,
                           .unique = true,
                           .fullScreen = false,
                           .separator = QStringLiteral("x")});

    // Starts at -1 so that the later comparison with 0 fails if the callback never ran.
    qsizetype boxesBefore = -1;
    QList<platform::ScriptedServices::Box> warnings;
    bool ownedByDialog = true;
    QString fieldAfterClose;
    const auto run = whenPreferencesOpen([&](TPreferences *dialog) {
        boxesBefore = services.boxes.size();
        // The warning is raised while the text is being set, so the boxes added since boxesBefore
        // can be collected on the next line. Copying them before OK is clicked keeps them apart
        // from any box the close might raise.
        dialog->edtSeparUnique->setText(typed);
        warnings = services.boxes.mid(boxesBefore);
        // The flag starts true and stays true for an empty list, so it says something only once
        // the number of warnings has been checked.
        for (const auto &box : std::as_const(warnings))
            ownedByDialog = ownedByDialog && box.owner == dialog;
        dialog->btnOK->click();
        fieldAfterClose = dialog->edtSeparUnique->text();
    });
    main.PreferencesClick();

    QVERIFY(run->seen());
    QVERIFY(run->closedByAction());
    QCOMPARE(boxesBefore, qsizetype(0)); // loading "x" warns of nothing
    if (title.isEmpty()) {
        QVERIFY(warnings.isEmpty());
    } else {
        QCOMPARE(warnings.size(), qsizetype(1));
        QCOMPARE(warnings.first().title, title);
        QCOMPARE(warnings.first().text, text);
        QCOMPARE(warnings.first().icon, platform::Icon::Warning);
        QVERIFY(ownedByDialog);
    }
    // Closing stores a usable separator without a further warning.
    QCOMPARE(services.boxes.size(), warnings.size());
    QCOMPARE(fieldAfterClose, stored);
    QCOMPARE(main.workspace().mirror.uniqueSeparator, stored);
    QCOMPARE(ui(main).lblChoixMode->text(), tradUnique(stored));
}

// Goes to Vadel and back in the same window, so both hiding and showing are seen on the same
// controls, and the second opening shows that the dialog reflects what the first one stored.
void SettingsTest::preferencesModeHidesControls()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    platform::ScriptedServices services;
    TMain main(dir.path());
    QVERIFY(showMain(main));
    QVERIFY(main.modeControlsVisible());

    auto run = whenPreferencesOpen([](TPreferences *dialog) {
        dialog->rbModeVadel->click();
        dialog->btnOK->click();
    });
    main.PreferencesClick();
    QVERIFY(run->closedByAction());
    QVERIFY(!main.workspace().mirror.modeTrad);
    QVERIFY(main.workspace().mirror.modeVadel);
    QVERIFY(!ui(main).btnURL->isVisible());
    QVERIFY(!ui(main).separ12->isVisible());
    QVERIFY(ui(main).BtnPasteTrad->isHidden());
    QVERIFY(ui(main).CheckBoxCapture->isHidden());
    QVERIFY(!main.modeControlsVisible());
    QCOMPARE(ui(main).lblChoixMode->text(), vadelStandard());

    bool vadelShown = false;
    // The first run has finished by now, so its helper can be replaced. The mode is noted before
    // the click that changes it.
    run = whenPreferencesOpen([&vadelShown](TPreferences *dialog) {
        vadelShown = dialog->rbModeVadel->isChecked() && !dialog->rbModeTrad->isChecked();
        dialog->rbModeTrad->click();
        dialog->btnOK->click();
    });
    main.PreferencesClick();
    QVERIFY(run->closedByAction());
    QVERIFY(vadelShown);
    QVERIFY(main.workspace().mirror.modeTrad);
    QVERIFY(!main.workspace().mirror.modeVadel);
    QVERIFY(ui(main).btnURL->isVisible());
    QVERIFY(ui(main).separ12->isVisible());
    QVERIFY(ui(main).BtnPasteTrad->isVisible());
    QVERIFY(ui(main).CheckBoxCapture->isVisible());
    QVERIFY(main.modeControlsVisible());
    QCOMPARE(ui(main).lblChoixMode->text(), tradStandard());
}

// The ways a user or the program can close the dialog. The test expects the same result from each,
// so there is no way to cancel: Escape stores the choices too.
enum class CloseWay
{
    OkButton,
    EnterKey,
    EscapeKey,
    CloseBox,
    CloseCall
};
// Needed for the enum to be used as a column of test data.
Q_DECLARE_METATYPE(CloseWay)

void SettingsTest::preferencesCloseWays_data()
{
    QTest::addColumn<CloseWay>("way");
    QTest::newRow("OK button") << CloseWay::OkButton;
    QTest::newRow("Enter key") << CloseWay::EnterKey;
    QTest::newRow("Escape key") << CloseWay::EscapeKey;
    QTest::newRow("close box") << CloseWay::CloseBox;
    QTest::newRow("close()") << CloseWay::CloseCall;
}

void SettingsTest::preferencesCloseWays()
{
    QFETCH(CloseWay, way);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    platform::ScriptedServices services;
    TMain main(dir.path());
    QVERIFY(showMain(main));
    // Confirms the starting point. The full-screen box is toggled by a click below, so the
    // expected true depends on it being false here.
    QCOMPARE(mirrorOf(main), Choice{});

    const auto run = whenPreferencesOpen([way](TPreferences *dialog) {
        // Every choice away from the design values.
        dialog->rbModeVadel->click();
        dialog->rbSeparUnique->click();
        dialog->edtSeparUnique->setText(QStringLiteral("@"));
        dialog->cbPleinEcran->click();
        switch (way) {
        case CloseWay::OkButton:
            QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
            break;
        case CloseWay::EnterKey:
            // The key goes to the dialog, not to the button, so the dialog itself has to turn it
            // into an acceptance.
            QTest::keyClick(dialog, Qt::Key_Return);
            break;
        case CloseWay::EscapeKey:
            QTest::keyClick(dialog, Qt::Key_Escape);
            break;
        case CloseWay::CloseBox:
            // Closes the native window, which reaches the dialog as a close event, as a click on
            // the title bar's close box does.
            dialog->windowHandle()->close();
            break;
        case CloseWay::CloseCall:
            dialog->close();
            break;
        }
    });
    main.PreferencesClick();

    QVERIFY(run->seen());
    // The helper closes a dialog that stays open, so this is what proves that the chosen way
    // closed it and not the fallback.
    QVERIFY(run->closedByAction());
    QCOMPARE(mirrorOf(main), (Choice{.trad = false,
                                     .vadel = true,
                                     .standard = false,
                                     .unique = true,
                                     .fullScreen = true,
                                     .separator = QStringLiteral("@")}));
    QCOMPARE(ui(main).lblChoixMode->text(), vadelUnique(QStringLiteral("@")));
    QVERIFY(!main.modeControlsVisible());
    QVERIFY(services.boxes.isEmpty());
}

// Changes the mode and the kind of separator in one visit, starting from the opposite of both, and
// checks that the caption reflects the two together with the newly typed separator.
void SettingsTest::preferencesUniqueSeparatorCaption()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    platform::ScriptedServices services;
    TMain main(dir.path());
    QVERIFY(showMain(main));
    setMirror(main, Choice{.trad = false,
                           .vadel = true,
                           .standard = true,
                           .unique = false,
                           .fullScreen = false,
                           .separator = QStringLiteral("#")});

    const auto run = whenPreferencesOpen([](TPreferences *dialog) {
        dialog->rbModeTrad->click();
        dialog->rbSeparUnique->click();
        dialog->edtSeparUnique->setText(QStringLiteral("§"));
        dialog->btnOK->click();
    });
    main.PreferencesClick();

    QVERIFY(run->closedByAction());
    // Spelt out in full, so the wording is checked here without relying on tradUnique.
    QCOMPARE(ui(main).lblChoixMode->text(), QStringLiteral("Mode Trad séparateur unique : §"));
    QCOMPARE(mirrorOf(main), (Choice{.trad = true,
                                     .vadel = false,
                                     .standard = false,
                                     .unique = true,
                                     .fullScreen = false,
                                     .separator = QStringLiteral("§")}));
    QVERIFY(main.modeControlsVisible());
}

// Opens the dialog through a real click on the caption where the other tests call PreferencesClick
// directly, so it covers the connection between the label and the dialog.
void SettingsTest::captionClickOpensPreferences()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    platform::ScriptedServices services;
    TMain main(dir.path());
    QVERIFY(showMain(main));

    QWidget *parent = nullptr;
    const auto run = whenPreferencesOpen([&parent](TPreferences *dialog) {
        // Noted while the dialog is open, as it need not exist any more once the click returns.
        parent = dialog->parentWidget();
        dialog->rbModeVadel->click();
        dialog->btnOK->click();
    });
    QTest::mouseClick(ui(main).lblChoixMode, Qt::LeftButton);

    QVERIFY(run->seen());
    QVERIFY(run->modal);
    QVERIFY(run->closedByAction());
    QCOMPARE(parent, &main);
    QVERIFY(main.workspace().mirror.modeVadel);
    QCOMPARE(ui(main).lblChoixMode->text(), vadelStandard());
}

// Creates the QApplication that widgets need and runs the slots. The moc output is included after
// it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(SettingsTest)
#include "tst_settings.moc"
