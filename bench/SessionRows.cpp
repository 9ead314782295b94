/*
 * Measures how long the window is kept from its events while it journals a session, restores a
 * dead one, resumes a half-done document and saves a 50 MB result, and prints the figures as table
 * rows. Each measurement builds a TMain over a temporary folder, brings in text directly or from
 * files on disk, then gives longestStall an action and an end condition. Answers to questions and
 * file dialogs are scripted before the action that needs them. Background work is waited for by
 * turning the event loop, so the order of waits, flag resets and timer starts decides what a
 * figure contains.
 */
#include "MainControls.h"
#include "app/MainWindow.h"
#include "book/BookKeeper.h"
#include "book/DocumentRecord.h"
#include "book/RecordStore.h"
#include "capture/CaptureWindow.h"
#include "cutting/BlockCounter.h"
#include "cutting/SourceCut.h"
#include "documents/DocumentReader.h"
#include "documents/DocumentWriter.h"
#include "documents/ZipArchive.h"
#include "info/HelpWindow.h"
#include "journal/JournalFormat.h"
#include "journal/SessionJournal.h"
#include "platform/Paths.h"
#include "platform/ScriptedServices.h"
#include "text/AnsiText.h"
#include "text/TextEditors.h"
#include "text/TextFile.h"
#include "translation/Translator.h"
#include "widgets/StatusPanels.h"
#include "workspace/Workspace.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>

#include <poppler-qt6.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

#include "Bench.h"

using sorvane::testsupport::ui;

namespace bench {

// ---- The session journal ----------------------------------------------------------------------

struct JournalFigures
{
    double stallMs = 0;     // longest stall over captures, pastes and typing, journal running
    double bareStallMs = 0; // the same actions without a journal
    double bytesPerCapture = 0;
    double bytesPerKey = 0;
    double toDiskMs = 0; // from a change to its being on disk
};

// Runs one list of steps twice on the same window, first without a journal and then with one, so
// the two stalls can be compared. The byte figures come from the growing bytesQueued(), read
// before and after a batch. The journal is declared after the window whose workspace it uses, so
// it is destroyed first.
JournalFigures journalFigures(qsizetype size)
{
    JournalFigures figures;
    QTemporaryDir dir;
    sorvane::platform::ScriptedServices services;
    TMain main(dir.path());
    main.show();
    ui(main).CheckBoxCapture->setChecked(true);
    const QString text = frenchText(size);
    ui(main).richEdBrut->setWholeText(text);
    // The count of the new text must be over before the first pass; otherwise its work would be
    // timed with the bare steps and flatter the journal.
    runUntil([&main] { return !ui(main).richEdBrut->isCounting(); });

    // The same steps, timed without and then with a journal: a capture, its paste, ten keys.
    std::vector<std::function<void()>> steps;
    // Twenty rounds of one capture, one paste and ten keys make 240 steps. They hold the window by
    // reference and keep no state of their own, so the same list can be played twice.
    for (int i = 0; i < 20; ++i) {
        steps.push_back([&main] { main.BtnCopyClick(); });
        steps.push_back([&main] {
            // Moving to the end first makes each paste, and the ten keys after it, lengthen the
            // result at its tail wherever the cursor stood.
            ui(main).richEdTrad->moveCursor(QTextCursor::End);
            // lastBlock is read when the step runs, not when the list is built, so it is the block
            // of the capture just before. The block stands in for its own translation.
            ui(main).richEdTrad->insertPlainText(main.workspace().lastBlock);
        });
        for (int k = 0; k < 10; ++k) {
            steps.push_back([&main] {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QStringLiteral("é"));
                // sendEvent handles the key before it returns, without passing through the event
                // queue, so the editor's work falls inside the step.
                QApplication::sendEvent(ui(main).richEdTrad, &press);
            });
        }
    }
    // Serves as the end condition of both passes: it turns the event loop for 1.5 s and then
    // reports done, so work put off by the steps is seen in either pass.
    const auto pause = [] {
        settle(1500);
        return true;
    };
    figures.bareStallMs = longestStall(steps, pause);

    sorvane::journal::SessionJournal journal(main.workspace(), dir.filePath(QStringLiteral("journal")));
    journal.start();
    journal.sync();
    bool synced = false;
    QObject::connect(&journal, &sorvane::journal::SessionJournal::synced, [&synced] { synced = true; });
    // The pause lets the worker write (and compact) while the loop is watched.
    figures.stallMs = longestStall(steps, pause);
    journal.sync();

    // Read after a sync, so that what the timed pass left pending is not charged to the captures.
    // If the counter goes from 10,000 to 22,000 over the 20 captures, the figure is 600 bytes
    // each.
    qint64 before = journal.bytesQueued();
    const int captures = 20;
    for (int i = 0; i < captures; ++i)
        main.BtnCopyClick();
    journal.sync();
    figures.bytesPerCapture = double(journal.bytesQueued() - before) / captures;

