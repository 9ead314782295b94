// The review desk: "Relecture" opened and scrolled on 10,000 pairs, every check on them, the
// translation memory written and read, and a keystroke in a large result with the spelling on.
#include "MainControls.h"
#include "app/MainWindow.h"
#include "platform/ScriptedServices.h"
#include "review/MemoryExchange.h"
#include "review/PairChecks.h"
#include "review/ReviewModel.h"
#include "review/ReviewWindow.h"
#include "review/TmxFormat.h"
#include "spelling/EditorSpelling.h"
#include "spelling/Spelling.h"
#include "text/AnsiText.h"
#include "text/EditorText.h"
#include "text/TextEditors.h"
#include "workspace/Workspace.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QXmlStreamReader>

#include <cstdio>

#include "Bench.h"

using sorvane::testsupport::ui;

namespace bench {

namespace {

constexpr int kPairs = 10000;

// Blocks of about 500 characters and translations that the checks pass, cut from the French text.
struct Pairs
{
    // The two lists run in parallel: translations[i] belongs to blocks[i], and the loops below
    // index both with the same number.
    QStringList blocks;
    QStringList translations;
};

// Cuts one generated text into consecutive blocks, with no gap or overlap, and derives each
// translation from its block by swapping two words. The swaps leave digits and punctuation alone;
// "bois" is one letter shorter than "forêt", so lengths stay close.
Pairs makePairs(int count)
{
    const QString text = frenchText(qsizetype(count) * 520);
    Pairs pairs;
    qsizetype at = 0;
    for (int i = 0; i < count; ++i) {
        // Looks for a full stop from 400 characters on, and cuts at 500 when there is none up to
        // 600. With `at` at 0, a stop at 430 gives a block of 431 characters and the next starts
        // at 431; without one, the block has 501 characters and may end in the middle of a
        // sentence.
        qsizetype end = text.indexOf(QLatin1Char('.'), at + 400);
        if (end < 0 || end > at + 600)
            end = at + 500;
        const QString block = text.mid(at, end + 1 - at);
        pairs.blocks << block;
        pairs.translations << block;
        at = end + 1;
    }
    // Translated: the same length, other words, the same numbers and marks.
    for (QString &t : pairs.translations)
        t.replace(QStringLiteral("forêt"), QStringLiteral("bois"))
            .replace(QStringLiteral("garçon"), QStringLiteral("enfant"));
    return pairs;
}

// The main window's pairs, each translation in the result editor at its place, as the engine
// leaves them.
void fill(TMain &main, const Pairs &pairs)
{
    sorvane::workspace::Workspace &ws = main.workspace();
    QString result;
    QList<int> starts;
    for (const QString &t : pairs.translations) {
        // The start is taken before the translation is appended, and measured on the text as
        // toEditorText() gives it, because cursor positions count the document's characters, not
        // those of the raw string. The first start is 0; if the first translation takes 450
        // characters there, the second starts at 450.
        starts << int(sorvane::text::toEditorText(result).size());
        result += t;
    }
    ws.result->setWholeText(result);
    // The cursors below are placed in the document once the editor has finished with the new text;
    // they must not be made before setWholeText().
    runUntil([&ws] { return !ws.result->isCounting(); });
    QTextDocument *doc = ws.result->document();
    for (int i = 0; i < pairs.blocks.size(); ++i) {
        QTextCursor place(doc);
        place.setPosition(starts[i]);
        // Keeping the anchor turns the cursor into a selection from the start of the translation
        // to its end, which is what the pair is given as its place.
        place.setPosition(starts[i] + int(sorvane::text::toEditorText(pairs.translations[i]).size()),
                          QTextCursor::KeepAnchor);
        ws.pairs.add(pairs.blocks[i], pairs.translations[i], true, place);
    }
}

// The least such a window must do: a table of fixed rows over a model that gives constant texts.
class BareModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex & = {}) const override { return kPairs; }
    int columnCount(const QModelIndex & = {}) const override { return 4; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Text is built for the display role alone; every other role gets an empty value, so the
        // view falls back on its defaults for fonts, colours and alignment.
        return role == Qt::DisplayRole
                   ? QVariant(QStringLiteral("Le texte de la cellule %1").arg(index.row()))
                   : QVariant();
    }
};

