// Times loading, opening, capturing, typing, saving and starting through the real main window,
// offscreen, on generated French text of growing size, beside bare Qt baselines measured in the
// same run. Prints tables; asserts nothing. Arguments name the rows to run (edit, open, save,
// start, sweep, vadel, help, sites, journal, bigsave, counter, engine, autopaste, restore, resume, docx, odt,
// pdf); all
// without any. In the edit table, "load" is the time until the text is in the editor and the
// window answers again, "count" until its line count is known too (a large text is counted in the
// background, a small one at once).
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
#include <vector>

using sorvane::testsupport::ui;

namespace {

// Appends whole paragraphs until the length reaches `size`, so the result is usually somewhat
// longer than asked and ends with "\r\n"; callers that need an exact length cut it with left(). A
// size of 0 gives an empty string.
QString frenchText(qsizetype size)
{
    static const QStringList words = {
        QStringLiteral("été"),      QStringLiteral("très"),   QStringLiteral("à"),
        QStringLiteral("côté"),     QStringLiteral("de"),     QStringLiteral("la"),
        QStringLiteral("forêt"),    QStringLiteral("où"),     QStringLiteral("l'élève"),
        QStringLiteral("écrivait"), QStringLiteral("des"),    QStringLiteral("phrases"),
        QStringLiteral("leçon"),    QStringLiteral("naïve"),  QStringLiteral("Noël"),
        QStringLiteral("château"),  QStringLiteral("le"),     QStringLiteral("et"),
        QStringLiteral("mûre"),     QStringLiteral("garçon"), QStringLiteral("traduction"),
        QStringLiteral("bloc"),     QStringLiteral("texte"),  QStringLiteral("œuvre")};
    static const QStringList ends = {QStringLiteral("."), QStringLiteral("\u00A0!"),
                                     QStringLiteral("\u00A0?"), QStringLiteral("..."),
                                     QStringLiteral("\u00A0; puis.")};
    // The fixed seed makes each call draw the same sequence, so two calls with one size return
    // identical text and a shorter text is the beginning of a longer one. The rows therefore
    // differ by size, not by content, and a text can be generated twice instead of being kept.
    QRandomGenerator random(42);
    QString text;
    // The spare room is for the last paragraph, which runs past `size`. A paragraph longer than
    // that only costs a reallocation.
    text.reserve(size + 1000);
    while (text.size() < size) {
        // bounded(6) yields 0 to 5, so a paragraph has 2 to 7 sentences; in the same way each
        // sentence below has 6 to 23 words.
        const int sentences = 2 + int(random.bounded(6));
        for (int s = 0; s < sentences; ++s) {
            const int count = 6 + int(random.bounded(18));
            QString sentence = words.at(int(random.bounded(words.size())));
            // Index 0 exists because no entry of the word list is empty. Accented initials go
            // through Unicode case mapping: "été" becomes "Été".
            sentence[0] = sentence[0].toUpper();
            for (int w = 1; w < count; ++w)
                sentence += QLatin1Char(' ') + words.at(int(random.bounded(words.size())));
            text += sentence + ends.at(int(random.bounded(ends.size()))) + QLatin1Char(' ');
        }
        // Each sentence was added with a space after it; the last one goes before the line end, so
        // that no paragraph ends in a blank.
        text.chop(1);
        text += QStringLiteral("\r\n");
    }
    return text;
}

// Takes the values by copy, so sorting leaves the caller's list in its measured order. With an
// even count it returns the upper of the two middle values: 200 timings give the one at index 100.
// An empty list gives 0, which callers that divide by it must expect.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Goes through nanoseconds because a keystroke can take a fraction of a millisecond, which
// QElapsedTimer::elapsed() would cut to a whole number. The timer must have been started.
double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Declared ahead because measure() uses it before its definition. The default limit, 600000 ms or
// ten minutes, stands here alone: C++ forbids repeating a default argument at the definition.
void runUntil(const std::function<bool()> &done, int timeoutMs = 600000);

// One line of the edit table, all in milliseconds. The load and count times are single readings;
// the capture and keystroke times are medians of 200 presses.
struct Row
{
    QString label;
    double loadMs = 0;
    // Read from the same start as loadMs without a restart, so it contains the load time and can't
    // be smaller.
    double countMs = 0;
    double captureMs = 0;
    double typeMs = 0;
};

// Each size gets a new window on its own temporary folder, so nothing carries over from the row
// before. The folder is declared first and so is removed last, after the window that uses it is
// gone.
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
    // Loading is timed up to the return of processEvents(), so the paints and other events already
    // queued by the new text count as part of it.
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
        // Restarted after the refill above, so putting the text back never enters a timing. The
        // processEvents() below is inside it: a capture costs its own work plus the repaint it
        // causes.
        timer.restart();
        main.BtnCopyClick();
        QCoreApplication::processEvents();
        captures.push_back(msSince(timer));
    }
    row.captureMs = median(captures);
    // A source editor that ends the loop empty turns the figure into -1, so the table shows an
    // impossible time and not a plausible one.
    if (row.captureMs > 0 && ui(main).richEdBrut->textLength() == 0)
        row.captureMs = -1;

    // Typing goes into the middle of the document, so there is text both before and after each
    // inserted character. characterCount() includes the final paragraph separator and is at least
    // 1, which makes half of it a valid position.
    QTextCursor cursor = ui(main).richEdBrut->textCursor();
    cursor.setPosition(ui(main).richEdBrut->document()->characterCount() / 2);
    ui(main).richEdBrut->setTextCursor(cursor);
    ui(main).richEdBrut->setFocus();
    std::vector<double> keys;
    for (int i = 0; i < 200; ++i) {
        // The events are built before the clock restarts, so only their handling is timed.
        // sendEvent() delivers them at once and doesn't take ownership, which is why they can live
        // on the stack.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QStringLiteral("é"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_E, Qt::NoModifier, QStringLiteral("é"));
        timer.restart();
        QApplication::sendEvent(ui(main).richEdBrut, &press);
        QApplication::sendEvent(ui(main).richEdBrut, &release);
        QCoreApplication::processEvents();
        keys.push_back(msSince(timer));
    }
    row.typeMs = median(keys);
    ui(main).richEdBrut->clear();
    return row;
}

// ---- Mode Vadel: acceptances through the capture window ----------------------------------------

// A bare editor doing the least an acceptance must: a block appended to 1 MB of text in one
// editor, the next block set into another.
double bareAcceptance(const QString &result, const QString &block)
{
    QTextEdit resultEditor;
    QTextEdit blockEditor;
    resultEditor.show();
    blockEditor.show();
    resultEditor.setPlainText(result);
    QCoreApplication::processEvents();
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < 200; ++i) {
        timer.start();
        // A cursor of its own on the document appends at the end without moving the editor's
        // visible cursor. The closing processEvents() puts the repaint of both editors into the
        // time, as vadelAcceptance() does for the real window.
        QTextCursor end(resultEditor.document());
        end.movePosition(QTextCursor::End);
        end.insertText(block);
        blockEditor.setPlainText(block);
        QCoreApplication::processEvents();
        times.push_back(msSince(timer));
    }
    return median(times);
}

