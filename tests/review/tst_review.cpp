// The review desk in the main window: "Relecture" over the pairs the engine made, its edits in the
// result editor, and translation memories exported, imported and offered for a repeated block.
#include "capture/CaptureWindow.h"
#include "cutting/BlockSpacing.h"
#include "review/MemoryExchange.h"
#include "review/ReviewModel.h"
#include "review/ReviewWindow.h"
#include "review/TmxFormat.h"
#include "text/EditorText.h"
#include "text/TextEditors.h"
#include "translation/Translator.h"
#include "widgets/StatusPanels.h"
#include "workspace/Workspace.h"

#include "MainControls.h"
#include "MainFixture.h"
#include "Modal.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using sorvane::review::Check;
using sorvane::review::flagOf;
using sorvane::review::ReviewModel;
using sorvane::review::TReview;
using sorvane::testsupport::MainFixture;
using sorvane::testsupport::ui;
using sorvane::testsupport::whenModal;
namespace platform = sorvane::platform;

namespace {

// Five paragraphs of one block each at a block size of 500; the third is English, which the
// Spanish engine, told to leave unknown words alone, gives back as it is.
const QString kJourney = QStringLiteral(
    "El viaje empezó en la estación de Madrid a las ocho de la mañana, cuando la ciudad todavía dormía bajo "
    "un cielo gris y frío de invierno y las calles estaban casi vacías, sin coches ni ruido. Los viajeros "
    "llevaban maletas pesadas y mucha paciencia. El tren salió con diez minutos de retraso. Nadie se quejó "
    "en voz alta.\r\n\r\n"
    "En el primer vagón viajaba una familia de cinco personas que volvía a su pueblo después de pasar dos "
    "semanas en casa de unos parientes, en un barrio tranquilo del norte de la ciudad, cerca del río. La "
    "madre leía un libro. Los niños miraban por la ventana. El padre dormía tranquilamente con la boca "
    "abierta y un periódico viejo sobre las rodillas.\r\n\r\n"
    "The old man walked slowly through the train and looked at every ticket with great care, humming an old "
    "song of his youth that nobody else on board seemed to know or remember. Nobody knew his name, and "
    "nobody asked him about it during the long journey. The children smiled at him and waved their small "
    "hands at the window.\r\n\r\n"
    "Al llegar a Zaragoza el tren se detuvo durante media hora porque había un problema con las vías cerca "
    "de la estación principal, y los empleados tuvieron que revisar todo el trayecto con mucho cuidado. Los "
    "pasajeros bajaron a caminar. Algunos compraron café y pan. Después todos volvieron a sus "
    "asientos.\r\n\r\n"
    "La llegada a Barcelona fue tranquila y puntual a pesar del retraso de la mañana, y la familia del "
    "primer vagón bajó con todas sus maletas mientras el sol brillaba sobre el mar y sobre los tejados de la "
    "ciudad. El viaje había terminado. Todos estaban cansados pero contentos.");

// In milliseconds, and only an upper limit: the waits return as soon as their condition holds.
constexpr int kEngineWait = 60000;

// Builds the settings text for the main window. ModeTrad and ModeVadel are always opposite, one
// being 1 when the other is 0. The [OPTIONS] heading comes last so that the lines passed in fall
// under it; an empty argument leaves that section empty.
QByteArray settings(const QByteArray &options, bool vadel = false)
{
    return "[BLOCK]\r\nSize=500\r\n[PREFERENCES]\r\nModeTrad=" + QByteArray(vadel ? "0" : "1") +
           "\r\nModeVadel=" + (vadel ? "1" : "0") +
           "\r\nSeparatorS=1\r\nSeparatorU=0\r\nFullScreen=0\r\n[OPTIONS]\r\n" + options;
}

// The pair es-fr in this command is also where the exported memory gets its two languages, so
// changing it changes what memoryExportedImportedAndOffered must expect.
const QByteArray kEngine = "Moteur=apertium -u es-fr\r\n";

QString resultText(TMain &m)
{
    return sorvane::text::wholeText(ui(m).richEdTrad->document());
}

void setSource(TMain &m, const QString &text)
{
    ui(m).richEdBrut->setPlainText(sorvane::text::toEditorText(text));
}

// Starts the translation of the whole source and waits for it. True means that the translator
// stopped in time and that no message box was raised, since an error would show as a box.
bool translateAll(MainFixture &f, const QString &text)
{
    setSource(f.main, text);
    ui(f.main).itemTraduireTout->trigger();
    // The wait keeps the event loop running, without which the engine's answers would never be
    // delivered. After a timeout the boxes are not looked at.
    return QTest::qWaitFor([&f] { return !f.main.translator().running(); }, kEngineWait) &&
           f.services.boxes.isEmpty();
}

// What a user does in the result editor: selects a piece of text and deletes it.
bool removeFromResult(TMain &m, const QString &piece)
{
    // The search begins at the start of the document and gives a cursor with the piece already
    // selected, so only the first occurrence is removed.
    QTextCursor found = ui(m).richEdTrad->document()->find(piece);
    // A null cursor means the text was not found, for instance because the engine worded it
    // differently. Returning false lets the caller's QVERIFY stop there instead of going on with
    // an unspoilt text.
    if (found.isNull())
        return false;
    found.removeSelectedText();
    return true;
}

// Finds a menu entry by its object name, not its caption. The result is null for an unknown name,
// and the callers use it without a check, so a renamed action must be renamed here too.
QAction *entry(TMain &m, const char *name)
{
    return m.findChild<QAction *>(QString::fromLatin1(name));
}

// Asks by pair number, from 0 to pairs - 1, and keeps those with at least one flag. Comparing the
// whole list also proves that the other pairs are clear.
QList<qsizetype> flaggedPairs(const ReviewModel &model, qsizetype pairs)
{
    QList<qsizetype> flagged;
    for (qsizetype i = 0; i < pairs; ++i) {
        if (model.flagsOf(i))
            flagged << i;
    }
    return flagged;
}

} // namespace