struct Opened
{
    // Counted from the start of the caller's clock, which runs before the window is constructed,
    // to the first paint of the table.
    double openMs = 0;
    // The longest single step, whether it moved the scroll bar or sent a Down key.
    double stallMs = 0;
};

// From the window made to its table painted, then the longest step of a scroll through it.
Opened openAndScroll(QDialog &window, QTableView *table, const QElapsedTimer &clock)
{
    Opened figures;
    // Installed before show(), so that the first paint cannot be missed. paintedMs stays negative
    // until then, and that is what the wait below tests.
    PaintWatch painted(table->viewport(), clock, [] { return true; });
    window.show();
    runUntil([&painted] { return painted.paintedMs >= 0; }, 30000);
    figures.openMs = painted.paintedMs;
    QScrollBar *bar = table->verticalScrollBar();
    QElapsedTimer step;
    for (int i = 1; i <= 60; ++i) {
        step.restart();
        // Steps of a page, then jumps across the whole list, as a dragged scroll bar does.
        bar->setValue(i < 30 ? bar->value() + bar->pageStep() : bar->maximum() * (i - 30) / 30);
        // repaint() draws at once, inside the timed step, where update() would only queue the
        // drawing and could merge several requests; processEvents() then takes in what the step
        // left queued.
        table->viewport()->repaint();
        QCoreApplication::processEvents();
        figures.stallMs = std::max(figures.stallMs, msSince(step));
    }
    // Moving the current row is timed apart from the scroll bar, as it also changes the selection
    // and may scroll the view.
    for (int i = 0; i < 30; ++i) {
        step.restart();
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(table, &down);
        table->viewport()->repaint();
        QCoreApplication::processEvents();
        figures.stallMs = std::max(figures.stallMs, msSince(step));
    }
    // Hidden so that the first window is not on screen while the next is measured; the caller
    // still owns it.
    window.hide();
    return figures;
}

// Measures the bare table and the review window with the same function and the same clock, so the
// ratios compare like with like. Generating the pairs and filling the main window happen before
// the clock starts.
void reviewWindowRow()
{
    const Pairs pairs = makePairs(kPairs);
    QTemporaryDir dir;
    sorvane::platform::ScriptedServices services;
    TMain main(dir.path());
    main.show();
    fill(main, pairs);

    QElapsedTimer clock;
    clock.start();
    QDialog bare;
    bare.resize(980, 620);
    auto *table = new QTableView(&bare);
    BareModel model;
    table->setModel(&model);
    // With fixed row heights the view has no need to measure the contents of rows.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    (new QVBoxLayout(&bare))->addWidget(table);
    const Opened baseline = openAndScroll(bare, table, clock);

    // Restarted before the constructor, so whatever the review window does while being built
    // counts in its opening time.
    clock.restart();
    sorvane::review::TReview review(main.workspace(), &main);
    const Opened opened = openAndScroll(review, review.tvPaires, clock);
    std::printf("\nreview: \"Relecture\" on %d pairs of about 500 characters, every check run (bare table of "
                "constant texts in brackets)\n",
                kPairs);
    // The ratio is printed as 0.0 when the baseline is not positive, which covers a bare table
    // that was not painted in time as well as a division by zero.
    std::printf("%-28s %10.1f ms  (%7.1f ms, ratio %5.1f)  target 300 ms\n", "open to first paint",
                opened.openMs, baseline.openMs, baseline.openMs > 0 ? opened.openMs / baseline.openMs : 0.0);
    std::printf("%-28s %10.1f ms  (%7.1f ms, ratio %5.1f)  target 20 ms\n", "longest scroll step",
                opened.stallMs, baseline.stallMs,
                baseline.stallMs > 0 ? opened.stallMs / baseline.stallMs : 0.0);
    std::printf("%-28s %10lld flagged of %d\n", "rows flagged", qlonglong(review.model().flaggedCount()),
                kPairs);
}

