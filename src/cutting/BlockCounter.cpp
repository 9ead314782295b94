#include "cutting/BlockCounter.h"

#include "cutting/CaptureCycle.h"
#include "text/AnsiText.h"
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
#include <QThreadPool>
#include <QTimer>

namespace sorvane::cutting {

namespace {

// The capture button refuses shorter texts before any cut.
constexpr qsizetype kShortestCapture = 10;

} // namespace

struct BlockCounter::Job
{
    std::atomic_bool cancel = false;
    CutSettings settings;
    // The copy of the text, taken a slice at a time between the interface's events.
    const QTextDocument *doc = nullptr;
    int revision = 0;
    QTextBlock next;
    QString raw;
    BlockCount result;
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
    connect(ws.blockSizeField, &QLineEdit::textChanged, this, &BlockCounter::schedule);
    connect(&ws, &workspace::Workspace::settingsChanged, this, &BlockCounter::schedule);
    connect(&ws, &workspace::Workspace::walkChanged, this, &BlockCounter::schedule);
    recount();
}

BlockCounter::~BlockCounter()
{
    if (m_job)
        m_job->cancel = true;
}

void BlockCounter::schedule()
{
    if (text::length(m_ws.source->document()) < m_backgroundFrom) {
        m_delay->stop();
        recount();
        return;
    }
    if (m_job)
        m_job->cancel = true;
    m_job.reset();
    m_rest.reset();
    show();
    m_delay->start();
}

void BlockCounter::copySlice(const std::shared_ptr<Job> &job)
{
    if (job != m_job || job->cancel)
        return;
    const QTextDocument *doc = m_ws.source->document();
    if (doc != job->doc || doc->revision() != job->revision) {
        schedule(); // the text changed under the copy
        return;
    }
    // A few milliseconds of copying at a time keeps the interface responsive.
    QElapsedTimer slice;
    slice.start();
    while (job->next.isValid() && !slice.hasExpired(4)) {
        for (int i = 0; i < 256 && job->next.isValid(); ++i) {
            job->raw += job->next.text();
            job->next = job->next.next();
            if (job->next.isValid())
                job->raw += QChar::ParagraphSeparator;
        }
    }
    if (job->next.isValid()) {
        QTimer::singleShot(0, this, [this, job] { copySlice(job); });
        return;
    }
    QPointer<BlockCounter> self(this);
    QThreadPool::globalInstance()->start([job, self] {
        const QString text = text::withCrLf(job->raw);
        job->raw.clear();
        job->result = countBlocks(text, job->settings, kShortestCapture, &job->cancel);
        if (job->cancel)
            return;
        QMetaObject::invokeMethod(
            self.data(),
            [job, self] {
                if (self)
                    self->finish(job);
            },
            Qt::QueuedConnection);
    });
}

void BlockCounter::recount()
{
    if (m_job)
        m_job->cancel = true;
    m_job.reset();
    const CutSettings settings = cutSettings(m_ws);
    const QTextDocument *doc = m_ws.source->document();
    if (text::length(doc) < m_backgroundFrom) {
        m_rest = countBlocks(text::wholeText(doc), settings, kShortestCapture);
        show();
        Q_EMIT counted();
        return;
    }
    // The paragraphs are copied here in slices (the document belongs to this thread); breaks
    // are turned into CR LF and the text walked in the worker.
    auto job = std::make_shared<Job>();
    job->settings = settings;
    job->doc = doc;
    job->revision = doc->revision();
    job->next = doc->begin();
    job->raw.reserve(doc->characterCount());
    m_job = job;
    m_rest.reset();
    show();
    copySlice(job);
}

void BlockCounter::finish(const std::shared_ptr<Job> &job)
{
    if (job != m_job || job->cancel)
        return;
    m_job.reset();
    m_rest = job->result;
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
    all.blocks += m_ws.blockOnShow ? 1 : 0;
    m_ws.sourceStatus->setPanelText(kPanel,
                                    m_rest ? counterText(m_ws.blocksTaken, all) : QStringLiteral("…"));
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
    m_ws.source->ensureCursorVisible();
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
