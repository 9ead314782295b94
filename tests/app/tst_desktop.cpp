// Sorvane among the other programs of a desktop: opened from the command line or by a drop,
// driven from the keyboard, with the editors' usual menus, its settings in the user's folder and
// dialogs that start where the user works.
#include "MainFixture.h"
#include "app/ProgramArguments.h"
#include "app/DocumentCommands.h"
#include "app/MainWindow.h"
#include "platform/Paths.h"
#include "platform/ScriptedServices.h"
#include "text/TextEditors.h"
#include "workspace/Workspace.h"

#include "EveryWindow.h"
#include "MainControls.h"
#include "Modal.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using sorvane::testsupport::ui;

namespace platform = sorvane::platform;
using sorvane::app::CommandLine;
using Fixture = sorvane::testsupport::MainFixture;

// Test data travels through QVariant, so addColumn and QFETCH can carry the enum only once it is
// declared as a metatype. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(CommandLine::Action)

namespace {

// The bytes are written as given, without any line-end or encoding change, because several tests
// depend on the exact bytes. A short write also counts as failure, and the file is closed when the
// function returns.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives a marker instead of an empty array, so a failed comparison
// shows the difference between a missing file and an empty one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Resolves symbolic links, so that a temporary folder reached by two different paths still
// compares equal. A folder that does not exist gives an empty string.
QString canonical(const QString &folder)
{
    return QFileInfo(folder).canonicalFilePath();
}

// Sends a whole drag and drop of the data onto the widget; whether the drop was accepted.
bool dropOn(QWidget *target, QMimeData *data)
{
    // The events carry positions in the target's own coordinates, and its centre is inside it
    // whatever its size.
    const QPoint at(target->width() / 2, target->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    // Events are delivered at once and in the order of a real drag. The drop is sent even when the
    // target refused the entry, so the result depends on the drop event alone; the data stays the
    // caller's to delete.
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// Gives the menu's shape as a list, with "-" for a separator. Mnemonic marks are removed, so
// "&Copier" reads "Copier" and the choice of Alt keys does not disturb the comparison.
QStringList captionsOf(const QMenu *menu)
{
    QStringList list;
    for (const QAction *a : menu->actions())
        list << (a->isSeparator() ? QStringLiteral("-") : QString(a->text()).remove(QLatin1Char('&')));
    return list;
}

// Finds an action by object name among the objects the menu owns, and gives null when there is
// none. enabling() and undoEntry() rely on that null to cope with a menu that lacks an entry.
QAction *entry(const QMenu *menu, const char *name)
{
    return menu->findChild<QAction *>(QString::fromLatin1(name));
}

// The result menu's undo is its own entry; the others' is the standard one.
const char *undoEntry(const QMenu *menu)
{
    return entry(menu, "Annuler1") ? "Annuler1" : "stdUndo";
}

// The enabling of the standard entries, in menu order, as the menu shows them when it opens.
QString enabling(QMenu *menu)
{
    // The signal is sent without opening the menu, so whatever is connected to it refreshes the
    // entries while no popup holds the keyboard.
    Q_EMIT menu->aboutToShow();
    QString flags;
    // One digit for each of undo, redo, cut, copy, paste, delete and select all, so "1000101"
    // means that undo, paste and select all are enabled. An entry the menu does not have reads as
    // 0.
    for (const char *name :
         {undoEntry(menu), "stdRedo", "stdCut", "stdCopy", "stdPaste", "stdDelete", "stdSelectAll"})
        flags += entry(menu, name) && entry(menu, name)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return flags;
}

} // namespace

// The class has no members, so tests share nothing through it. What they do share is the process:
// the clipboard, the environment and the user's folders, which a test has to set for itself or put
// back. Slots ending in _data supply the rows for the slot of the same name.
class TestDesktop : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parseArguments_data();
    void parseArguments();
    void helpAndVersionNeedNoWindow_data();
    void helpAndVersionNeedNoWindow();
    void unknownOptionFails();
    void fileArgumentOpensLikeTheOpenButton_data();
    void fileArgumentOpensLikeTheOpenButton();
    void missingFileArgumentShowsTheOpenError();
    void ignoredFileArgumentsAreToldInTheStatusBar();
    void dropOpensTheFirstFile_data();
    void dropOpensTheFirstFile();
    void droppedTextIsPlain();
    void shortcutsReachTheirCommands_data();
    void shortcutsReachTheirCommands();
    void shortcutsShownInMenusAndHints();
    void focusStartsInTheSourceEditor();
    void tabReachesEveryToolBarButton();
    void controlTabLeavesTheEditors();
    void f10OpensTheMenuBar();
    void menusHaveMnemonics();
    void dialogsHaveMnemonics_data();
    void dialogsHaveMnemonics();
    void tabSkipsTheUpdateNote();
    void contextMenusKeepTheirEntriesThenTheStandardOnes();
    void standardEntriesFollowTheEditor_data();
    void standardEntriesFollowTheEditor();
    void settingsLocation_data();
    void settingsLocation();
    void settingsKeptFromTheFirstRun();
    void dialogsStartWhereTheUserWorks();
    void lastFolderKeptAcrossRuns();
};

// ---- Command line ---------------------------------------------------------------------------

void TestDesktop::parseArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<QString>("file");
    // The number of warnings only. Their wording is not compared here, apart from the one check at
    // the end of parseArguments.
    QTest::addColumn<int>("warnings");
    QTest::newRow("nominal: nothing") << QStringList() << CommandLine::Action::Run << QString() << 0;
    QTest::newRow("nominal: --help") << QStringList{QStringLiteral("--help")} << CommandLine::Action::Help
                                     << QString() << 0;
    QTest::newRow("nominal: -h") << QStringList{QStringLiteral("-h")} << CommandLine::Action::Help
                                 << QString() << 0;
    QTest::newRow("nominal: --version")
        << QStringList{QStringLiteral("--version")} << CommandLine::Action::Version << QString() << 0;
    QTest::newRow("nominal: one file") << QStringList{QStringLiteral("livre.txt")} << CommandLine::Action::Run
                                       << QStringLiteral("livre.txt") << 0;
    // The first file wins and the second costs one warning, which parseArguments expects to end
    // with the ignored name.
    QTest::newRow("robustness: two files, the second ignored")
        << QStringList{QStringLiteral("un.txt"), QStringLiteral("deux.txt")} << CommandLine::Action::Run
        << QStringLiteral("un.txt") << 1;
    // After "--" nothing is an option any more, so this "--help" has to come back as the file and
    // not as Action::Help.
    QTest::newRow("robustness: a file named like an option after --")
        << QStringList{QStringLiteral("--"), QStringLiteral("--help")} << CommandLine::Action::Run
        << QStringLiteral("--help") << 0;
    // An unknown option is an error rather than a run with a warning, and it produces two lines of
    // warning.
    QTest::newRow("robustness: unknown option")
        << QStringList{QStringLiteral("--vite")} << CommandLine::Action::Error << QString() << 2;
    // The values after -style and -platform have to be skipped along with their options, otherwise
    // "Fusion" would be taken for the document and livre.txt for a second file.
    QTest::newRow("nominal: Qt's own options are left to Qt")
        << QStringList{QStringLiteral("-style"), QStringLiteral("Fusion"), QStringLiteral("-platform"),
                       QStringLiteral("offscreen"), QStringLiteral("livre.txt")}
        << CommandLine::Action::Run << QStringLiteral("livre.txt") << 0;
    // The same kind of option as in the row above, but after "--" it has to reach the program as a
    // file name instead of being left out.
    QTest::newRow("robustness: after --, a Qt option is a file")
        << QStringList{QStringLiteral("--"), QStringLiteral("-reverse")} << CommandLine::Action::Run
        << QStringLiteral("-reverse") << 0;
    // Two warnings, one for the address and one for deux.txt. The address does not use up the
    // single place for a document, so un.txt still opens.
    QTest::newRow("robustness: a web address is named, not opened; the next file opens")
        << QStringList{QStringLiteral("http://example.com/x.txt"), QStringLiteral("un.txt"),
                       QStringLiteral("deux.txt")}
        << CommandLine::Action::Run << QStringLiteral("un.txt") << 2;
}

