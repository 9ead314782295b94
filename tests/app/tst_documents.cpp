/*
 * Drives the main window's open, save, append, paste and clear commands end to end, and checks the
 * editors' text, the status panels, the boxes raised and the bytes left on disk. File dialogs and
 * questions are answered from a script, so a test queues its answers first, then runs the command,
 * then reads what was recorded. Tests build their own window and temporary folder, and share only
 * process-wide state such as the clipboard. Small texts are handled before the command returns;
 * large ones go through the background, so those tests poll with QTRY macros before they look at
 * the result.
 */
#include "app/DocumentCommands.h"
#include "app/MainWindow.h"
#include "cutting/BlockCounter.h"
#include "cutting/BlockCutter.h"
#include "cutting/SourceCut.h"
#include "platform/ScriptedServices.h"
#include "text/DisplayBreaks.h"
#include "text/TextEditors.h"
#include "text/TextFile.h"
#include "widgets/StatusPanels.h"
#include "workspace/Workspace.h"

#include "MainControls.h"
#include "MainFixture.h"
#include "Modal.h"
#include "WrappedLines.h"

#include <QLineEdit>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using sorvane::testsupport::ui;

namespace platform = sorvane::platform;

using platform::Button;
using platform::Buttons;
using platform::Icon;
using platform::ScriptedServices;

// QTest keeps table cells in QVariant, so the addColumn<Button> and QFETCH(Button, ...) below need
// the type known to the meta-type system. The macro has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(platform::Button)

namespace {

// A file that cannot be opened gives the marker "<missing>" instead of an empty array, so a
// comparison can tell an absent file from an empty one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

// A short write counts as failure, not just a failed open. The local QFile closes on return, so
// the bytes are in place for the command that runs next.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A shown main window with scripted boxes and file dialogs, working in a temporary folder
// that is also the current folder. The shared fixture fails the test when its window does not
// come up, and puts the current folder back at the end.
struct Fixture : sorvane::testsupport::MainFixture
{
    // The base fixture is built first, so its folder exists by the time it becomes the current
    // one. openDialogSettingsAndCurrentFolder and openCancelledChangesNothing rely on this as the
    // folder that must not move.
    Fixture() { QDir::setCurrent(dir.path()); }
    QString path(const QString &name) const { return dir.filePath(name); }
    // In the source bar, panel 0 holds the line count, 1 the character count and 2 messages such
    // as a decoding notice. In the result bar, panel 0 holds the line count and 1 the report of
    // the last save.
    QString sourcePanel(int i) const { return ui(main).StatusBarBrut->panelText(i); }
    QString resultPanel(int i) const { return ui(main).StatusBarTrad->panelText(i); }
};

// Messages show paths with the platform's own separators, so expected texts go through the same
// conversion. Where the separator is already "/", the path comes back unchanged.
QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// Qt Test runs the private slots in order of declaration and calls the slot with the _data suffix
// first, to fill the table its partner fetches from. The class has no fields: anything a test
// needs is built in its own body, and a clipboard text left by an earlier test must be set again
// or cleared.
class TestDocuments : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void openDialogSettingsAndCurrentFolder();
    void openCancelledChangesNothing();
    void openFailureLeavesEverything_data();
    void openFailureLeavesEverything();
    void openingALargeFileShowsItAndCountsItsLines();
    void nearlyUtf8OpensWithANotice();
    void longParagraphWalksAsOne_data();
    void longParagraphWalksAsOne();
    void linePanelFollowsBackgroundCountAndFontSize();

    void saveWithoutTextAsksNothing();
    void saveDialogSettings();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void appendToTheEnd_data();
    void appendToTheEnd();
    void pastedResultIsSavedAsUtf8();
    void newTextByKeysForgetsTheFile_data();
    void newTextByKeysForgetsTheFile();
    void largeResultIsSavedInTheBackground_data();
    void largeResultIsSavedInTheBackground();
    void failedBackgroundSaveKeepsTheText();
    void nameWithoutExtensionGetsTxt();
    void failedSaveKeepsFileAndText_data();
    void failedSaveKeepsFileAndText();

    void pasteReplacesTheSelection();
    void sourceMenuEnabling();
    void clearQuestions_data();
    void clearQuestions();
    void menuEntriesRunTheCommands();
    void commandEditsAreUndoStepsOfTheirOwn_data();
    void commandEditsAreUndoStepsOfTheirOwn();
    void typedNameFindsTheExtensionInAnyCase_data();
    void typedNameFindsTheExtensionInAnyCase();
    void commandsWaitForALoadingDocument_data();
    void commandsWaitForALoadingDocument();
};

// The rows fix the format a result is saved in after a file was opened. Windows-1252 with CR LF
// goes out as it came; UTF-8 and UTF-16 go out as UTF-8 with LF and no mark, even when the file
// had CR LF; plain ASCII keeps LF, while lone CR becomes CR LF.
void TestDocuments::roundTrip_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");    // the source editor's text, breaks as CR LF
    QTest::addColumn<QByteArray>("saved"); // the same text saved from the result editor

    // A hexadecimal escape takes in all the hex digits that follow it. "\x9Cuvre" is sound because
    // "u" is not one; a letter from a to f there would need the literal to be split.
    QTest::newRow("Windows-1252 with accents, euro and oe")
        << QByteArray("Caf\xE9 \xE0 2 \x80, l'\x9Cuvre.\r\nFin.")
        << QStringLiteral("Café à 2 €, l'œuvre.\r\nFin.")
        << QByteArray("Caf\xE9 \xE0 2 \x80, l'\x9Cuvre.\r\nFin.");
    QTest::newRow("UTF-8 without BOM, guillemets: saved in UTF-8")
        << QByteArray("\xC2\xAB Caf\xC3\xA9 \xC2\xBB\r\nFin.") << QStringLiteral("« Café »\r\nFin.")
        << QByteArray("\xC2\xAB Caf\xC3\xA9 \xC2\xBB\nFin.");
    QTest::newRow("UTF-8 with BOM: saved in UTF-8 without BOM")
        << QByteArray("\xEF\xBB\xBF\xC3\xA9t\xC3\xA9") << QStringLiteral("été")
        << QByteArray("\xC3\xA9t\xC3\xA9");
    QTest::newRow("UTF-8 outside Windows-1252: saved as UTF-8")
        << QByteArray("a \xE2\x86\x92 \xE4\xB8\xAD \xF0\x9F\x98\x80") << QStringLiteral("a → 中 \U0001F600")
        << QByteArray("a \xE2\x86\x92 \xE4\xB8\xAD \xF0\x9F\x98\x80");
    QTest::newRow("no-break spaces kept")
        << QByteArray("Quoi\xA0? Rien\xA0!") << QStringLiteral("Quoi\u00A0? Rien\u00A0!")
        << QByteArray("Quoi\xA0? Rien\xA0!");
    QTest::newRow("LF only: breaks saved as LF")
        << QByteArray("un\ndeux\n\ntrois\n") << QStringLiteral("un\r\ndeux\r\n\r\ntrois\r\n")
        << QByteArray("un\ndeux\n\ntrois\n");
    QTest::newRow("CR only: breaks saved as CR LF")
        << QByteArray("un\rdeux\r") << QStringLiteral("un\r\ndeux\r\n") << QByteArray("un\r\ndeux\r\n");
    // The length is given because the literal holds NUL bytes, and QByteArray would otherwise stop
    // at the first one. Here it is 2 bytes of mark plus 9 UTF-16 units of 2 bytes: 20.
    QTest::newRow("UTF-16LE with its mark: saved in UTF-8")
        << QByteArray("\xFF\xFE\xC9\0t\0\xE9\0\r\0\n\0F\0i\0n\0.\0", 20) << QStringLiteral("Été\r\nFin.")
        << QByteArray("\xC3\x89t\xC3\xA9\nFin.");
    // The high byte comes first, so U+4E2D is written 4E 2D. The mark and three units make 8
    // bytes.
    QTest::newRow("UTF-16BE with its mark, outside Windows-1252: saved in UTF-8")
        << QByteArray("\xFE\xFF\0a\0 \x4E\x2D", 8) << QStringLiteral("a 中") << QByteArray("a \xE4\xB8\xAD");
    // With nothing shown there is nothing to save, so this row takes the early return in
    // roundTrip().
    QTest::newRow("empty file") << QByteArray() << QString() << QByteArray();
}