// Times the checks directly on the strings, with no window or editor involved. Five rounds are run
// and the median of each series kept, so a single disturbed round does not decide the figure.
void checksRow()
{
    const Pairs pairs = makePairs(kPairs);
    const sorvane::review::CheckLimits limits;
    std::vector<double> times;
    std::vector<double> bare;
    qsizetype flagged = 0;
    qsizetype blanks = 0;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer clock;
        clock.start();
        // Reset in each round, so the number printed is that of one pass over the pairs and not
        // the sum of five.
        flagged = 0;
        for (int i = 0; i < kPairs; ++i)
            flagged += sorvane::review::checkPair(pairs.blocks[i], pairs.translations[i], true, limits) != 0;
        times.push_back(msSince(clock));
        // The least a check can do: read both texts once.
        clock.restart();
        // The count of spaces is printed at the end, which gives the reading loop a result that is
        // used.
        blanks = 0;
        for (int i = 0; i < kPairs; ++i)
            blanks += pairs.blocks[i].count(QLatin1Char(' ')) + pairs.translations[i].count(QLatin1Char(' '));
        bare.push_back(msSince(clock));
    }
    const double ms = median(times);
    const double base = median(bare);
    std::printf("%-28s %10.1f ms  (%7.1f ms reading the texts once, ratio %5.1f)  target 200 ms (%lld "
                "flagged, %lld)\n",
                "every check", ms, base, base > 0 ? ms / base : 0.0, qlonglong(flagged), qlonglong(blanks));
}

// Exports the pairs to a file, then imports that same file. The order matters: the XML baseline
// and the import both read what the export has written.
void memoryRow()
{
    const Pairs pairs = makePairs(kPairs);
    QTemporaryDir dir;
    sorvane::platform::ScriptedServices services;
    TMain main(dir.path());
    main.show();
    fill(main, pairs);
    const QString path = dir.filePath(QStringLiteral("memoire.tmx"));

    // Baselines: the texts written to a file as they are, and the file read by the XML reader alone.
    QElapsedTimer clock;
    clock.start();
    {
        // The conversion to UTF-8 belongs to the baseline, and the inner scope closes the file
        // before the time is taken, so buffered bytes are written out within it.
        QByteArray raw;
        for (int i = 0; i < kPairs; ++i)
            raw += pairs.blocks[i].toUtf8() + pairs.translations[i].toUtf8();
        QFile file(dir.filePath(QStringLiteral("brut.txt")));
        if (file.open(QIODevice::WriteOnly))
            file.write(raw);
    }
    const double bareWrite = msSince(clock);

    // Set before the clock restarts, since the export asks where to save.
    services.answerFileDialog(path);
    clock.restart();
    const std::optional<QString> written =
        sorvane::review::exportMemory(main.workspace(), &main, {dir.path(), QStringLiteral("memoire")});
    const double exportMs = msSince(clock);

    clock.restart();
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            QXmlStreamReader xml(file.readAll());
            // atEnd() also becomes true on a parse error, so the loop ends on a malformed file
            // too. If the file cannot be opened, the baseline is close to zero.
            while (!xml.atEnd())
                xml.readNext();
        }
    }
    const double bareRead = msSince(clock);

    QString problem;
    clock.restart();
    const std::optional<sorvane::review::MemoryRead> read =
        sorvane::review::readMemoryFile(main.workspace(), path, &problem);
    const double importMs = msSince(clock);
    std::printf(
        "%-28s %10.1f ms  (%7.1f ms writing the texts raw, ratio %5.1f)  target 1000 ms (%s, %lld bytes)\n",
        "TMX export", exportMs, bareWrite, bareWrite > 0 ? exportMs / bareWrite : 0.0,
        written ? "written" : "FAILED", qlonglong(QFileInfo(path).size()));
    // An import that gives no result is shown as -1 taken, which keeps it apart from a file read
    // with nothing taken from it.
    std::printf(
        "%-28s %10.1f ms  (%7.1f ms reading the XML alone, ratio %5.1f)  target 1000 ms (%lld taken)\n",
        "TMX import", importMs, bareRead, bareRead > 0 ? importMs / bareRead : 0.0,
        read ? qlonglong(read->taken) : -1LL);
}