void TestDesktop::parseArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(QString, file);
    QFETCH(int, warnings);
    // The parser takes the full argument list, program name first, so the name is put in front of
    // each row's arguments; without it the first argument would be taken for the program.
    const CommandLine line =
        sorvane::app::parseCommandLine(QStringList{QStringLiteral("sorvane")} + arguments);
    QCOMPARE(line.action, action);
    QCOMPARE(line.file, file);
    QCOMPARE(line.warnings.size(), warnings);
    // Only the row with two files has one warning together with Action::Run. The warning has to
    // name the file that was left out.
    if (warnings == 1 && action == CommandLine::Action::Run)
        QVERIFY(line.warnings.constFirst().endsWith(QStringLiteral("deux.txt")));
}

void TestDesktop::helpAndVersionNeedNoWindow_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
    // Written out here, not read from the program: a change to the help must show in this test.
    const QString help =
        QStringLiteral("Utilisation : sorvane [options] [fichier]\n"
                       "\n"
                       "Sorvane découpe un long texte en blocs d'au plus N caractères, terminés par un\n"
                       "séparateur, pour les traduire ou les relire un à un.\n"
                       "\n"
                       "Options :\n"
                       "  -h, --help     Affiche cette aide et quitte.\n"
                       "  -v, --version  Affiche la version et quitte.\n"
                       "  --             Ce qui suit est un nom de fichier, même s'il commence par -.\n"
                       "\n"
                       "Les options communes aux programmes Qt (-style, -platform…) sont acceptées\n"
                       "avant --.\n"
                       "\n"
                       "Arguments :\n"
                       "  fichier        Document texte à ouvrir dans l'éditeur du haut.\n");
    QTest::newRow("--help") << QStringLiteral("--help") << help;
    QTest::newRow("-h") << QStringLiteral("-h") << help;
    // The output is compared whole, so the line end after the version is part of what is expected.
    QTest::newRow("--version") << QStringLiteral("--version") << QStringLiteral("Sorvane 1.0.0\n");
}

// Runs the real program as a separate process, since its exit code, its two output streams and its
// behaviour without a display cannot be seen from inside the test.
void TestDesktop::helpAndVersionNeedNoWindow()
{
    QFETCH(QString, option);
    QFETCH(QString, expected);
    // No display at all: a window could not even be created.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both display variables go and the xcb platform is forced, because a test run may itself use
    // a platform that needs no display. Under these settings Qt ends the program as soon as it
    // creates its GUI application, so a clean exit shows that the answer came before that.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(SORVANE_EXE), {option});
    // Waits at most 20 seconds, so a program that opened a window or hung fails the test instead
    // of blocking the whole run.
    QVERIFY(process.waitForFinished(20000));
    // Checked before the exit code, which means something only when the process ended normally.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), expected);
    // Nothing at all on the error stream, so a Qt warning printed at the start would be caught as
    // well.
    QCOMPARE(process.readAllStandardError(), QByteArray());
    QVERIFY(expected.contains(QStringLiteral("Sorvane")));
}

// The counterpart of the help test: a mistake on the command line is reported on the error stream
// with exit code 2, and standard output stays empty for whoever reads it in a script. This too has
// to work without a display.
void TestDesktop::unknownOptionFails()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(SORVANE_EXE), {QStringLiteral("--vite")});
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitCode(), 2);
    QVERIFY(process.readAllStandardOutput().isEmpty());
    QVERIFY(QString::fromUtf8(process.readAllStandardError()).contains(QStringLiteral("option inconnue")));
}

void TestDesktop::fileArgumentOpensLikeTheOpenButton_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("asUrl");
    // A lone 0xE9 followed by a space is not valid UTF-8, so these bytes can only be read with a
    // single-byte encoding. The CR LF pair is expected back unchanged.
    QTest::newRow("nominal: Windows-1252")
        << QByteArray("Caf\xe9 cr\xe8me.\r\nFin.") << QStringLiteral("Café crème.\r\nFin.") << false;
    // There is no byte order mark, so the encoding has to be recognised from the bytes: C5 93 is œ
    // and E2 82 AC is €.
    QTest::newRow("nominal: UTF-8") << QByteArray("\xc5\x93uvre \xe2\x82\xac.") << QStringLiteral("œuvre €.")
                                    << false;
    QTest::newRow("nominal: file address from a file manager")
        << QByteArray("Texte.") << QStringLiteral("Texte.") << true;
}

