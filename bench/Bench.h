#pragma once
// What every row of the benchmark shares: the generated text, the clocks and the stall watches.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <ctime>
#include <functional>
#include <vector>

class QPlainTextEdit;
class QWidget;
namespace sorvane::platform {
class ScriptedServices;
}

namespace bench {

/// French-looking text of at least size characters, paragraphs ended by CR LF; always the same.
QString frenchText(qsizetype size);
double median(std::vector<double> values);
double msSince(const QElapsedTimer &timer);
/// Runs the event loop, sleeping while there is nothing to do, until done holds.
void runUntil(const std::function<bool()> &done, int timeoutMs = 600000);
void settle(int ms);
/// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), or -1.
qint64 statusKb(const char *field);
qint64 peakMemoryKb();
/// Median time of `keys` keystrokes typed into the middle of the editor's text, each handled to
/// its end.
double typedKeyMs(QPlainTextEdit *editor, int keys);
/// Runs each step on its own turn of the event loop, then the loop until done holds; returns the
/// longest time the loop was held, the steps' own times included.
double longestStall(const std::vector<std::function<void()>> &steps, const std::function<bool()> &done);
double longestStall(const std::function<void()> &action, const std::function<bool()> &done);

// Records the longest gap between the ticks of a 10 ms timer: how long the interface thread
// was kept from its events.
class StallWatch
{
public:
    StallWatch()
    {
        m_clock.start();
        m_last = m_clock.nsecsElapsed();
        m_timer.setInterval(10);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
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
    PaintWatch(QWidget *widget, const QElapsedTimer &clock, std::function<bool()> ready)
        : m_clock(clock), m_ready(std::move(ready))
    {
        widget->installEventFilter(this);
    }
    double paintedMs = -1;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && paintedMs < 0 && m_ready())
            paintedMs = msSince(m_clock);
        return false;
    }

private:
    const QElapsedTimer &m_clock;
    std::function<bool()> m_ready;
};

// ---- Information windows on huge files ----------------------------------------------------------

// The longest stretch of the interface thread's own processor time between two ticks of a 10 ms
// timer: the work that held it, whatever else the machine ran meanwhile.
class CpuStallWatch
{
public:
    CpuStallWatch()
    {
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
    static qint64 threadCpuNs()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// The rows, one function each; main runs those named on its command line.
void editRows();
void openRows();
void saveRow();
void startRow();
void sweepRows();
void counterRows();
void vadelRows(sorvane::platform::ScriptedServices &quietBoxes);
void helpRow();
void sitesRow();
void journalRows();
void bigSaveRow();
void engineRows();
void autoPasteRow();
void restoreRow();
void resumeRow();
void reviewRows();
void documentRows(const QString &kind);
void resultPasteRows();
void bigRows();
void paragraphRows();
/// What a child process that opened a file reports: first paint, longest stall and exact count
/// in ms, peak memory in MB.
struct OpenFigures
{
    double paintMs = -1;
    double stallMs = -1;
    double countMs = -1;
    double peakMb = -1;
};
/// Opens path in a child process, "bare" (a plain editor) or "program" (the main window).
OpenFigures runOpenChild(const QString &kind, const QString &path);
/// The child processes some rows start.
int openChild(const QString &kind, const QString &path);
int startChild(const QString &kind);
int bigChild(const QString &kind, const QString &path);

} // namespace bench
