#include "text/LineCounter.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextLayout>

#include <QThread>
#include <QThreadPool>

#include <climits>
#include <condition_variable>
#include <mutex>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace sorvane::text {

namespace {

LineLayoutSetup setupOf(const QTextDocument *doc, const QWidget *viewport)
{
    LineLayoutSetup setup;
    setup.font = doc->defaultFont();
    setup.option = doc->defaultTextOption();
    // As the plain-text layout does: the width it was given (the viewport's) less the margins on
    // both sides.
    const qreal width = viewport->width();
    // A width of 0 or less becomes INT_MAX, in effect unlimited, so nothing wraps. A width of 400
    // with a margin of 4 leaves 392.
    qreal available = width <= 0 ? qreal(INT_MAX) : width;
    available -= 2 * doc->documentMargin();
    if (setup.option.flags() & QTextOption::AddSpaceForLineAndParagraphSeparators)
        available -= QFontMetrics(setup.font).horizontalAdvance(QChar(0x21B5));
    setup.lineWidth = available;
    return setup;
}

} // namespace

LineLayoutSetup LineLayoutSetup::of(const QPlainTextEdit *editor)
{
    return setupOf(editor->document(), editor->viewport());
}

LineLayoutSetup LineLayoutSetup::of(const QTextEdit *editor)
{
    return setupOf(editor->document(), editor->viewport());
}

bool LineLayoutSetup::operator==(const LineLayoutSetup &other) const
{
    return font == other.font && lineWidth == other.lineWidth &&
           option.wrapMode() == other.option.wrapMode() && option.flags() == other.option.flags() &&
           option.tabStopDistance() == other.option.tabStopDistance() &&
           option.textDirection() == other.option.textDirection();
}

namespace {

// Lines of each paragraph of text[from, to), which starts a paragraph and ends one.
bool countPart(QStringView text, const LineLayoutSetup &setup, const std::atomic<bool> &cancelled,
               std::atomic<int> *progress, std::vector<int> &counts)
{
    QTextLayout layout(QString(), setup.font);
    layout.setTextOption(setup.option);
    layout.setCacheEnabled(false);
    int sinceCheck = 0;
    bool stop = false;
    forEachParagraph(text, [&](qsizetype from, qsizetype to) {
        if (stop)
            return;
        if (++sinceCheck == 256) {
            sinceCheck = 0;
            if (progress)
                progress->fetch_add(256, std::memory_order_relaxed);
            if (cancelled.load(std::memory_order_relaxed)) {
                stop = true;
                return;
            }
        }
        layout.setText(text.sliced(from, to - from).toString());
        layout.beginLayout();
        int lines = 0;
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(setup.lineWidth);
            ++lines;
        }
        layout.endLayout();
        counts.push_back(qMax(1, lines));
    });
    return !stop;
}

// The threads that count large texts, one per core: they run below the window's thread, which
// keeps its place whenever it has something to do, and take every core it leaves idle.
QThreadPool &countingThreads()
{
    static QThreadPool *pool = [] {
        auto *threads = new QThreadPool;
        threads->setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
        return threads;
    }();
    return *pool;
}

void lowerThisThread()
{
    // Per thread on Linux: a nice value of 10 gives the window's thread most of a core it shares.
    static thread_local bool lowered = false;
    if (!lowered) {
        lowered = true;
        setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 10);
    }
}

// Texts from this size are cut into parts counted at once, one per core.
constexpr qsizetype kPartsFrom = 2 * 1024 * 1024;

} // namespace

std::vector<int> countParagraphLines(const QString &text, const LineLayoutSetup &setup,
                                     const std::atomic<bool> &cancelled, std::atomic<int> *progress)
{
    if (progress)
        progress->store(0, std::memory_order_relaxed);
    const int cores = qMax(1, QThread::idealThreadCount());
    const int parts = text.size() < kPartsFrom ? 1 : int(qMin<qsizetype>(cores, text.size() / (kPartsFrom / 2)));
    if (parts <= 1) {
        std::vector<int> counts;
        if (!countPart(text, setup, cancelled, progress, counts))
            return {};
        return counts;
    }
    // Cut after a paragraph break near each share, so every part holds whole paragraphs.
    std::vector<qsizetype> bounds{0};
    for (int i = 1; i < parts; ++i) {
        qsizetype at = qMax(bounds.back(), text.size() * i / parts);
        while (at < text.size()) {
            const char16_t c = text[at].unicode();
            ++at;
            // A CR followed by LF ends its paragraph with the LF.
            if (isParagraphBreak(c) && !(c == u'\r' && at < text.size() && text[at] == QLatin1Char('\n')))
                break;
        }
        if (at >= text.size())
            break;
        bounds.push_back(at);
    }
    bounds.push_back(text.size());
    const size_t count = bounds.size() - 1;
    std::vector<std::vector<int>> results(count);
    std::vector<char> finished(count, 0);
    std::mutex mutex;
    std::condition_variable done;
    size_t left = count;
    for (size_t k = 0; k < count; ++k) {
        countingThreads().start([&, k] {
            lowerThisThread();
            // A part ends just after its break: the empty paragraph after it is the next part's.
            QStringView part = QStringView(text).sliced(bounds[k], bounds[k + 1] - bounds[k]);
            if (k + 1 < count) {
                part.chop(1);
                if (!part.isEmpty() && part.back() == QLatin1Char('\r'))
                    part.chop(1);
            }
            const bool ok = countPart(part, setup, cancelled, progress, results[k]);
            std::lock_guard lock(mutex);
            finished[k] = ok ? 1 : 0;
            if (--left == 0)
                done.notify_all();
        });
    }
    std::unique_lock lock(mutex);
    done.wait(lock, [&left] { return left == 0; });
    std::vector<int> counts;
    for (size_t k = 0; k < count; ++k) {
        if (!finished[k])
            return {};
        counts.insert(counts.end(), results[k].begin(), results[k].end());
    }
    return counts;
}

} // namespace sorvane::text