    before = journal.bytesQueued();
    const int keys = 200;
    // The 200 keys go in without a return to the event loop and share one sync, so anything
    // written once per sync is spread over them in the average.
    for (int k = 0; k < keys; ++k) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QStringLiteral("é"));
        QApplication::sendEvent(ui(main).richEdTrad, &press);
    }
    journal.sync();
    figures.bytesPerKey = double(journal.bytesQueued() - before) / keys;

    QElapsedTimer timer;
    settle(100); // the last sync's own signal arrives first
    // The flag is cleared after the settling, not before: a late signal from the earlier sync
    // would set it again and end the wait below at once.
    synced = false;
    timer.start();
    main.BtnCopyClick();
    // No sync is asked for here. The loop turns until the journal writes by itself, so the figure
    // includes whatever delay it keeps between a change and its write.
    runUntil([&synced] { return synced; });
    figures.toDiskMs = msSince(timer);
    journal.finish();
    ui(main).richEdBrut->clear();
    ui(main).richEdTrad->clear();
    return figures;
}

void journalRows()
{
    std::printf("\nsession journal: longest stall over 20 captures, pastes and typing (without the journal, "
                "ratio), bytes handed to the disk per capture of 500 and per typed character, change to "
                "disk\n");
    std::printf("%-7s %10s %10s %6s %12s %10s %12s\n", "size", "bare (ms)", "stall (ms)", "ratio",
                "B/capture", "B/key", "to disk (ms)");
    const QList<QPair<QString, qsizetype>> sizes = {{QStringLiteral("1 MB"), 1000 * 1000},
                                                    {QStringLiteral("50 MB"), 50 * 1000 * 1000}};
    // The sizes are 50 times apart, so a cost that follows the length of the document stands out
    // between the two rows, while one that depends on the change alone stays level.
    for (const auto &[label, size] : sizes) {
        const JournalFigures f = journalFigures(size);
        // The floor of 0.001 ms keeps the ratio from dividing by zero when the bare stall is too
        // short to measure.
        std::printf("%-7s %10.1f %10.1f %6.2f %12.0f %10.1f %12.0f\n", qPrintable(label), f.bareStallMs,
                    f.stallMs, f.stallMs / std::max(f.bareStallMs, 0.001), f.bytesPerCapture, f.bytesPerKey,
                    f.toDiskMs);
        // Flushed row by row, because output sent to a pipe or file is buffered and the next size
        // can take long.
        std::fflush(stdout);
    }
}

// ---- Restoring a long session ----------------------------------------------------------------

// A dead session's journal as the program writes it: a base holding a document of `size`
// characters, then for each capture of 625 its removal from the head of the source, its
// translation appended to the result and a settings record.
QByteArray longJournal(qsizetype size, int captures)
{
    using namespace sorvane::journal;
    SessionState state;
    // Each CRLF pair becomes a single paragraph separator, the one character QTextDocument uses
    // for a paragraph end, so positions count a line break as one.
    state.texts[0] = frenchText(size).replace(QStringLiteral("\r\n"), QString(QChar::ParagraphSeparator));
    state.blockSize = QStringLiteral("625");
    // The base has to come first in the bytes, since the edits after it only describe changes to
    // the texts it holds.
    QByteArray bytes = encodeBase(state);
    qint64 resultLength = 0;
    const QString translation = frenchText(625).left(625);
    for (int i = 0; i < captures; ++i) {
        Edit removal;
        removal.editor = 0;
        removal.removed = 625;
        bytes += encodeEdit(removal);
        Edit paste;
        paste.editor = 1;
        // The paste goes where the result ends so far. With a 625-character translation the
        // positions run 0, 625, 1250; the length is raised only after the position has been taken.
        paste.position = resultLength;
        paste.inserted = translation;
        resultLength += translation.size();
        bytes += encodeEdit(paste);
        Edit settings;
        settings.kind = Edit::Kind::Settings;
        settings.blockSize = QStringLiteral("625");
        settings.captureReport = QStringLiteral("625 caractères capturés");
        bytes += encodeEdit(settings);
    }
    return bytes;
}