// Takes the path that an argument takes at the start, from documentPath to openDocumentFile, then
// presses the open button to see that the window remembers the document as if the button had
// opened it.
void TestDesktop::fileArgumentOpensLikeTheOpenButton()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(bool, asUrl);
    Fixture f;
    QTemporaryDir docs;
    // Spaces and an accent in the name have to survive the conversion from a file address back to
    // a path.
    const QString path = QDir(docs.path()).filePath(QStringLiteral("livre à lire.txt"));
    QVERIFY(writeFile(path, bytes));
    const QString argument = asUrl ? QUrl::fromLocalFile(path).toString() : path;
    f.main.openDocumentFile(sorvane::app::documentPath(argument));
    QCOMPARE(ui(f.main).richEdBrut->wholeText(), text);
    // With a single file there is nothing to tell, so the status panel has to stay empty.
    QCOMPARE(f.panel(2), QString());
    QVERIFY(f.services.boxes.isEmpty());
    // The open button's state follows: its dialog starts in the document's folder.
    f.main.btnOpenClick();
    // No answer is queued for this dialog; only the request it recorded is examined.
    QCOMPARE(f.services.fileDialogs.size(), 1);
    // Both sides are made canonical, since the temporary folder may be reached through a symbolic
    // link.
    QCOMPARE(canonical(f.services.fileDialogs.constLast().request.folder), canonical(docs.path()));
    QCOMPARE(f.services.fileDialogs.constLast().request.fileName, QDir::toNativeSeparators(path));
}

// Follows the ignored names from the parser to the status bar: three files on the command line
// leave one to open and two in ignoredFiles, which the note gives as "2 autres ignorés".
void TestDesktop::ignoredFileArgumentsAreToldInTheStatusBar()
{
    Fixture f;
    QTemporaryDir docs;
    const QString path = QDir(docs.path()).filePath(QStringLiteral("un.txt"));
    QVERIFY(writeFile(path, QByteArray("Texte.")));
    const CommandLine line = sorvane::app::parseCommandLine(
        {QStringLiteral("sorvane"), path, QStringLiteral("deux.txt"), QStringLiteral("trois.txt")});
    // The note is handed over before the document is opened, because it waits for the next open
    // and is shown by it. Set afterwards, it would turn up with some later document.
    sorvane::app::noteAfterNextOpen(f.main.workspace(), sorvane::app::ignoredFilesNote(line.ignoredFiles));
    f.main.openDocumentFile(sorvane::app::documentPath(line));
    QCOMPARE(ui(f.main).richEdBrut->wholeText(), QStringLiteral("Texte."));
    QCOMPARE(f.panel(2), QStringLiteral("Un seul document s'ouvre à la fois : 2 autres ignorés"));
    QVERIFY(f.services.boxes.isEmpty());
    // The note goes with that open only.
    f.main.openDocumentFile(path);
    QCOMPARE(f.panel(2), QString());
}

void TestDesktop::missingFileArgumentShowsTheOpenError()
{
    Fixture f;
    // Some text is already there, so the last check can show that a failed open leaves the editor
    // as it was.
    ui(f.main).richEdBrut->setWholeText(QStringLiteral("Déjà là."));
    const QString path = QDir(f.dir.path()).filePath(QStringLiteral("absent.txt"));
    f.main.openDocumentFile(sorvane::app::documentPath(path));
    QCOMPARE(f.services.boxes.size(), 1);
    const platform::ScriptedServices::Box &box = f.services.boxes.constFirst();
    // Only the beginning is compared. What follows the file name is not fixed by this test, and
    // the full text is printed if the beginning differs.
    QVERIFY2(box.text.startsWith(QStringLiteral("Impossible d'ouvrir le fichier \"") + path +
                                 QStringLiteral("\". ")),
             qPrintable(box.text));
    QCOMPARE(box.title, QStringLiteral("Sorvane"));
    QCOMPARE(box.icon, platform::Icon::Error);
    QCOMPARE(ui(f.main).richEdBrut->wholeText(), QStringLiteral("Déjà là."));
}

// ---- Drops ----------------------------------------------------------------------------------

void TestDesktop::dropOpensTheFirstFile_data()
{
    // Object names of the widgets dropped on; "Main" stands for the window itself and is handled
    // apart in the test.
    QTest::addColumn<QString>("target");
    QTest::newRow("source editor") << QStringLiteral("richEdBrut");
    QTest::newRow("result editor") << QStringLiteral("richEdTrad");
    QTest::newRow("capture button") << QStringLiteral("BtnCopy");
    QTest::newRow("window") << QStringLiteral("Main");
}

void TestDesktop::dropOpensTheFirstFile()
{
    QFETCH(QString, target);
    Fixture f;
    QTemporaryDir docs;
    const QString first = QDir(docs.path()).filePath(QStringLiteral("premier.txt"));
    const QString second = QDir(docs.path()).filePath(QStringLiteral("second.txt"));
    QVERIFY(writeFile(first, QByteArray("Premier d\xe9p\xf4t.")));
    QVERIFY(writeFile(second, QByteArray("Second.")));
    // Filled beforehand so that a drop on the result editor that changed its text, or inserted the
    // address, would be noticed.
    ui(f.main).richEdTrad->setWholeText(QStringLiteral("Résultat."));

    // findChild looks only at what lies below the window, so the window itself has to be chosen
    // directly.
    QWidget *widget = target == QStringLiteral("Main") ? static_cast<QWidget *>(&f.main)
                                                       : f.main.findChild<QWidget *>(target);
    QVERIFY(widget);
    // A scroll area gets its drag and drop events through its viewport, so events sent to the
    // outer widget would not follow the route of a real drop.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget))
        widget = area->viewport();
    auto *data = new QMimeData;
    // The web address comes first on purpose. The file to open is the first local one, not the
    // first address in the list, and second.txt has to be left alone.
    data->setUrls({QUrl(QStringLiteral("https://example.org/")), QUrl::fromLocalFile(first),
                   QUrl::fromLocalFile(second)});
    QVERIFY(dropOn(widget, data));
    // The drop events only point to the data, so it can be deleted once the last of them has been
    // handled.
    delete data;
    QCOMPARE(ui(f.main).richEdBrut->wholeText(), QStringLiteral("Premier dépôt."));
    // Never the address as text, in either editor.
    QCOMPARE(ui(f.main).richEdTrad->wholeText(), QStringLiteral("Résultat."));
    QVERIFY(f.services.boxes.isEmpty());
}

void TestDesktop::droppedTextIsPlain()
{
    Fixture f;
    auto *data = new QMimeData;
    data->setHtml(QStringLiteral("<b>Gras</b> et <i>italique</i>"));
    data->setText(QStringLiteral("Gras et italique"));
    QVERIFY(dropOn(ui(f.main).richEdBrut->viewport(), data));
    QCOMPARE(ui(f.main).richEdBrut->wholeText(), QStringLiteral("Gras et italique"));
    QVERIFY(dropOn(ui(f.main).richEdTrad->viewport(), data));
    delete data;
    QCOMPARE(ui(f.main).richEdTrad->wholeText(), QStringLiteral("Gras et italique"));
    // No fragment took the dropped markup's bold.
    for (QTextBlock block = ui(f.main).richEdTrad->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            QVERIFY(it.fragment().charFormat().fontWeight() != QFont::Bold);
    }
}

