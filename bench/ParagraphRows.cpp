// A text of one very long paragraph (pasted from a PDF or a web page): opened, typed into and
// captured, beside a bare editor holding the same paragraph.
#include "MainControls.h"
#include "app/MainWindow.h"
#include "platform/ScriptedServices.h"
#include "text/TextEditors.h"
#include "text/TextFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <cstdio>

#include "Bench.h"

using sorvane::testsupport::ui;

namespace bench {

namespace {

// The generated text with its line breaks made spaces: one paragraph.
QString oneParagraph(qsizetype size)
{
    // Each two-character break becomes one space, so the paragraph comes out slightly shorter than
    // the size asked for.
    QString text = frenchText(size);
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return text;
}

} // namespace

// For each size, times the bare editor first, then drives the main window through opening, typing,
// capturing and scrolling on the same text. The steps share one editor, so the captures and the
// scroll meet the text with the typed keys already in it.
void paragraphRows()
{
    std::printf("\n%-24s %12s %12s %14s %14s %12s %14s\n", "one long paragraph", "open (ms)", "stall (ms)",
                "keystroke (ms)", "bare key (ms)", "capture (ms)", "scroll (ms)");
    const qsizetype mb = 1000 * 1000;
    for (const qsizetype size : {1 * mb, 10 * mb}) {
        const QString text = oneParagraph(size);
        // The larger text gets a quarter of the keystrokes, 5 instead of 20, to keep the run short
        // where a key may be slow.
        const int keys = size > mb ? 5 : 20;
        double bareKey = -1;
        {
            // Scoped so that the bare editor and its copy of the document are gone before the main
            // window is built and timed.
            QPlainTextEdit bare;
            bare.resize(668, 281);
            bare.setPlainText(text);
            bare.show();
            settle(50);
            bareKey = typedKeyMs(&bare, keys);
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.txt"));
        if (!sorvane::text::writeTextFile(path, text))
            return;
        sorvane::platform::ScriptedServices services;
        TMain main(dir.path());
        main.show();
        ui(main).CheckBoxCapture->setChecked(true);
        settle(100);
        auto *editor = ui(main).richEdBrut;
        QElapsedTimer clock;
        clock.start();
        // The answer has to be waiting before the click below, which asks for the file to open.
        services.answerFileDialog(path);
        // An editor that has not begun loading is also "not loading", hence the test for a
        // non-empty text; the known line count makes the wait cover the counting as well.
        const double stall = longestStall([&main] { main.btnOpenClick(); },
                                          [editor] { return !editor->isLoading() && editor->textLength() > 0 &&
                                                            editor->knownLineCount().has_value(); });
        const double open = msSince(clock);
        const double key = typedKeyMs(editor, keys);
        std::vector<double> captures;
        for (int i = 0; i < 10; ++i) {
            QElapsedTimer timer;
            timer.start();
            main.BtnCopyClick();
            // Runs the events the capture has queued, so they count towards its time.
            QCoreApplication::processEvents();
            captures.push_back(msSince(timer));
        }
        editor->setFocus();
        const double scroll = longestStall(
            {[editor] {
                 // Ctrl+End and Ctrl+Home cross the whole paragraph, once each way.
                 QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
                 QApplication::sendEvent(editor, &press);
             },
             [editor] {
                 QKeyEvent press(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier);
                 QApplication::sendEvent(editor, &press);
             }},
            [] { return true; });
        std::printf("%-24s %12.0f %12.1f %14.2f %14.2f %12.2f %14.1f\n",
                    qPrintable(QStringLiteral("%1 MB").arg(size / mb)), open, stall, key, bareKey, median(captures),
                    scroll);
        std::fflush(stdout);
    }
}

} // namespace bench