// Median time of one acceptance (block appended, next block cut and shown), the result editor
// holding `result` when the window opens.
double vadelAcceptance(qsizetype size, const QString &result)
{
    QTemporaryDir dir;
    TMain main(dir.path());
    main.show();
    QCoreApplication::processEvents();
    sorvane::workspace::Workspace &ws = main.workspace();
    // The mode flags are written straight into the workspace before the capture window is
    // constructed, so the window meets Vadel mode from its first moment. The two mode flags are
    // set as opposites.
    ws.mirror.modeTrad = false;
    ws.mirror.modeVadel = true;
    ws.mirror.fullScreen = false;
    const QString text = frenchText(size);
    ui(main).richEdBrut->setWholeText(text);
    ui(main).richEdTrad->setWholeText(result);
    QCoreApplication::processEvents();

    std::vector<double> times;
    {
        // The inner scope destroys the capture window before the editors are emptied below and
        // before the main window and workspace it refers to go away.
        TBoxCapture box(ws, &main);
        box.show();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        for (int i = 0; i < 200; ++i) {
            // A small text runs out: put it back, untimed, so every timed press cuts a block.
            if (ui(main).richEdBrut->textLength() < 2000) {
                ui(main).richEdBrut->setWholeText(text);
                QCoreApplication::processEvents();
            }
            timer.start();
            // click() runs the button's connected handlers before it returns, so the acceptance
            // itself is finished here and processEvents() adds the repaint.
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

// Prints the time of one acceptance for growing sources, then walks one whole text to its end. The
// caller owns the scripted services and must keep them alive for the call; the walk reads their
// recorded boxes to tell how it ended.
void vadelRows(sorvane::platform::ScriptedServices &quietBoxes)
{
    const QString result = frenchText(1000 * 1000);
    // The generator overshoots the length it is given, so left(400) cuts the block to exactly 400
    // characters.
    const double bare = bareAcceptance(result, frenchText(400).left(400));
    std::printf("\nMode Vadel, one acceptance with 1 MB in the result editor (bare editor: %.3f ms)\n", bare);
    std::printf("%-8s %14s %10s %14s\n", "size", "accept (ms)", "x 10 KB", "x bare editor");
    const QList<QPair<QString, qsizetype>> sizes = {{QStringLiteral("10 KB"), 10 * 1000},
                                                    {QStringLiteral("1 MB"), 1000 * 1000},
                                                    {QStringLiteral("10 MB"), 10 * 1000 * 1000},
                                                    {QStringLiteral("50 MB"), 50 * 1000 * 1000}};
    double first = 0;
    for (const auto &[label, size] : sizes) {
        const double ms = vadelAcceptance(size, result);
        // The first size measured, 10 KB, becomes the reference for the "x 10 KB" column, so that
        // row prints 1.00. A value near 1 further down means that the cost of an acceptance
        // doesn't grow with the source.
        if (first == 0)
            first = ms;
        std::printf("%-8s %14.3f %10.2f %14.2f\n", qPrintable(label), ms, first > 0 ? ms / first : 0.0,
                    bare > 0 ? ms / bare : 0.0);
        std::fflush(stdout);
    }

    // A whole 10 MB text walked through the window to its end.
    QTemporaryDir dir;
    TMain main(dir.path());
    main.show();
    QCoreApplication::processEvents();
    sorvane::workspace::Workspace &ws = main.workspace();
    ws.mirror.modeTrad = false;
    ws.mirror.modeVadel = true;
    ws.mirror.fullScreen = false;
    ui(main).richEdBrut->setWholeText(frenchText(10 * 1000 * 1000));
    QCoreApplication::processEvents();
    // Boxes recorded during the timed rows are dropped, so that the first one left after the walk
    // belongs to the walk and its text can be printed as the way it ended.
    quietBoxes.boxes.clear();
    int acceptances = 0;
    QElapsedTimer timer;
    timer.start();
    {
        TBoxCapture box(ws, &main);
        box.show();
        // The walk has no count of its own: it goes on until the window is no longer visible,
        // which the handler of the button has to bring about. The number of presses is simply what
        // that took.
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

// ---- Opening a document through the real open path, against a bare editor ----------------------

qint64 peakMemoryKb()
{
    // Linux only: VmHWM is the highest resident memory the process has reached since it started.
    // It never falls again, so two opens can't be compared within one process; runOpenChild()
    // starts a new process for each. Where the file or the line is absent the result is -1.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // A line such as "VmHWM:   123456 kB" loses its six-character label, then its padding, and
        // the part before the next space, 123456, is the figure in kB.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Records the longest gap between the ticks of a 10 ms timer: how long the interface thread
// was kept from its events.
class StallWatch
{
public:
    // Must be created on the interface thread, whose event loop drives the timer. The gap contains
    // the 10 ms interval itself, so an idle loop reads about 10 and not 0.
    StallWatch()
    {
        m_clock.start();
        m_last = m_clock.nsecsElapsed();
        m_timer.setInterval(10);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            // A gap counts only when the tick that ends it arrives. Work that has just finished is
            // invisible until the loop turns once more, so users of this class call settle()
            // before they read longestMs().
            m_longest = qMax(m_longest, now - m_last);
            m_last = now;
        });
        m_timer.start();
    }
    double longestMs() const { return double(m_longest) / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// The time of the first paint of a widget after a condition holds.
class PaintWatch : public QObject
{
public:
    // Holds the clock by reference, so the clock may be started after the watch is created, but it
    // must outlive the watch. For a text editor pass its viewport(), since that is the widget
    // which receives the paint events.
    PaintWatch(QWidget *widget, const QElapsedTimer &clock, std::function<bool()> ready)
        : m_clock(clock), m_ready(std::move(ready))
    {
        widget->installEventFilter(this);
    }
    // Stays at -1 until the awaited paint and is then fixed; callers wait for it to become 0 or
    // more.
    double paintedMs = -1;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The filter runs before the widget sees the event, so the time is that of the paint's
        // beginning. The readiness check keeps out earlier paints, such as those of a still empty
        // editor. Returning false lets the paint go on; true would swallow it.
        if (event->type() == QEvent::Paint && paintedMs < 0 && m_ready())
            paintedMs = msSince(m_clock);
        return false;
    }

private:
    const QElapsedTimer &m_clock;
    std::function<bool()> m_ready;
};

// Runs the event loop, sleeping while there is nothing to do, until done holds.
void runUntil(const std::function<bool()> &done, int timeoutMs)
{
    // The condition is tested once before the loop starts, so one that already holds returns
    // without handling any event. After that it is polled every 2 ms, which is also the precision
    // of times read after the call. A timeout returns just as success does; a caller that must
    // tell them apart has to test its condition again.
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(2);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done() || clock.elapsed() >= timeoutMs)
            loop.quit();
    });
    poll.start();
    if (!done())
        loop.exec();
}

// Waits at least this long while timers, paints and signals go on working, which a plain sleep
// would prevent. The stall watches depend on it for their ticks.
void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    runUntil([&clock, ms] { return clock.elapsed() >= ms; });
}

// One open in this process: "bare" or "program". Prints: first paint ms, longest stall ms,
// exact count ms, peak memory kB.
int openChild(const QString &kind, const QString &path)
{
    // Created before any window, so that the file dialog opened further down is answered by the
    // script and not by a user.
    sorvane::platform::ScriptedServices services;
    QElapsedTimer clock;
    double paintMs = -1;
    double countMs = -1;
    double stallMs = -1;
    // Both branches take the same steps, a shown and settled window, a running watch, a started
    // clock, then the open, so that their figures can be compared. Any kind other than "bare"
    // takes the program's branch.
    if (kind == QStringLiteral("bare")) {
        QPlainTextEdit editor;
        editor.resize(668, 281);
        editor.show();
        settle(100);
        // An empty QTextDocument already counts one character, its final separator, so "more than
        // 1" means that text has arrived. The clock isn't started yet, which is harmless because
        // the watch reads it only once this condition holds.
        PaintWatch paint(editor.viewport(), clock,
                         [&editor] { return editor.document()->characterCount() > 1; });
        StallWatch stall;
        settle(30);
        clock.start();
        // The open runs from inside the event loop, between two ticks of the stall watch, so the
        // time it blocks shows up as one long gap. Called directly here, it would run before the
        // waiting loop below had begun.
        QTimer::singleShot(0, [&editor, path] {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                editor.setPlainText(sorvane::text::decode(file.readAll()).text);
        });
        runUntil([&paint] { return paint.paintedMs >= 0; });
        paintMs = paint.paintedMs;
        countMs = paintMs; // a bare editor counts nothing
        // Gives the watch the tick that closes its last gap; without this pause a stall ending
        // with the first paint could be missing from the figure.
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
        // The answer is queued before the click, since the click handler asks for the file while
        // it is running.
        services.answerFileDialog(path);
        QTimer::singleShot(0, &main, &TMain::btnOpenClick);
        runUntil([&paint] { return paint.paintedMs >= 0; });
        paintMs = paint.paintedMs;
        // An editor that hasn't begun to load is neither loading nor counting either, so the text
        // length is tested too: all three together mean that a text is in and its count is done.
        runUntil(
            [editor] { return !editor->isLoading() && !editor->isCounting() && editor->textLength() > 0; });
        countMs = msSince(clock);
        settle(30);
        stallMs = stall.longestMs();
        // Goes to stderr, which the parent passes through to the terminal. Standard output must
        // hold nothing but the four figures that the parent parses.
        if (!ui(main).StatusBarBrut->panelText(0).endsWith(QStringLiteral("lignes")))
            std::fprintf(stderr, "line panel: %s\n", qPrintable(ui(main).StatusBarBrut->panelText(0)));
        editor->clear();
    }
    // This line is the protocol with runOpenChild(): four fields with single spaces between them,
    // in this order. Change both sides together, as any other number of fields is discarded there.
    std::printf("%.1f %.1f %.1f %lld\n", paintMs, stallMs, countMs, peakMemoryKb());
    return 0;
}

// The figures of one child process. They all stay at -1 when the child's output doesn't have its
// four fields.
struct OpenFigures
{
    double paintMs = -1;
    double stallMs = -1;
    double countMs = -1;
    double peakMb = -1;
};

OpenFigures runOpenChild(const QString &kind, const QString &path)
{
    // The program runs itself again with a private argument that main() looks for first. Besides a
    // peak memory of its own, each open thus gets a fresh heap and no caches from the open before.
    // Errors are forwarded to the terminal; standard output is kept for parsing.
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--open-child"), kind, path});
    // -1 means no time limit, since a 50 MB open may take longer than the 30 seconds QProcess
    // waits by default.
    child.waitForFinished(-1);
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    OpenFigures figures;
    if (fields.size() == 4) {
        figures.paintMs = fields[0].toDouble();
        figures.stallMs = fields[1].toDouble();
        figures.countMs = fields[2].toDouble();
        // The child reports kB; dividing by 1024 puts the peak in the same unit as the file size
        // it is later divided by.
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
    const QList<QPair<QString, qsizetype>> sizes = {{QStringLiteral("10 KB"), 10 * 1000},
                                                    {QStringLiteral("1 MB"), 1000 * 1000},
                                                    {QStringLiteral("10 MB"), 10 * 1000 * 1000},
                                                    {QStringLiteral("50 MB"), 50 * 1000 * 1000}};
    for (const auto &[label, size] : sizes) {
        const QString path = dir.filePath(QStringLiteral("doc.txt"));
        // Each size overwrites the same file, so only one document is on disk at a time. A failed
        // write ends the table here, as there would be nothing sensible to open.
        if (!sorvane::text::writeTextFile(path, frenchText(size)))
            return;
        // Taken from the disk and not from `size`, because that counts characters and an encoded
        // text can have more bytes than characters.
        const double fileMb = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
        const OpenFigures bare = runOpenChild(QStringLiteral("bare"), path);
        const OpenFigures open = runOpenChild(QStringLiteral("program"), path);
        // The last column divides the peak of the whole process, Qt included, by the file size. In
        // the 10 KB row it therefore mostly shows the fixed cost of a running program; the large
        // rows tell how memory grows with the document.
        std::printf("%-7s %10.1f %10.1f %6.2f %10.1f %10.1f %12.1f %8.0fM %8.0fM %7.1f\n", qPrintable(label),
                    bare.paintMs, open.paintMs, open.paintMs / bare.paintMs, bare.stallMs, open.stallMs,
                    open.countMs, bare.peakMb, open.peakMb, open.peakMb / fileMb);
        std::fflush(stdout);
    }
}

// ---- Documents of other kinds: time to text against the bare library call ---------------------

// A PDF of the text, 60 lines of at most 80 characters a page, in the standard Helvetica.
QByteArray pdfOfText(const QString &text)
{
    QStringList lines;
    for (const QString &paragraph : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        QString line;
        for (const QString &word : paragraph.split(QLatin1Char(' '))) {
            if (line.size() + word.size() > 80) {
                lines << line;
                line.clear();
            }
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
        // The empty line added after the wrapped remainder separates this paragraph from the next
        // one on the page.
        lines << line << QString();
    }
    // The entry at index i is PDF object i + 1: the catalogue is 1, the page tree 2 and the font
    // 3, and the references "2 0 R" and "3 0 R" below rely on that order. The page tree is left
    // empty because its list of pages isn't known yet.
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>", QByteArray(),
                              "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"};
    QByteArray kids;
    for (qsizetype first = 0; first < lines.size(); first += 60) {
        // Lines are 12 points apart and the first stands at height 800, so the 60th lies at 800 -
        // 59 x 12 = 92, still on the 842-point page. Raising the lines per page means checking
        // this sum again.
        QByteArray content = "BT /F1 9 Tf 12 TL 40 800 Td\n";
        for (qsizetype i = first; i < qMin(lines.size(), first + 60); ++i) {
            // One byte per character in Windows-1252, matching the font's WinAnsiEncoding; UTF-8
            // bytes would show as several wrong characters for each accent.
            QByteArray latin = sorvane::text::encode(lines.at(i), sorvane::text::Encoding::Windows1252);
            // The backslash must be escaped first. Done last, it would also double the backslashes
            // just placed before the parentheses, and the strings would no longer close where they
            // should.
            latin.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
            content += "(" + latin + ") Tj T*\n";
        }
        content += "ET";
        // Each page adds two objects, itself and then its content stream. With the three fixed
        // objects in the list the first page is 4 and its content 5, the second page 6 and its
        // content 7.
        const qsizetype page = objects.size() + 1;
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> "
                   "/Contents " + QByteArray::number(page + 1) + " 0 R >>"
                << "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream";
        kids += QByteArray::number(page) + " 0 R ";
    }
    // Fills the slot kept for object 2. The page count comes from the list: two pages make 7
    // objects, and (7 - 3) / 2 = 2.
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number((objects.size() - 3) / 2) + " >>";
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // The offset is noted before the object is appended, since the cross-reference table needs
        // the byte position where each object begins. From here on nothing may be inserted before
        // what is already written.
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The table has one entry more than there are objects, for the reserved entry 0. The format
    // fixes each entry at 20 bytes, hence the ten-digit padding and the space before each newline.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// The bare call: the library alone, its text thrown away (unzip and parse; the PDF library's page text).
double bareCallMs(const QString &kind, const QByteArray &bytes)
{
    QElapsedTimer clock;
    clock.start();
    qsizetype characters = 0;
    if (kind == QStringLiteral("pdf")) {
        // A document that can't be loaded gives a null pointer; the test in the loop condition
        // then skips the pages and the character count stays 0.
        const std::unique_ptr<Poppler::Document> doc = Poppler::Document::loadFromData(bytes);
        for (int i = 0; doc && i < doc->numPages(); ++i)
            characters += doc->page(i)->text(QRectF()).size();
    } else {
        // Both formats are zip archives holding their text in one XML entry, named
        // word/document.xml in docx and content.xml in odt.
        sorvane::documents::ZipArchive zip(bytes);
        const std::optional<QByteArray> xml =
            zip.read(kind == QStringLiteral("docx") ? QStringLiteral("word/document.xml") : QStringLiteral("content.xml"));
        // A missing entry becomes empty input. The reader then stops with an error, atEnd() turns
        // true, and the zero count below reports it. Malformed XML ends the loop in the same way.
        QXmlStreamReader reader(xml.value_or(QByteArray()));
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::Characters)
                characters += reader.text().size();
        }
    }
    // Counting the characters has a second use: a baseline that read nothing would look very fast,
    // and this message shows why.
    if (characters == 0)
        std::fprintf(stderr, "%s: the bare call read no text\n", qPrintable(kind));
    return msSince(clock);
}

// `kind` is at once the row's name, the file's extension and the choice of reader, so a new kind
// needs a branch in the generation below and one in bareCallMs().
void documentRows(const QString &kind)
{
    QTemporaryDir dir;
    std::printf("\n%s: time to text through our reader against the bare library call, and the window's longest "
                "stall while the program opens it\n",
                qPrintable(kind));
    std::printf("%-7s %10s %10s %6s %12s\n", "text", "bare (ms)", "ours (ms)", "ratio", "stall open");
    for (const auto &[label, size] : QList<QPair<QString, qsizetype>>{{QStringLiteral("1 MB"), 1000 * 1000},
                                                                      {QStringLiteral("10 MB"), 10 * 1000 * 1000}}) {
        const QString text = frenchText(size);
        QString reason;
        const std::optional<QByteArray> bytes =
            kind == QStringLiteral("pdf")
                ? std::optional<QByteArray>(pdfOfText(text))
                : sorvane::documents::documentBytes(text, kind == QStringLiteral("docx") ? sorvane::documents::Kind::Docx
                                                                                      : sorvane::documents::Kind::Odt,
                                                    &reason);
        const QString path = dir.filePath(QStringLiteral("document.") + kind);
        QFile file(path);
        // The order of the tests matters: `*bytes` may be read only once `bytes` is known to hold
        // a value. A short write counts as failure too, since a truncated document would time
        // something else.
        if (!bytes || !file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size())
            return;
        file.close();
        // Three turns, the bare call and ours alternating, each figure the median: on a shared
        // machine one run of each drifts by half.
        std::vector<double> bares;
        std::vector<double> ourTimes;
        for (int turn = 0; turn < 3; ++turn) {
            // The baseline parses bytes already in memory, while readDocument() is given the path,
            // so our time also includes reading the file.
            bares.push_back(bareCallMs(kind, *bytes));
            QElapsedTimer clock;
            clock.start();
            if (!sorvane::documents::readDocument(path, &reason))
                std::fprintf(stderr, "%s: %s\n", qPrintable(kind), qPrintable(reason));
            ourTimes.push_back(msSince(clock));
        }
        const double bare = median(bares);
        const double ours = median(ourTimes);
        // The stall is measured in a child process that opens the same file through the main
        // window, apart from the reader timings above.
        const OpenFigures open = runOpenChild(QStringLiteral("program"), path);
        std::printf("%-7s %10.1f %10.1f %6.2f %12.1f\n", qPrintable(label), bare, ours, ours / bare, open.stallMs);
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
        // The program's save empties the result editor, so the text is put back, untimed, before
        // each of the three rounds.
        ui(main).richEdTrad->setWholeText(text);
        QCoreApplication::processEvents();
        // Baseline: the editor's plain text written as it is, in one go.
        QElapsedTimer timer;
        // The inner scope closes the file before the time is read, so that buffered data handed
        // over on closing belongs to the baseline.
        timer.start();
        {
            QFile file(dir.filePath(QStringLiteral("bare.txt")));
            if (file.open(QIODevice::WriteOnly))
                file.write(ui(main).richEdTrad->toPlainText().toUtf8());
        }
        bare.push_back(msSince(timer));
        // A new name for each round, traduit0.txt to traduit2.txt, so no save meets a file written
        // by an earlier one. The answer has to be queued before the click that opens the dialog.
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
    // Started before the window is constructed, so building it counts. The loading of the process
    // and the creation of QApplication are already over and stay out of both variants.
    QElapsedTimer clock;
    clock.start();
    double painted = -1;
    if (kind == QStringLiteral("bare")) {
        QMainWindow window;
        auto *central = new QWidget(&window);
        central->setFixedSize(674, 654);
        window.setCentralWidget(central);
        window.menuBar()->addMenu(QStringLiteral("Options"));
        // With a condition that is always true the watch takes the very first paint. It is
        // attached before show(), or that paint could be missed.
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
    // The only output of this mode; startRow() converts the whole of it to a number.
    std::printf("%.2f\n", painted);
    return 0;
}

void startRow()
{
    // Starts five processes of one kind, one after the other, so none gains from a window opened
    // earlier in the same process. The median of five is the true middle value, so one slow start
    // doesn't move it. Output that isn't a number counts as 0.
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
    const QList<QPair<QString, qsizetype>> sizes = {{QStringLiteral("10 KB"), 10 * 1000},
                                                    {QStringLiteral("1 MB"), 1000 * 1000},
                                                    {QStringLiteral("10 MB"), 10 * 1000 * 1000},
                                                    {QStringLiteral("50 MB"), 50 * 1000 * 1000}};
    for (const auto &[label, size] : sizes) {
        // measure() builds and destroys its own window for each size, and each line is flushed as
        // it is ready, because the large sizes take a while.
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
    // Ends when the source is used up or as soon as a box has been recorded, whichever comes
    // first. Without the second test a capture that only brings up a message and removes no text
    // would repeat for ever.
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
        // repaint() paints at once, whereas queued updates could be merged. Each capture therefore
        // pays for a full repaint of the window, and processEvents() then handles whatever else it
        // set off.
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

// ---- Information windows on huge files ----------------------------------------------------------

// The longest stretch of the interface thread's own processor time between two ticks of a 10 ms
// timer: the work that held it, whatever else the machine ran meanwhile.
class CpuStallWatch
{
public:
    CpuStallWatch()
    {
        // Differs from StallWatch in its clock: time in which the thread slept or another process
        // had the processor isn't counted, so an idle loop reads close to 0. Comparing the two
        // tells a busy program from a busy machine.
        m_last = threadCpuNs();
        m_timer.setInterval(10);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = threadCpuNs();
            m_longest = qMax(m_longest, now - m_last);
            m_last = now;
        });
        m_timer.start();
    }
    double longestMs() const { return double(m_longest) / 1e6; }

private:
    // Measures whichever thread calls it, so the constructor and the timer's ticks must run on the
    // same thread for the difference between two readings to mean anything.
    static qint64 threadCpuNs()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        // The seconds are widened to 64 bits before the multiplication, as the product exceeds 32
        // bits after only three seconds.
        return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// The help window opening on a 16 MB help document: how long until it shows, and the longest
// stall of the interface meanwhile (and while its lazy layout runs); then closing it.
void helpRow()
{
    QTemporaryDir dir;
    QByteArray rtf("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
                   "{\\colortbl;\\red0\\green0\\blue128;}\n");
    // Some 4 million characters of text are enough: the loop below goes round the lines again, by
    // the remainder of i, until the RTF has reached 16 million bytes.
    const QStringList lines = frenchText(4 * 1000 * 1000).split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; rtf.size() < 16 * 1000 * 1000; ++i) {
        QByteArray line;
        for (const QChar c : lines.at(i % lines.size())) {
            if (c.unicode() < 0x80)
                line += char(c.unicode());
            else
                line +=
                    "\\u" + QByteArray::number(c.unicode() > 32767 ? c.unicode() - 65536 : c.unicode()) + "?";
        }
        // One paragraph in ten is a centred bold heading in colour and the others end in an italic
        // word in the second font, so the reader meets changing formats and not one uniform run.
        rtf += i % 10 == 0 ? "\\pard\\qc\\sa120{\\b\\fs28\\cf1 " + line + "}\\par\n"
                           : "\\pard\\sa60 " + line + " {\\i\\f1 fin}\\par\n";
    }
    rtf += '}';
    QFile file(dir.filePath(QStringLiteral("Documentation.rtf")));
    if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size())
        return;
    file.close();
    // Done before the help window is created, and after the file is closed, so that the document
    // is complete in the program's folder when the window starts to load.
    sorvane::platform::setProgramFolder(dir.path());
    sorvane::platform::ScriptedServices services;

    std::printf("\nhelp window on a %.1f MB Documentation.rtf (target: longest stall within about 100 ms)\n",
                double(rtf.size()) / 1e6);
    std::printf("%-12s %12s %16s %16s %16s %16s\n", "", "shown (ms)", "longest stall", "its own work",
                "close stall", "idle stall");
    // The baseline: the longest gap of an idle event loop on this machine, as long as the opening.
    double idleStall = 0;
    {
        // Watches an idle loop for 3 seconds, the same time the opening is given to lay itself out
        // below. The longer one watches, the longer the worst gap is likely to be, so the two
        // durations should stay equal.
        StallWatch idle;
        settle(3000);
        idleStall = idle.longestMs();
    }
    // Created on the heap because its destruction is measured as well: it is deleted from a timer
    // inside the event loop, where the closing watch can see the gap. A local object would be
    // destroyed only after the figures were printed.
    auto *window = new TInfos;
    window->resize(765, 516);
    StallWatch stall;
    CpuStallWatch work;
    settle(30);
    QElapsedTimer clock;
    clock.start();
    // The opening starts from the event loop and not from this function, so the stall watches,
    // which have been ticking for 30 ms, see all the time it takes.
    QTimer::singleShot(0, window, [window] { window->show(); });
    runUntil([window] { return window->isVisible() && !window->isLoading(); });
    const double shownMs = msSince(clock);
    settle(3000); // the editor lays the document out in steps
    const double openStall = stall.longestMs();
    StallWatch closing;
    settle(30);
    // Runs after openStall has been read, so the wall-clock stall of the destruction goes to the
    // closing watch and not into the figure for the opening.
    QTimer::singleShot(0, [window] { delete window; });
    settle(200);
    std::printf("%-12s %12.1f %16.1f %16.1f %16.1f %16.1f\n", "16 MB", shownMs, openStall, work.longestMs(),
                closing.longestMs(), idleStall);
    if (!services.boxes.isEmpty())
        std::fprintf(stderr, "help box: %s\n", qPrintable(services.boxes.first().text));
    std::fflush(stdout);
}

// The sites list opening on a 100 MB URL.txt of short lines (refused past its limit), and on
// one at its limit of 10 000 lines: the longest stall of the interface.
void sitesRow()
{
    QTemporaryDir dir;
    sorvane::platform::setProgramFolder(dir.path());
    sorvane::platform::ScriptedServices services;
    TMain main(dir.path());
    main.show();
    settle(100);
    std::printf("\nsites list (target: longest stall within about 100 ms)\n");
    std::printf("%-28s %16s %8s\n", "URL.txt", "longest stall", "rows");
    {
        StallWatch idle;
        // 330 ms is the time each case below is watched, 30 before the trigger and 300 after it,
        // so the idle gap is drawn from an equally long wait.
        settle(330);
        std::printf("%-28s %16.1f %8s\n", "(idle event loop, baseline)", idle.longestMs(), "");
    }
    // Writes the file, resets the list, then measures one opening. The file is written in a scope
    // of its own, so it is complete and closed before the program is told to read it.
    const auto one = [&](const char *label, const QByteArray &line, qsizetype count) {
        {
            QFile file(dir.filePath(QStringLiteral("URL.txt")));
            if (!file.open(QIODevice::WriteOnly))
                return;
            const QByteArray chunk = line.repeated(100000);
            // Writes blocks of 100 000 lines and then the rest, which avoids building the whole
            // file in memory. For 5 263 157 lines that means 52 full blocks and a last one of 63
            // 157.
            for (qsizetype written = 0; written < count; written += 100000)
                file.write(count - written >= 100000 ? chunk : line.repeated(count - written));
        }
        // Hides and empties the list, so that both cases start alike and the number of rows
        // printed comes from this opening alone.
        ui(main).lstBoxURL->hide();
        ui(main).lstBoxURL->clear();
        StallWatch stall;
        settle(30);
        QTimer::singleShot(0, ui(main).btnURL, &QAction::trigger);
        settle(300);
        std::printf("%-28s %16.1f %8d\n", label, stall.longestMs(), ui(main).lstBoxURL->count());
        std::fflush(stdout);
    };
    // The line is 19 bytes long with its newline, so dividing 100 million by 19 gives the number
    // of lines that makes 100 MB. A different address needs a different divisor.
    one("100 MB of short lines", "https://a.example/\n", 100 * 1000 * 1000 / 19);
    one("10 000 lines (the limit)", "https://traduction.example/fr\n", 10000);
    ui(main).lstBoxURL->clear();
}

// ---- Stalls: the longest time the event loop did not turn ---------------------------------------

// Runs each step on its own turn of the event loop, then the loop until done holds; returns the
// longest time the loop was held, the steps' own times included.
double longestStall(const std::vector<std::function<void()>> &steps, const std::function<bool()> &done)
{
    // Two timers share the loop: `tick` measures the gap between its own turns, and `stepper` runs
    // one step at a time and also measures the step itself. The larger of the two is kept. All the
    // handlers capture local variables, which works because the function doesn't return before the
    // loop has ended.
    QElapsedTimer clock;
    clock.start();
    double last = 0;
    double worst = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const double now = msSince(clock);
        worst = std::max(worst, now - last);
        last = now;
    });
    size_t next = 0;
    QTimer stepper;
    stepper.setInterval(2);
    QObject::connect(&stepper, &QTimer::timeout, [&] {
        if (next >= steps.size())
            return;
        const double from = msSince(clock);
        // `next` moves on before the step is entered. Should a step turn the event loop itself,
        // for instance in a dialog, the stepper can't start the same step twice.
        steps[next++]();
        worst = std::max(worst, msSince(clock) - from);
    });
    // The time spent on setting up is passed over, so that the first tick isn't charged for it.
    last = msSince(clock);
    tick.start();
    stepper.start();
    // `done` is asked only after the last step has been started, so it may be a condition that
    // already holds before the work begins, or one that waits by itself.
    runUntil([&] { return next >= steps.size() && done(); });
    return worst;
}