// Each test builds its own main window, so none depends on what another left behind. Those using
// kEngine compare with the engine's own French, so a different wording from it makes them fail
// without any change in the review.
class TestReview : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void flagsExactlyTheSpoiltBlocks();
    void opensModallyOnTheLastBlock();
    void editingATranslationIsOneUndoStepInTheResult();
    void retranslatePutsTheEngineAnswerInPlace();
    void goToBlockPutsTheCaretOnTheTranslation();
    void missingTranslationGoesWhereItBelongs();
    void memoryExportedImportedAndOffered();
    void memoryPrefillsTheCaptureWindow();
    void badMemoryIsRefusedWithItsReason_data();
    void badMemoryIsRefusedWithItsReason();
    void pairsExportedForSpreadsheets();
};

void TestReview::flagsExactlyTheSpoiltBlocks()
{
    MainFixture f(settings(kEngine));
    QVERIFY(translateAll(f, kJourney));
    sorvane::workspace::Workspace &ws = f.main.workspace();
    QCOMPARE(ws.pairs.size(), 5);
    // One sentence taken out of the second block's translation by hand.
    QVERIFY(removeFromResult(f.main, QStringLiteral(" La mère lisait un livre.")));

    TReview review(ws, &f.main);
    const ReviewModel &model = review.model();
    // Pair numbers start at 0, so these are the second and third blocks. The Number column shown
    // to the user starts at 1, which is why row 3 reads "4" further down.
    QCOMPARE(flaggedPairs(model, 5), (QList<qsizetype>{1, 2}));
    QCOMPARE(model.flagsOf(1), flagOf(Check::LostSentence));
    QCOMPARE(model.flagsOf(2), flagOf(Check::Untranslated));
    QCOMPARE(model.index(1, ReviewModel::Remarks).data().toString(), QStringLiteral("Phrase perdue ?"));
    QCOMPARE(model.index(2, ReviewModel::Remarks).data().toString(), QStringLiteral("Non traduit"));
    QCOMPARE(model.index(0, ReviewModel::Remarks).data().toString(), QString());
    QCOMPARE(model.index(3, ReviewModel::Number).data().toString(), QStringLiteral("4"));
    QVERIFY(model.index(1, ReviewModel::Translation)
                .data()
                .toString()
                .startsWith(QStringLiteral("Dans le premier wagon")));
    QCOMPARE(review.StatusBarRelecture->panelText(0), QStringLiteral("5 blocs, 2 signalés"));
    // The totals do not follow the rows: the lost sentence is in the earlier block, yet
    // Untranslated is listed first.
    QCOMPARE(review.StatusBarRelecture->panelText(1),
             QStringLiteral("Non traduit : 1  ·  Phrase perdue ? : 1"));

    // Only the flagged rows, the current one kept when it is among them.
    review.showPair(2);
    review.cbSignales->click();
    // With the filter on, a row is no longer a pair number: rows 0 and 1 stand for pairs 1 and 2.
    // currentPair still answers 2 although that pair is now on row 1.
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.pairAt(0), 1);
    QCOMPARE(model.pairAt(1), 2);
    QCOMPARE(review.currentPair(), 2);
    QVERIFY(review.mmBloc->toPlainText().startsWith(QStringLiteral("The old man")));
    review.cbSignales->click();
    QCOMPARE(model.rowCount(), 5);
}