// Opens the file, copies the shown text to the result editor, saves it under another name and
// opens that one again. The last step proves that the saved bytes are decoded to the same text,
// even where they differ from the original file.
void TestDocuments::roundTrip()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    QFETCH(QByteArray, saved);
    Fixture f;
    QVERIFY(writeFile(f.path(QStringLiteral("entrée.txt")), file));
    // The old text and the message in panel 2 are there to be replaced: an open that left either
    // behind would fail the comparisons after it.
    ui(f.main).richEdBrut->setWholeText(QStringLiteral("Un texte pas encore traité."));
    ui(f.main).StatusBarBrut->setPanelText(2, QStringLiteral("12 caractères capturés"));

    f.services.answerFileDialog(f.path(QStringLiteral("entrée.txt")));
    f.main.btnOpenClick();
    QVERIFY(f.services.boxes.isEmpty()); // replaced without a question
    QCOMPARE(ui(f.main).richEdBrut->wholeText(), shown);
    QCOMPARE(f.sourcePanel(2), QString());

    ui(f.main).richEdTrad->setWholeText(ui(f.main).richEdBrut->wholeText());
    f.services.answerFileDialog(f.path(QStringLiteral("sortie.txt")));
    f.main.btnEnregistrerClick();
    // The empty row ends here. The path queued for the save dialog stays unused, as the command
    // stops before asking for a name.
    if (shown.isEmpty()) {
        // Nothing to save: the absent-text message, no dialog.
        QCOMPARE(f.services.boxes.size(), qsizetype(1));
        QCOMPARE(f.services.boxes.first().title, QStringLiteral("Texte absent"));
        QVERIFY(!QFile::exists(f.path(QStringLiteral("sortie.txt"))));
        return;
    }
    QVERIFY(f.services.boxes.isEmpty());
    QCOMPARE(readFile(f.path(QStringLiteral("sortie.txt"))), saved);
    // A successful save empties the result editor, so its line panel goes back to the caption and
    // the panel beside it reports the name and the folder.
    QCOMPARE(ui(f.main).richEdTrad->textLength(), qsizetype(0));
    QCOMPARE(f.resultPanel(0), QStringLiteral("Nombre de lignes"));
    QCOMPARE(f.resultPanel(1),
             QStringLiteral("Fichier sortie.txt enregistré dans ") + nativePath(f.dir.path()));

    // And it reads back as it was shown.
    f.services.answerFileDialog(f.path(QStringLiteral("sortie.txt")));
    f.main.btnOpenClick();
    QCOMPARE(ui(f.main).richEdBrut->wholeText(), shown);
}

// Checks what the open command asks of the dialog, first with no document and then after one was
// opened.
void TestDocuments::openDialogSettingsAndCurrentFolder()
{
    Fixture f;
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("textes")));
    // The file lies in a subfolder, so the folder of the last document can be told from the
    // current folder, which is its parent.
    const QString chosen = f.path(QStringLiteral("textes/premier.txt"));
    QVERIFY(writeFile(chosen, "Premier."));
    f.services.answerFileDialog(chosen);
    f.main.btnOpenClick();
    QCOMPARE(f.services.fileDialogs.size(), qsizetype(1));
    // Taken as a copy, since the second open adds an entry to the same list and could move its
    // elements.
    const ScriptedServices::FileDialog first = f.services.fileDialogs.first();
    QVERIFY(!first.save);
    // QCOMPARE needs both sides to be of one type, hence the cast of the window to QWidget *.
    QCOMPARE(first.owner.data(), static_cast<QWidget *>(&f.main));
    QCOMPARE(first.request.title, QStringLiteral("Ouvrir le document TXT à traduire"));
    // Only the start of the filter is compared, so the list of extensions after "Tous les
    // documents" can change without touching this test.
    QVERIFY(first.request.filter.startsWith(QStringLiteral("Fichier texte  (*.TXT);;Tous les documents (")));
    QCOMPARE(first.request.defaultSuffix, QStringLiteral("TXT"));
    // With no document yet, the user's Documents folder; never the current or program folder.
    QCOMPARE(QDir(first.request.folder),
             QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    QCOMPARE(first.request.fileName, QString());
    // The current folder never moves.
    QCOMPARE(QDir::current(), QDir(f.dir.path()));

    // The next open starts there, with the file last opened.
    f.services.answerFileDialog(std::nullopt);
    f.main.btnOpenClick();
    const ScriptedServices::FileDialog second = f.services.fileDialogs.last();
    // Compared as QDir objects, not strings, so two spellings of the same folder count as equal.
    QCOMPARE(QDir(second.request.folder), QDir(f.path(QStringLiteral("textes"))));
    QCOMPARE(second.request.fileName, nativePath(chosen));
}

// An empty optional stands for a cancelled dialog. The text, the message panel and the current
// folder must then be as they were, with no box raised.
void TestDocuments::openCancelledChangesNothing()
{
    Fixture f;
    ui(f.main).richEdBrut->setWholeText(QStringLiteral("Reste."));
    ui(f.main).StatusBarBrut->setPanelText(2, QStringLiteral("7 caractères capturés"));
    f.services.answerFileDialog(std::nullopt);
    f.main.btnOpenClick();
    QCOMPARE(ui(f.main).richEdBrut->wholeText(), QStringLiteral("Reste."));
    QCOMPARE(f.sourcePanel(2), QStringLiteral("7 caractères capturés"));
    QVERIFY(f.services.boxes.isEmpty());
    QCOMPARE(QDir::current(), QDir(f.dir.path()));
}

// The rows pair a file made by the test with the sentence that must close the error message.
// "absent.txt" is the one name that is never created.
void TestDocuments::openFailureLeavesEverything_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << QStringLiteral("absent.txt")
                                  << QStringLiteral("Le fichier est introuvable.");
    QTest::newRow("a folder") << QStringLiteral("dossier.txt")
                              << QStringLiteral("C'est un dossier, pas un fichier.");
    const QString noText =
        QStringLiteral("Ce n'est pas un fichier texte : il contient des octets nuls ou des "
                       "caractères de contrôle (une image ou un programme, peut-être).");
    QTest::newRow("a picture") << QStringLiteral("image.txt") << noText;
    QTest::newRow("a NUL byte neither crashes nor truncates: refused") << QStringLiteral("nul.txt") << noText;
    QTest::newRow("a large picture, read in the background") << QStringLiteral("grande-image.txt") << noText;
    // Opening a FIFO for reading normally blocks until a writer appears, and here none ever does.
    // It has to be recognised by its type before it is opened, or the window would hang.
    QTest::newRow("a FIFO, never waited on")
        << QStringLiteral("tube.txt") << QStringLiteral("C'est un tube (FIFO), pas un fichier.");
    QTest::newRow("over 1 GiB, refused before it is read")
        << QStringLiteral("énorme.txt")
        << QStringLiteral("Le fichier est trop grand : Sorvane ouvre les fichiers d'au plus 1 Gio.");
}

// The whole set of awkward files is made for each row, and only the one named by the row is
// opened. The editor and panels are filled beforehand so that a partly applied open would show.
void TestDocuments::openFailureLeavesEverything()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    Fixture f;
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("dossier.txt")));
    // The explicit length carries the literal past its NUL bytes: 8 bytes of signature, 4 of chunk
    // length and 4 letters make 16.
    QVERIFY(writeFile(f.path(QStringLiteral("image.txt")), QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)));
    // "avant" is 5 bytes, the NUL 1 and "après" 5 in a one-byte encoding, so 11. Without the
    // length the array would end at "avant" and the row would test an ordinary file.
    QVERIFY(writeFile(f.path(QStringLiteral("nul.txt")), QByteArray("avant\0apr\xE8s", 11)));
    // 12 bytes repeated 40000 times make 480000, above the size from which a file is read in the
    // background.
    QVERIFY(writeFile(f.path(QStringLiteral("grande-image.txt")),
                      QByteArray("\x89PNG\r\n\x1A\n\0\0\0\r", 12).repeated(40000)));
    // mkfifo takes a byte path, so the name goes through Qt's encoding for file names. Mode 0600
    // lets the owner read and write.
    QCOMPARE(::mkfifo(QFile::encodeName(f.path(QStringLiteral("tube.txt"))).constData(), 0600), 0);
    {
        // Sparse: no room taken on the disk.
        QFile huge(f.path(QStringLiteral("énorme.txt")));
        // One byte over the largest size accepted. The inner block closes the file before the open
        // command sees it.
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(sorvane::text::kLargestTextFile + 1));
    }
    ui(f.main).richEdBrut->setWholeText(QStringLiteral("Reste\r\nici."));
    ui(f.main).StatusBarBrut->setPanelText(2, QStringLiteral("7 caractères capturés"));
    const QString before0 = f.sourcePanel(0);

    f.services.answerFileDialog(f.path(name));
    f.main.btnOpenClick();
    // The refusal of the large picture comes from the background, so the box may arrive after
    // btnOpenClick() has returned. For the other rows the wait ends as soon as the box is there.
    QTRY_COMPARE_WITH_TIMEOUT(f.services.boxes.size(), qsizetype(1), 60000);
    const ScriptedServices::Box box = f.services.boxes.first();
    QCOMPARE(box.text, QStringLiteral("Impossible d'ouvrir le fichier \"") + nativePath(f.path(name)) +
                           QStringLiteral("\". ") + reason);
    QCOMPARE(box.title, QStringLiteral("Sorvane"));
    QCOMPARE(box.icon, Icon::Error);
    QCOMPARE(box.buttons, Buttons::Ok);
    // A refused file must not cost the user the text already in the editor, nor change its line
    // count or the message beside it.
    QCOMPARE(ui(f.main).richEdBrut->wholeText(), QStringLiteral("Reste\r\nici."));
    QCOMPARE(f.sourcePanel(0), before0);
    QCOMPARE(f.sourcePanel(2), QStringLiteral("7 caractères capturés"));
}

