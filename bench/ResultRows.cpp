// The result editor at scale: translations pasted into results of growing size, then a scroll
// to the top and back, and the save of the largest, against a bare plain-text editor taking the
// same insertion.
#include "MainControls.h"
#include "app/MainWindow.h"
#include "journal/SessionJournal.h"
#include "platform/ScriptedServices.h"
#include "text/TextEditors.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdio>

#include "Bench.h"

using sorvane::testsupport::ui;

namespace bench {

namespace {

// The longest stall of a bare editor holding `result` while `paste` is inserted at its end.
double bareInsertStall(const QString &result, const QString &paste)
{
    QPlainTextEdit editor;
    editor.resize(668, 165);
    editor.setPlainText(result);
    editor.show();
    settle(50);
    return longestStall(
        [&] {
            QTextCursor cursor(editor.document());
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(paste);
            editor.setTextCursor(cursor);
            editor.ensureCursorVisible();
        },
        [] { return true; });
}

void sendKey(QWidget *to, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(to, &press);
    QApplication::sendEvent(to, &release);
}

} // namespace

void resultPasteRows()
{
    std::printf("\n%-30s %14s %14s %14s %14s\n", "F6 paste into a result", "stall (ms)", "bare (ms)",
                "scroll (ms)", "exact");
    const qsizetype mb = 1000 * 1000;
    for (const qsizetype resultSize : {qsizetype(0), 30 * mb, 100 * mb}) {
        const QString result = resultSize ? frenchText(resultSize) : QString();
        for (const qsizetype pasteSize : {1 * mb, 10 * mb}) {
            const QString paste = frenchText(pasteSize);
            const double bare = bareInsertStall(result, paste);

            QTemporaryDir dir;
            sorvane::platform::ScriptedServices services;
            TMain main(dir.path());
            main.show();
            // As the program runs: what the editors hold is kept in the journal.
            sorvane::journal::SessionJournal journal(main.workspace(),
                                                     dir.filePath(QStringLiteral("journal")));
            journal.start();
            ui(main).CheckBoxCapture->setChecked(true);
            auto *editor = ui(main).richEdTrad;
            editor->setWholeText(result);
            runUntil([editor] { return !editor->isCounting(); });
            journal.sync();
            editor->moveCursor(QTextCursor::End);
            QGuiApplication::clipboard()->setText(paste);
            settle(50);
            // Watched a while after the count too: the journal takes the paste in slices.
            QElapsedTimer watched;
            watched.start();
            const double stall = longestStall(
                [&main] { main.BtnPasteTradClick(); },
                [editor, &watched] { return !editor->isCounting() && watched.elapsed() > 1500; });
            // To the top and back to the end, as a user checks the whole.
            editor->setFocus();
            const double scroll = longestStall(
                {[editor] { sendKey(editor, Qt::Key_Home, Qt::ControlModifier); },
                 [editor] { sendKey(editor, Qt::Key_PageDown); },
                 [editor] { sendKey(editor, Qt::Key_End, Qt::ControlModifier); },
                 [editor] { editor->verticalScrollBar()->setValue(editor->verticalScrollBar()->maximum() / 2); }},
                [] { return true; });
            QString expected = result + paste;
            expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            QString got = editor->wholeText();
            got.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            const QString label =
                QStringLiteral("%1 MB into %2 MB").arg(pasteSize / mb).arg(resultSize / mb);
            std::printf("%-30s %14.1f %14.1f %14.1f %14s\n", qPrintable(label), stall, bare, scroll,
                        got == expected ? "yes" : "NO");
            std::fflush(stdout);
            if (resultSize == 100 * mb && pasteSize == 10 * mb) {
                // The whole 110 MB saved, in the background.
                services.answerFileDialog(dir.filePath(QStringLiteral("grand.txt")));
                QElapsedTimer clock;
                clock.start();
                const double save = longestStall([&main] { main.btnEnregistrerClick(); },
                                                 [editor] { return editor->textLength() == 0; });
                std::printf("%-30s %14.1f %14s %14s %14.1f s\n", "save of the 110 MB result", save, "", "",
                            msSince(clock) / 1000);
            }
            editor->clear();
        }
    }
}

} // namespace bench