void TestReview::opensModallyOnTheLastBlock()
{
    MainFixture f(settings(kEngine));
    QVERIFY(translateAll(f, kJourney));
    // Proves that the callback ran to its end. Without it, the test would pass if the key opened
    // nothing.
    bool seen = false;
    {
        // The callback has to be in place before the key is pressed, because a modal dialog keeps
        // control until it closes and the lines after the key press wait for it.
        auto answer = whenModal([&seen](QWidget *modal) {
            auto *review = qobject_cast<TReview *>(modal);
            // Inside the callback a failed check leaves only the callback, not the test. It would
            // skip the line setting seen, so the last check of the test fails as well.
            QVERIFY(review);
            QCOMPARE(review->windowTitle(), QStringLiteral("Relecture"));
            QCOMPARE(review->currentPair(), 4);
            // Being current is not enough: the last row must also have been scrolled into view, so
            // its rectangle has to meet the visible area.
            QVERIFY(review->tvPaires->visualRect(review->tvPaires->currentIndex())
                        .intersects(review->tvPaires->viewport()->rect()));
            seen = true;
        });
        // Its key, from the editor that has the focus, once the progress window has gone.
        f.main.activateWindow();
        // Qt matches a window shortcut only while its window is active, and activation arrives
        // later through the event loop, so the key must wait for it.
        QTRY_VERIFY(f.main.isActiveWindow());
        ui(f.main).richEdTrad->setFocus();
        QTest::keyClick(ui(f.main).richEdTrad, Qt::Key_F8);
    }
    QVERIFY(seen);
    QCOMPARE(entry(f.main, "itemRelecture")->shortcut(), QKeySequence(Qt::Key_F8));
}

void TestReview::editingATranslationIsOneUndoStepInTheResult()
{
    MainFixture f(settings(kEngine));
    QVERIFY(translateAll(f, kJourney));
    sorvane::workspace::Workspace &ws = f.main.workspace();
    const QString before = resultText(f.main);
    // This holds the breaks in front of the translation too. They separate it from the one before,
    // and the edit below must put them back.
    const QString old = ws.pairs.translationOf(1);
    QTextDocument *doc = ui(f.main).richEdTrad->document();
    // The engine's translations are past undoing: the undo below can only be the edit's.
    QVERIFY(!doc->isUndoAvailable());

    TReview review(ws, &f.main);
    ReviewModel &model = review.model();
    // The list shows and edits the translation without the breaks that separate it from the others.
    QCOMPARE(model.index(1, ReviewModel::Translation).data(Qt::EditRole).toString(), old.trimmed());
    // The text goes in with a bare \n and without its separator. The pair checked next shows what
    // setData makes of it: \r\n inside, and the original \r\n\r\n in front.
    QVERIFY(model.setData(model.index(1, ReviewModel::Translation),
                          QStringLiteral("Une famille\nde cinq personnes.")));
    QCOMPARE(ws.pairs.translationOf(1), QStringLiteral("\r\n\r\nUne famille\r\nde cinq personnes."));
    QVERIFY(resultText(f.main).contains(
                QStringLiteral("contents.\r\n\r\nUne famille\r\nde cinq personnes.\r\n\r\nThe old")) ||
            resultText(f.main).contains(
                QStringLiteral("\r\n\r\nUne famille\r\nde cinq personnes.\r\n\r\nThe old man")));
    QVERIFY(doc->isUndoAvailable());
    // The display text has to fit one line, so the break appears as a pilcrow between spaces. The
    // edit role keeps real breaks.
    QCOMPARE(model.index(1, ReviewModel::Translation).data().toString(),
             QStringLiteral("Une famille ¶ de cinq personnes."));
    // Its checks follow: two sentences lost, and a paragraph break that was not there.
    QCOMPARE(model.flagsOf(1),
             flagOf(Check::LostSentence) | flagOf(Check::Length) | flagOf(Check::Paragraphs));
    // The same text again changes nothing.
    const int revision = doc->revision();
    // setData answers false when nothing changes and must not touch the document, or a needless
    // step would be added to the user's undo history. The revision number would show even an edit
    // that left the text the same.
    QVERIFY(!model.setData(model.index(1, ReviewModel::Translation),
                           QStringLiteral("Une famille\nde cinq personnes.")));
    QCOMPARE(doc->revision(), revision);

    // One undo in the result editor, and it is as it was, its pair too.
    ui(f.main).richEdTrad->undo();
    QCOMPARE(resultText(f.main), before);
    // The pair follows the document through the undo, though nothing here tells it to.
    QCOMPARE(ws.pairs.translationOf(1), old);
    // No step is left after a single undo, so replacing the old text and inserting the new one
    // were grouped as one.
    QVERIFY(!doc->isUndoAvailable());
}