// Bytes that are not valid UTF-8 do not always mean Windows-1252. With 80 well-formed accented
// lines around one stray byte, the file is still read as UTF-8 and the byte becomes U+FFFD;
// decoded as Windows-1252, each "é" would show as two characters.
void TestDocuments::nearlyUtf8OpensWithANotice()
{
    Fixture f;
    // A UTF-8 book with one stray Windows-1252 byte: its accents stay accents.
    const QByteArray line = "L'\xC3\xA9t\xC3\xA9 arriv\xC3\xA9 dans la for\xC3\xAAt.\n";
    QVERIFY(writeFile(f.path(QStringLiteral("livre.txt")), line.repeated(40) + "\x92" + line.repeated(40)));
    ui(f.main).StatusBarBrut->setPanelText(2, QStringLiteral("7 caractères capturés"));
    f.services.answerFileDialog(f.path(QStringLiteral("livre.txt")));
    f.main.btnOpenClick();
    QVERIFY(f.services.boxes.isEmpty());
    const QString shown = QStringLiteral("L'été arrivé dans la forêt.\r\n");
    QCOMPARE(ui(f.main).richEdBrut->wholeText(), shown.repeated(40) + QChar(0xFFFD) + shown.repeated(40));
    // The notice goes to the message panel and not to a box, and it gives the number of bytes
    // replaced: here 1.
    QCOMPARE(f.sourcePanel(2),
             QStringLiteral("Le fichier contient 1 octet illisible en UTF-8, remplacé par « \uFFFD »."));
}

// Compares a file read in the background with the text worked out here by a simpler route, then
// waits for the line count, which may come later than the text.
void TestDocuments::openingALargeFileShowsItAndCountsItsLines()
{
    Fixture f;
    // Larger than what is read on the spot, with breaks of every kind.
    const QByteArray paragraph = "Une longue phrase en fran\xE7"
                                 "ais, qui remplit plus d'une ligne de l'\xE9"
                                 "diteur du haut, et encore un peu. ";
    // The literal above is split after \xE7 and \xE9 because the next letters, "a" and "d", are
    // hexadecimal digits and would be taken into the escape.
    QByteArray bytes;
    int i = 0;
    // Runs until the size passes the background threshold. Paragraphs are 1 to 5 copies long and
    // the breaks take turns: i = 0 gives one copy and CR LF, i = 1 two copies and LF, i = 2 three
    // copies and CR. Text follows each break inside the file, so a lone CR never meets an LF by
    // accident.
    while (bytes.size() <= sorvane::app::kBackgroundOpenFrom) {
        bytes += paragraph.repeated(1 + i % 5);
        bytes += (i % 3 == 0) ? "\r\n" : (i % 3 == 1 ? "\n" : "\r");
        ++i;
    }
    QVERIFY(writeFile(f.path(QStringLiteral("grand.txt")), bytes));
    ui(f.main).StatusBarBrut->setPanelText(2, QStringLiteral("7 caractères capturés"));

    f.services.answerFileDialog(f.path(QStringLiteral("grand.txt")));
    f.main.btnOpenClick();
    QTRY_VERIFY_WITH_TIMEOUT(!ui(f.main).richEdBrut->isLoading(), 60000);
    QVERIFY(f.services.boxes.isEmpty());
    QCOMPARE(f.sourcePanel(2), QString());
    // Latin-1 is enough here, as "ç" and "é" have the same bytes in Windows-1252. The order of the
    // replacements matters: CR LF is folded to LF first, or the pair would be counted as two
    // breaks; only then are all breaks widened to CR LF.
    const QString expected = QString::fromLatin1(bytes)
                                 .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                 .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                                 .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // With the lengths compared first, a lost or doubled break shows up as two numbers before the
    // texts themselves are tested for equality.
    QCOMPARE(ui(f.main).richEdBrut->textLength(), expected.size());
    QVERIFY(ui(f.main).richEdBrut->wholeText() == expected);

    // The line panel gives the exact count once it is known: that of a fresh layout of the text.
    const QString lines =
        QString::number(sorvane::testsupport::wrappedLines(expected, *ui(f.main).richEdBrut)) +
        QStringLiteral(" lignes");
    // Loading and counting end separately, so the panel is polled until it shows the final figure.
    QTRY_COMPARE_WITH_TIMEOUT(f.sourcePanel(0), lines, 60000);
}

// The sizes are the least number of characters in the long paragraph. The second is 40000 above
// the threshold, and its no-break spaces and accents make the UTF-8 file larger still.
void TestDocuments::longParagraphWalksAsOne_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("read at once") << 60000;
    QTest::newRow("read in the background") << int(sorvane::app::kBackgroundOpenFrom) + 40000;
}

void TestDocuments::longParagraphWalksAsOne()
{
    // A page pasted from a PDF: one paragraph of many blocks' worth, held in display blocks. It
    // opens, counts and captures block by block exactly as the one paragraph it is.
    QFETCH(int, size);
    Fixture f;
    QString paragraph;
    // Numbering the sentences makes them all different, so a piece that is lost, repeated or out
    // of place changes the text.
    for (int i = 0; paragraph.size() < size; ++i)
        paragraph += QStringLiteral("Phrase numéro %1, sans retour à la ligne\u00A0! ").arg(i);
    const QString text = QStringLiteral("Titre.\r\n") + paragraph + QStringLiteral("\r\nFin du texte.");
    QVERIFY(writeFile(f.path(QStringLiteral("page.txt")), text.toUtf8()));
    f.services.answerFileDialog(f.path(QStringLiteral("page.txt")));
    f.main.btnOpenClick();
    QTRY_VERIFY_WITH_TIMEOUT(!ui(f.main).richEdBrut->isLoading(), 60000);
    // The document does hold extra breaks for display, more than 5 of them. The next two checks
    // show that textLength() and wholeText() leave them out.
    QVERIFY(sorvane::text::displayBreakCount(ui(f.main).richEdBrut->document()) > 5);
    QCOMPARE(ui(f.main).richEdBrut->textLength(), text.size());
    QVERIFY(ui(f.main).richEdBrut->wholeText() == text);

    // The rest is an empty optional until the counter has finished. It must have a value before it
    // is dereferenced below.
    QTRY_VERIFY(f.main.blockCounter().rest().has_value());
    // The reference count is taken directly on the text, with the window's own cut settings, so it
    // does not depend on how the editor stores the paragraph.
    const sorvane::cutting::BlockCount expected =
        sorvane::cutting::countBlocks(text, sorvane::cutting::cutSettings(f.main.workspace()), sorvane::cutting::kShortestCapture);
    QCOMPARE(f.main.blockCounter().rest()->blocks, expected.blocks);
    ui(f.main).CheckBoxCapture->setChecked(true);
    QString taken;
    int captures = 0;
    // Captures until a box appears or the rest is shorter than the shortest capture. The limit of
    // 1000 ends the loop if a capture were to take nothing.
    while (f.services.boxes.isEmpty() && ui(f.main).richEdBrut->textLength() >= sorvane::cutting::kShortestCapture && captures < 1000) {
        ui(f.main).BtnCopy->click();
        taken += f.main.workspace().lastBlock;
        ++captures;
    }
    QCOMPARE(captures, int(expected.blocks));
    // Blocks taken plus what is left must give the original text again: nothing dropped or doubled
    // at the cuts, and no display break slipped in.
    QCOMPARE(taken + ui(f.main).richEdBrut->wholeText(), text);
}