struct Keys
{
    double medianMs = 0;
    double longestMs = 0;
};

// Sends `count` key presses and times each with its release and the events it leaves queued.
// `count` must be at least 1, because the maximum of an empty list is dereferenced below.
Keys typeKeys(QWidget *editor, int count)
{
    std::vector<double> keys;
    QElapsedTimer timer;
    // The pattern is six letters and a space: of 200 keys, those at 6, 13 and so on up to 195 are
    // spaces, 28 in number, and the other 172 are letters.
    for (int i = 0; i < count; ++i) {
        // Words the dictionary does not know, and the spaces that end them.
        const QString typed = i % 7 == 6 ? QStringLiteral(" ") : QStringLiteral("é");
        QKeyEvent press(QEvent::KeyPress, i % 7 == 6 ? Qt::Key_Space : Qt::Key_E, Qt::NoModifier, typed);
        QKeyEvent release(QEvent::KeyRelease, i % 7 == 6 ? Qt::Key_Space : Qt::Key_E, Qt::NoModifier, typed);
        timer.restart();
        QApplication::sendEvent(editor, &press);
        QApplication::sendEvent(editor, &release);
        QCoreApplication::processEvents();
        keys.push_back(msSince(timer));
    }
    Keys k;
    k.longestMs = *std::max_element(keys.cbegin(), keys.cend());
    k.medianMs = median(keys);
    return k;
}

// Types the same sequence twice into one editor, first with the spelling on and then off, so the
// two medians differ by the spelling and not by the window or the size of the text.
void keystrokeRow()
{
    QTemporaryDir dir;
    sorvane::platform::ScriptedServices services;
    TMain main(dir.path());
    main.show();
    sorvane::text::ResultEditor *result = ui(main).richEdTrad;
    result->setWholeText(frenchText(10 * 1000 * 1000));
    runUntil([result] { return !result->isCounting(); });
    // The spelling object is found among the main window's children; without one there is nothing
    // to compare and the row is left out.
    auto *spelling = main.findChild<sorvane::spelling::Spelling *>();
    if (!spelling)
        return;
    spelling->configure(true, QString());
    // Typing before the spelling is ready would time an editor that is not yet being checked.
    runUntil([spelling] { return spelling->isReady(); }, 30000);
    QTextCursor cursor = result->textCursor();
    // In the middle of the document, so that a large amount of text lies both before and after the
    // typed keys.
    cursor.setPosition(result->document()->characterCount() / 2);
    result->setTextCursor(cursor);
    result->ensureCursorVisible();
    result->setFocus();
    settle(200);

    const Keys on = typeKeys(result, 200);
    const auto *attached = result->findChild<sorvane::spelling::EditorSpelling *>();
    // Taken before the spelling is switched off, while the words just typed are still in view; -1
    // means that no spelling object is attached to the editor.
    const qsizetype underlined =
        attached ? const_cast<sorvane::spelling::EditorSpelling *>(attached)->misspeltInView().size() : -1;
    spelling->configure(false, QString());
    settle(100);
    const Keys off = typeKeys(result, 200);
    std::printf(
        "%-28s %10.2f ms  (%7.2f ms spelling off, ratio %5.2f)  target 16 ms; longest %.2f ms (off %.2f), "
        "%lld words underlined in view\n",
        "keystroke, 10 MB result", on.medianMs, off.medianMs,
        off.medianMs > 0 ? on.medianMs / off.medianMs : 0.0, on.longestMs, off.longestMs,
        qlonglong(underlined));
}

} // namespace

// The window row goes first because it prints the heading that the others stand under. Each row
// builds its own data, so nothing else passes from one to the next.
void reviewRows()
{
    reviewWindowRow();
    checksRow();
    memoryRow();
    keystrokeRow();
}

} // namespace bench