void TestReview::retranslatePutsTheEngineAnswerInPlace()
{
    MainFixture f(settings(kEngine));
    QVERIFY(translateAll(f, kJourney));
    sorvane::workspace::Workspace &ws = f.main.workspace();
    // Both the engine's answer and the whole result are kept before the text is spoilt. The
    // retranslation must then restore them exactly, which also shows that the neighbouring blocks
    // and the breaks did not move.
    const QString engine = ws.pairs.translationOf(3);
    const QString result = resultText(f.main);
    QVERIFY(removeFromResult(f.main, QStringLiteral(" Quelqu'uns ont acheté café et du pain.")));

    TReview review(ws, &f.main);
    QCOMPARE(review.model().flagsOf(3), flagOf(Check::LostSentence));
    review.showPair(3);
    QVERIFY(review.btnRetraduire->isEnabled());
    review.btnRetraduire->click();
    // The button is disabled as soon as it is clicked, so the same block cannot be asked for
    // twice. It becomes available again once the answer is in.
    QVERIFY(!review.btnRetraduire->isEnabled());
    // The answer comes through the event loop, so the comparison is tried again until it holds or
    // the wait runs out.
    QTRY_COMPARE_WITH_TIMEOUT(ws.pairs.translationOf(3), engine, kEngineWait);
    QCOMPARE(resultText(f.main), result);
    QCOMPARE(review.model().flagsOf(3), sorvane::review::CheckFlags(0));
    // One block is still flagged, the English one that was never touched, and the word takes its
    // singular form.
    QCOMPARE(review.StatusBarRelecture->panelText(0), QStringLiteral("5 blocs, 1 signalé"));
    QVERIFY(review.btnRetraduire->isEnabled());
    QVERIFY(f.services.boxes.isEmpty());
    // Its undo in the result brings the edited text back.
    ui(f.main).richEdTrad->undo();
    // The sentence removed by hand is absent again, so undo goes back to the user's text and not
    // to the engine's first answer.
    QVERIFY(!resultText(f.main).contains(QStringLiteral("Quelqu'uns")));
}

void TestReview::goToBlockPutsTheCaretOnTheTranslation()
{
    MainFixture f(settings(kEngine));
    QVERIFY(translateAll(f, kJourney));
    sorvane::workspace::Workspace &ws = f.main.workspace();
    TReview review(ws, &f.main);
    // The window is shown without being run as a modal dialog, so the test goes on and can see the
    // button hide it.
    review.show();
    review.showPair(2);
    review.btnAllerAuBloc->click();
    QVERIFY(!review.isVisible());
    QCOMPARE(review.result(), int(QDialog::Accepted));
    const QTextCursor caret = ui(f.main).richEdTrad->textCursor();
    // placeStart is a position in the result document, and the caret must be exactly there. The
    // next check makes sure the editor has also scrolled to it.
    QCOMPARE(caret.position(), ws.pairs.list().at(2).placeStart);
    QVERIFY(ui(f.main).richEdTrad->cursorRect().intersects(ui(f.main).richEdTrad->viewport()->rect()));
}