// Follows the line panel through both ways of counting: at once, and in the background with "…"
// shown in the meantime.
void TestDocuments::linePanelFollowsBackgroundCountAndFontSize()
{
    Fixture f;
    sorvane::text::SourceEditor *editor = ui(f.main).richEdBrut;
    // The count of a fresh layout of the editor's text in its font and width.
    const auto expectedLines = [&] {
        // The lambda captures by reference and lays the text out anew on each call, so it follows
        // the font size and text of the moment.
        return QString::number(sorvane::testsupport::wrappedLines(editor->wholeText(), *editor)) +
               QStringLiteral(" lignes");
    };
    const QString text =
        QStringLiteral("Une phrase assez longue pour passer à la ligne dans l'éditeur du haut, et plus.\r\n")
            .repeated(60);

    // Counted at once: a size change gives the new count without waiting for an edit.
    editor->setWholeText(text);
    QCOMPARE(f.sourcePanel(0), expectedLines());
    // Kept to prove that the larger font really changes the count. Without that, a panel that was
    // never refreshed could pass the comparison.
    const QString small = f.sourcePanel(0);
    ui(f.main).edtFontSize->setText(QStringLiteral("20"));
    QCOMPARE(editor->font().pointSize(), 20);
    QCOMPARE(f.sourcePanel(0), expectedLines());
    QVERIFY(f.sourcePanel(0) != small);

    // Counted in the background: "…" until the count is known.
    editor->setBackgroundCountFrom(0);
    // A threshold of 0 sends even this short text to the background. The two checks that follow
    // come straight after the change, before any wait lets events through, so they see the pending
    // state.
    ui(f.main).edtFontSize->setText(QStringLiteral("9"));
    QVERIFY(editor->isCounting());
    QVERIFY(f.sourcePanel(0).startsWith(QStringLiteral("…")));
    QTRY_COMPARE(f.sourcePanel(0), expectedLines());
    // Twice the text needs another count, so the panel must go back to "…" and not keep the figure
    // it had just reached.
    editor->setWholeText(text + text);
    QVERIFY(f.sourcePanel(0).startsWith(QStringLiteral("…")));
    QTRY_COMPARE(f.sourcePanel(0), expectedLines());
}

// The check for an empty result comes before the dialog: no name is asked for, and none is queued
// here.
void TestDocuments::saveWithoutTextAsksNothing()
{
    Fixture f;
    f.main.btnEnregistrerClick();
    QVERIFY(f.services.fileDialogs.isEmpty());
    QCOMPARE(f.services.boxes.size(), qsizetype(1));
    const ScriptedServices::Box box = f.services.boxes.first();
    QCOMPARE(box.text, QStringLiteral("Le texte est absent, par conséquent l'enregistrement est inutile."));
    QCOMPARE(box.title, QStringLiteral("Texte absent"));
    QCOMPARE(box.icon, Icon::Information);
    QCOMPARE(box.buttons, Buttons::Ok);
}

// Saves once and cancels once, to see how the first request differs from the one that follows a
// saved file.
void TestDocuments::saveDialogSettings()
{
    Fixture f;
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("sorties")));
    ui(f.main).richEdTrad->setWholeText(QStringLiteral("Traduit."));
    f.services.answerFileDialog(f.path(QStringLiteral("sorties/un.txt")));
    f.main.btnEnregistrerClick();
    // The editor has to be filled again, as the first save emptied it; an empty one would stop the
    // second save before its dialog.
    ui(f.main).richEdTrad->setWholeText(QStringLiteral("Encore."));
    f.services.answerFileDialog(std::nullopt);
    f.main.btnEnregistrerClick();

    QCOMPARE(f.services.fileDialogs.size(), qsizetype(2));
    const ScriptedServices::FileDialog first = f.services.fileDialogs.first();
    QVERIFY(first.save);
    QCOMPARE(first.owner.data(), static_cast<QWidget *>(&f.main));
    QCOMPARE(first.request.title, QStringLiteral("Enregistrer votre document traduit"));
    QCOMPARE(first.request.filter,
             QStringLiteral("Fichiers TXT (*.txt);;Document ODF (*.odt);;Document Word (*.docx);;"
                            "Page web (*.html);;Markdown (*.md)"));
    QCOMPARE(first.request.defaultSuffix, QStringLiteral("TXT"));
    QCOMPARE(QDir(first.request.folder),
             QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    QCOMPARE(first.request.fileName, QString());
    // The next save starts in the folder of the last chosen file, with an empty name.
    const ScriptedServices::FileDialog second = f.services.fileDialogs.last();
    QCOMPARE(QDir(second.request.folder), QDir(f.path(QStringLiteral("sorties"))));
    QCOMPARE(second.request.fileName, QString());
    // Cancelled: nothing written, nothing cleared.
    QCOMPARE(ui(f.main).richEdTrad->wholeText(), QStringLiteral("Encore."));
    // The file still holds the first text, which shows that the cancelled save did not fall back
    // on the previous name.
    QCOMPARE(readFile(f.path(QStringLiteral("sorties/un.txt"))), QByteArray("Traduit."));
}

// "Annuler" has the same outcome as "Non": the save is given up, the file and the text stay. The
// fourth button, which appends, has its own test in appendToTheEnd().
void TestDocuments::overwriteQuestion_data()
{
    QTest::addColumn<Button>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("Oui replaces") << Button::Yes << true;
    QTest::newRow("Non keeps the file") << Button::No << false;
    QTest::newRow("Annuler keeps the file") << Button::Cancel << false;
}

// Saves over an existing file with the answer from the row, then checks that a refusal leaves no
// trace on later saves.
void TestDocuments::overwriteQuestion()
{
    QFETCH(Button, answer);
    QFETCH(bool, replaced);
    Fixture f;
    const QString target = f.path(QStringLiteral("traduit.txt"));
    QVERIFY(writeFile(target, "ancien"));
    ui(f.main).richEdTrad->setWholeText(QStringLiteral("nouveau"));
    const QString panelBefore = f.resultPanel(1);

    f.services.answerFileDialog(target);
    // Two answers are queued for one command: the path for the file dialog, then the button for
    // the question it leads to.
    f.services.answer(answer);
    f.main.btnEnregistrerClick();
    QCOMPARE(f.services.boxes.size(), qsizetype(1));
    const ScriptedServices::Box box = f.services.boxes.first();
    QCOMPARE(box.text, QStringLiteral("ATTENTION : le fichier \"traduit.txt\" existe déjà !\r\n\r\n"
                                      "Désirez-vous le remplacer ?"));
    QCOMPARE(box.title, QStringLiteral("Remplacement de fichiers..."));
    QCOMPARE(box.icon, Icon::Warning);
    QCOMPARE(box.buttons, Buttons::YesNoCancelAppend);
    // The index counts from 0 in the order Oui, Non, Annuler, append, so a hasty Enter keeps the
    // file.
    QCOMPARE(box.defaultButton, 1); // Non
    QCOMPARE(box.owner.data(), static_cast<QWidget *>(&f.main));

    if (replaced) {
        QCOMPARE(readFile(target), QByteArray("nouveau"));
        QCOMPARE(ui(f.main).richEdTrad->textLength(), qsizetype(0));
        QCOMPARE(f.resultPanel(1),
                 QStringLiteral("Fichier traduit.txt enregistré dans ") + nativePath(f.dir.path()));
        return;
    }
    QCOMPARE(readFile(target), QByteArray("ancien"));
    QCOMPARE(ui(f.main).richEdTrad->wholeText(), QStringLiteral("nouveau"));
    QCOMPARE(f.resultPanel(1), panelBefore);

    // The answer held for that save only: a new name asks nothing, an existing one asks again.
    f.services.answerFileDialog(f.path(QStringLiteral("autre.txt")));
    f.main.btnEnregistrerClick();
    // Still the one box from before: saving under a free name raised no question. That save
    // emptied the editor, so it is filled again before the next one.
    QCOMPARE(f.services.boxes.size(), qsizetype(1));
    QCOMPARE(readFile(f.path(QStringLiteral("autre.txt"))), QByteArray("nouveau"));
    ui(f.main).richEdTrad->setWholeText(QStringLiteral("nouveau"));
    f.services.answerFileDialog(target);
    f.services.answer(Button::No);
    f.main.btnEnregistrerClick();
    QCOMPARE(f.services.boxes.size(), qsizetype(2));

    // The published check asks about the name it is given, not the one the last save chose.
    QVERIFY(f.main.VerifEcrasement(f.path(QStringLiteral("jamais.txt"))));
    // For a name that does not exist the check returns true without asking. For an existing one it
    // returns what the user decides, so "Non" gives false.
    QCOMPARE(f.services.boxes.size(), qsizetype(2));
    f.services.answer(Button::No);
    QVERIFY(!f.main.VerifEcrasement(f.path(QStringLiteral("autre.txt"))));
    QCOMPARE(f.services.boxes.size(), qsizetype(3));
    QVERIFY(f.services.boxes.last().text.contains(QStringLiteral("\"autre.txt\"")));
}

