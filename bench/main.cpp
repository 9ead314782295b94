// Times loading, opening, capturing, typing, saving and starting through the real main window,
// offscreen, on generated French text of growing size, beside bare Qt baselines measured in the
// same run. Prints tables; asserts nothing. In the edit table, "load" is the time until the text
// is in the editor and the window answers again, "count" until its line count is known too (a
// large text is counted in the background, a small one at once). The usage text below names the
// rows and the switches.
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
#include "MachineLoad.h"

#include <memory>
#include <string>

using namespace bench;

namespace {

// The row names here repeat by hand the list that main() checks against, so a new row has to be
// added in both places. The text goes to stdout for --help and to stderr, with exit code 2, when
// the command line is refused.
const char *const kUsage =
    "usage: sorvane-bench [--busy[=SECONDS]] [--cpus=LIST|all] [ROW...]\n"
    "  ROW      edit open save start sweep vadel help sites journal bigsave counter engine\n"
    "           autopaste restore resume review resultpaste big paragraph docx odt pdf; all of\n"
    "           them when none is named\n"
    "  --cpus   the bench, its threads and every process it starts run on these cores only\n"
    "           (sched_setaffinity, as taskset -c LIST would); by default on the first two\n"
    "           cores it may use, as on a 2-core machine; \"all\" leaves it unpinned\n"
    "  --busy   two CPU-bound workers spin beside the rows on the same cores, as other work on\n"
    "           a busy machine; they stop after SECONDS (default 3600) or when the bench ends\n";

} // namespace

int main(int argc, char *argv[])
{
    // The switches, read before anything starts a thread: the cores are inherited from here.
    bool child = false;
    // Zero means no busy workers; the loop below refuses a given value that is not positive.
    int busySeconds = 0;
    // Stays empty when no --cpus is given, and "--cpus=" gives the same empty text.
    std::string cpus;
    // The arguments left for Qt and the rows. The bench's own switches are dropped, since the row
    // check would refuse them as unknown rows.
    std::vector<char *> kept{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A child flag is noted here but still falls through into the kept arguments, because the
        // dispatch after QApplication looks for it there.
        if (arg == "--open-child" || arg == "--start-child" || arg == "--big-child")
            child = true;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--busy" || arg.rfind("--busy=", 0) == 0) {
            // The number starts at character 7, just after "--busy=": "--busy=90" gives 90, while
            // "--busy=" and "--busy=abc" give 0 and are refused.
            busySeconds = arg == "--busy" ? 3600 : std::atoi(arg.c_str() + 7);
            if (busySeconds <= 0) {
                std::fputs(kUsage, stderr);
                return 2;
            }
            continue;
        }
        if (arg.rfind("--cpus=", 0) == 0) {
            cpus = arg.substr(7);
            continue;
        }
        kept.push_back(argv[i]);
    }
    // By convention argv ends with a null pointer, which the count below leaves out: two kept
    // arguments make a vector of three and a count of 2.
    kept.push_back(nullptr);
    // QApplication takes this count by reference and keeps using it with the vector's data, so
    // both are declared before it and outlive it.
    int keptCount = int(kept.size()) - 1;
    // Declared outside the branch so that the workers' owner lives until main returns, through
    // every row.
    std::unique_ptr<BusyWorkers> busy;
    if (!child) {
        const std::string pinned = pinToCores(cpus);
        // The result is text: a start of "pinned" or exactly "not pinned" is success, and anything
        // else is printed as the error.
        if (pinned.rfind("pinned", 0) != 0 && pinned != "not pinned") {
            std::fprintf(stderr, "%s\n%s", pinned.c_str(), kUsage);
            return 2;
        }
        std::printf("(%s%s)\n", pinned.c_str(), busySeconds > 0 ? ", two busy workers beside" : ", idle");
        // Output to a pipe or file is buffered, so without the flush this line might show only
        // after long rows.
        std::fflush(stdout);
        if (busySeconds > 0)
            busy = std::make_unique<BusyWorkers>(2, busySeconds);
    }

    // Has to come before QApplication, whose constructor picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The windows write the documents' records and settings: never into the user's own folders.
    QTemporaryDir home;
    // Processes started with this environment find the variable set and keep the first process's
    // folders instead of moving to their own.
    if (!qEnvironmentVariableIsSet("SORVANE_BENCH_HOME")) {
        qputenv("SORVANE_BENCH_HOME", home.path().toLocal8Bit());
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const QString folder = QDir(home.path()).filePath(QString::fromLatin1(name));
            QDir().mkpath(folder);
            qputenv(name, folder.toLocal8Bit());
        }
    }
    QApplication app(keptCount, kept.data());
    // QApplication has by now taken out the options it knows, such as -style, so only row names or
    // a child flag and its values should remain.
    const QStringList args = QCoreApplication::arguments().mid(1);
    // value() gives an empty string past the end, so an empty list needs no check. A child flag
    // counts only as the first remaining argument; elsewhere it is refused as an unknown row.
    if (args.value(0) == QStringLiteral("--open-child"))
        return openChild(args.value(1), args.value(2));
    if (args.value(0) == QStringLiteral("--big-child"))
        return bigChild(args.value(1), args.value(2));
    if (args.value(0) == QStringLiteral("--start-child"))
        return startChild(args.value(1));

    // Rows to run; all when none is named.
    const QStringList all = {
        QStringLiteral("edit"),      QStringLiteral("open"),    QStringLiteral("save"),
        QStringLiteral("start"),     QStringLiteral("sweep"),   QStringLiteral("vadel"),
        QStringLiteral("help"),      QStringLiteral("sites"),   QStringLiteral("journal"),
        QStringLiteral("bigsave"),   QStringLiteral("counter"), QStringLiteral("engine"),
        QStringLiteral("autopaste"), QStringLiteral("restore"), QStringLiteral("resume"),
        QStringLiteral("review"),    QStringLiteral("resultpaste"), QStringLiteral("big"),
        QStringLiteral("paragraph"), QStringLiteral("docx"),    QStringLiteral("odt"),
        QStringLiteral("pdf")};
    const QStringList rows = args.isEmpty() ? all : args;
    // Every name is checked before any row runs, so a typo in the last one does not surface after
    // minutes of measuring.
    for (const QString &row : rows) {
        if (!all.contains(row)) {
            std::fprintf(stderr, "unknown row %s\n%s", qPrintable(row), kUsage);
            return 2;
        }
    }
    // Rows run in the order of these tests, not of the command line, and a repeated name runs
    // once: "pdf edit edit" runs edit, then pdf.
    if (rows.contains(QStringLiteral("edit"))) {
        // Scoped to this block, so it is gone before the next row starts.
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
        // Unlike the edit and counter rows, this one is handed the scripted services to work with
        // directly.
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
    if (rows.contains(QStringLiteral("review")))
        reviewRows();
    if (rows.contains(QStringLiteral("resultpaste")))
        resultPasteRows();
    if (rows.contains(QStringLiteral("big")))
        bigRows();
    if (rows.contains(QStringLiteral("paragraph")))
        paragraphRows();
    for (const QString &kind : {QStringLiteral("docx"), QStringLiteral("odt"), QStringLiteral("pdf")}) {
        if (rows.contains(kind))
            documentRows(kind);
    }
    // Reached whatever the rows measured; exit code 2 is kept here for a refused command line.
    return 0;
}