// The common case of a single action, passed on as a list of one step.
double longestStall(const std::function<void()> &action, const std::function<bool()> &done)
{
    return longestStall(std::vector<std::function<void()>>{action}, done);
}

// ---- The session journal ----------------------------------------------------------------------

struct JournalFigures
{
    double stallMs = 0;     // longest stall over captures, pastes and typing, journal running
    double bareStallMs = 0; // the same actions without a journal
    double bytesPerCapture = 0;
    double bytesPerKey = 0;
    double toDiskMs = 0; // from a change to its being on disk
};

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
    runUntil([&main] { return !ui(main).richEdBrut->isCounting(); });

    // The same steps, timed without and then with a journal: a capture, its paste, ten keys.
    std::vector<std::function<void()>> steps;
    // Twenty rounds of one capture, one paste and ten keys make 240 steps, each run on its own
    // turn of the event loop. The list is kept because the same steps are run twice.
    for (int i = 0; i < 20; ++i) {
        steps.push_back([&main] { main.BtnCopyClick(); });
        // The captured block is pasted as its own translation, so the result editor grows by as
        // much as the source loses.
        steps.push_back([&main] {
            ui(main).richEdTrad->moveCursor(QTextCursor::End);
            ui(main).richEdTrad->insertPlainText(main.workspace().lastBlock);
        });
        for (int k = 0; k < 10; ++k) {
            steps.push_back([&main] {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QStringLiteral("é"));
                QApplication::sendEvent(ui(main).richEdTrad, &press);
            });
        }
    }
    // Used as the `done` condition: it turns the event loop for 1.5 seconds and then answers true,
    // and the tick timer goes on measuring during that time.
    const auto pause = [] {
        settle(1500);
        return true;
    };
    // Must run before the journal is created below, since this is the figure without it. The
    // second run continues on the texts as the first has left them.
    figures.bareStallMs = longestStall(steps, pause);

    // Declared after the main window and so destroyed before it, which matters because the journal
    // is given the window's workspace.
    sorvane::journal::SessionJournal journal(main.workspace(), dir.filePath(QStringLiteral("journal")));
    journal.start();
    journal.sync();
    bool synced = false;
    QObject::connect(&journal, &sorvane::journal::SessionJournal::synced, [&synced] { synced = true; });
    // The pause lets the worker write (and compact) while the loop is watched.
    figures.stallMs = longestStall(steps, pause);
    journal.sync();

    // The count is read right after one sync and again after the next, so the difference covers
    // these 20 captures and nothing queued before. The typed characters are measured in the same
    // way below.
    qint64 before = journal.bytesQueued();
    const int captures = 20;
    for (int i = 0; i < captures; ++i)
        main.BtnCopyClick();
    journal.sync();
    figures.bytesPerCapture = double(journal.bytesQueued() - before) / captures;

    before = journal.bytesQueued();
    const int keys = 200;
    for (int k = 0; k < keys; ++k) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QStringLiteral("é"));
        QApplication::sendEvent(ui(main).richEdTrad, &press);
    }
    journal.sync();
    figures.bytesPerKey = double(journal.bytesQueued() - before) / keys;

    QElapsedTimer timer;
    settle(100); // the last sync's own signal arrives first
    // The flag is cleared after the pause and before the capture, so the next signal to set it
    // again reports this change and not an older one. No sync() is called here: the journal is
    // left to write at its own pace.
    synced = false;
    timer.start();
    main.BtnCopyClick();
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
    for (const auto &[label, size] : sizes) {
        const JournalFigures f = journalFigures(size);
        // The floor of 0.001 ms keeps the ratio defined should the baseline read as zero; the
        // other tables guard their divisions in the same way.
        std::printf("%-7s %10.1f %10.1f %6.2f %12.0f %10.1f %12.0f\n", qPrintable(label), f.bareStallMs,
                    f.stallMs, f.stallMs / std::max(f.bareStallMs, 0.001), f.bytesPerCapture, f.bytesPerKey,
                    f.toDiskMs);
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
    // Turns each two-character line end into the single separator that QTextDocument uses between
    // paragraphs, so that the lengths and positions in the edits count characters as an editor
    // does.
    state.texts[0] = frenchText(size).replace(QStringLiteral("\r\n"), QString(QChar::ParagraphSeparator));
    state.blockSize = QStringLiteral("625");
    QByteArray bytes = encodeBase(state);
    // The end of the result so far, which is where the next translation goes: with 625 characters
    // each, the third paste is placed at 1250. Editor 0 is the source and editor 1 the result.
    qint64 resultLength = 0;
    const QString translation = frenchText(625).left(625);
    for (int i = 0; i < captures; ++i) {
        Edit removal;
        removal.editor = 0;
        removal.removed = 625;
        bytes += encodeEdit(removal);
        Edit paste;
        paste.editor = 1;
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

// Times the decoding first, on bytes in memory, then puts the same bytes on disk as a journal and
// lets the real window restore them.
void restoreRow()
{
    using namespace sorvane::journal;
    std::printf("\nrestore: a dead session's journal (a 10-million-character document, 16,000 captures) "
                "read to the restore question, against reading its snapshot alone; then the texts in "
                "the editors with their line counts, and the longest stall of the window meanwhile\n");
    std::printf("%-9s %14s %14s %6s %14s %12s\n", "journal", "snapshot (ms)", "question (ms)", "ratio",
                "texts (ms)", "stall (ms)");
    const QByteArray bytes = longJournal(10 * 1000 * 1000, 16000);
    QElapsedTimer timer;
    timer.start();
    const std::optional<SessionState> state = decode(bytes);
    const double questionMs = msSince(timer);
    if (!state)
        return;
    // The state at the end of the journal, encoded again as a base without any edits. Reading it
    // costs what the texts alone cost, so the ratio shows how much replaying the edits adds.
    const QByteArray snapshot = encodeBase(*state);
    timer.start();
    decode(snapshot);
    const double snapshotMs = msSince(timer);

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("journal"));
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The file is put in place and closed before the SessionJournal is created, so start() meets
    // it as something an earlier session left behind.
    QFile file(QDir(folder).filePath(QStringLiteral("session-1.journal")));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return;
    file.close();
    sorvane::platform::ScriptedServices services;
    // The Yes is queued ahead of time for the restore question; without it the texts wouldn't come
    // back and the wait below would have nothing to measure.
    services.answer(sorvane::platform::Button::Yes);
    TMain main(dir.path());
    main.show();
    settle(200);
    SessionJournal journal(main.workspace(), folder);
    double texts = 0;
    const double stall = longestStall(
        [&] {
            // The clock starts inside the step, so the 200 ms pause and the creation of the
            // journal object stay out of the time until the texts are back.
            timer.start();
            journal.start();
        },
        [&] {
            if (ui(main).richEdBrut->isLoading() || ui(main).richEdBrut->isCounting() ||
                ui(main).richEdTrad->isCounting())
                return false;
            // Only the first moment at which the condition holds is kept; a later call must not
            // overwrite it.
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
    // Four cases: two sizes, each with the record's translations marked as saved and then as
    // unsaved. Each case writes its own document and record and removes the record at the end.
    for (const qsizetype megabytes : {qsizetype(10), qsizetype(50)}) {
        for (const bool saved : {true, false}) {
            QTemporaryDir docs;
            const QString path = docs.filePath(QStringLiteral("livre.txt"));
            const QString document = frenchText(megabytes * 1000 * 1000);
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(document.toUtf8()) < 0)
                return;
            file.close();
            // The file is read back the way the program reads it, so the fingerprint, length and
            // positions in the record describe the text the program will compare them with, not
            // the string it was made from.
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
            // Whole blocks are taken until half of the text is passed, so the walk can end up to
            // 499 characters beyond the middle.
            while (at < read->size() / 2) {
                const QString block = read->mid(at, 500);
                // The range in a pair starts at 1 and includes its end: the first block is 1 to
                // 500, the second 501 to 1000. The block also serves as its own translation.
                record.pairs.append({block, at + 1, at + block.size(), block, true});
                at += block.size();
            }
            // The position counts from 0 and is where the next block begins, so the text stored
            // with it starts exactly there.
            record.position = at;
            record.nextText = read->mid(at, 500);
            // Either all the pairs or none: with none saved, the result editor has to take the
            // translations on resuming.
            record.savedPairs = saved ? record.pairs.size() : 0;
            const QString folder = sorvane::book::BookKeeper::defaultFolder();
            const QString id = sorvane::book::store::newId();
            sorvane::book::store::rewrite(folder, id, record);
            QElapsedTimer timer;
            timer.start();
            sorvane::book::store::load(folder, id);
            const double recordMs = msSince(timer);

            double stalls[2] = {0, 0};
            // Round 0 declines the question and gives the time of a plain open; round 1 accepts
            // it. Their difference is the last column, what resuming adds. The round's number also
            // picks the slot in `stalls`.
            for (int resume = 0; resume < 2; ++resume) {
                sorvane::platform::ScriptedServices services;
                services.answer(resume ? sorvane::platform::Button::Yes : sorvane::platform::Button::No);
                QTemporaryDir dir;
                TMain main(dir.path());
                main.show();
                settle(200);
                stalls[resume] = longestStall([&] { main.openDocumentFile(path); },
                                              [&] {
                                                  // The loading and counting of both editors must be
                                                  // over, and the keeper must have settled on a
                                                  // record: the prepared one when resuming, any at all
                                                  // when the offer was declined.
                                                  return !ui(main).richEdBrut->isLoading() &&
                                                         !ui(main).richEdTrad->isLoading() &&
                                                         !ui(main).richEdBrut->isCounting() &&
                                                         !ui(main).richEdTrad->isCounting() &&
                                                         (resume ? main.bookKeeper().currentId() == id
                                                                 : !main.bookKeeper().currentId().isEmpty());
                                              });
                // The next round starts from the same record.
                main.bookKeeper().sync();
                // After a refusal the record the keeper holds for this open is forgotten, so that
                // it can't compete with the prepared one in the next round. The sync before and
                // after brackets this, so the keeper's pending work is done before the next window
                // opens the same document.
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
            // The generator gives the same text for the same size, so the saved and unsaved cases
            // share a fingerprint. A record left behind here could turn up in the next case.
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
    ui(main).richEdTrad->setWholeText(text);
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    {
        // The baseline runs first, while the editor still holds the text; the program's save
        // empties it.
        QFile file(dir.filePath(QStringLiteral("bare.txt")));
        if (file.open(QIODevice::WriteOnly))
            file.write(ui(main).richEdTrad->toPlainText().toUtf8());
    }
    const double bare = msSince(timer);
    services.answerFileDialog(dir.filePath(QStringLiteral("traduit.txt")));
    timer.restart();
    // An empty result editor is taken as the sign that the save is complete, so the stall covers
    // the whole time from the click to the end of the write and not the click alone.
    const double stall = longestStall([&main] { main.btnEnregistrerClick(); },
                                      [&main] { return ui(main).richEdTrad->textLength() == 0; });
    const double total = msSince(timer);
    std::printf("\nsave of a 50 MB result: longest stall %.1f ms, on disk after %.1f ms (bare toPlainText + "
                "write, all blocking: %.1f ms, stall ratio %.2f)\n",
                stall, total, bare, stall / bare);
}

// ---- The clipboard watch seeing a 50 MB copy -----------------------------------------------------

void autoPasteRow()
{
    sorvane::platform::ScriptedServices quietBoxes;
    QTemporaryDir dir;
    // The settings file is written and closed before the main window is created on the same
    // folder, so the window starts with automatic paste on and automatic capture off.
    QFile ini(dir.filePath(QStringLiteral("Sorvane.ini")));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[BLOCK]\r\nSize=500\r\n[PREFERENCES]\r\nModeTrad=1\r\nModeVadel=0\r\nSeparatorS=1\r\n"
                  "SeparatorU=0\r\n[OPTIONS]\r\nCollerAuto=1\r\nCaptureAuto=0\r\n");
    ini.close();
    TMain main(dir.path());
    main.show();
    QCoreApplication::processEvents();
    // A short source and one capture leave a block waiting for its translation, which is the
    // situation in which a copied text gets judged.
    ui(main).richEdBrut->setWholeText(frenchText(5000));
    runUntil([&main] { return !ui(main).richEdBrut->isCounting(); });
    ui(main).CheckBoxCapture->setChecked(true);
    main.BtnCopyClick();
    QClipboard *clipboard = QGuiApplication::clipboard();
    bool judged = false;
    QObject::connect(&main.translator(), &sorvane::translation::Translator::clipboardJudged, &main,
                     [&judged] { judged = true; });
    // Copied by another program: the watch reads it, judges it, and refuses it or pastes it.
    auto watchSees = [&](const QString &copy, double &stall) {
        // Reset before the copy, or the verdict on the previous text would end the wait at once.
        // The total time is returned and the longest stall goes out through the reference.
        judged = false;
        QElapsedTimer timer;
        timer.start();
        stall = longestStall([&] { clipboard->setText(copy); }, [&judged] { return judged; });
        return msSince(timer);
    };

    const QString huge = frenchText(50 * 1000 * 1000);
    double stall = 0;
    const double total = watchSees(huge, stall);
    // Read before the second copy, since pasting that translation changes both the status text and
    // the length of the result.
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
        // Waits for the line count and the first block count, so that no background work is still
        // running when the baseline is timed.
        runUntil(
            [&main] { return !ui(main).richEdBrut->isCounting() && main.blockCounter().rest().has_value(); });

        // Baseline: the rule alone over the same text, on this thread.
        QElapsedTimer timer;
        timer.start();
        // Uses the window's own cutting settings, so the bare scan and the counter apply the same
        // rule to the same text.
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
        QObject::connect(&probe, &QTimer::timeout, [&] {
            longest = std::max(longest, msSince(tick));
            tick.restart();
        });
        timer.restart();
        tick.start();
        probe.start();
        QTextCursor end(ui(main).richEdBrut->document());
        end.movePosition(QTextCursor::End);
        end.insertText(QStringLiteral("x"));
        // Measures the insertion by itself, because it runs before the event loop and the probe
        // can't tick during it. Restarting the clock then keeps it from being counted again in the
        // first gap.
        longest = std::max(longest, msSince(tick));
        tick.restart();
        // This wait relies on rest() being empty from the edit until the new count is there; if
        // the old value stayed visible, the time would be close to zero.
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
    int blocks = 0;
    double ms = 0;
    double longestStallMs = 0;
};

EngineRun runEngine(const QString &text, const QString &engine)
{
    sorvane::platform::ScriptedServices quietBoxes;
    QTemporaryDir dir;
    // The engine command and the block size of 500 reach the program through its settings file,
    // which must be complete before the window is created.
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
    // The end is recognised by the translator no longer running, so the action triggered above has
    // to have set it running by the time it returns.
    runUntil([&main] { return !main.translator().running(); });
    ticker.stop();
    run.ms = msSince(timer);
    // The number of blocks is worked out by cutting the same text again with a size of 500, which
    // must stay equal to the Size written in the settings file above.
    run.blocks = int(sorvane::cutting::countBlocks(text, {500, QStringLiteral("500"), false, {}}, 0).blocks);
    if (!quietBoxes.boxes.isEmpty())
        std::printf("  (stopped: %s)\n", qPrintable(quietBoxes.boxes.first().text.left(120)));
    ui(main).richEdBrut->clear();
    ui(main).richEdTrad->clear();
    return run;
}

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
        // Offers the cutter a view of at most 500 characters together with the length of all that
        // is left. With 200 characters remaining, both are 200, and sliced() never reaches past
        // the end.
        const auto cut =
            sorvane::cutting::cut(QStringView(text).sliced(at, std::min<qsizetype>(500, text.size() - at)),
                                  text.size() - at, settings);
        // Anything but a cut ends the loop, since without a length to advance by it would try the
        // same place for ever.
        if (cut.kind != sorvane::cutting::CutKind::Cut)
            break;
        QProcess cat;
        cat.start(QStringLiteral("cat"), {});
        cat.write(QStringView(text).sliced(at, cut.length).toUtf8());
        // Closing the channel gives cat its end of input; without it cat would wait for more and
        // never finish.
        cat.closeWriteChannel();
        cat.waitForFinished();
        (void)cat.readAllStandardOutput();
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
    // The difference between the two times per block is what the program adds to merely running
    // the engine. It is printed only if both counts are above zero, as each is a divisor.
    if (bare && withCat.blocks)
        std::printf("%-44s %8s %10s %14.3f\n", "overhead per block over the bare loop", "", "",
                    withCat.ms / withCat.blocks - bareMs / bare);

    QString spanish;
    while (spanish.size() < 20000)
        spanish += QStringLiteral(
            "El gato come pescado en la casa grande. ¿Dónde está mi libro? Hoy hace buen tiempo.\r\n");
    // Apertium is optional: where it isn't found on the path, the row says so and the function
    // ends, with the cat figures already printed.
    if (QStandardPaths::findExecutable(QStringLiteral("apertium")).isEmpty()) {
        std::printf("apertium es-fr: not installed\n");
        return;
    }
    const EngineRun withApertium = runEngine(spanish, QStringLiteral("apertium es-fr"));
    std::printf("%-44s %8d %10.2f %14.3f %16.1f   %.2f blocks/s\n",
                "\"Traduire tout le texte\", apertium es-fr, 20 KB", withApertium.blocks,
                withApertium.ms / 1000, withApertium.blocks ? withApertium.ms / withApertium.blocks : 0.0,
                withApertium.longestStallMs,
                withApertium.ms > 0 ? withApertium.blocks * 1000.0 / withApertium.ms : 0.0);
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt reads this when QApplication is created, so it has to be set before that. It lets the
    // windows be built and painted without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The windows write the documents' records and settings: never into the user's own folders.
    QTemporaryDir home;
    // Child processes inherit the environment, so the variable tells them that the folders are
    // already redirected and they go on using the parent's. The parent waits for each child, so
    // its temporary folder outlives them all.
    if (!qEnvironmentVariableIsSet("SORVANE_BENCH_HOME")) {
        qputenv("SORVANE_BENCH_HOME", home.path().toLocal8Bit());
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const QString folder = QDir(home.path()).filePath(QString::fromLatin1(name));
            QDir().mkpath(folder);
            qputenv(name, folder.toLocal8Bit());
        }
    }
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    // The child modes are looked for before the row names are checked, as their arguments aren't
    // rows. value(0) gives an empty string when there are no arguments, so the comparison needs no
    // test of the length.
    if (args.value(0) == QStringLiteral("--open-child"))
        return openChild(args.value(1), args.value(2));
    if (args.value(0) == QStringLiteral("--start-child"))
        return startChild(args.value(1));

    // Rows to run; all when none is named.
    const QStringList all = {QStringLiteral("edit"),     QStringLiteral("open"),    QStringLiteral("save"),
                             QStringLiteral("start"),    QStringLiteral("sweep"),   QStringLiteral("vadel"),
                             QStringLiteral("help"),     QStringLiteral("sites"),   QStringLiteral("journal"),
                             QStringLiteral("bigsave"),  QStringLiteral("counter"), QStringLiteral("engine"),
                             QStringLiteral("autopaste"), QStringLiteral("restore"), QStringLiteral("resume"),
                             QStringLiteral("docx"),      QStringLiteral("odt"),     QStringLiteral("pdf")};
    const QStringList rows = args.isEmpty() ? all : args;
    // All names are checked before any row runs, so a misspelt one is reported at once with exit
    // code 2 and not after minutes of measuring.
    for (const QString &row : rows) {
        if (!all.contains(row)) {
            std::fprintf(stderr, "unknown row %s; rows: %s\n", qPrintable(row), qPrintable(all.join(u' ')));
            return 2;
        }
    }
    // The rows run in the order written here, whatever the order of the arguments, and a name
    // given twice runs once. Rows that don't create scripted services of their own get them here,
    // in a block that ends with the row.
    if (rows.contains(QStringLiteral("edit"))) {
        sorvane::platform::ScriptedServices quietBoxes;
        editRows();
    }
    if (rows.contains(QStringLiteral("open")))
        openRows();
    if (rows.contains(QStringLiteral("save")))
        saveRow();
    if (rows.contains(QStringLiteral("start")))
        startRow();
    if (rows.contains(QStringLiteral("sweep")))
        sweepRows();
    if (rows.contains(QStringLiteral("counter"))) {
        sorvane::platform::ScriptedServices quietBoxes;
        counterRows();
    }
    if (rows.contains(QStringLiteral("vadel"))) {
        sorvane::platform::ScriptedServices quietBoxes;
        vadelRows(quietBoxes);
    }
    if (rows.contains(QStringLiteral("help")))
        helpRow();
    if (rows.contains(QStringLiteral("sites")))
        sitesRow();
    if (rows.contains(QStringLiteral("journal")))
        journalRows();
    if (rows.contains(QStringLiteral("bigsave")))
        bigSaveRow();
    if (rows.contains(QStringLiteral("engine")))
        engineRows();
    if (rows.contains(QStringLiteral("autopaste")))
        autoPasteRow();
    if (rows.contains(QStringLiteral("restore")))
        restoreRow();
    if (rows.contains(QStringLiteral("resume")))
        resumeRow();
    for (const QString &kind : {QStringLiteral("docx"), QStringLiteral("odt"), QStringLiteral("pdf")}) {
        if (rows.contains(kind))
            documentRows(kind);
    }
    return 0;
}