// The rows show that the existing file decides: the added text takes its encoding, byte order and
// breaks, whatever the result editor holds. A text that cannot be written in that encoding is
// refused whole.
void TestDocuments::appendToTheEnd_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QByteArray>("after"); // empty: refused, the file untouched
    QTest::newRow("Windows-1252 CR LF file keeps its encoding and breaks")
        << QByteArray("Matin \xE9t\xE9.\r\n") << QStringLiteral("Soir\u00A0: fin.\r\nŒuvre.")
        << QByteArray("Matin \xE9t\xE9.\r\nSoir\xA0: fin.\r\n\x8Cuvre.");
    QTest::newRow("UTF-8 LF file keeps its encoding and breaks")
        << QByteArray("Matin \xC3\xA9t\xC3\xA9.\n") << QStringLiteral("Soir → fin.\r\nDeux.")
        << QByteArray("Matin \xC3\xA9t\xC3\xA9.\nSoir \xE2\x86\x92 fin.\nDeux.");
    // The missing break is added before the text, otherwise the two would run together as "Matin
    // été.Soir.". The file has no break to copy, and CR LF is used.
    QTest::newRow("a file not ending with a break gets one first")
        << QByteArray("Matin \xE9t\xE9.") << QStringLiteral("Soir.")
        << QByteArray("Matin \xE9t\xE9.\r\nSoir.");
    // ASCII bytes mean the same in UTF-8, so adding UTF-8 to such a file keeps all of it readable
    // in a single encoding.
    QTest::newRow("an ASCII file takes characters outside Windows-1252 as UTF-8")
        << QByteArray("Matin.\n") << QStringLiteral("中.") << QByteArray("Matin.\n\xE4\xB8\xAD.");
    // 10 bytes before and 30 after: ten units of 2 bytes are added, with the euro sign U+20AC
    // stored low byte first as AC 20. The mark at the start is not written a second time.
    QTest::newRow("UTF-16LE CR LF file keeps its byte order, mark and breaks")
        << QByteArray("\xFF\xFEM\0a\0\r\0\n\0", 10) << QStringLiteral("Été €\r\nfin")
        << QByteArray("\xFF\xFEM\0a\0\r\0\n\0\xC9\0t\0\xE9\0 \0\xAC\x20\r\0\n\0f\0i\0n\0", 30);
    QTest::newRow("UTF-16BE LF file keeps its byte order and breaks")
        << QByteArray("\xFE\xFF\0M\0\n", 6) << QStringLiteral("中\r\nfin")
        << QByteArray("\xFE\xFF\0M\0\n\x4E\x2D\0\n\0f\0i\0n", 16);
    // The bytes E9 make this a Windows-1252 file, which has no code for either "→" or "中".
    QTest::newRow("a result that does not fit the file's encoding is refused")
        << QByteArray("Matin \xE9t\xE9.\r\n") << QStringLiteral("Soir → 中.") << QByteArray();
}

// Runs one append, and reads an empty "after" as a refusal that must leave the file, the text and
// the panel alone.
void TestDocuments::appendToTheEnd()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, result);
    QFETCH(QByteArray, after);
    Fixture f;
    const QString target = f.path(QStringLiteral("livre.txt"));
    QVERIFY(writeFile(target, file));
    ui(f.main).richEdTrad->setWholeText(result);
    const QString panelBefore = f.resultPanel(1);
    f.services.answerFileDialog(target);
    f.services.answer(Button::Append);
    f.main.btnEnregistrerClick();
    if (after.isEmpty()) {
        // The first box is the question about the existing file, the second the refusal.
        QCOMPARE(f.services.boxes.size(), qsizetype(2));
        const ScriptedServices::Box refusal = f.services.boxes.last();
        QCOMPARE(refusal.icon, Icon::Error);
        // The message must name the file's encoding and a character that does not fit: "→", the
        // first such one in the text.
        QVERIFY2(refusal.text.contains(QStringLiteral("Windows-1252")) &&
                     refusal.text.contains(QStringLiteral("\"→\"")),
                 qPrintable(refusal.text));
        QCOMPARE(readFile(target), file);
        QCOMPARE(ui(f.main).richEdTrad->wholeText(), result);
        QCOMPARE(f.resultPanel(1), panelBefore);
        return;
    }
    QCOMPARE(f.services.boxes.size(), qsizetype(1));
    QCOMPARE(readFile(target), after);
    QCOMPARE(ui(f.main).richEdTrad->textLength(), qsizetype(0));
    QCOMPARE(f.resultPanel(1),
             QStringLiteral("Fichier livre.txt enregistré dans ") + nativePath(f.dir.path()));
}

void TestDocuments::pastedResultIsSavedAsUtf8()
{
    // A source pasted after an opened one: the result follows the pasted text, not the old file.
    Fixture f;
    // Windows-1252 with CR LF, the format the result would be saved in if the window still went by
    // this file.
    QVERIFY(writeFile(f.path(QStringLiteral("doc.txt")), "Un \xE9t\xE9.\r\n"));
    f.services.answerFileDialog(f.path(QStringLiteral("doc.txt")));
    f.main.btnOpenClick();
    // Answers the question that clearing the upper editor raises.
    f.services.answer(Button::Yes);
    f.main.Supprimertoutletexte1Click();
    QCOMPARE(ui(f.main).richEdBrut->textLength(), qsizetype(0));
    QGuiApplication::clipboard()->setText(QStringLiteral("Collé.\r\nFin."));
    f.main.btnPasteClick();
    ui(f.main).richEdTrad->setWholeText(QStringLiteral("Été.\r\nFin."));
    f.services.answerFileDialog(f.path(QStringLiteral("sortie.txt")));
    f.main.btnEnregistrerClick();
    // UTF-8 and LF: "É" is C3 89 here, while the opened file's format would have given C9 and CR
    // LF.
    QCOMPARE(readFile(f.path(QStringLiteral("sortie.txt"))), QByteArray("\xC3\x89t\xC3\xA9.\nFin."));
}

// The first column is a list of steps separated by spaces, which the test plays in turn. Two
// outcomes are possible for the same result text: the opened file's format or that of a pasted
// text.
void TestDocuments::newTextByKeysForgetsTheFile_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QByteArray>("saved");
    const QByteArray asFile("\xC9t\xE9.\r\nFin.");
    const QByteArray asPasted("\xC3\x89t\xC3\xA9.\nFin.");
    QTest::newRow("Ctrl+A, Delete, Ctrl+V: a new text") << QStringLiteral("all delete paste") << asPasted;
    QTest::newRow("Ctrl+A, Ctrl+V: a new text") << QStringLiteral("all paste") << asPasted;
    QTest::newRow("Ctrl+A, then typing: a new text") << QStringLiteral("all type") << asPasted;
    // Undo brings back the file's own text, so its format must come back with it, although the
    // editor was empty in between.
    QTest::newRow("Ctrl+A, Delete, Ctrl+Z: the file's text again")
        << QStringLiteral("all delete undo") << asFile;
    QTest::newRow("typing inside the text: still the file's") << QStringLiteral("type") << asFile;
    QTest::newRow("the last block captured, then Maj+F5: still the file's")
        << QStringLiteral("capture takeback") << asFile;
    QTest::newRow("Ctrl+A, then F5: a capture, still the file's") << QStringLiteral("all f5") << asFile;
}

// Through the keys a user presses in the source editor: a text put in place of the whole one is
// no longer the file's, so the result is saved by the rule of a pasted text; an undo, an edit or
// a step back keeps the file's format.
void TestDocuments::newTextByKeysForgetsTheFile()
{
    QFETCH(QString, keys);
    QFETCH(QByteArray, saved);
    Fixture f;
    QVERIFY(writeFile(f.path(QStringLiteral("doc.txt")), "Un \xE9t\xE9 chaud et sec.\r\n"));
    f.services.answerFileDialog(f.path(QStringLiteral("doc.txt")));
    f.main.btnOpenClick();
    QTRY_COMPARE(ui(f.main).richEdBrut->wholeText(), QStringLiteral("Un été chaud et sec.\r\n"));
    QPlainTextEdit *source = ui(f.main).richEdBrut;
    source->setFocus();
    // With the cursor at the end and nothing selected, "type" alone adds to the text. After "all"
    // the same keys replace the whole of it, which is what separates those two rows.
    source->moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setText(QStringLiteral("Collé."));
    // A word that is not listed below does nothing, so a new step needs its own branch.
    for (const QString &key : keys.split(QLatin1Char(' '))) {
        if (key == QStringLiteral("all"))
            QTest::keyClick(source, Qt::Key_A, Qt::ControlModifier);
        else if (key == QStringLiteral("delete"))
            QTest::keyClick(source, Qt::Key_Delete);
        else if (key == QStringLiteral("paste"))
            QTest::keyClick(source, Qt::Key_V, Qt::ControlModifier);
        else if (key == QStringLiteral("undo"))
            QTest::keyClick(source, Qt::Key_Z, Qt::ControlModifier);
        else if (key == QStringLiteral("type"))
            QTest::keyClicks(source, QStringLiteral("abc"));
        else if (key == QStringLiteral("capture"))
            f.main.BtnCopyClick();
        else if (key == QStringLiteral("takeback"))
            QTest::keyClick(source, Qt::Key_F5, Qt::ShiftModifier);
        else if (key == QStringLiteral("f5")) {
            // With the whole text selected, F5 must still count as one capture and not as a
            // replacement of the selection. The number of blocks taken goes up by exactly 1.
            const qsizetype before = f.main.workspace().walk.taken();
            QTest::keyClick(source, Qt::Key_F5);
            QCOMPARE(f.main.workspace().walk.taken(), before + 1);
        }
    }
    f.services.boxes.clear();
    // Accents and a break are both needed in the result, since the two formats differ only in
    // those bytes.
    ui(f.main).richEdTrad->setWholeText(QStringLiteral("Été.\r\nFin."));
    f.services.answerFileDialog(f.path(QStringLiteral("sortie.txt")));
    f.main.btnEnregistrerClick();
    QCOMPARE(readFile(f.path(QStringLiteral("sortie.txt"))), saved);
}