void TestReview::missingTranslationGoesWhereItBelongs()
{
    MainFixture f(settings(kEngine));
    ui(f.main).CheckBoxCapture->setChecked(true);
    sorvane::workspace::Workspace &ws = f.main.workspace();
    setSource(f.main, kJourney);
    // The first block answered by a paste, the second left without one, the third still awaited.
    f.main.BtnCopyClick();
    // The clipboard stands in for the user's own translator. One paste after the first copy, then
    // two copies in a row, give three pairs of which only the first is answered.
    QGuiApplication::clipboard()->setText(QStringLiteral("Le voyage commença à Madrid."));
    f.main.BtnPasteTradClick();
    f.main.BtnCopyClick();
    f.main.BtnCopyClick();
    QCOMPARE(ws.pairs.size(), 3);
    QVERIFY(!ws.pairs.list().at(1).answered);

    TReview review(ws, &f.main);
    QCOMPARE(review.model().flagsOf(1), flagOf(Check::Missing));
    // Both unanswered pairs carry the same flag. What sets this one apart is that the main window
    // is still waiting for its translation, and that decides whether the button is enabled.
    QCOMPARE(review.model().flagsOf(2), flagOf(Check::Missing));
    QCOMPARE(review.model().index(1, ReviewModel::Remarks).data().toString(),
             QStringLiteral("Traduction manquante"));
    // The block awaited would get two answers.
    review.showPair(2);
    QVERIFY(!review.btnRetraduire->isEnabled());
    QVERIFY(review.btnRetraduire->toolTip().contains(QStringLiteral("attend")));
    // There is nowhere to go while a block has no translation in the result. The same button is
    // enabled at the end, once the answer has a place.
    QVERIFY(!review.btnAllerAuBloc->isEnabled());
    review.showPair(1);
    QVERIFY(review.btnRetraduire->isEnabled());
    review.btnRetraduire->click();
    // Waits on the answered mark, which turns true only when the engine's text has come in.
    QTRY_VERIFY_WITH_TIMEOUT(ws.pairs.list().at(1).answered, kEngineWait);
    // Right after the translation before it.
    QVERIFY2(resultText(f.main).startsWith(
                 QStringLiteral("Le voyage commença à Madrid.\r\n\r\nDans le premier wagon")),
             qPrintable(resultText(f.main)));
    QCOMPARE(review.model().flagsOf(1), sorvane::review::CheckFlags(0));
    QVERIFY(review.btnAllerAuBloc->isEnabled());
}

