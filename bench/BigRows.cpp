// A 200 MB book: opened through the real path, counted exactly, captured, typed into and its
// result saved, with the peak and settled memory, beside a bare editor opening the same file.
// Each side runs in a child process of its own, so its memory figures are its own.
#include "MainControls.h"
#include "app/MainWindow.h"
#include "journal/SessionJournal.h"
#include "platform/ScriptedServices.h"
#include "text/AnsiText.h"
#include "text/TextEditors.h"
#include "text/TextFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

#include "Bench.h"

using sorvane::testsupport::ui;

namespace bench {

// Prints: open ms, stall ms, exact count ms, capture ms, keystroke ms, save stall ms, and the peak
// and settled memory in kB once the book is open and counted.
int bigChild(const QString &kind, const QString &path)
{
    sorvane::platform::ScriptedServices services;
    QElapsedTimer clock;
    double openMs = -1, stallMs = -1, countMs = -1, captureMs = -1, keyMs = -1, saveMs = -1;
    // Memory once the book is open and counted, before its result doubles it.
    qint64 peakKb = -1, settledKb = -1;
    const auto takeMemory = [&peakKb, &settledKb] {
        settle(500);
        peakKb = peakMemoryKb();
        settledKb = statusKb("VmRSS");
    };
    if (kind == QStringLiteral("bare")) {
        QPlainTextEdit editor;
        editor.resize(668, 281);
        editor.show();
        settle(100);
        StallWatch stall;
        clock.start();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            editor.setPlainText(sorvane::text::decode(file.readAll()).text);
        QCoreApplication::processEvents();
        openMs = countMs = msSince(clock);
        stallMs = stall.longestMs();
        takeMemory();
        keyMs = typedKeyMs(&editor, 50);
    } else {
        QTemporaryDir dir;
        TMain main(dir.path());
        main.show();
        // As the program runs: what the editors hold is kept in the journal.
        sorvane::journal::SessionJournal journal(main.workspace(), dir.filePath(QStringLiteral("journal")));
        journal.start();
        ui(main).CheckBoxCapture->setChecked(true);
        settle(100);
        sorvane::text::SourceEditor *editor = ui(main).richEdBrut;
        {
            StallWatch stall;
            clock.start();
            services.answerFileDialog(path);
            QTimer::singleShot(0, &main, &TMain::btnOpenClick);
            runUntil([editor] { return !editor->isLoading() && editor->textLength() > 0; });
            openMs = msSince(clock);
            runUntil([editor] { return !editor->isCounting() && editor->knownLineCount().has_value(); });
            countMs = msSince(clock);
            stallMs = stall.longestMs();
        }
        // The journal holds the book too before the memory is taken.
        journal.sync();
        takeMemory();
        // Nothing is measured that was not exact: the editor holds the file's text.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) ||
            editor->wholeText() != sorvane::text::withCrLf(sorvane::text::decode(file.readAll()).text)) {
            std::fprintf(stderr, "the opened book is not the file's text\n");
            return 1;
        }
        file.close();
        std::vector<double> captures;
        for (int i = 0; i < 20; ++i) {
            QElapsedTimer timer;
            timer.start();
            main.BtnCopyClick();
            QCoreApplication::processEvents();
            captures.push_back(msSince(timer));
        }
        captureMs = median(captures);
        keyMs = typedKeyMs(editor, 50);
        // The whole book as its result, saved in the background.
        auto *result = ui(main).richEdTrad;
        result->setWholeText(editor->wholeText());
        runUntil([result] { return !result->isCounting() && result->knownLineCount().has_value(); });
        services.answerFileDialog(dir.filePath(QStringLiteral("traduit.txt")));
        saveMs = longestStall([&main] { main.btnEnregistrerClick(); }, [result] { return result->textLength() == 0; });
    }
    std::printf("%.1f %.1f %.1f %.3f %.3f %.1f %lld %lld\n", openMs, stallMs, countMs, captureMs, keyMs, saveMs,
                peakKb, settledKb);
    return 0;
}

void bigRows()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("livre.txt"));
    if (!sorvane::text::writeTextFile(path, frenchText(200 * 1000 * 1000)))
        return;
    const double fileMb = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    std::printf("\n200 MB book (%.0f MB file)  open (ms)  stall (ms)  exact count (ms)  capture (ms)  keystroke (ms)  "
                "save stall (ms)  peak (MB, ×file)  settled (MB, ×file)\n",
                fileMb);
    for (const QString &kind : {QStringLiteral("bare"), QStringLiteral("program")}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--big-child"), kind, path});
        child.waitForFinished(-1);
        const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
        if (f.size() != 8) {
            std::printf("%-26s failed\n", qPrintable(kind));
            continue;
        }
        const double peak = f[6].toDouble() / 1024, settled = f[7].toDouble() / 1024;
        std::printf("%-26s %10.0f %11.1f %17.0f %13s %15s %16s %10.0f %5.1f× %12.0f %5.1f×\n", qPrintable(kind),
                    f[0].toDouble(), f[1].toDouble(), f[2].toDouble(),
                    kind == QStringLiteral("bare") ? "" : f[3].constData(), f[4].constData(),
                    kind == QStringLiteral("bare") ? "" : f[5].constData(), peak, peak / fileMb, settled,
                    settled / fileMb);
        std::fflush(stdout);
    }
}

} // namespace bench