// The sizes are set relative to the threshold, so the rows keep taking the background path if it
// changes. Both large rows have the same size and differ only in whether the text was laid out
// before the save.
void TestDocuments::largeResultIsSavedInTheBackground_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("laidOut");
    const int large = int(sorvane::app::kBackgroundSaveFrom);
    QTest::newRow("nominal: just above the size saved in the background") << large + 300 << false;
    // Emptied a slice at a time from its end once laid out; at once while it is not yet.
    QTest::newRow("several slices, laid out") << 6 * large + 1000 << true;
    QTest::newRow("several slices, not laid out yet") << 6 * large + 1000 << false;
}

void TestDocuments::largeResultIsSavedInTheBackground()
{
    QFETCH(int, size);
    QFETCH(bool, laidOut);
    Fixture f;
    const QString sentence = QStringLiteral("Une phrase traduite\u00A0! Été.\r\n");
    // The division rounds down, and the extra copy takes the text past the size asked for. With 28
    // characters a sentence, a size of 300 would give 11 copies, or 308 characters.
    const QString result = sentence.repeated(size / int(sentence.size()) + 1);
    ui(f.main).richEdTrad->setWholeText(result);
    // The call is made for its effect on the layout; the size it returns is not used.
    if (laidOut)
        ui(f.main).richEdTrad->document()->documentLayout()->documentSize();
    f.services.answerFileDialog(f.path(QStringLiteral("grand.txt")));
    f.main.btnEnregistrerClick();
    // Until the file is on disk, the text stays and cannot be changed.
    QVERIFY(ui(f.main).richEdTrad->isReadOnly());
    QCOMPARE(ui(f.main).richEdTrad->textLength(), result.size());
    // The editor is emptied only after the file is written, so an empty editor is the sign to wait
    // for before reading the file.
    QTRY_COMPARE_WITH_TIMEOUT(ui(f.main).richEdTrad->textLength(), qsizetype(0), 30000);
    QVERIFY(!ui(f.main).richEdTrad->isReadOnly());
    QVERIFY(f.services.boxes.isEmpty());
    // No file was opened in this window, so the result is saved by the rule for pasted text: UTF-8
    // with LF.
    QString expected = result;
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QCOMPARE(readFile(f.path(QStringLiteral("grand.txt"))), expected.toUtf8());
    QCOMPARE(f.resultPanel(1),
             QStringLiteral("Fichier grand.txt enregistré dans ") + nativePath(f.dir.path()));
    // Emptied without an undo step, the editor edits and undoes as before.
    QTextDocument *doc = ui(f.main).richEdTrad->document();
    // The saved text must not come back through undo. The steps after this check that undo itself
    // still works: "abc" is typed, then taken back to an empty editor.
    QVERIFY(!doc->isUndoAvailable());
    ui(f.main).richEdTrad->setFocus();
    QTest::keyClicks(ui(f.main).richEdTrad, QStringLiteral("abc"));
    QCOMPARE(ui(f.main).richEdTrad->wholeText(), QStringLiteral("abc"));
    QVERIFY(doc->isUndoAvailable());
    ui(f.main).richEdTrad->undo();
    QCOMPARE(ui(f.main).richEdTrad->textLength(), qsizetype(0));
}

// If a background save fails, the text must be complete and open to editing again, since it was
// locked while the save ran.
void TestDocuments::failedBackgroundSaveKeepsTheText()
{
    Fixture f;
    // A sentence is 13 characters with its CR LF. The division drops up to 12 of them, and the 10
    // extra copies carry the text well past the threshold.
    const QString result =
        QStringLiteral("Une phrase.\r\n").repeated(int(sorvane::app::kBackgroundSaveFrom / 13) + 10);
    ui(f.main).richEdTrad->setWholeText(result);
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("pris.txt"))); // a folder holds the name
    f.services.answerFileDialog(f.path(QStringLiteral("pris.txt")));
    f.main.btnEnregistrerClick();
    // The single box is the error itself: a folder of that name does not raise the question about
    // replacing a file.
    QTRY_COMPARE_WITH_TIMEOUT(f.services.boxes.size(), qsizetype(1), 30000);
    QCOMPARE(f.services.boxes.first().icon, Icon::Error);
    QVERIFY(!ui(f.main).richEdTrad->isReadOnly());
    QCOMPARE(ui(f.main).richEdTrad->wholeText(), result);
}

// The chosen name has no extension, and the file takes the default suffix in upper case. Names
// here are compared exactly, so "traduction.txt" would not do.
void TestDocuments::nameWithoutExtensionGetsTxt()
{
    Fixture f;
    ui(f.main).richEdTrad->setWholeText(QStringLiteral("Texte."));
    f.services.answerFileDialog(f.path(QStringLiteral("traduction")));
    f.main.btnEnregistrerClick();
    QCOMPARE(readFile(f.path(QStringLiteral("traduction.TXT"))), QByteArray("Texte."));
    QVERIFY(!QFile::exists(f.path(QStringLiteral("traduction"))));
    QCOMPARE(f.resultPanel(1),
             QStringLiteral("Fichier traduction.TXT enregistré dans ") + nativePath(f.dir.path()));
}

// The two rows fail at different points: the folder before anything can be written, the size limit
// in the middle of writing.
void TestDocuments::failedSaveKeepsFileAndText_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder stands where the file goes")
        << false << QStringLiteral("Un dossier porte déjà ce nom.");
    QTest::newRow("the disk is full (file-size limit)")
        << true
        << QStringLiteral(
               "L'écriture a échoué : le disque est peut-être plein, ou le fichier trop grand pour lui.");
}

void TestDocuments::failedSaveKeepsFileAndText()
{
    QFETCH(bool, fullDisk);
    QFETCH(QString, reason);
    Fixture f;
    const QString target = f.path(QStringLiteral("traduit.txt"));
    const QByteArray original = "ancien contenu, gardé octet pour octet";
    if (fullDisk)
        QVERIFY(writeFile(target, original));
    else
        QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("traduit.txt")));
    // 2000 lines of 38 characters, 76000 in all, go far beyond the limit of 1024 bytes set below.
    // The box is read without waiting, so the text also has to stay under the size saved in the
    // background.
    const QString text = QStringLiteral("Une phrase traduite et assez longue.\r\n").repeated(2000);
    ui(f.main).richEdTrad->setWholeText(text);
    const QString panel0 = f.resultPanel(0);
    const QString panel1 = f.resultPanel(1);

    f.services.answerFileDialog(target);
    // Needed where the target is an existing file, which raises the question about replacing it
    // before the write is tried.
    f.services.answer(Button::Yes);
    if (fullDisk) {
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit low = saved;
        // Only the soft limit is lowered. The hard one stays, which is what lets the process raise
        // the soft limit again.
        low.rlim_cur = 1024;
        // Writing past the limit sends SIGXFSZ, which ends the process by default. Once ignored,
        // the write fails with an error, as on a full disk.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // The outcome is kept in a variable and checked later. QVERIFY returns from the function
        // when it fails, which at this point would leave the low limit and the ignored signal to
        // the tests that follow.
        const bool lowered = setrlimit(RLIMIT_FSIZE, &low) == 0;
        f.main.btnEnregistrerClick();
        const bool restored = setrlimit(RLIMIT_FSIZE, &saved) == 0;
        std::signal(SIGXFSZ, previousHandler);
        QVERIFY(lowered);
        QVERIFY(restored);
    } else {
        f.main.btnEnregistrerClick();
    }

    // The last box is the one to read, since the question about the existing file comes before the
    // error when the disk is full.
    const ScriptedServices::Box box = f.services.boxes.last();
    QCOMPARE(box.text, QStringLiteral("Impossible de créer le fichier \"") + nativePath(target) +
                           QStringLiteral("\". ") + reason);
    QCOMPARE(box.title, QStringLiteral("Sorvane"));
    QCOMPARE(box.icon, Icon::Error);
    QCOMPARE(box.buttons, Buttons::Ok);
    QCOMPARE(ui(f.main).richEdTrad->wholeText(), text);
    QCOMPARE(f.resultPanel(0), panel0);
    QCOMPARE(f.resultPanel(1), panel1);
    // The old content has to survive byte for byte, so the target must not be emptied or
    // overwritten before the new text is completely written.
    if (fullDisk)
        QCOMPARE(readFile(target), original);
    else
        QVERIFY(QFileInfo(target).isDir());
    // No half-written copy left beside it.
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("traduit.txt")});
}