void restoreRow()
{
    using namespace sorvane::journal;
    std::printf("\nrestore: a dead session's journal (a 10-million-character document, 16,000 captures) "
                "read to the restore question, against reading its snapshot alone; then the texts in "
                "the editors with their line counts, and the longest stall of the window meanwhile\n");
    std::printf("%-9s %14s %14s %6s %14s %12s\n", "journal", "snapshot (ms)", "question (ms)", "ratio",
                "texts (ms)", "stall (ms)");
    // Each capture adds three records, so decoding has 48,000 edits to replay on top of the base.
    const QByteArray bytes = longJournal(10 * 1000 * 1000, 16000);
    QElapsedTimer timer;
    timer.start();
    const std::optional<SessionState> state = decode(bytes);
    const double questionMs = msSince(timer);
    // A journal that cannot be decoded leaves the heading without a row, as there is no state to
    // build the snapshot from.
    if (!state)
        return;
    // The final state written as a single base. Decoding it gives the same texts without the
    // edits, so the ratio shows what replaying them costs.
    const QByteArray snapshot = encodeBase(*state);
    timer.start();
    decode(snapshot);
    const double snapshotMs = msSince(timer);

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("journal"));
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile file(QDir(folder).filePath(QStringLiteral("session-1.journal")));
    // A short write counts as a failure too: a cut journal would time the restoring of a different
    // session.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return;
    // Closing flushes QFile's buffer, so the whole journal is on disk before SessionJournal looks
    // in the folder.
    file.close();
    sorvane::platform::ScriptedServices services;
    // The answer has to be waiting before start(), which leads to the restore question; Yes makes
    // the texts go into the editors.
    services.answer(sorvane::platform::Button::Yes);
    TMain main(dir.path());
    main.show();
    // Lets the window finish opening, so that its first painting is not taken for a stall of the
    // restore.
    settle(200);
    SessionJournal journal(main.workspace(), folder);
    double texts = 0;
    const double stall = longestStall(
        [&] {
            // Restarted inside the action, so the time to the texts leaves out the decoding above
            // and the building of the window.
            timer.start();
            journal.start();
        },
        [&] {
            if (ui(main).richEdBrut->isLoading() || ui(main).richEdBrut->isCounting() ||
                ui(main).richEdTrad->isCounting())
                return false;
            // Keeps the first moment at which loading and counting are both over; if the condition
            // is asked again, the time already taken stands.
            if (texts == 0)
                texts = msSince(timer);
            return true;
        });
    std::printf("%-9s %14.0f %14.0f %6.2f %14.0f %12.0f\n",
                qPrintable(QStringLiteral("%1 MB").arg(bytes.size() / 1000000)), snapshotMs, questionMs,
                questionMs / std::max(snapshotMs, 0.001), texts, stall);
    std::fflush(stdout);
    journal.finish();
}

// ---- A document resumed on another day ---------------------------------------------------------

void resumeRow()
{
    std::printf("\nresume: a document whose walk went half way (blocks of 500 characters, each with its "
                "translation) opened again and resumed: the record read alone, then the longest stall of "
                "the window from the open to the texts in the editors, against the same open with no "
                "record; \"unsaved\": the result editor takes the half's translations too\n");
    std::printf("%-9s %-8s %8s %12s %14s %14s %12s\n", "document", "result", "pairs", "record (ms)",
                "open (ms)", "resume (ms)", "added (ms)");
    for (const qsizetype megabytes : {qsizetype(10), qsizetype(50)}) {
        // With two sizes this gives four rows, each with its own document, record and pair of
        // windows.
        for (const bool saved : {true, false}) {
            QTemporaryDir docs;
            const QString path = docs.filePath(QStringLiteral("livre.txt"));
            const QString document = frenchText(megabytes * 1000 * 1000);
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(document.toUtf8()) < 0)
                return;
            file.close();
            // The record is built from what the program's own reader returns, not from the
            // generated string, so its fingerprint and length describe the text the window will
            // see on opening.
            const std::optional<QString> read = sorvane::text::readTextFile(path);
            if (!read)
                return;
            sorvane::book::DocumentRecord record;
            record.path = path;
            record.fingerprint = sorvane::book::fingerprintOf(*read);
            record.documentLength = sorvane::book::programLength(*read);
            record.blockSize = QStringLiteral("500");
            record.updated = QDateTime::currentMSecsSinceEpoch();
            qint64 at = 0;
            // The last block may run past the middle, since only its start is tested. For
            // 10,000,000 characters the walk ends at 5,000,000 after 10,000 pairs.
            while (at < read->size() / 2) {
                const QString block = read->mid(at, 500);
                // The range counts from 1 and includes both ends: the first block is 1 to 500, the
                // second 501 to 1000. The block's own text is used as its translation.
                record.pairs.append({block, at + 1, at + block.size(), block, true});
                at += block.size();
            }
            record.position = at;
            record.nextText = read->mid(at, 500);
            // Either the whole half counts as saved or none of it; with 0 the result editor has to
            // take back each translation, which is the heavier case.
            record.savedPairs = saved ? record.pairs.size() : 0;
            const QString folder = sorvane::book::BookKeeper::defaultFolder();
            const QString id = sorvane::book::store::newId();
            // Written to the default folder, where the window's own keeper finds it, and not to a
            // temporary one. It therefore has to be removed by hand at the end of the row.
            sorvane::book::store::rewrite(folder, id, record);
            QElapsedTimer timer;
            timer.start();
            // The loaded record is dropped; only the reading time is wanted.
            sorvane::book::store::load(folder, id);
            const double recordMs = msSince(timer);

            double stalls[2] = {0, 0};
            for (int resume = 0; resume < 2; ++resume) {
                sorvane::platform::ScriptedServices services;
                // Round 0 declines the offer to resume and gives the plain opening time, round 1
                // accepts it. The last column is the difference of the two stalls.
                services.answer(resume ? sorvane::platform::Button::Yes : sorvane::platform::Button::No);
                QTemporaryDir dir;
                TMain main(dir.path());
                main.show();
                settle(200);
                stalls[resume] = longestStall([&] { main.openDocumentFile(path); },
                                              [&] {
                                                  // Both editors must be done loading and counting,
                                                  // and the keeper must have settled on a record: the
                                                  // prepared one when resuming, some record of its own
                                                  // when not.
                                                  return !ui(main).richEdBrut->isLoading() &&
                                                         !ui(main).richEdTrad->isLoading() &&
                                                         !ui(main).richEdBrut->isCounting() &&
                                                         !ui(main).richEdTrad->isCounting() &&
                                                         (resume ? main.bookKeeper().currentId() == id
                                                                 : !main.bookKeeper().currentId().isEmpty());
                                              });
                // The next round starts from the same record.
                main.bookKeeper().sync();
                // The declined round opened a record of its own for the same document. It is
                // forgotten between two syncs, so that its writes are over before it goes and its
                // removal is done before the next window looks.
                if (!resume)
                    main.bookKeeper().forget(main.bookKeeper().currentId());
                main.bookKeeper().sync();
                ui(main).richEdBrut->clear();
                ui(main).richEdTrad->clear();
            }
            std::printf("%-9s %-8s %8lld %12.0f %14.0f %14.0f %12.0f\n",
                        qPrintable(QStringLiteral("%1 MB").arg(megabytes)), saved ? "saved" : "unsaved",
                        static_cast<long long>(record.pairs.size()), recordMs, stalls[0], stalls[1],
                        stalls[1] - stalls[0]);
            std::fflush(stdout);
            sorvane::book::store::remove(folder, id);
        }
    }
}

