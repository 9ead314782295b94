/*
 * Measures how long the interface stands still while large inputs are opened: a rich-text help
 * document and a list of sites. Each row makes a temporary folder the program folder before it
 * builds its window, and has the input written there before the opening is triggered. The opening
 * is posted to the event loop through a zero timer once a watch is in place, so the work falls
 * inside the watched stretch. Each row also times an idle event loop, which shows how much of a
 * figure belongs to the machine itself.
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

// The help window opening on a 16 MB help document: how long until it shows, and the longest
// stall of the interface meanwhile (and while its lazy layout runs); then closing it.
void helpRow()
{
    QTemporaryDir dir;
    QByteArray rtf("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
                   "{\\colortbl;\\red0\\green0\\blue128;}\n");
    const QStringList lines = frenchText(4 * 1000 * 1000).split(QStringLiteral("\r\n"));
    // Grows by size, not by line count: when the source lines run out, the modulo starts again
    // from the first, until the text passes 16 million bytes.
    for (qsizetype i = 0; rtf.size() < 16 * 1000 * 1000; ++i) {
        QByteArray line;
        for (const QChar c : lines.at(i % lines.size())) {
            if (c.unicode() < 0x80)
                line += char(c.unicode());
            else
                line +=
                    "\\u" + QByteArray::number(c.unicode() > 32767 ? c.unicode() - 65536 : c.unicode()) + "?";
        }
        // One paragraph in ten is a centred bold heading in the table's blue, the rest are body
        // text ending in an italic word of the second font, so the layout meets changes of format
        // throughout.
        rtf += i % 10 == 0 ? "\\pard\\qc\\sa120{\\b\\fs28\\cf1 " + line + "}\\par\n"
                           : "\\pard\\sa60 " + line + " {\\i\\f1 fin}\\par\n";
    }
    rtf += '}';
    QFile file(dir.filePath(QStringLiteral("Documentation.rtf")));
    if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size())
        return;
    file.close();
    sorvane::platform::setProgramFolder(dir.path());
    sorvane::platform::ScriptedServices services;

    std::printf("\nhelp window on a %.1f MB Documentation.rtf (target: longest stall within about 100 ms)\n",
                double(rtf.size()) / 1e6);
    std::printf("%-12s %12s %16s %16s %16s %16s\n", "", "shown (ms)", "longest stall", "its own work",
                "close stall", "idle stall");
    // The baseline: the longest gap of an idle event loop on this machine, as long as the opening.
    double idleStall = 0;
    {
        StallWatch idle;
        settle(3000);
        idleStall = idle.longestMs();
    }
    auto *window = new TInfos;
    window->resize(765, 516);
    StallWatch stall;
    CpuStallWatch work;
    settle(30);
    QElapsedTimer clock;
    clock.start();
    // Posted rather than called, so that show() runs from the event loop; the clock therefore
    // counts from the posting to the moment the window is visible and no longer loading.
    QTimer::singleShot(0, window, [window] { window->show(); });
    runUntil([window] { return window->isVisible() && !window->isLoading(); });
    const double shownMs = msSince(clock);
    settle(3000); // the editor lays the document out in steps
    // Read before the deletion is posted, so the cost of closing stays out of this figure.
    const double openStall = stall.longestMs();
    StallWatch closing;
    settle(30);
    // The destructor runs inside the watched loop. The window pointer is dangling once settle()
    // has run, so nothing below may use it.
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
    // Locals go in reverse order: the main window first, then the scripted services, and the
    // folder with its files last.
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
        settle(330);
        std::printf("%-28s %16.1f %8s\n", "(idle event loop, baseline)", idle.longestMs(), "");
    }
    // Writes a list of `count` lines, opens it through the button's action and prints one row; if
    // the file cannot be written, that row is left out.
    const auto one = [&](const char *label, const QByteArray &line, qsizetype count) {
        {
            QFile file(dir.filePath(QStringLiteral("URL.txt")));
            if (!file.open(QIODevice::WriteOnly))
                return;
            const QByteArray chunk = line.repeated(100000);
            // Written in blocks of 100000 lines, the last one shorter. The first call asks for
            // 100000000 / 19 = 5263157 lines of 19 bytes: 52 full blocks, then 63157 lines. The
            // second has 10000 lines and goes out in a single short write.
            for (qsizetype written = 0; written < count; written += 100000)
                file.write(count - written >= 100000 ? chunk : line.repeated(count - written));
        }
        // Both runs start from a hidden, empty list, so the row count printed below belongs to
        // this run alone.
        ui(main).lstBoxURL->hide();
        ui(main).lstBoxURL->clear();
        StallWatch stall;
        settle(30);
        QTimer::singleShot(0, ui(main).btnURL, &QAction::trigger);
        settle(300);
        std::printf("%-28s %16.1f %8d\n", label, stall.longestMs(), ui(main).lstBoxURL->count());
        std::fflush(stdout);
    };
    one("100 MB of short lines", "https://a.example/\n", 100 * 1000 * 1000 / 19);
    one("10 000 lines (the limit)", "https://traduction.example/fr\n", 10000);
    ui(main).lstBoxURL->clear();
}

} // namespace bench
