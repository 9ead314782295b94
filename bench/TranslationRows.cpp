/*
 * Times the translation side of the window: the clipboard watch judging a 50 MB copy, the block
 * counter after a keystroke, and an engine run over a whole text. Each is printed beside a simpler
 * baseline or a smaller case, so that a ratio or an overhead can be read off. A settings file is
 * written before the window that is to use it is built. Stalls come from longestStall or from a 1
 * ms timer whose widest gap between ticks is kept, which works only while the event loop is being
 * turned.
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

// ---- The clipboard watch seeing a 50 MB copy -----------------------------------------------------

void autoPasteRow()
{
    sorvane::platform::ScriptedServices quietBoxes;
    QTemporaryDir dir;
    QFile ini(dir.filePath(QStringLiteral("Sorvane.ini")));
    // Written and closed before TMain is built over the same folder, so the window starts with
    // these options: blocks of 500 and CollerAuto on.
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[BLOCK]\r\nSize=500\r\n[PREFERENCES]\r\nModeTrad=1\r\nModeVadel=0\r\nSeparatorS=1\r\n"
                  "SeparatorU=0\r\n[OPTIONS]\r\nCollerAuto=1\r\nCaptureAuto=0\r\n");
    ini.close();
    TMain main(dir.path());
    main.show();
    QCoreApplication::processEvents();
    ui(main).richEdBrut->setWholeText(frenchText(5000));
    // The capture below waits for the count of the new source to end, so that none of that work
    // runs on into the timed copies.
    runUntil([&main] { return !ui(main).richEdBrut->isCounting(); });
    ui(main).CheckBoxCapture->setChecked(true);
    // A block is captured first, so the watch has a current block when the copies arrive. The
    // 5,000 characters of source leave more text after it.
    main.BtnCopyClick();
    QClipboard *clipboard = QGuiApplication::clipboard();
    bool judged = false;
    QObject::connect(&main.translator(), &sorvane::translation::Translator::clipboardJudged, &main,
                     [&judged] { judged = true; });
    // Copied by another program: the watch reads it, judges it, and refuses it or pastes it.
    auto watchSees = [&](const QString &copy, double &stall) {
        // Cleared before the copy is made; left true from the previous call, it would end the wait
        // at once. The time returned includes setText itself, and the stall comes back through the
        // reference.
        judged = false;
        QElapsedTimer timer;
        timer.start();
        stall = longestStall([&] { clipboard->setText(copy); }, [&judged] { return judged; });
        return msSince(timer);
    };

    const QString huge = frenchText(50 * 1000 * 1000);
    double stall = 0;
    const double total = watchSees(huge, stall);
    // Status and length are read here, before the second copy, because that one is pasted and
    // would change them. A length of 0 shows that nothing of the huge copy reached the result.
    const QString status = ui(main).StatusBarBrut->panelText(2);
    const qsizetype keptOut = ui(main).richEdTrad->textLength();
    // Beside it, the watch taking a translation of the block's size, which it pastes.
    double bareStall = 0;
    const double bare = watchSees(frenchText(500), bareStall);
    std::printf(
        "\nautomatic paste of a 50 MB copy: judged after %.1f ms, longest stall %.1f ms (a 500-character "
        "translation taken and pasted: %.1f ms, stall %.1f ms, stall ratio %.2f)\n",
        total, stall, bare, bareStall, stall / std::max(bareStall, 0.001));
    std::printf("  result editor before the translation: %lld characters; status: %s\n", qlonglong(keptOut),
                qPrintable(status));
}

// ---- The block counter -----------------------------------------------------------------------

void counterRows()
{
    std::printf("\n%-8s %16s %18s %18s %8s\n", "counter", "bare scan (ms)", "fresh count (ms)",
                "longest stall (ms)", "ratio");
    const QList<QPair<QString, qsizetype>> sizes = {{QStringLiteral("1 MB"), 1000 * 1000},
                                                    {QStringLiteral("10 MB"), 10 * 1000 * 1000},
                                                    {QStringLiteral("50 MB"), 50 * 1000 * 1000}};
    for (const auto &[label, size] : sizes) {
        QTemporaryDir dir;
        TMain main(dir.path());
        main.show();
        QCoreApplication::processEvents();
        const QString text = frenchText(size);
        ui(main).richEdBrut->setWholeText(text);
        // Two conditions, because the editor's own line count and the block counter finish
        // separately. Either one still at work would slow the baseline and the timed keystroke.
        runUntil(
            [&main] { return !ui(main).richEdBrut->isCounting() && main.blockCounter().rest().has_value(); });

        // Baseline: the rule alone over the same text, on this thread.
        QElapsedTimer timer;
        timer.start();
        // Uses the window's own cut settings and the same shortest capture as the program, so that
        // the baseline applies the same rule to the same text.
        const sorvane::cutting::BlockCount bare =
            sorvane::cutting::countBlocks(text, sorvane::cutting::cutSettings(main.workspace()),
                                          sorvane::cutting::kShortestCapture);
        const double bareMs = msSince(timer);

        // One keystroke at the end, then the event loop runs until the new count shows; a 1 ms
        // timer sees how long the interface is kept from its events meanwhile.
        double longest = 0;
        QElapsedTimer tick;
        QTimer probe;
        probe.setInterval(1);
        // Each tick measures the time since the one before. If ticks come at 1, 2 and 9 ms, the
        // longest gap is 7. An idle interface shows about 1 ms, not 0, as that is the timer's
        // interval.
        QObject::connect(&probe, &QTimer::timeout, [&] {
            longest = std::max(longest, msSince(tick));
            tick.restart();
        });
        timer.restart();
        // The gap clock starts before the timer does, so the first tick has a valid moment to
        // measure from.
        tick.start();
        probe.start();
        QTextCursor end(ui(main).richEdBrut->document());
        end.movePosition(QTextCursor::End);
        end.insertText(QStringLiteral("x"));
        // The insertion runs in one go and lets no tick through, so its length is taken by hand.
        // The clock then restarts, to keep it out of the next gap.
        longest = std::max(longest, msSince(tick));
        tick.restart();
        // Relies on the edit having emptied rest(): a value still there from the earlier count
        // would end the wait immediately.
        runUntil([&main] { return main.blockCounter().rest().has_value(); });
        const double freshMs = msSince(timer);
        probe.stop();
        std::printf("%-8s %16.1f %18.1f %18.1f %8.2f   (%lld blocks)\n", qPrintable(label), bareMs, freshMs,
                    longest, freshMs / std::max(bareMs, 0.001), (long long)bare.blocks);
        std::fflush(stdout);
        ui(main).richEdBrut->clear();
    }
}

// ---- The translation engine over a whole text ------------------------------------------------------

// "Traduire tout le texte" with `engine`, timed; the longest gap between ticks of a 1 ms timer
// is the longest time the interface could not answer.
struct EngineRun
{
    // Counted over the source by the cutting rule, not by the run. It stays 0 for a run with a
    // stop time, where translated is the figure to divide by.
    int blocks = 0;
    double ms = 0;
    double longestStallMs = 0;
    qsizetype translated = 0; // blocks that reached the result
};

// stopAfterMs >= 0: the run is asked to stop after that long, as the user's "Arrêter" would.
EngineRun runEngine(const QString &text, const QString &engine, int stopAfterMs = -1)
{
    // Builds a fresh window for the given engine, so runs share no texts or settings. The clock
    // covers the run from the menu action until the translator reports that it is no longer
    // running.
    sorvane::platform::ScriptedServices quietBoxes;
    QTemporaryDir dir;
    QFile ini(dir.filePath(QStringLiteral("Sorvane.ini")));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[BLOCK]\r\nSize=500\r\n[PREFERENCES]\r\nModeTrad=1\r\nModeVadel=0\r\nSeparatorS=1\r\n"
                  "SeparatorU=0\r\n[OPTIONS]\r\nMoteur=" +
                  engine.toUtf8() + "\r\n");
    ini.close();
    TMain main(dir.path());
    main.show();
    QCoreApplication::processEvents();
    ui(main).richEdBrut->setWholeText(text);
    runUntil([&main] { return !ui(main).richEdBrut->isCounting(); });
    EngineRun run;
    QElapsedTimer tick;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        run.longestStallMs = std::max(run.longestStallMs, msSince(tick));
        tick.restart();
    });
    QElapsedTimer timer;
    timer.start();
    tick.start();
    ticker.start();
    ui(main).itemTraduireTout->trigger();
    if (stopAfterMs >= 0) {
        // Ends at whichever comes first, the end of the run or the time limit, so a short text
        // does not wait out the full delay.
        runUntil([&] { return !main.translator().running() || timer.elapsed() >= stopAfterMs; });
        main.translator().stop();
    }
    // stop() is only a request, so the wait goes on until the translator has really ended. The
    // time of a stopped run can therefore exceed stopAfterMs a little.
    runUntil([&main] { return !main.translator().running(); });
    ticker.stop();
    run.ms = msSince(timer);
    // Read before the editors are cleared below, while the walk still describes this run.
    run.translated = main.workspace().walk.taken();
    // Done after the time has been taken, so the count adds nothing to it. The 500 here must agree
    // with the Size written to the settings file, or the time per block would be wrong.
    if (stopAfterMs < 0)
        run.blocks = int(sorvane::cutting::countBlocks(text, {500, QStringLiteral("500"), false, {}}, 0).blocks);
    // A recorded message box means the run had something to report, such as an engine that failed.
    // Its first 120 characters are printed beside the figures.
    if (!quietBoxes.boxes.isEmpty())
        std::printf("  (stopped: %s)\n", qPrintable(quietBoxes.boxes.first().text.left(120)));
    ui(main).richEdBrut->clear();
    ui(main).richEdTrad->clear();
    return run;
}

// Compares the program's run through cat, which does no translating, with a bare loop over cat.
// What is left is the cost of the program around each block. Real translation with apertium
// follows when it is installed.
void engineRows()
{
    const QString text = frenchText(1000 * 1000);
    const EngineRun withCat = runEngine(text, QStringLiteral("cat"));
    // The baseline: the same blocks, each through its own cat, in a bare blocking loop.
    QElapsedTimer timer;
    timer.start();
    qsizetype at = 0;
    int bare = 0;
    const sorvane::cutting::CutSettings settings{500, QStringLiteral("500"), false, {}};
    while (at < text.size()) {
        // The view is limited to what is left, as sliced() must stay within the text: at 999,700
        // of 1,000,000 it takes 300 characters, not 500. The remaining length is passed
        // separately, since the view alone does not show how much follows.
        const auto cut =
            sorvane::cutting::cut(QStringView(text).sliced(at, std::min<qsizetype>(500, text.size() - at)),
                                  text.size() - at, settings);
        // Without a cut there is no length to advance by, so the loop ends here rather than turn
        // on the same spot.
        if (cut.kind != sorvane::cutting::CutKind::Cut)
            break;
        QProcess cat;
        cat.start(QStringLiteral("cat"), {});
        cat.write(QStringView(text).sliced(at, cut.length).toUtf8());
        // cat ends when its input does. With the channel left open, waitForFinished would sit
        // until its timeout for each block.
        cat.closeWriteChannel();
        cat.waitForFinished();
        (void)cat.readAllStandardOutput();
        // Advances by what was cut, which may be less than 500, so the next block begins exactly
        // where this one ended.
        at += cut.length;
        ++bare;
    }
    const double bareMs = msSince(timer);
    std::printf("\n%-44s %8s %10s %14s %16s\n", "engine, 1 MB, block size 500", "blocks", "total s",
                "per block ms", "longest stall ms");
    std::printf("%-44s %8d %10.2f %14.3f %16s\n", "bare loop, one cat per block", bare, bareMs / 1000,
                bare ? bareMs / bare : 0.0, "-");
    std::printf("%-44s %8d %10.2f %14.3f %16.1f\n", "\"Traduire tout le texte\", engine cat", withCat.blocks,
                withCat.ms / 1000, withCat.blocks ? withCat.ms / withCat.blocks : 0.0,
                withCat.longestStallMs);
    // Skipped when either side has no blocks, which would divide by zero. As an example, 2,000
    // blocks in 8,000 ms against 2,000 in 6,000 ms give 4 - 3 = 1 ms of overhead per block.
    if (bare && withCat.blocks)
        std::printf("%-44s %8s %10s %14.3f\n", "overhead per block over the bare loop", "", "",
                    withCat.ms / withCat.blocks - bareMs / bare);

    QString spanish;
    // Whole lines are added until the length reaches 20,000, so the text ends on a line break and
    // may go over by part of a line.
    while (spanish.size() < 20000)
        spanish += QStringLiteral(
            "El gato come pescado en la casa grande. ¿Dónde está mi libro? Hoy hace buen tiempo.\r\n");
    // Without apertium on the search path both rows below are left out; the cat figures are
    // already printed.
    if (QStandardPaths::findExecutable(QStringLiteral("apertium")).isEmpty()) {
        std::printf("apertium es-fr: not installed\n");
        return;
    }
    // The rate in the last column is blocks times 1000 over the time: 40 blocks in 2,000 ms make
    // 20 per second.
    const EngineRun withApertium = runEngine(spanish, QStringLiteral("apertium es-fr"));
    std::printf("%-44s %8d %10.2f %14.3f %16.1f   %.2f blocks/s\n",
                "\"Traduire tout le texte\", apertium es-fr, 20 KB", withApertium.blocks,
                withApertium.ms / 1000, withApertium.blocks ? withApertium.ms / withApertium.blocks : 0.0,
                withApertium.longestStallMs,
                withApertium.ms > 0 ? withApertium.blocks * 1000.0 / withApertium.ms : 0.0);

    // A 50 MB source: the run starts at once (its total comes from the block counter) and each
    // block costs the same as in a small one. Stopped after 3 s.
    QString large;
    // The loop adds whole copies of the Spanish text, so it can pass 50,000,000 by less than one
    // copy. Reserving that much spares repeated moves of a large buffer.
    large.reserve(50 * 1000 * 1000 + spanish.size());
    while (large.size() < 50 * 1000 * 1000)
        large += spanish;
    const EngineRun big = runEngine(large, QStringLiteral("apertium es-fr"), 3000);
    // Divides by the blocks that reached the result, since a stopped run has no block count: 90
    // blocks in 3,000 ms would show as 33.333 ms each.
    std::printf("%-44s %8lld %10.2f %14.3f %16.1f   (stopped after 3 s)\n",
                "\"Traduire tout le texte\", apertium es-fr, 50 MB", static_cast<long long>(big.translated),
                big.ms / 1000, big.translated ? big.ms / double(big.translated) : 0.0, big.longestStallMs);
}

} // namespace bench