// Pastes two lines over a selected word and checks that the text on both sides stays, and that the
// panels follow.
void TestDocuments::pasteReplacesTheSelection()
{
    Fixture f;
    ui(f.main).richEdBrut->setWholeText(QStringLiteral("Début XXX fin."));
    QTextCursor cursor = ui(f.main).richEdBrut->textCursor();
    // "Début " takes positions 0 to 5, so 6 to 9 covers "XXX". The first call sets the anchor, the
    // second moves only the cursor.
    cursor.setPosition(6);
    cursor.setPosition(9, QTextCursor::KeepAnchor);
    ui(f.main).richEdBrut->setTextCursor(cursor);
    QGuiApplication::clipboard()->setText(QStringLiteral("collé\r\nici\u00A0!"));
    f.main.btnPasteClick();
    QCOMPARE(ui(f.main).richEdBrut->wholeText(), QStringLiteral("Début collé\r\nici\u00A0! fin."));
    QCOMPARE(f.sourcePanel(0), QStringLiteral("2 lignes"));
    // The break counts as two characters: "Début collé" is 11, CR LF 2, "ici", the no-break space
    // and "!" 5, and " fin." 5, which makes 23.
    QCOMPARE(f.sourcePanel(1), QStringLiteral("23 caractères"));
}

// The entries are enabled or disabled by ppMenuHPopup(), so it is called again after each change
// to the editor or the clipboard.
void TestDocuments::sourceMenuEnabling()
{
    Fixture f;
    // The clipboard outlives the windows of earlier tests, and a text left there would enable the
    // paste entry.
    QGuiApplication::clipboard()->clear();
    f.main.ppMenuHPopup();
    QVERIFY(!ui(f.main).Supprimertoutletexte1->isEnabled());
    QVERIFY(!ui(f.main).itemPaste->isEnabled());

    ui(f.main).richEdBrut->setWholeText(QStringLiteral("Du texte."));
    QGuiApplication::clipboard()->setText(QStringLiteral("presse-papiers"));
    f.main.ppMenuHPopup();
    QVERIFY(ui(f.main).Supprimertoutletexte1->isEnabled());
    QVERIFY(ui(f.main).itemPaste->isEnabled());

    ui(f.main).richEdBrut->clear();
    f.main.ppMenuHPopup();
    QVERIFY(!ui(f.main).Supprimertoutletexte1->isEnabled());
}

void TestDocuments::clearQuestions_data()
{
    QTest::addColumn<bool>("upper");
    QTest::addColumn<Button>("answer");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("upper editor, Oui") << true << Button::Yes << true;
    QTest::newRow("upper editor, Non") << true << Button::No << false;
    QTest::newRow("lower editor, Oui") << false << Button::Yes << true;
    QTest::newRow("lower editor, Non") << false << Button::No << false;
}

// One body serves both editors, with "upper" picking the command, the question and the panel to
// look at.
void TestDocuments::clearQuestions()
{
    QFETCH(bool, upper);
    QFETCH(Button, answer);
    QFETCH(bool, cleared);
    Fixture f;
    // An empty editor: nothing is asked.
    upper ? f.main.Supprimertoutletexte1Click() : f.main.Supprimertoutletexte2Click();
    QVERIFY(f.services.boxes.isEmpty());

    const QString text = QStringLiteral("Ligne un.\r\nLigne deux.");
    // Both editors get the same text, so a command that cleared the wrong one would be caught.
    ui(f.main).richEdBrut->setWholeText(text);
    ui(f.main).richEdTrad->setWholeText(text);
    f.services.answer(answer);
    upper ? f.main.Supprimertoutletexte1Click() : f.main.Supprimertoutletexte2Click();
    QCOMPARE(f.services.boxes.size(), qsizetype(1));
    const ScriptedServices::Box box = f.services.boxes.first();
    QCOMPARE(box.text, upper ? QStringLiteral("Souhaitez-vous effacer tout le texte du haut ?")
                             : QStringLiteral("Souhaitez-vous effacer tout le texte du bas ?"));
    QCOMPARE(box.title, QStringLiteral("Tout effacer..."));
    QCOMPARE(box.icon, Icon::Question);
    QCOMPARE(box.buttons, Buttons::YesNo);
    // As in the overwrite question, the default is the second button, the one that loses nothing.
    QCOMPARE(box.defaultButton, 1); // Non
    const QString cleared0 = upper ? f.sourcePanel(0) : f.resultPanel(0);
    // The text has one break, hence "2 lignes"; an emptied editor shows the caption in place of a
    // number.
    QCOMPARE(cleared0, cleared ? QStringLiteral("Nombre de lignes") : QStringLiteral("2 lignes"));
    // The other editor is never touched.
    QCOMPARE((upper ? ui(f.main).richEdTrad->wholeText() : ui(f.main).richEdBrut->wholeText()), text);
    QCOMPARE((upper ? ui(f.main).richEdBrut->wholeText() : ui(f.main).richEdTrad->wholeText()),
             cleared ? QString() : text);
}

// The other tests mostly call the command methods directly. This one goes through the menu entries
// and the button, to check that they are connected to those commands.
void TestDocuments::menuEntriesRunTheCommands()
{
    Fixture f;
    ui(f.main).richEdTrad->setWholeText(QStringLiteral("Traduit."));
    f.services.answerFileDialog(f.path(QStringLiteral("par-menu.txt")));
    ui(f.main).Enregistrer1->trigger();
    QCOMPARE(readFile(f.path(QStringLiteral("par-menu.txt"))), QByteArray("Traduit."));

    // The save before this emptied the editor, so it is filled again for the button.
    ui(f.main).richEdTrad->setWholeText(QStringLiteral("Traduit."));
    f.services.answerFileDialog(f.path(QStringLiteral("par-bouton.txt")));
    ui(f.main).btnEnregistrer->click();
    QCOMPARE(readFile(f.path(QStringLiteral("par-bouton.txt"))), QByteArray("Traduit."));

    f.services.answerFileDialog(f.path(QStringLiteral("par-menu.txt")));
    ui(f.main).btnOpen->trigger();
    QCOMPARE(ui(f.main).richEdBrut->wholeText(), QStringLiteral("Traduit."));

    QGuiApplication::clipboard()->setText(QStringLiteral(" Collé."));
    // The paste goes in at the cursor, so it is moved behind the opened text first.
    ui(f.main).richEdBrut->moveCursor(QTextCursor::End);
    ui(f.main).itemPaste->trigger();
    QCOMPARE(ui(f.main).richEdBrut->wholeText(), QStringLiteral("Traduit. Collé."));

    f.services.answer(Button::Yes);
    ui(f.main).Supprimertoutletexte1->trigger();
    QCOMPARE(ui(f.main).richEdBrut->textLength(), qsizetype(0));
    ui(f.main).richEdTrad->setWholeText(QStringLiteral("Encore."));
    f.services.answer(Button::Yes);
    ui(f.main).Supprimertoutletexte2->trigger();
    QCOMPARE(ui(f.main).richEdTrad->textLength(), qsizetype(0));
}

// A row is what is typed, a command, what is typed next, and the text expected after a single
// undo. Commands must neither join the typing before them nor take in the typing after them.
void TestDocuments::commandEditsAreUndoStepsOfTheirOwn_data()
{
    QTest::addColumn<bool>("upper");
    QTest::addColumn<QString>("typedBefore");
    QTest::addColumn<QString>("command"); // "paste" (into the source) or "clear"
    QTest::addColumn<QString>("typedAfter");
    QTest::addColumn<QString>("afterOneUndo");

    QTest::newRow("typing, then a paste into the source")
        << true << QStringLiteral("abc") << QStringLiteral("paste") << QString() << QStringLiteral("abc");
    // The text is "abc Collé.xyz" before the undo. Only "xyz" goes; a paste merged with it would
    // leave "abc".
    QTest::newRow("a paste into the source, then typing")
        << true << QStringLiteral("abc") << QStringLiteral("paste") << QStringLiteral("xyz")
        << QStringLiteral("abc Collé.");
    QTest::newRow("clearing the source")
        << true << QStringLiteral("abc") << QStringLiteral("clear") << QString() << QStringLiteral("abc");
    QTest::newRow("clearing the result")
        << false << QStringLiteral("abc") << QStringLiteral("clear") << QString() << QStringLiteral("abc");
    // Undo removes "xyz" and stops at the cleared editor. It must not reach back to "abc" in the
    // same step.
    QTest::newRow("typing after clearing the result")
        << false << QStringLiteral("abc") << QStringLiteral("clear") << QStringLiteral("xyz") << QString();
}