// ---- Keyboard -------------------------------------------------------------------------------

void TestDesktop::shortcutsReachTheirCommands_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // The part before the colon says where the effect is to be seen: a file dialog, a message box
    // or a modal window. The rest is the title or text expected there; "paste" stands alone.
    QTest::addColumn<QString>("expected");
    const Qt::KeyboardModifiers ctrl(Qt::ControlModifier);
    const Qt::KeyboardModifiers none(Qt::NoModifier);
    QTest::newRow("Ctrl+O open") << Qt::Key_O << ctrl
                                 << QStringLiteral("dialog:Ouvrir le document TXT à traduire");
    QTest::newRow("Ctrl+S save") << Qt::Key_S << ctrl
                                 << QStringLiteral("dialog:Enregistrer votre document traduit");
    QTest::newRow("Ctrl+Q quit") << Qt::Key_Q << ctrl << QStringLiteral("box:Quitter ?");
    // The source text set by the test, "Un premier bloc. Bloc.", has 16 + 1 + 5 = 22 characters.
    // It fits in the block size of 300, so all of it is captured.
    QTest::newRow("F5 capture") << Qt::Key_F5 << none << QStringLiteral("box:22 caractères capturés");
    QTest::newRow("F6 paste") << Qt::Key_F6 << none << QStringLiteral("paste");
    QTest::newRow("F1 help") << Qt::Key_F1 << none
                             << QStringLiteral("window:Principe de fonctionnement Sorvane");
}

// Presses one key with the source editor focused and looks for the effect of its command. Both
// editors hold text, so that capturing, saving and quitting all have something to work on.
void TestDesktop::shortcutsReachTheirCommands()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, expected);
    Fixture f;
    ui(f.main).richEdBrut->setWholeText(QStringLiteral("Un premier bloc. Bloc."));
    ui(f.main).richEdTrad->setWholeText(QStringLiteral("Traduit."));
    // A new caption on the capture button keeps its key.
    ui(f.main).EdtNbrChars->setText(QStringLiteral("300"));
    // The leading blank makes the pasted text easy to tell from the "Traduit." already in the
    // result editor.
    QGuiApplication::clipboard()->setText(QStringLiteral(" collé"));
    ui(f.main).richEdBrut->setFocus();
    f.services.answer(platform::Button::No); // keeps the window open after Ctrl+Q

    QString shownWindow;
    // Only a row that opens a window waits for one; any other window is closed all the same.
    using sorvane::testsupport::ModalAnswer;
    // Has to be ready before the key is pressed, because a modal window runs its own event loop
    // and the key press may not return until somebody closes it.
    const ModalAnswer answer([&](QWidget *modal) { shownWindow = modal->windowTitle(); },
                             sorvane::testsupport::kModalWaitMs,
                             expected.startsWith(QStringLiteral("window:")) ? ModalAnswer::Expect::Window
                                                                            : ModalAnswer::Expect::Optional,
                             std::source_location::current());
    // Sent to the widget that has the focus, as a real key would be, so a shortcut the editor
    // swallowed would not reach its command and the row would fail.
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);

    if (expected.startsWith(QStringLiteral("dialog:"))) {
        QTRY_COMPARE(f.services.fileDialogs.size(), 1);
        // mid(7) drops "dialog:" and leaves the title. "window:" has the same length, and "box:"
        // needs mid(4).
        QCOMPARE(f.services.fileDialogs.constFirst().request.title, expected.mid(7));
    } else if (expected.startsWith(QStringLiteral("box:"))) {
        QTRY_COMPARE(f.services.boxes.size(), 1);
        const platform::ScriptedServices::Box &box = f.services.boxes.constFirst();
        // The row for Ctrl+Q names the box's title or its text, and so does the row for F5, so
        // either of the two may match.
        QVERIFY2(box.title == expected.mid(4) || box.text == expected.mid(4), qPrintable(box.text));
    } else if (expected == QStringLiteral("paste")) {
        QTRY_VERIFY(ui(f.main).richEdTrad->wholeText().contains(QStringLiteral(" collé")));
    } else {
        QTRY_VERIFY(answer.answered());
        QCOMPARE(shownWindow, expected.mid(7));
    }
    // True for each row, Ctrl+Q included, because the queued answer to its question was No.
    QVERIFY(f.main.isVisible());
}