void TestReview::memoryExportedImportedAndOffered()
{
    // Declared outside the inner block so that the file outlives the first main window. The second
    // window starts with an empty memory and can know the translations only from that file.
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("voyage.tmx"));
    {
        MainFixture f(settings(kEngine));
        QVERIFY(translateAll(f, kJourney));
        // The answer to the file dialog is prepared first because triggering the entry asks for it
        // at once.
        f.services.answerFileDialog(path);
        entry(f.main, "itemExporterTMX")->trigger();
        QCOMPARE(f.services.fileDialogs.size(), 1);
        QVERIFY(f.services.fileDialogs.constFirst().save);
        QCOMPARE(f.services.boxes.size(), 1);
        QVERIFY2(f.services.boxes.constFirst().text.startsWith(QStringLiteral("5 paires enregistrées")),
                 qPrintable(f.services.boxes.constFirst().text));
        // The languages the engine's command names.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file is read back through the program's own decoder, so this checks its content
        // without tying the test to the XML layout.
        const sorvane::review::TmxRead read = sorvane::review::decodeTmx(file.readAll());
        QVERIFY(read.document);
        QCOMPARE(read.document->sourceLanguage, QStringLiteral("es"));
        QCOMPARE(read.document->units.size(), 5);
        // In each unit the second variant is the translation; its language is the second half of
        // es-fr.
        QCOMPARE(read.document->units.at(0).variants.at(1).language, QStringLiteral("fr"));
        QVERIFY(read.document->units.at(0).variants.at(1).text.startsWith(
            QStringLiteral("Le voyage a commencé")));
        // Nothing left over from the TMX on the way: the pairs are as they were.
        QCOMPARE(f.main.workspace().memory.size(), 0);
    }

    // Another day, another document repeating a block, laid out otherwise.
    MainFixture f(settings(""));
    ui(f.main).CheckBoxCapture->setChecked(true);
    sorvane::workspace::Workspace &ws = f.main.workspace();
    f.services.answerFileDialog(path);
    entry(f.main, "itemImporterTMX")->trigger();
    QCOMPARE(f.services.boxes.size(), 1);
    QVERIFY2(
        f.services.boxes.constFirst().text.startsWith(QStringLiteral("5 traductions importées (es vers fr)")),
        qPrintable(f.services.boxes.constFirst().text));
    QCOMPARE(ws.memory.size(), 5);
    // This is the fourth paragraph of the journey with two spaces in front, a no-break space
    // before "cerca" and a double space after a comma. The memory must see through such
    // differences, or a text laid out otherwise would never match.
    const QString repeated = QStringLiteral("  Al llegar a Zaragoza el tren se detuvo durante media hora "
                                            "porque había un problema con las vías\u00A0"
                                            "cerca de la estación principal,  y los empleados tuvieron que "
                                            "revisar todo el trayecto con mucho cuidado. "
                                            "Los pasajeros bajaron a caminar. Algunos compraron café y pan. "
                                            "Después todos volvieron a sus asientos.");
    // The optional is empty when the memory has no such block, so it is checked before it is used.
    const std::optional<QString> remembered = ws.memory.lookup(repeated);
    QVERIFY(remembered);
    QVERIFY(remembered->startsWith(QStringLiteral("À l'arriver à Saragosse")));
    setSource(f.main, repeated);
    f.main.BtnCopyClick();
    // Copying the block is the moment when the memory is consulted, and the status panel tells the
    // user that it has an answer.
    QVERIFY2(f.panel(2).contains(QStringLiteral("mémoire")), qPrintable(f.panel(2)));
    // The paste button takes the memory's translation, whatever the clipboard holds.
    f.main.BtnPasteTradClick();
    // With the blanks that began the block, as any translation.
    QCOMPARE(resultText(f.main), QStringLiteral("  ") + *remembered);
    QCOMPARE(ws.pairs.size(), 1);
    QVERIFY(ws.pairs.list().at(0).fromMemory);
    QCOMPARE(f.panel(2), QStringLiteral("Traduction de la mémoire collée"));
    TReview review(ws, &f.main);
    // A translation from the memory is no fault, yet it gets a remark so that the user knows it
    // was not made for this text.
    QCOMPARE(review.model().index(0, ReviewModel::Remarks).data().toString(), QStringLiteral("Mémoire"));
    QCOMPARE(review.StatusBarRelecture->panelText(1), QStringLiteral("Mémoire : 1"));
    // A block the memory does not hold pastes the clipboard as ever.
    setSource(f.main, QStringLiteral("Una frase nueva que nadie tradujo."));
    f.main.BtnCopyClick();
    // The offer concerns one block only. If it outlived the paste, this new sentence would receive
    // the old translation.
    QVERIFY(!f.panel(2).contains(QStringLiteral("mémoire")));
    QGuiApplication::clipboard()->setText(QStringLiteral("Une phrase nouvelle."));
    f.main.BtnPasteTradClick();
    QVERIFY(resultText(f.main).endsWith(QStringLiteral("Une phrase nouvelle.")));
    QVERIFY(!ws.pairs.list().at(1).fromMemory);
}

void TestReview::memoryPrefillsTheCaptureWindow()
{
    MainFixture f(settings("", true));
    // The first sentence has 37 characters and the whole source 61, so a size of 40 cuts after the
    // first sentence and leaves a second block of 24.
    ui(f.main).EdtNbrChars->setText(QStringLiteral("40"));
    sorvane::workspace::Workspace &ws = f.main.workspace();
    const QString block = QStringLiteral("La llegada a Barcelona fue tranquila.");
    ws.memory.add(block, QStringLiteral("L'arrivée à Barcelone fut calme."));
    setSource(f.main, block + QStringLiteral(" Otra frase sin memoria."));
    QString shown;
    QString second;
    {
        auto answer = whenModal([&](QWidget *modal) {
            auto *box = qobject_cast<TBoxCapture *>(modal);
            QVERIFY(box);
            // The texts are only stored here and compared after the window has closed, where a
            // failed comparison ends the test itself.
            shown = box->richEdCapture->wholeText();
            // The window stays open and moves to the next block. A block the memory knows is shown
            // translated, any other is shown as it is in the source.
            box->btnOKClick();
            second = box->richEdCapture->wholeText();
            box->btnOKClick();
        });
        f.main.BtnCopyClick();
    }
    QCOMPARE(shown, QStringLiteral("L'arrivée à Barcelone fut calme."));
    QCOMPARE(second, QStringLiteral(" Otra frase sin memoria."));
    QCOMPARE(ws.pairs.size(), 2);
    QVERIFY(ws.pairs.list().at(0).fromMemory);
    QVERIFY(!ws.pairs.list().at(1).fromMemory);
    // The second block was accepted unchanged, so its Spanish text stands as its translation, with
    // the leading space that keeps the two sentences apart.
    QCOMPARE(resultText(f.main), QStringLiteral("L'arrivée à Barcelone fut calme. Otra frase sin memoria."));
}

