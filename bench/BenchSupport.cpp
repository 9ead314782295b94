/*
 * Gives the benchmark rows a repeatable text, a median, memory figures from /proc/self/status and
 * ways to drive the Qt event loop while timing it. Both settle and longestStall wait through
 * runUntil, which asks its condition every 2 ms from a timer in a nested event loop. longestStall
 * and typedKeyMs work on the thread that runs those events, so what the events cost is part of
 * their figures. No state passes from one call to the next.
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

#include <QPlainTextEdit>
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

// Adds whole paragraphs of 2 to 7 sentences, each of 6 to 23 words, until size is reached, so the
// text may run past size by part of a paragraph. A size of 0 gives an empty text.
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
    // Seeded anew on each call: the same size gives the same text, and a shorter text is the
    // beginning of a longer one.
    QRandomGenerator random(42);
    QString text;
    // The slack is for the last paragraph, which runs past size; a longer one only makes the
    // string grow.
    text.reserve(size + 1000);
    while (text.size() < size) {
        const int sentences = 2 + int(random.bounded(6));
        for (int s = 0; s < sentences; ++s) {
            const int count = 6 + int(random.bounded(18));
            QString sentence = words.at(int(random.bounded(words.size())));
            sentence[0] = sentence[0].toUpper();
            for (int w = 1; w < count; ++w)
                sentence += QLatin1Char(' ') + words.at(int(random.bounded(words.size())));
            text += sentence + ends.at(int(random.bounded(ends.size()))) + QLatin1Char(' ');
        }
        text.chop(1);
        text += QStringLiteral("\r\n");
    }
    return text;
}

// Sorts its own copy, so the caller's order stays. An even count gives the upper middle value: 1,
// 2, 3, 4 gives index 2, hence 3. No values give 0.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The colon makes the whole field name match, not just the beginning of a longer one.
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The high-water mark does not drop when memory is freed, so it covers all the process has done so
// far.
qint64 peakMemoryKb()
{
    return statusKb("VmHWM");
}

void runUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(2);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // A timeout returns just as success does; a caller that must tell them apart checks its
        // condition again.
        if (done() || clock.elapsed() >= timeoutMs)
            loop.quit();
    });
    poll.start();
    // A condition that already holds returns at once, without handling a single event.
    if (!done())
        loop.exec();
}

void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    runUntil([&clock, ms] { return clock.elapsed() >= ms; });
}

// Runs each step on its own turn of the event loop, then the loop until done holds; returns the
// longest time the loop was held, the steps' own times included.
double longestStall(const std::vector<std::function<void()>> &steps, const std::function<bool()> &done)
{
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
        // Only one step runs per timeout, so pending events get their turn between two steps.
        steps[next++]();
        // Timed apart from the ticks: a step that runs events of its own lets them tick on and
        // hide its length, and the wait may end before a tick follows the last step.
        worst = std::max(worst, msSince(clock) - from);
    });
    // Taken again here so that the set-up above is not counted in the first gap.
    last = msSince(clock);
    tick.start();
    stepper.start();
    // done is not asked before the last step has started, so it may be a state that also held
    // before the steps.
    runUntil([&] { return next >= steps.size() && done(); });
    return worst;
}

double longestStall(const std::function<void()> &action, const std::function<bool()> &done)
{
    return longestStall(std::vector<std::function<void()>>{action}, done);
}

double typedKeyMs(QPlainTextEdit *editor, int keys)
{
    QTextCursor middle(editor->document());
    // characterCount includes the final paragraph separator, so an empty text gives 1 / 2 = 0,
    // still a valid position.
    middle.setPosition(editor->document()->characterCount() / 2);
    editor->setTextCursor(middle);
    editor->setFocus();
    std::vector<double> times;
    for (int i = 0; i < keys; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QStringLiteral("é"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_E, Qt::NoModifier, QStringLiteral("é"));
        QElapsedTimer timer;
        timer.start();
        QApplication::sendEvent(editor, &press);
        QApplication::sendEvent(editor, &release);
        // Work the key left pending, such as the repaint, belongs to the keystroke's time.
        QCoreApplication::processEvents();
        times.push_back(msSince(timer));
    }
    return median(times);
}

} // namespace bench