void TestDesktop::shortcutsShownInMenusAndHints()
{
    Fixture f;
    QCOMPARE(ui(f.main).Enregistrer1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(ui(f.main).btnOpen->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    QCOMPARE(ui(f.main).btnQuit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QVERIFY(ui(f.main).BtnCopy->toolTip().contains(QStringLiteral("F5")));
    QVERIFY(ui(f.main).BtnPasteTrad->toolTip().contains(QStringLiteral("F6")));
    // The hints keep their words and name their keys.
    QCOMPARE(ui(f.main).StandardToolBar->widgetForAction(ui(f.main).btnOpen)->toolTip(),
             QStringLiteral(" Ouvrir (Ctrl+O) "));
    QCOMPARE(ui(f.main).StandardToolBar->widgetForAction(ui(f.main).btnQuit)->toolTip(),
             QStringLiteral(" Quitter (Ctrl+Q) "));
    QCOMPARE(ui(f.main).btnInfo->toolTip(), QStringLiteral(" Principe de fonctionnement (F1) "));
    QCOMPARE(ui(f.main).btnEnregistrer->toolTip(), QStringLiteral(" Enregistrer sous... (Ctrl+S) "));
    QCOMPARE(ui(f.main).itemAnnulerCapture->shortcut().toString(), QStringLiteral("Shift+F5"));

    // "? > Raccourcis clavier" lists every key the window binds, in French.
    ui(f.main).itemRaccourcis->trigger();
    QCOMPARE(f.services.boxes.size(), 1);
    QCOMPARE(f.services.boxes.constFirst().title, QStringLiteral("Raccourcis clavier"));
    const QString list = f.services.boxes.constFirst().text;
    // Collected from the window itself, so a shortcut added later fails the test until the help
    // text names it too.
    QStringList bound;
    for (const QAction *a : f.main.findChildren<QAction *>()) {
        // Actions limited to their own widget are left out, as their keys do not work across the
        // window.
        if (!a->shortcut().isEmpty() && a->shortcutContext() != Qt::WidgetShortcut)
            bound << a->shortcut().toString();
    }
    for (const QShortcut *s : f.main.findChildren<QShortcut *>())
        bound << s->key().toString();
    // Shows that the collection really found keys; with an empty list the loop below would pass
    // without checking anything.
    QVERIFY(bound.contains(QStringLiteral("F7")));
    for (QString key : std::as_const(bound)) {
        // toString() gives the portable English name while the help uses the French one, so
        // "Shift+F5" is looked up as "Maj+F5".
        key.replace(QStringLiteral("Shift+"), QStringLiteral("Maj+"));
        // The blank after the key matters: without it "F1" would be found inside "F10", and a
        // missing F1 would go unnoticed.
        QVERIFY2(list.contains(key + QStringLiteral(" ")), qPrintable(key));
    }
    f.services.boxes.clear();
    // In Mode Vadel the paste button is hidden and so is its key.
    f.main.setModeControlsVisible(false);
    // Gives F6 something to paste, so that an empty result editor at the end really means the key
    // did nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    ui(f.main).richEdBrut->setFocus();
    // A key of the window's own, pressed after F6: once it has been seen, so has F6.
    bool markerSeen = false;
    // Waiting for something not to happen needs a limit. The marker's key is sent after F6 and
    // handled after it, so once the marker has fired F6 has had its chance.
    auto *marker = new QAction(&f.main);
    marker->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12));
    f.main.addAction(marker);
    QObject::connect(marker, &QAction::triggered, &f.main, [&markerSeen] { markerSeen = true; });
    QTest::keyClick(ui(f.main).richEdBrut, Qt::Key_F6);
    QTest::keyClick(ui(f.main).richEdBrut, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(markerSeen);
    QCOMPARE(ui(f.main).richEdTrad->wholeText(), QString());
}

// Space right after the start, or after opening a document with Ctrl+O, types a space: it never
// presses a tool-bar button (the first of which quits).
void TestDesktop::focusStartsInTheSourceEditor()
{
    Fixture f;
    QWidget *source = ui(f.main).richEdBrut;
    // Retried, because the focus arrives only when the window system has activated the window.
    QTRY_COMPARE(QApplication::focusWidget(), source);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(f.main.isVisible());
    QCOMPARE(ui(f.main).richEdBrut->wholeText(), QStringLiteral(" "));

    QTemporaryDir docs;
    const QString path = QDir(docs.path()).filePath(QStringLiteral("texte.txt"));
    QVERIFY(writeFile(path, QByteArray("Un texte.")));
    // The user Tabs away to the tool bar, then opens a document from the keyboard.
    ui(f.main).StandardToolBar->widgetForAction(ui(f.main).btnQuit)->setFocus();
    // Queued before the key is pressed, since the open command asks for its file while it handles
    // the key.
    f.services.answerFileDialog(path);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(ui(f.main).richEdBrut->wholeText(), QStringLiteral("Un texte."));
    // Opening a document has to bring the focus back from the tool bar. Otherwise the space typed
    // next would press the quit button that was focused a moment ago.
    QTRY_COMPARE(QApplication::focusWidget(), source);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(f.main.isVisible());
}

// Walks round the window with the Tab key alone and notes where the focus stops, then compares the
// stops with the buttons and editors a keyboard user needs.
void TestDesktop::tabReachesEveryToolBarButton()
{
    Fixture f;
    TMain &m = f.main;
    ui(m).EdtNbrChars->setFocus();
    QSet<QWidget *> reached;
    // 80 is an upper limit meant to take the walk all the way round. Widgets met twice do no harm,
    // as they are kept in a set.
    for (int i = 0; i < 80; ++i) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        reached.insert(focus);
        // Inside an editor a plain Tab is typed as text, so the walk would stay there for good;
        // Ctrl+Tab is the way out.
        const bool editor = focus == ui(m).richEdBrut || focus == ui(m).richEdTrad;
        QTest::keyClick(focus, Qt::Key_Tab, editor ? Qt::ControlModifier : Qt::NoModifier);
    }
    // These are actions, which cannot take the focus; the button the tool bar made for each of
    // them can.
    for (QAction *button : {ui(m).btnQuit, ui(m).btnOpen, ui(m).btnURL, ui(m).btnColorFontH,
                            ui(m).btnColorBackH, ui(m).btnColorFontB, ui(m).btnColorBackB})
        QVERIFY2(reached.contains(ui(m).StandardToolBar->widgetForAction(button)),
                 qPrintable(button->objectName()));
    for (QWidget *w : {static_cast<QWidget *>(ui(m).btnGetCursor), static_cast<QWidget *>(ui(m).btnInfo),
                       static_cast<QWidget *>(ui(m).richEdBrut), static_cast<QWidget *>(ui(m).richEdTrad),
                       static_cast<QWidget *>(ui(m).BtnCopy), static_cast<QWidget *>(ui(m).btnEnregistrer)})
        QVERIFY2(reached.contains(w), qPrintable(w->objectName()));
    // Space on a focused tool button runs its command.
    QWidget *open = ui(m).StandardToolBar->widgetForAction(ui(m).btnOpen);
    // Being reachable is not enough, so one of the buttons is also pressed from the keyboard.
    open->setFocus();
    QTest::keyClick(open, Qt::Key_Space);
    QTRY_COMPARE(f.services.fileDialogs.size(), 1);
}

void TestDesktop::controlTabLeavesTheEditors()
{
    Fixture f;
    for (QWidget *editor :
         {static_cast<QWidget *>(ui(f.main).richEdBrut), static_cast<QWidget *>(ui(f.main).richEdTrad)}) {
        editor->setFocus();
        QCOMPARE(QApplication::focusWidget(), editor);
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), editor); // a tab is typed
        QTest::keyClick(editor, Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(QApplication::focusWidget() != editor);
        editor->setFocus();
        // Qt delivers Shift+Tab as Key_Backtab, so going backwards has to be tested with that key
        // and not with Key_Tab plus Shift.
        QTest::keyClick(editor, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(QApplication::focusWidget() != editor);
    }
    // Exactly one tab in each editor: the plain Tab typed it, and neither Ctrl+Tab nor
    // Ctrl+Shift+Tab added another.
    QCOMPARE(ui(f.main).richEdBrut->wholeText(), QStringLiteral("\t"));
    QCOMPARE(ui(f.main).richEdTrad->wholeText(), QStringLiteral("\t"));
}

void TestDesktop::f10OpensTheMenuBar()
{
    Fixture f;
    ui(f.main).richEdBrut->setFocus();
    QTest::keyClick(ui(f.main).richEdBrut, Qt::Key_F10);
    QTRY_VERIFY(ui(f.main).Options1->isVisible());
    // An open menu alone does not show how it was reached, so the menu bar also has to have
    // Options as its active entry.
    QCOMPARE(f.main.menuBar()->activeAction(), ui(f.main).Options1->menuAction());
    // An open popup keeps the keyboard to itself, so it is closed and seen to be closed before the
    // editor is checked.
    ui(f.main).Options1->close();
    QTRY_VERIFY(!ui(f.main).Options1->isVisible());
    QCOMPARE(ui(f.main).richEdBrut->wholeText(), QString());
}

void TestDesktop::menusHaveMnemonics()
{
    Fixture f;
    QCOMPARE(ui(f.main).Options1->title(), QStringLiteral("&Options"));
    QCOMPARE(ui(f.main).N1->title(), QStringLiteral("&?"));
    QSet<QChar> keys;
    for (const QMenu *menu : {ui(f.main).Options1, ui(f.main).N1}) {
        // Emptied for each menu, because an Alt key has to be unique only among the entries shown
        // together.
        keys.clear();
        for (const QAction *a : menu->actions()) {
            if (a->isSeparator())
                continue;
            const qsizetype at = a->text().indexOf(QLatin1Char('&'));
            // A mark at the very end of a caption has no letter after it and gives no key, so the
            // position after it is checked as well.
            QVERIFY2(at >= 0 && at + 1 < a->text().size(), qPrintable(a->text()));
            // Compared in lower case, since Alt does not tell "&A" from "&a".
            const QChar key = a->text().at(at + 1).toLower();
            QVERIFY2(!keys.contains(key), qPrintable(a->text()));
            keys.insert(key);
        }
    }
    // Alt+O opens the Options menu.
    ui(f.main).richEdBrut->setFocus();
    QTest::keyClick(ui(f.main).richEdBrut, Qt::Key_O, Qt::AltModifier);
    QTRY_VERIFY(ui(f.main).Options1->isVisible());
    ui(f.main).Options1->close();
}

void TestDesktop::dialogsHaveMnemonics_data()
{
    QTest::addColumn<QString>("window");
    // The index of the page to show. The capture window has no page to choose, and its row carries
    // -1.
    QTest::addColumn<int>("tab");
    QTest::newRow("Préférences, first tab") << QStringLiteral("preferences") << 0;
    QTest::newRow("Préférences, update tab") << QStringLiteral("preferences") << 1;
    QTest::newRow("Préférences, translation tab") << QStringLiteral("preferences") << 2;
    QTest::newRow("capture window") << QStringLiteral("capture") << -1;
}

// Every button, tab and labelled field the user sees has its Alt key, no two the same.
void TestDesktop::dialogsHaveMnemonics()
{
    QFETCH(QString, window);
    QFETCH(int, tab);
    Fixture f;
    // Declared after the fixture and therefore destroyed before it, so the window never outlives
    // the main window it was made with.
    std::unique_ptr<QWidget> w = sorvane::testsupport::makeWindow(window, f);
    if (auto *tabs = w->findChild<QTabWidget *>())
        tabs->setCurrentIndex(tab);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QStringList captions;
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
        // The default OK button is pressed by Enter; tool-bar icons have their hints.
        if (b->isVisibleTo(w.get()) && !b->text().isEmpty() && b->text() != QStringLiteral("OK") &&
            !qobject_cast<QToolButton *>(b))
            captions << b->text();
    }
    // A label's mnemonic works only when the label has a buddy to give the focus to; the others
    // are plain text and need no key.
    for (QLabel *l : w->findChildren<QLabel *>()) {
        if (l->isVisibleTo(w.get()) && l->buddy())
            captions << l->text();
    }
    if (auto *tabs = w->findChild<QTabWidget *>()) {
        // The titles of all the tabs count on each page, because they stay visible and their Alt
        // keys work there too. A button on any page must not take one of them.
        for (int i = 0; i < tabs->count(); ++i)
            captions << tabs->tabText(i);
    }
    QVERIFY(!captions.isEmpty());
    // One set for buttons, labels and tabs together, as they all answer to Alt in the same window.
    QSet<QChar> keys;
    for (const QString &caption : std::as_const(captions)) {
        const qsizetype at = caption.indexOf(QLatin1Char('&'));
        QVERIFY2(at >= 0 && at + 1 < caption.size(), qPrintable(caption));
        const QChar key = caption.at(at + 1).toLower();
        QVERIFY2(!keys.contains(key), qPrintable(caption));
        keys.insert(key);
    }
}

