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
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>

#include <poppler-qt6.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <functional>

#include "Bench.h"

using sorvane::testsupport::ui;

namespace bench {

namespace {

// The text sizes the editing, opening and acceptance rows grow through.
const QList<QPair<QString, qsizetype>> kGrowingSizes = {{QStringLiteral("10 KB"), 10 * 1000},
                                                        {QStringLiteral("1 MB"), 1000 * 1000},
                                                        {QStringLiteral("10 MB"), 10 * 1000 * 1000},
                                                        {QStringLiteral("50 MB"), 50 * 1000 * 1000}};

} // namespace

struct Row
{
    QString label;
    double loadMs = 0;
    double countMs = 0;
    double captureMs = 0;
    double typeMs = 0;
};

Row measure(const QString &label, qsizetype size)
{
    QTemporaryDir dir;
    TMain main(dir.path());
    main.show();
    QCoreApplication::processEvents();
    ui(main).CheckBoxCapture->setChecked(true);
    const QString text = frenchText(size);

    Row row;
    row.label = label;
    QElapsedTimer timer;
    timer.start();
    ui(main).richEdBrut->setWholeText(text);
    QCoreApplication::processEvents();
    row.loadMs = msSince(timer);
    // The capture and keystroke rows measure an editor whose count is known.
    runUntil([&main] { return !ui(main).richEdBrut->isCounting(); });
    row.countMs = msSince(timer);

    std::vector<double> captures;
    for (int i = 0; i < 200; ++i) {
        // A small text runs out: put it back, untimed, so every timed press is a real capture.
        if (ui(main).richEdBrut->textLength() < 2000) {
            ui(main).richEdBrut->setWholeText(text);
            QCoreApplication::processEvents();
        }
        timer.restart();
        main.BtnCopyClick();
        QCoreApplication::processEvents();
        captures.push_back(msSince(timer));
    }
    row.captureMs = median(captures);
    if (row.captureMs > 0 && ui(main).richEdBrut->textLength() == 0)
        row.captureMs = -1;

    row.typeMs = typedKeyMs(ui(main).richEdBrut, 200);
    ui(main).richEdBrut->clear();
    return row;
}

// ---- Mode Vadel: acceptances through the capture window ----------------------------------------

// The main window shown, in Mode Vadel, its capture window not full screen.
sorvane::workspace::Workspace &inModeVadel(TMain &main)
{
    main.show();
    QCoreApplication::processEvents();
    sorvane::workspace::Workspace &ws = main.workspace();
    ws.mirror.modeTrad = false;
    ws.mirror.modeVadel = true;
    ws.mirror.fullScreen = false;
    return ws;
}

// What a bare editor copies from one of the program's: its size and its font, for the bare
// acceptance to lay out and paint as many lines as the program's.
struct EditorShape
{
    QSize size;
    QFont font;
};

template <typename Editor> void shapeLike(Editor &editor, const EditorShape &shape)
{
    editor.resize(shape.size);
    editor.setFont(shape.font);
    editor.show();
}

// Bare editors of the program's kinds and sizes doing the least an acceptance must: the block
// taken off the head of the source, appended to the result, the next block set into the capture
// editor, and the windows painted. With no source, `block` is appended and set each time.
double bareAcceptance(const QString &source, const QString &result, const EditorShape &sourceShape,
                      const EditorShape &resultShape, const EditorShape &captureShape, const QString &block)
{
    QPlainTextEdit sourceEditor;
    QPlainTextEdit resultEditor;
    QTextEdit blockEditor;
    if (!source.isEmpty())
        shapeLike(sourceEditor, sourceShape);
    shapeLike(resultEditor, resultShape);
    shapeLike(blockEditor, captureShape);
    sourceEditor.setPlainText(source);
    resultEditor.setPlainText(result);
    QCoreApplication::processEvents();
    const auto head = [&sourceEditor, &block] {
        QTextCursor cursor(sourceEditor.document());
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, int(block.size()));
        return cursor;
    };
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < 200; ++i) {
        timer.start();
        QString taken = block;
        if (!source.isEmpty()) {
            QTextCursor cursor = head();
            taken = cursor.selectedText();
            cursor.removeSelectedText();
        }
        QTextCursor end(resultEditor.document());
        end.movePosition(QTextCursor::End);
        end.insertText(taken);
        blockEditor.setPlainText(source.isEmpty() ? block : head().selectedText());
        QCoreApplication::processEvents();
        times.push_back(msSince(timer));
    }
    return median(times);
}