void TestDocuments::commandEditsAreUndoStepsOfTheirOwn()
{
    QFETCH(bool, upper);
    QFETCH(QString, typedBefore);
    QFETCH(QString, command);
    QFETCH(QString, typedAfter);
    QFETCH(QString, afterOneUndo);
    sorvane::testsupport::MainFixture f;
    TMain &m = f.main;
    QWidget *editor =
        upper ? static_cast<QWidget *>(ui(m).richEdBrut) : static_cast<QWidget *>(ui(m).richEdTrad);
    // The keys are sent to the widget that has the focus, as they would be from a user.
    editor->setFocus();
    QTest::keyClicks(editor, typedBefore);
    if (command == QStringLiteral("paste")) {
        QGuiApplication::clipboard()->setText(QStringLiteral(" Collé."));
        m.btnPasteClick();
    } else {
        f.services.answer(Button::Yes);
        upper ? m.Supprimertoutletexte1Click() : m.Supprimertoutletexte2Click();
    }
    // An empty string sends no keys, so in those rows the command itself is the last step to undo.
    QTest::keyClicks(editor, typedAfter);
    // The lower editor is undone through its menu entry, which checks that entry along with the
    // undo steps.
    if (upper)
        ui(m).richEdBrut->undo();
    else
        ui(m).Annuler1->trigger();
    QCOMPARE(upper ? ui(m).richEdBrut->wholeText() : ui(m).richEdTrad->wholeText(), afterOneUndo);
}

void TestDocuments::typedNameFindsTheExtensionInAnyCase_data()
{
    QTest::addColumn<QStringList>("files"); // each holds its own name
    QTest::addColumn<QString>("chosen");    // as the open dialog hands it back
    QTest::addColumn<QString>("opened");    // empty: the file is not found

    QTest::newRow("lower-case extension, name typed without one")
        << QStringList{QStringLiteral("nom.txt")} << QStringLiteral("nom") << QStringLiteral("nom.txt");
    QTest::newRow("lower-case extension, default suffix added by the dialog")
        << QStringList{QStringLiteral("nom.txt")} << QStringLiteral("nom.TXT") << QStringLiteral("nom.txt");
    QTest::newRow("upper-case extension")
        << QStringList{QStringLiteral("nom.TXT")} << QStringLiteral("nom") << QStringLiteral("nom.TXT");
    QTest::newRow("mixed-case extension")
        << QStringList{QStringLiteral("nom.Txt")} << QStringLiteral("nom.TXT") << QStringLiteral("nom.Txt");
    // Two files that differ only in case need a file system that tells them apart. On one that
    // does not, the second would overwrite the first.
    QTest::newRow("both cases: the default extension's first")
        << QStringList{QStringLiteral("nom.txt"), QStringLiteral("nom.TXT")} << QStringLiteral("nom")
        << QStringLiteral("nom.TXT");
    // Only the case of the extension is free. "Nom.txt" differs in the name itself and "nom2.txt"
    // is longer, so neither may be opened for "nom".
    QTest::newRow("another name's file is not taken")
        << QStringList{QStringLiteral("Nom.txt"), QStringLiteral("nom2.txt")} << QStringLiteral("nom")
        << QString();
}

// The files contain their own names, so the text in the editor tells which one was opened.
void TestDocuments::typedNameFindsTheExtensionInAnyCase()
{
    QFETCH(QStringList, files);
    QFETCH(QString, chosen);
    QFETCH(QString, opened);
    Fixture f;
    for (const QString &name : files)
        QVERIFY(writeFile(f.path(name), name.toLatin1()));
    f.services.answerFileDialog(f.path(chosen));
    f.main.btnOpenClick();
    if (opened.isEmpty()) {
        QCOMPARE(f.services.boxes.size(), qsizetype(1));
        QVERIFY(f.services.boxes.first().text.startsWith(QStringLiteral("Impossible d'ouvrir le fichier")));
        QCOMPARE(ui(f.main).richEdBrut->wholeText(), QString());
        return;
    }
    QVERIFY(f.services.boxes.isEmpty());
    QCOMPARE(ui(f.main).richEdBrut->wholeText(), opened);
}

// These commands read or change a text, so they must wait while a document is on its way. Names
// not matched by an earlier branch of the test fall to the word count.
void TestDocuments::commandsWaitForALoadingDocument_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("capture in Mode Trad") << QStringLiteral("trad");
    QTest::newRow("capture in Mode Vadel") << QStringLiteral("vadel");
    QTest::newRow("cut preview") << QStringLiteral("preview");
    QTest::newRow("paste into the source") << QStringLiteral("paste");
    QTest::newRow("clearing the source") << QStringLiteral("clear");
    QTest::newRow("save") << QStringLiteral("save");
    QTest::newRow("word count") << QStringLiteral("words");
}

// Starts a background open, runs one command while it is loading, and checks that the command did
// nothing but leave a message. It then lets the load finish and checks that the new document is
// whole.
void TestDocuments::commandsWaitForALoadingDocument()
{
    QFETCH(QString, command);
    sorvane::testsupport::MainFixture f;
    TMain &m = f.main;
    const QString old = QStringLiteral("Ancien texte. Encore une phrase.");
    ui(m).richEdBrut->setWholeText(old);
    ui(m).richEdTrad->setWholeText(QStringLiteral("Résultat."));
    QGuiApplication::clipboard()->setText(QStringLiteral("presse-papiers"));
    // 19 characters by 16000 make 304000 bytes. The size check below fails at once if the
    // threshold is raised above that, since the file would then no longer load in the background.
    const QString loaded = QStringLiteral("Nouveau document.\r\n").repeated(16000);
    const QString file = f.dir.filePath(QStringLiteral("grand.txt"));
    QVERIFY(writeFile(file, loaded.toLatin1()));
    QVERIFY(QFileInfo(file).size() >= sorvane::app::kBackgroundOpenFrom);
    f.services.answerFileDialog(file);
    m.btnOpenClick();
    // The load is already marked as running when the open command returns, so there is no moment
    // at which another command could slip in before it.
    QVERIFY(ui(m).richEdBrut->isLoading());

    // Whatever the command would open is closed again, so a fault cannot hang the test.
    const auto anyWindow = sorvane::testsupport::closeAnyModal();
    // The capture is tried in one mode at a time: setting both flags from the same comparison
    // turns the other one off.
    if (command == QStringLiteral("trad") || command == QStringLiteral("vadel")) {
        m.workspace().mirror.modeTrad = command == QStringLiteral("trad");
        m.workspace().mirror.modeVadel = command == QStringLiteral("vadel");
        ui(m).BtnCopy->click();
    } else if (command == QStringLiteral("preview")) {
        ui(m).btnGetCursor->click();
    } else if (command == QStringLiteral("paste")) {
        m.btnPasteClick();
    } else if (command == QStringLiteral("clear")) {
        // An answer is ready although no question is expected. If the command did ask, the text
        // would be cleared and the comparison with the old text would fail.
        f.services.answer(Button::Yes);
        m.Supprimertoutletexte1Click();
    } else if (command == QStringLiteral("save")) {
        // A path is queued for the same reason: a save that went through would create
        // "sortie.txt", which is checked for below.
        f.services.answerFileDialog(f.dir.filePath(QStringLiteral("sortie.txt")));
        m.btnEnregistrerClick();
    } else {
        m.Compterlesmots1Click();
    }
    // Refused, with the reason in the source status bar and no box.
    QVERIFY(f.services.boxes.isEmpty());
    // The one dialog is the open that started the load; the save must not have asked for a name.
    QCOMPARE(f.services.fileDialogs.size(), qsizetype(1));
    QCOMPARE(f.panel(2), QStringLiteral("Document en cours de chargement : veuillez patienter."));
    QCOMPARE(ui(m).richEdBrut->wholeText(), old);
    QCOMPARE(ui(m).richEdTrad->wholeText(), QStringLiteral("Résultat."));
    // A capture replaces the clipboard, so an unchanged one shows that no block was taken.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("presse-papiers"));
    QVERIFY(!QFile::exists(f.dir.filePath(QStringLiteral("sortie.txt"))));

    // The document arrives whole, with nothing of the old text.
    QTRY_VERIFY_WITH_TIMEOUT(!ui(m).richEdBrut->isLoading(), 60000);
    // No window was caught and closed during the whole load, so the command did not open one late
    // either.
    QVERIFY(!anyWindow.answered());
    QVERIFY(ui(m).richEdBrut->wholeText() == loaded);
    // The request to wait goes away with the end of the load, without any action by the user.
    QCOMPARE(f.panel(2), QString());
    QCOMPARE(ui(m).richEdTrad->wholeText(), QStringLiteral("Résultat."));
}

// Provides main() with an application object, which widgets need before they can be made. The
// class is declared in a .cpp file, so the code generated by moc has to be included below it.
QTEST_MAIN(TestDocuments)
#include "tst_documents.moc"