// The update tab's note is a fixed text: Tab goes from control to control without stopping on it.
void TestDesktop::tabSkipsTheUpdateNote()
{
    Fixture f;
    std::unique_ptr<QWidget> w = sorvane::testsupport::makeWindow(QStringLiteral("preferences"), f);
    auto *tabs = w->findChild<QTabWidget *>();
    QVERIFY(tabs);
    // Index 1 is the update page, the same index as in the rows of dialogsHaveMnemonics_data.
    tabs->setCurrentIndex(1);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // The fixture's main window is open as well, and QApplication::focusWidget() follows the
    // active window, so without this the walk could take place in the wrong one.
    QApplication::setActiveWindow(w.get());
    QTRY_COMPARE(QApplication::activeWindow(), w.get());
    QSet<QWidget *> reached;
    for (int i = 0; i < 12; ++i) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        reached.insert(focus);
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    // Finding the button of this page among the stops shows that Tab really went through the page,
    // which gives the next check its meaning.
    QVERIFY(reached.contains(w->findChild<QWidget *>(QStringLiteral("btnVerifMaJ"))));
    QVERIFY(!reached.contains(w->findChild<QWidget *>(QStringLiteral("mmInfoZip"))));
}

// ---- Context menus --------------------------------------------------------------------------

void TestDesktop::contextMenusKeepTheirEntriesThenTheStandardOnes()
{
    Fixture f;
    // The standard entries begin with a separator, because they are added after the entries each
    // menu has of its own. The comparison fixes both the captions and their order.
    const QStringList standard{QStringLiteral("-"),        QStringLiteral("Annuler"),
                               QStringLiteral("Rétablir"), QStringLiteral("-"),
                               QStringLiteral("Couper"),   QStringLiteral("Copier"),
                               QStringLiteral("Coller"),   QStringLiteral("Supprimer"),
                               QStringLiteral("-"),        QStringLiteral("Tout sélectionner")};
    QCOMPARE(captionsOf(ui(f.main).ppMenuH),
             (QStringList{QStringLiteral("Coller directement un texte à traiter"), QStringLiteral("-"),
                          QStringLiteral("Supprimer tout le texte"), QStringLiteral("-"),
                          QStringLiteral("Annuler la dernière capture"),
                          QStringLiteral("Traduire tout le texte")} +
              standard));
    // One "Annuler" in the result menu: its own, not a second standard one.
    QStringList standardWithoutUndo = standard;
    // Index 1 is the standard "Annuler", just after the leading separator. What is left still
    // starts with that separator, followed directly by "Rétablir".
    standardWithoutUndo.removeAt(1);
    QCOMPARE(
        captionsOf(ui(f.main).ppMenuB),
        (QStringList{QStringLiteral("Enregistrer sous..."), QStringLiteral("-"), QStringLiteral("Annuler"),
                     QStringLiteral("-"), QStringLiteral("Supprimer tout le texte")} +
         standardWithoutUndo));
    QCOMPARE(captionsOf(ui(f.main).ppMenuB).count(QStringLiteral("Annuler")), 1);
    // An entry without an icon is reported by its object name, since its caption may be shared
    // with the other menu.
    for (const QMenu *menu : {ui(f.main).ppMenuH, ui(f.main).ppMenuB})
        for (const QAction *a : menu->actions())
            QVERIFY2(a->isSeparator() || !a->icon().isNull(), qPrintable(a->objectName()));
    QCOMPARE(entry(ui(f.main).ppMenuH, "stdCopy")->shortcut(), QKeySequence(QKeySequence::Copy));
}