// The program's editors as they are shown in Mode Vadel: source, result and capture editor.
std::array<EditorShape, 3> programShapes()
{
    QTemporaryDir dir;
    TMain main(dir.path());
    sorvane::workspace::Workspace &ws = inModeVadel(main);
    TBoxCapture box(ws, &main);
    box.show();
    QCoreApplication::processEvents();
    const auto shape = [](const QWidget *editor) { return EditorShape{editor->size(), editor->font()}; };
    return {shape(ui(main).richEdBrut), shape(ui(main).richEdTrad), shape(box.richEdCapture)};
}

// Median time of one acceptance (block appended, next block cut and shown), the result editor
// holding `result` when the window opens.
double vadelAcceptance(qsizetype size, const QString &result)
{
    QTemporaryDir dir;
    TMain main(dir.path());
    sorvane::workspace::Workspace &ws = inModeVadel(main);
    const QString text = frenchText(size);
    ui(main).richEdBrut->setWholeText(text);
    ui(main).richEdTrad->setWholeText(result);
    // The acceptances alone: the counts of the text just put in are over before the window opens.
    runUntil([&main] {
        return !ui(main).richEdBrut->isCounting() && !ui(main).richEdTrad->isCounting() &&
               main.blockCounter().rest().has_value();
    });

    std::vector<double> times;
    {
        TBoxCapture box(ws, &main);
        box.show();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        for (int i = 0; i < 200; ++i) {
            // A small text runs out: put it back, untimed, so every timed press cuts a block.
            if (ui(main).richEdBrut->textLength() < 2000) {
                ui(main).richEdBrut->setWholeText(text);
                runUntil([&main] {
                    return !ui(main).richEdBrut->isCounting() && main.blockCounter().rest().has_value();
                });
            }
            timer.start();
            box.btnOK->click();
            QCoreApplication::processEvents();
            times.push_back(msSince(timer));
        }
        box.close();
    }
    ui(main).richEdBrut->clear();
    ui(main).richEdTrad->clear();
    return median(times);
}

void vadelRows(sorvane::platform::ScriptedServices &quietBoxes)
{
    const QString result = frenchText(1000 * 1000);
    const auto [sourceShape, resultShape, captureShape] = programShapes();
    const double bare = bareAcceptance(frenchText(1000 * 1000), result, sourceShape, resultShape,
                                       captureShape, frenchText(400).left(400));
    // The first baseline of this row, kept beside: two editors of Qt's default size, which paint
    // about a sixth of the area the program's do, and nothing taken off a source.
    const EditorShape small{QSize(256, 192), QApplication::font()};
    const double smallBare =
        bareAcceptance(QString(), result, small, small, small, frenchText(400).left(400));
    std::printf(
        "\nMode Vadel, one acceptance with 1 MB in the result editor (bare editors of the same kinds, "
        "sizes and fonts: %.3f ms; small bare editors, append and set only: %.3f ms)\n",
        bare, smallBare);
    std::printf("%-8s %14s %10s %14s %14s\n", "size", "accept (ms)", "x 10 KB", "x bare editor",
                "x small bare");
    double first = 0;
    for (const auto &[label, size] : kGrowingSizes) {
        const double ms = vadelAcceptance(size, result);
        if (first == 0)
            first = ms;
        std::printf("%-8s %14.3f %10.2f %14.2f %14.2f\n", qPrintable(label), ms, first > 0 ? ms / first : 0.0,
                    bare > 0 ? ms / bare : 0.0, smallBare > 0 ? ms / smallBare : 0.0);
        std::fflush(stdout);
    }

    // A whole 10 MB text walked through the window to its end.
    QTemporaryDir dir;
    TMain main(dir.path());
    sorvane::workspace::Workspace &ws = inModeVadel(main);
    ui(main).richEdBrut->setWholeText(frenchText(10 * 1000 * 1000));
    QCoreApplication::processEvents();
    quietBoxes.boxes.clear();
    int acceptances = 0;
    QElapsedTimer timer;
    timer.start();
    {
        TBoxCapture box(ws, &main);
        box.show();
        while (box.isVisible()) {
            box.btnOK->click();
            // Repaints are coalesced as they would be between a user's presses.
            if (++acceptances % 100 == 0)
                QCoreApplication::processEvents();
        }
    }
    const double seconds = msSince(timer) / 1000.0;
    const QString end =
        quietBoxes.boxes.isEmpty() ? QStringLiteral("not closed") : quietBoxes.boxes.first().text;
    std::printf("\nwhole 10 MB text through the capture window: %d acceptances in %.2f s (%s)\n", acceptances,
                seconds, qPrintable(end));
    ui(main).richEdBrut->clear();
    ui(main).richEdTrad->clear();
}