void TestReview::badMemoryIsRefusedWithItsReason_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");
    // The file is well-formed XML, but it declares an entity in a document type of its own. It is
    // refused for that alone, and the message says so.
    QTest::newRow("robustness: entities of its own")
        << QByteArray(
               "<?xml version=\"1.0\"?><!DOCTYPE tmx [<!ENTITY a \"a\">]><tmx version=\"1.4\"><body/></tmx>")
        << "type de document";
    QTest::newRow("robustness: some other file") << QByteArray("PK\x03\x04 not xml") << "XML";
    // Empty bytes mean that no file is written at all, so the path given to the dialog points at
    // nothing.
    QTest::newRow("robustness: no file") << QByteArray() << "n'existe pas";
}

void TestReview::badMemoryIsRefusedWithItsReason()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("memoire.tmx"));
    if (!bytes.isEmpty()) {
        // The file object lives only in this block. Leaving it closes the file and writes out what
        // is buffered before the import reads it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    MainFixture f(settings(""));
    f.services.answerFileDialog(path);
    entry(f.main, "itemImporterTMX")->trigger();
    QCOMPARE(f.services.boxes.size(), 1);
    QCOMPARE(f.services.boxes.constFirst().icon, platform::Icon::Warning);
    QVERIFY2(f.services.boxes.constFirst().text.contains(why),
             qPrintable(f.services.boxes.constFirst().text));
    // A refusal leaves the memory as it was, with no unit half taken in.
    QCOMPARE(f.main.workspace().memory.size(), 0);
}

void TestReview::pairsExportedForSpreadsheets()
{
    QTemporaryDir files;
    MainFixture f(settings(""));
    ui(f.main).CheckBoxCapture->setChecked(true);
    // Nothing taken yet: nothing to write, and no dialog.
    entry(f.main, "itemExporterCSV")->trigger();
    QCOMPARE(f.services.fileDialogs.size(), 0);
    QVERIFY(f.services.boxes.constFirst().text.contains(QStringLiteral("Aucun bloc")));
    // Cleared so that the boxes of the next export are not mistaken for this one.
    f.services.boxes.clear();

    setSource(f.main, QStringLiteral("Dijo \"sí\", claro. Y se fue."));
    // The source has 27 characters, so a size of 20 cuts it after "claro.", at 17. The rest
    // becomes the second block.
    ui(f.main).EdtNbrChars->setText(QStringLiteral("20"));
    f.main.BtnCopyClick();
    QGuiApplication::clipboard()->setText(QStringLiteral("Il a dit «\u00A0oui\u00A0»."));
    f.main.BtnPasteTradClick();
    // This takes the second block without pasting anything for it, which leaves its pair
    // unanswered for the export.
    f.main.BtnCopyClick();
    const QString path = files.filePath(QStringLiteral("paires"));
    f.services.answerFileDialog(path);
    entry(f.main, "itemExporterCSV")->trigger();
    // The path chosen has no extension, and the export adds .csv to it.
    QFile file(path + QStringLiteral(".csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The block still without its translation is a row all the same.
    QCOMPARE(file.readAll(), QByteArray("\xEF\xBB\xBF\"Dijo \"\"s\xC3\xAD\"\", claro.\",\"Il a dit "
                                        "\xC2\xAB\xC2\xA0oui\xC2\xA0\xC2\xBB.\"\r\n"
                                        "\"Y se fue.\",\"\"\r\n"));
    // Written again over it only when the user says so.
    f.services.boxes.clear();
    f.services.answerFileDialog(path + QStringLiteral(".csv"));
    f.services.answer(platform::Button::No);
    entry(f.main, "itemExporterCSV")->trigger();
    // The question is the only box: after No, nothing announces a saved file.
    QCOMPARE(f.services.boxes.size(), 1);
    QCOMPARE(f.services.boxes.constFirst().title, QStringLiteral("Remplacement de fichiers..."));
    QCOMPARE(f.services.boxes.constFirst().defaultButton, 1);
}

// These tests build real windows, so they need the main that creates a full widget application.
QTEST_MAIN(TestReview)
#include "tst_review.moc"