void TestDesktop::standardEntriesFollowTheEditor_data()
{
    QTest::addColumn<bool>("source");
    QTest::newRow("source editor") << true;
    QTest::newRow("result editor") << false;
}

// Takes one editor through typing, selecting, copying, deleting, undoing, redoing and pasting,
// using only its context menu after the typing. Each step builds on the state the previous one
// left, so their order cannot be changed.
void TestDesktop::standardEntriesFollowTheEditor()
{
    QFETCH(bool, source);
    Fixture f;
    QMenu *menu = source ? ui(f.main).ppMenuH : ui(f.main).ppMenuB;
    QWidget *editor = source ? static_cast<QWidget *>(ui(f.main).richEdBrut)
                             : static_cast<QWidget *>(ui(f.main).richEdTrad);
    // Reads the editor anew at each call, so the same checks serve whichever editor the row chose.
    const auto text = [&] {
        return source ? ui(f.main).richEdBrut->wholeText() : ui(f.main).richEdTrad->wholeText();
    };
    editor->setFocus();

    // Undo, redo, cut, copy, paste, delete, select all.
    QGuiApplication::clipboard()->clear();
    // With an empty editor and an empty clipboard no entry can do anything. Emptying the clipboard
    // first is needed because it may hold text from an earlier test.
    QCOMPARE(enabling(menu), QStringLiteral("0000000"));
    QGuiApplication::clipboard()->setText(QStringLiteral("Presse-papiers"));
    // Only the fifth digit changes, as paste depends on the clipboard and not on the editor's
    // text.
    QCOMPARE(enabling(menu), QStringLiteral("0000100"));

    QTest::keyClicks(editor, QStringLiteral("Bonjour"));
    // Typing adds undo and select all. Cut, copy and delete stay off until something is selected.
    QCOMPARE(enabling(menu), QStringLiteral("1000101"));
    entry(menu, "stdSelectAll")->trigger();
    // The selection turns on cut, copy and delete. Redo, the second digit, stays off because
    // nothing has been undone yet.
    QCOMPARE(enabling(menu), QStringLiteral("1011111"));
    entry(menu, "stdCopy")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Bonjour"));
    entry(menu, "stdDelete")->trigger();
    QCOMPARE(text(), QString());
    // Goes through undoEntry() because the two menus name their undo differently.
    entry(menu, undoEntry(menu))->trigger();
    QCOMPARE(text(), QStringLiteral("Bonjour"));
    QCOMPARE(enabling(menu).at(1), QLatin1Char('1')); // redo
    entry(menu, "stdRedo")->trigger();
    QCOMPARE(text(), QString());
    // The earlier stdCopy replaced "Presse-papiers" on the clipboard, so the text that comes back
    // is "Bonjour".
    entry(menu, "stdPaste")->trigger();
    QCOMPARE(text(), QStringLiteral("Bonjour"));
}

// ---- Settings and folders -------------------------------------------------------------------

void TestDesktop::settingsLocation_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("fileBeside");
    // What the row expects: true when the settings belong in the user's folder, false when the
    // file beside the program is used.
    QTest::addColumn<bool>("userFile");
    QTest::newRow("build folder without a file beside") << QStringLiteral("build") << false << true;
    QTest::newRow("build folder with a file beside (portable)") << QStringLiteral("build") << true << false;
    QTest::newRow("installed, not writable") << QStringLiteral("installed") << false << true;
    QTest::newRow("installed folder with a file beside") << QStringLiteral("installed") << true << false;
}