// ---- Saving a 50 MB result in the background ----------------------------------------------------

void bigSaveRow()
{
    QTemporaryDir dir;
    sorvane::platform::ScriptedServices services;
    TMain main(dir.path());
    main.show();
    const QString text = frenchText(50 * 1000 * 1000);
    QElapsedTimer timer;
    double bare = 0;
    // One save of the 50 MB result: its longest stall and the time to the emptied editor.
    const auto save = [&](bool laidOut, int turn, double &total) {
        ui(main).richEdTrad->setWholeText(text);
        QCoreApplication::processEvents();
        // The editor lays a new text out a slice at a time between events; laid out first, the
        // stalls are the save's own.
        if (laidOut)
            ui(main).richEdTrad->document()->documentLayout()->documentSize();
        // The baseline is taken once, in the first save, and blocks from start to end. It sits
        // before the timer restart, so it is no part of that save's figures.
        if (bare == 0) {
            timer.start();
            QFile file(dir.filePath(QStringLiteral("bare.txt")));
            if (file.open(QIODevice::WriteOnly))
                file.write(ui(main).richEdTrad->toPlainText().toUtf8());
            bare = msSince(timer);
        }
        // Each turn gets its own file name, so the second save does not land on the file of the
        // first.
        services.answerFileDialog(dir.filePath(QStringLiteral("traduit%1.txt").arg(turn)));
        timer.restart();
        // The editor is emptied when the save is over, so a length of 0 marks the end. The text
        // put in above keeps this from being true at the start.
        const double stall = longestStall([&main] { main.btnEnregistrerClick(); },
                                          [&main] { return ui(main).richEdTrad->textLength() == 0; });
        total = msSince(timer);
        return stall;
    };
    double total = 0;
    double layingOutTotal = 0;
    // The laid-out save comes first and also sets the baseline; the second has its own total, so
    // neither overwrites the other's time.
    const double stall = save(true, 0, total);
    const double layingOut = save(false, 1, layingOutTotal);
    std::printf(
        "\nsave of a 50 MB result: longest stall %.1f ms, on disk and emptied after %.1f ms (bare "
        "toPlainText + write, all blocking: %.1f ms, stall ratio %.2f); saved at once after it came in, "
        "the editor still laying it out: longest stall %.1f ms, %.1f ms\n",
        stall, total, bare, stall / bare, layingOut, layingOutTotal);
}

} // namespace bench