// One open in this process: "bare" or "program". Prints: first paint ms, longest stall ms,
// exact count ms, peak memory kB.
int openChild(const QString &kind, const QString &path)
{
    sorvane::platform::ScriptedServices services;
    QElapsedTimer clock;
    double paintMs = -1;
    double countMs = -1;
    double stallMs = -1;
    if (kind == QStringLiteral("bare")) {
        QPlainTextEdit editor;
        editor.resize(668, 281);
        editor.show();
        settle(100);
        PaintWatch paint(editor.viewport(), clock,
                         [&editor] { return editor.document()->characterCount() > 1; });
        StallWatch stall;
        settle(30);
        clock.start();
        QTimer::singleShot(0, [&editor, path] {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                editor.setPlainText(sorvane::text::decode(file.readAll()).text);
        });
        runUntil([&paint] { return paint.paintedMs >= 0; });
        paintMs = paint.paintedMs;
        countMs = paintMs; // a bare editor counts nothing
        settle(30);
        stallMs = stall.longestMs();
    } else {
        QTemporaryDir dir;
        TMain main(dir.path());
        main.show();
        settle(100);
        sorvane::text::SourceEditor *editor = ui(main).richEdBrut;
        PaintWatch paint(editor->viewport(), clock, [editor] { return editor->textLength() > 0; });
        StallWatch stall;
        settle(30);
        clock.start();
        services.answerFileDialog(path);
        QTimer::singleShot(0, &main, &TMain::btnOpenClick);
        runUntil([&paint] { return paint.paintedMs >= 0; });
        paintMs = paint.paintedMs;
        runUntil(
            [editor] { return !editor->isLoading() && !editor->isCounting() && editor->textLength() > 0; });
        countMs = msSince(clock);
        settle(30);
        stallMs = stall.longestMs();
        if (!ui(main).StatusBarBrut->panelText(0).endsWith(QStringLiteral("lignes")))
            std::fprintf(stderr, "line panel: %s\n", qPrintable(ui(main).StatusBarBrut->panelText(0)));
        editor->clear();
    }
    std::printf("%.1f %.1f %.1f %lld\n", paintMs, stallMs, countMs, peakMemoryKb());
    return 0;
}

OpenFigures runOpenChild(const QString &kind, const QString &path)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--open-child"), kind, path});
    child.waitForFinished(-1);
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    OpenFigures figures;
    if (fields.size() == 4) {
        figures.paintMs = fields[0].toDouble();
        figures.stallMs = fields[1].toDouble();
        figures.countMs = fields[2].toDouble();
        figures.peakMb = fields[3].toDouble() / 1024.0;
    }
    return figures;
}

void openRows()
{
    QTemporaryDir dir;
    std::printf("\nopen through the real path (read, decode, show), against a bare editor (read, decode, "
                "setPlainText, first paint)\n");
    std::printf("%-7s %10s %10s %6s %10s %10s %12s %9s %9s %7s\n", "size", "bare (ms)", "open (ms)", "ratio",
                "stall bare", "stall open", "exact count", "peak bare", "peak open", "×file");
    for (const auto &[label, size] : kGrowingSizes) {
        const QString path = dir.filePath(QStringLiteral("doc.txt"));
        if (!sorvane::text::writeTextFile(path, frenchText(size)))
            return;
        const double fileMb = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
        const OpenFigures bare = runOpenChild(QStringLiteral("bare"), path);
        const OpenFigures open = runOpenChild(QStringLiteral("program"), path);
        std::printf("%-7s %10.1f %10.1f %6.2f %10.1f %10.1f %12.1f %8.0fM %8.0fM %7.1f\n", qPrintable(label),
                    bare.paintMs, open.paintMs, open.paintMs / bare.paintMs, bare.stallMs, open.stallMs,
                    open.countMs, bare.peakMb, open.peakMb, open.peakMb / fileMb);
        std::fflush(stdout);
    }
}

// ---- Saving a 10 MB result ----------------------------------------------------------------------

void saveRow()
{
    QTemporaryDir dir;
    sorvane::platform::ScriptedServices services;
    TMain main(dir.path());
    main.show();
    QCoreApplication::processEvents();
    const QString text = frenchText(10 * 1000 * 1000);
    std::vector<double> bare;
    std::vector<double> saves;
    for (int i = 0; i < 3; ++i) {
        ui(main).richEdTrad->setWholeText(text);
        QCoreApplication::processEvents();
        // Baseline: the editor's plain text written as it is, in one go.
        QElapsedTimer timer;
        timer.start();
        {
            QFile file(dir.filePath(QStringLiteral("bare.txt")));
            if (file.open(QIODevice::WriteOnly))
                file.write(ui(main).richEdTrad->toPlainText().toUtf8());
        }
        bare.push_back(msSince(timer));
        services.answerFileDialog(dir.filePath(QStringLiteral("traduit%1.txt").arg(i)));
        timer.restart();
        main.btnEnregistrerClick();
        // A large result is written in the background: on disk once the editor is empty.
        runUntil([&main] { return ui(main).richEdTrad->textLength() == 0; }, 60000);
        saves.push_back(msSince(timer));
    }
    std::printf("\nsave of a 10 MB result: %.1f ms (bare toPlainText + write: %.1f ms, ratio %.2f)\n",
                median(saves), median(bare), median(saves) / median(bare));
}

