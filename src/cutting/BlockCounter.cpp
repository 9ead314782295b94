#include "cutting/BlockCounter.h"

#include "cutting/SourceCut.h"
#include "text/DisplayBreaks.h"
#include "text/EditorText.h"
#include "text/TextEditors.h"
#include "widgets/StatusPanels.h"
#include "workspace/Workspace.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

namespace sorvane::cutting {

// A walk in progress. The text is read a paragraph at a time into a small window, so no copy
// of the whole text is ever made: on a large text the walk goes on between the interface's
// events, and starts again when the text changes under it.
struct BlockCounter::Job
{
    CutSettings settings;
    const QTextDocument *doc = nullptr;
    int revision = 0;
    qsizetype total = 0; // the text's length, line breaks counted as CR LF
    qsizetype trailingBlanks = 0;
    QTextBlock next; // the next paragraph to read
    QString window;  // read and not yet walked past, from `from`
    qsizetype from = 0;
    qsizetype at = 0; // where the walk stands in the whole text
    BlockCount result;
    // Past the capture button's shortest text, the engine's walk takes the last few characters too.
    qsizetype shortest = kShortestCapture;
    qsizetype toTheEnd = 0;
    qsizetype firstStep = 0; // the block the next capture takes
};

QString counterText(qsizetype taken, const BlockCount &rest)
{
    const qsizetype m = taken + rest.blocks;
    QString text =
        QStringLiteral("Bloc ") + QString::number(taken) + QStringLiteral(" / ") + QString::number(m);
    if (rest.stopAt >= 0)
        text += QStringLiteral(" — arrêt au bloc ") + QString::number(m + 1);
    return text;
}

BlockCounter::BlockCounter(workspace::Workspace &ws, QObject *parent)
    : QObject(parent), m_ws(ws), m_delay(new QTimer(this))
{
    m_panel = ws.sourceStatus->findChild<QLabel *>(QStringLiteral("panel%1").arg(kPanel));
    if (m_panel) {
        m_panel->installEventFilter(this);
        m_panel->setCursor(Qt::PointingHandCursor);
    }
    // Edits come in bursts (typing, a capture's removal): one count after the burst.
    m_delay->setSingleShot(true);
    m_delay->setInterval(120);
    connect(m_delay, &QTimer::timeout, this, &BlockCounter::recount);
    connect(ws.source, &QPlainTextEdit::textChanged, this, &BlockCounter::schedule);
    // A new rule: the count made with the old one says nothing of the next.
    const auto newRule = [this] {
        m_counted = {};
        schedule();
    };
    connect(ws.blockSizeField, &QLineEdit::textChanged, this, newRule);
    connect(&ws, &workspace::Workspace::settingsChanged, this, newRule);
    // The blocks taken and the block on show change the panel, not the count of the rest.
    connect(&ws.walk, &workspace::CaptureWalk::changed, this, &BlockCounter::show);
    // A document resumed brings the blocks of its earlier days back.
    connect(&ws.pairs, &workspace::BlockPairs::replaced, this, &BlockCounter::show);
    follow(ws.source->document());
    recount();
}

void BlockCounter::follow(const QTextDocument *doc)
{
    if (m_followed)
        disconnect(m_followed, &QTextDocument::contentsChange, this, nullptr);
    m_followed = doc;
    m_counted = {};
    connect(doc, &QTextDocument::contentsChange, this, &BlockCounter::sourceChanged);
}

void BlockCounter::sourceChanged(int from, int removed, int added)
{
    // The first block the count walked, taken off the head (a capture, an acceptance, a block
    // translated): the walk from what is left is the one already counted, less that block.
    const QTextDocument *doc = m_ws.source->document();
    if (m_counted.doc == doc && m_rest && m_rest->blocks > 0 && m_counted.firstStep > 0 && from == 0 &&
        added == 0 && removed > 0 && m_counted.length - text::length(doc) == m_counted.firstStep) {
        m_counted.headTaken = true;
        return;
    }
    m_counted = {};
}

bool BlockCounter::followHeadTaken()
{
    const QTextDocument *doc = m_ws.source->document();
    const CutSettings settings = cutSettings(m_ws);
    if (!m_counted.headTaken || m_counted.doc != doc || !m_rest || !(settings == m_counted.settings))
        return false;
    const qsizetype taken = m_counted.firstStep;
    --m_rest->blocks;
    --m_toTheEnd;
    if (m_rest->stopAt >= 0)
        m_rest->stopAt -= taken;
    m_counted.length -= taken;
    m_counted.headTaken = false;
    // The block the next capture will take: the first step of the walk from the new head.
    const qsizetype span = qMax<qsizetype>(settings.blockSize, 0);
    m_counted.firstStep = walkStep(text::head(doc, span), m_counted.length, settings, kShortestCapture,
                                   text::trailingBlankLength(doc));
    m_delay->stop();
    show();
    Q_EMIT counted();
    return true;
}

BlockCounter::~BlockCounter() = default;

void BlockCounter::schedule()
{
    if (m_ws.source->document() != m_followed)
        follow(m_ws.source->document());
    if (followHeadTaken())
        return;
    m_counted = {};
    if (text::length(m_ws.source->document()) < m_backgroundFrom) {
        m_delay->stop();
        recount();
        return;
    }
    m_job.reset();
    m_rest.reset();
    show();
    m_delay->start();
}

bool BlockCounter::walk(Job &job, qint64 budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    const qsizetype span = qMax<qsizetype>(job.settings.blockSize, 0);
    for (int steps = 0;; ++steps) {
        if (budgetMs >= 0 && (steps & 63) == 0 && clock.hasExpired(budgetMs))
            return false;
        const qsizetype left = job.total - job.at;
        // The cut reads the first N characters of what is left.
        while (job.window.size() - job.from < qMin(left, span) && job.next.isValid()) {
            job.window += job.next.text();
            job.next = job.next.next();
            if (job.next.isValid() && !text::continuesParagraph(job.next))
                job.window += QLatin1String("\r\n");
        }
        const qsizetype step = walkStep(QStringView(job.window).sliced(job.from), left, job.settings,
                                        job.shortest, job.trailingBlanks);
        if (step < 0 && job.shortest > 0)
            job.result.stopAt = job.at;
        if (step == 0 && job.shortest > 0 && left > 0) {
            // Fewer characters left than a capture takes: the engine's walk goes on over them.
            job.shortest = 0;
            continue;
        }
        if (job.at == 0 && job.shortest > 0)
            job.firstStep = step;
        if (step <= 0)
            return true;
        if (job.shortest > 0)
            ++job.result.blocks;
        ++job.toTheEnd;
        job.at += step;
        job.from += step;
        // Dropping what was walked past costs a move of the rest: only once it is the larger part.
        if (job.from > 65536 && job.from * 2 > job.window.size()) {
            job.window.remove(0, job.from);
            job.from = 0;
        }
    }
}

void BlockCounter::walkSlice(const std::shared_ptr<Job> &job)
{
    if (job != m_job)
        return;
    const QTextDocument *doc = m_ws.source->document();
    if (doc != job->doc || doc->revision() != job->revision) {
        schedule(); // the text changed under the walk
        return;
    }
    // A few milliseconds at a time keeps the interface responsive.
    if (!walk(*job, 5)) {
        QTimer::singleShot(0, this, [this, job] { walkSlice(job); });
        return;
    }
    finish(job);
}

void BlockCounter::recount()
{
    m_job.reset();
    const QTextDocument *doc = m_ws.source->document();
    auto job = std::make_shared<Job>();
    job->settings = cutSettings(m_ws);
    job->doc = doc;
    job->revision = doc->revision();
    job->total = text::length(doc);
    job->trailingBlanks = text::trailingBlankLength(doc);
    job->next = doc->begin();
    if (job->total < m_backgroundFrom) {
        walk(*job, -1);
        m_rest = job->result;
        m_toTheEnd = job->toTheEnd;
        m_counted = {doc, job->settings, job->total, job->firstStep, false};
        show();
        Q_EMIT counted();
        return;
    }
    m_job = job;
    m_rest.reset();
    show();
    walkSlice(job);
}

void BlockCounter::finish(const std::shared_ptr<Job> &job)
{
    if (job != m_job)
        return;
    m_job.reset();
    m_rest = job->result;
    m_toTheEnd = job->toTheEnd;
    m_counted = {job->doc, job->settings, job->total, job->firstStep, false};
    show();
    Q_EMIT counted();
}

void BlockCounter::show()
{
    if (!m_panel)
        return;
    const bool stops = m_rest && m_rest->stopAt >= 0;
    // A block on show in the capture window is out of the source and not yet taken.
    BlockCount all = m_rest.value_or(BlockCount());
    all.blocks += m_ws.walk.blockOnShow() ? 1 : 0;
    m_ws.sourceStatus->setPanelText(kPanel,
                                    m_rest ? counterText(m_ws.pairs.size(), all) : QStringLiteral("…"));
    // Shown at every edit: the panel's looks change only when the stop comes or goes.
    if (m_shownStop && *m_shownStop == stops)
        return;
    m_shownStop = stops;
    QPalette palette = m_ws.sourceStatus->palette();
    if (stops)
        palette.setColor(QPalette::WindowText, Qt::red);
    m_panel->setPalette(palette);
    m_panel->setToolTip(stops ? QStringLiteral(" Cliquer ici pour voir où le découpage s'arrêtera ")
                              : QString());
}

bool BlockCounter::showStop()
{
    if (!m_rest || m_rest->stopAt < 0)
        return false;
    QTextDocument *doc = m_ws.source->document();
    QTextCursor cursor(doc);
    cursor.setPosition(text::documentPosition(doc, m_rest->stopAt));
    m_ws.source->setFocus();
    m_ws.source->setTextCursor(cursor);
    // Centred, so the span that holds no separator shows below the caret.
    m_ws.source->centerCursor();
    return true;
}

bool BlockCounter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_panel && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        showStop();
    return QObject::eventFilter(watched, event);
}

} // namespace sorvane::cutting