// The rows show one rule: a Sorvane.ini beside the program wins, whether its folder can be written
// or not, and without one the user's file is used.
void TestDesktop::settingsLocation()
{
    QFETCH(QString, kind);
    QFETCH(bool, fileBeside);
    QFETCH(bool, userFile);
    QTemporaryDir dir;
    QString folder = dir.path();
    // Written before the folder's permissions change, since no file can be created in it
    // afterwards.
    if (fileBeside)
        QVERIFY(writeFile(QDir(folder).filePath(QStringLiteral("Sorvane.ini")), QByteArray("[BLOCK]\r\n")));
    // A folder without write permission plays the part of an installed program's folder.
    if (kind == QStringLiteral("installed"))
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const QString user =
        QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(QStringLiteral("Sorvane/Sorvane.ini"));
    QCOMPARE(platform::userSettingsFilePath(), user);
    QCOMPARE(platform::settingsFilePath(folder),
             userFile ? user : QDir(folder).filePath(QStringLiteral("Sorvane.ini")));
    // Follows the same column: a settings file may be created when the user's file is the one in
    // use, and not when a file beside the program was found.
    QCOMPARE(platform::mayCreateSettingsFile(folder), userFile);
    // Write permission is given back so that QTemporaryDir can delete the folder and its contents.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Runs the window twice from the same program folder, with a fresh settings folder, and expects
// the second run to find what the first one was told. TMain is built directly because the test
// needs to choose that folder itself.
void TestDesktop::settingsKeptFromTheFirstRun()
{
    QTemporaryDir build;
    QTemporaryDir config;
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    // A folder of its own keeps out settings written by other tests; the old value is put back at
    // the end.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    // Never passed to the windows, but alive during both runs, so that any message box they ask
    // for is recorded and can be checked at the end.
    platform::ScriptedServices services;
    {
        TMain first(build.path());
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        ui(first).EdtNbrChars->setText(QStringLiteral("321"));
        ui(first).edtFontSize->setText(QStringLiteral("15"));
        // The settings are looked for only after the window is closed and destroyed, so whatever
        // it writes on its way out is there.
        QVERIFY(first.close());
    }
    const QString user = QDir(config.path()).filePath(QStringLiteral("Sorvane/Sorvane.ini"));
    QVERIFY(QFileInfo::exists(user));
    // In Qt's permission flags 0x0077 covers the group's and the others' read, write and execute
    // bits. The result must be empty, so the folder holding the settings is private to its owner.
    QCOMPARE(QFileInfo(QFileInfo(user).absolutePath()).permissions() & 0x0077, QFile::Permissions());
    // Nothing may be left beside the program, because such a file would win over the user's one at
    // the next start.
    QVERIFY(!QFileInfo::exists(QDir(build.path()).filePath(QStringLiteral("Sorvane.ini"))));
    {
        TMain again(build.path());
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QCOMPARE(ui(again).EdtNbrChars->text(), QStringLiteral("321"));
        QCOMPARE(ui(again).edtFontSize->text(), QStringLiteral("15"));
        QVERIFY(again.close());
    }
    QVERIFY(services.boxes.isEmpty());
    qputenv("XDG_CONFIG_HOME", previous);
}

void TestDesktop::dialogsStartWhereTheUserWorks()
{
    Fixture f;
    // The list of sites is read from the program's folder, so the file has to be there before the
    // button is pressed.
    QVERIFY(writeFile(QDir(f.dir.path()).filePath(QStringLiteral("URL.txt")),
                      QByteArray("https://example.org/\r\n")));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Created if need be, because a missing Documents folder would send the dialogs to the home
    // folder, which is the other case tested below.
    QVERIFY(QDir().mkpath(documents));
    // Kept to show that no command moves the process's current folder, which would change the
    // meaning of any relative path.
    const QString startedIn = QDir::currentPath();

    // After the sites list and the help window, the dialogs still start in Documents.
    f.main.btnURLClick();
    QVERIFY(ui(f.main).lstBoxURL->isVisible());
    // Set up before the click, as the help window is modal and has to be closed from within its
    // own event loop.
    const auto answer = sorvane::testsupport::whenModal([](QWidget *) {});
    f.main.btnInfoClick();
    QVERIFY(answer.answered());
    f.main.btnOpenClick();
    QCOMPARE(f.services.fileDialogs.size(), 1);
    QCOMPARE(canonical(f.services.fileDialogs.at(0).request.folder), canonical(documents));
    QCOMPARE(QDir::currentPath(), startedIn);

    // A document opened elsewhere: both dialogs start there, the current folder never moves.
    QTemporaryDir work;
    const QString doc = QDir(work.path()).filePath(QStringLiteral("chapitre.txt"));
    QVERIFY(writeFile(doc, QByteArray("Un texte.")));
    f.services.answerFileDialog(doc);
    f.main.btnOpenClick();
    QCOMPARE(ui(f.main).richEdBrut->wholeText(), QStringLiteral("Un texte."));
    ui(f.main).richEdTrad->setWholeText(QStringLiteral("Traduit."));
    f.main.btnEnregistrerClick();
    // The first open, the second open and the save make three dialogs, so the save dialog is the
    // one at index 2.
    QCOMPARE(f.services.fileDialogs.size(), 3);
    QCOMPARE(canonical(f.services.fileDialogs.at(2).request.folder), canonical(work.path()));
    QCOMPARE(QDir::currentPath(), startedIn);

    // Without Documents, the home folder; never the program's folder.
    QVERIFY(QDir(documents).removeRecursively());
    // No remembered folder and a remembered folder that has since disappeared are treated alike:
    // both fall back to the home folder once Documents is missing.
    QCOMPARE(sorvane::app::dialogStartFolder(QString()), QDir::homePath());
    QCOMPARE(sorvane::app::dialogStartFolder(QDir(work.path()).filePath(QStringLiteral("gone"))),
             QDir::homePath());
    // Put back for the tests that run after this one in the same process.
    QVERIFY(QDir().mkpath(documents));
}

// Opens a document in an awkwardly named folder, closes the window, and starts a second one from
// the settings the first one wrote. Its open dialog has to begin in that same folder.
void TestDesktop::lastFolderKeptAcrossRuns()
{
    QTemporaryDir work;
    // Blanks and quotes at the ends of a folder's name come back as they were.
    const QString folder = QDir(work.path()).filePath(QStringLiteral(" \"Traductions\" été "));
    QVERIFY(QDir().mkpath(folder));
    const QString doc = QDir(folder).filePath(QStringLiteral("a.txt"));
    QVERIFY(writeFile(doc, QByteArray("Texte.")));
    QString settings;
    {
        // Starts from a settings file that knows only the block size, so the folder found in it
        // later can only come from this run.
        Fixture f(QByteArray("[BLOCK]\r\nSize=500\r\n"));
        f.services.answerFileDialog(doc);
        f.main.btnOpenClick();
        // Emptied before closing so that there is no document text left to ask about; no answer is
        // queued for a question here.
        ui(f.main).richEdBrut->clear();
        QVERIFY(f.main.close());
        // Read as one byte per character. The "é" of the folder's name is found in it only if the
        // file stores that letter as a single byte and not as UTF-8.
        settings = QString::fromLatin1(readFile(f.settingsPath()));
        // The value is written between an outer pair of quotes with the name's own quotes and
        // blanks kept inside, and it stands after the [OPTIONS] heading. Without the outer pair
        // the blanks at the ends could not be told from padding.
        QVERIFY2(settings.contains(QStringLiteral("\r\nDernierDossier=\"") + folder + QStringLiteral("\"\r\n")) &&
                     settings.indexOf(QStringLiteral("[OPTIONS]")) < settings.indexOf(QStringLiteral("DernierDossier")),
                 qPrintable(settings));
        QVERIFY(
            writeFile(QDir(work.path()).filePath(QStringLiteral("kept.ini")), readFile(f.settingsPath())));
    }
    // Starts from the copy in the work folder, since the first fixture and its files are gone by
    // now.
    Fixture again(readFile(QDir(work.path()).filePath(QStringLiteral("kept.ini"))));
    again.main.btnOpenClick();
    QCOMPARE(again.services.fileDialogs.size(), 1);
    // Compared as plain strings and not through canonical(), so that one lost blank or quote makes
    // the test fail.
    QCOMPARE(again.services.fileDialogs.constFirst().request.folder, folder);
}

// Supplies the main function and the QApplication that the windows need. The generated moc code
// follows in the same source file because the class is declared here and not in a header.
QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