// ---- Start to first paint ---------------------------------------------------------------------

int startChild(const QString &kind)
{
    QElapsedTimer clock;
    clock.start();
    double painted = -1;
    if (kind == QStringLiteral("bare")) {
        QMainWindow window;
        auto *central = new QWidget(&window);
        central->setFixedSize(674, 654);
        window.setCentralWidget(central);
        window.menuBar()->addMenu(QStringLiteral("Options"));
        PaintWatch paint(central, clock, [] { return true; });
        window.show();
        runUntil([&paint] { return paint.paintedMs >= 0; });
        painted = paint.paintedMs;
    } else {
        QTemporaryDir dir;
        TMain main(dir.path());
        PaintWatch paint(main.centralWidget(), clock, [] { return true; });
        main.show();
        runUntil([&paint] { return paint.paintedMs >= 0; });
        painted = paint.paintedMs;
    }
    std::printf("%.2f\n", painted);
    return 0;
}

void startRow()
{
    const auto run = [](const QString &kind) {
        std::vector<double> times;
        for (int i = 0; i < 5; ++i) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--start-child"), kind});
            child.waitForFinished(-1);
            times.push_back(child.readAllStandardOutput().trimmed().toDouble());
        }
        return median(times);
    };
    const double bare = run(QStringLiteral("bare"));
    const double program = run(QStringLiteral("program"));
    std::printf("\nstart to first paint: %.1f ms (bare window of the same size: %.1f ms, ratio %.2f)\n",
                program, bare, program / bare);
}

// ---- Edits on texts of growing size -----------------------------------------------------------

void editRows()
{
    std::printf("%-8s %12s %12s %16s %16s\n", "size", "load (ms)", "count (ms)", "capture (ms)",
                "keystroke (ms)");
    for (const auto &[label, size] : kGrowingSizes) {
        const Row row = measure(label, size);
        std::printf("%-8s %12.1f %12.1f %16.3f %16.3f\n", qPrintable(row.label), row.loadMs, row.countMs,
                    row.captureMs, row.typeMs);
        std::fflush(stdout);
    }
}

// ---- A whole document, block by block to its end ------------------------------------------------

void sweepRows()
{
    sorvane::platform::ScriptedServices quietBoxes;
    QTemporaryDir dir;
    TMain main(dir.path());
    main.show();
    QCoreApplication::processEvents();
    ui(main).CheckBoxCapture->setChecked(true);
    ui(main).richEdBrut->setWholeText(frenchText(10 * 1000 * 1000));
    runUntil([&main] { return !ui(main).richEdBrut->isCounting(); });
    QElapsedTimer timer;
    timer.start();
    int captures = 0;
    while (ui(main).richEdBrut->textLength() > 0 && quietBoxes.boxes.isEmpty()) {
        main.BtnCopyClick();
        // Repaints are coalesced as they would be between a user's presses.
        if (++captures % 100 == 0)
            QCoreApplication::processEvents();
    }
    std::printf("\nwhole 10 MB document: %d captures in %.2f s (%s)\n", captures, msSince(timer) / 1000.0,
                quietBoxes.boxes.isEmpty() ? "to its end" : qPrintable(quietBoxes.boxes.first().text));

    // What a user sees: the window repainted after every capture.
    quietBoxes.boxes.clear();
    ui(main).richEdBrut->setWholeText(frenchText(10 * 1000 * 1000));
    runUntil([&main] { return !ui(main).richEdBrut->isCounting(); });
    std::vector<double> each;
    timer.restart();
    while (ui(main).richEdBrut->textLength() > 0 && quietBoxes.boxes.isEmpty()) {
        QElapsedTimer one;
        one.start();
        main.BtnCopyClick();
        main.repaint();
        QCoreApplication::processEvents();
        each.push_back(msSince(one));
    }
    std::printf("whole 10 MB document, repainted after each capture: %zu captures in %.2f s, median %.3f ms, "
                "longest %.1f ms\n",
                each.size(), msSince(timer) / 1000.0, median(each),
                each.empty() ? 0.0 : *std::max_element(each.begin(), each.end()));
    ui(main).richEdBrut->clear();
}

} // namespace bench
