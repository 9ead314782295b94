#include "translation/Translator.h"

#include "cutting/BlockCounter.h"
#include "cutting/BlockSpacing.h"
#include "cutting/SourceCut.h"
#include "platform/Services.h"
#include "text/EditorText.h"
#include "text/TextEditors.h"
#include "translation/CopiedText.h"
#include "translation/Engine.h"
#include "translation/ResultPaste.h"
#include "widgets/StatusPanels.h"
#include "workspace/Workspace.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <climits>

namespace sorvane::translation {

namespace {

const QString kTitle = QStringLiteral("Traduction");

QString clockText(qint64 ms)
{
    const qint64 s = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

Translator::Translator(workspace::Workspace &ws, QObject *parent)
    : QObject(parent), m_ws(ws), m_engine(new Engine(this))
{
    connect(m_engine, &Engine::finished, this, &Translator::engineFinished);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &Translator::clipboardChanged);
}

Translator::~Translator()
{
    if (m_progress)
        delete m_progress;
}

void Translator::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    // The block under way stays at the head of the source until its answer is appended.
    m_ws.source->setReadOnly(running);
    Q_EMIT runningChanged(running);
}

void Translator::warn(const QString &text)
{
    QWidget *owner = m_progress ? static_cast<QWidget *>(m_progress) : m_ws.mainWindow;
    platform::services().messageBox(owner, text, kTitle, platform::Icon::Warning, platform::Buttons::Ok);
}

void Translator::translateNextBlock()
{
    if (m_running)
        return;
    if (m_ws.mirror.translation.engine.trimmed().isEmpty()) {
        warn(noEngineMessage());
        return;
    }
    m_whole = false;
    m_stopAsked = false;
    startBlock();
}

void Translator::translateAll()
{
    if (m_running)
        return;
    if (m_ws.mirror.translation.engine.trimmed().isEmpty()) {
        warn(noEngineMessage());
        return;
    }
    m_whole = true;
    m_stopAsked = false;
    m_done = 0;
    // The counter walks the source between the interface's events and knows the total already,
    // unless the text has just changed: then the total shows once its count ends.
    if (m_counter)
        m_total = m_counter->blocksToTheEnd().value_or(-1);
    else
        m_total =
            cutting::countBlocks(text::wholeText(m_ws.source->document()), cutting::cutSettings(m_ws), 0)
                .blocks;
    m_clock.start();
    showProgress();
    startBlock();
}

void Translator::followCount(const cutting::BlockCounter *counter)
{
    if (m_counter)
        disconnect(m_counter, nullptr, this, nullptr);
    m_counter = counter;
    if (counter)
        connect(counter, &cutting::BlockCounter::counted, this, &Translator::blocksCounted);
}

void Translator::blocksCounted()
{
    if (!m_whole || m_total >= 0 || !m_counter)
        return;
    // The source still holds the block under way: it is among those counted.
    if (const std::optional<qsizetype> left = m_counter->blocksToTheEnd()) {
        m_total = m_done + *left;
        updateProgress();
    }
}

void Translator::stop()
{
    m_stopAsked = true;
    if (m_stopButton)
        m_stopButton->setEnabled(false);
}

void Translator::startBlock()
{
    QWidget *owner = m_progress ? static_cast<QWidget *>(m_progress) : m_ws.mainWindow;
    // A whole run ends quietly when the source is used up, or when only the blanks and line
    // breaks after its last sentence are left (they stay in the source).
    if (m_whole) {
        const qsizetype left = text::length(m_ws.source->document());
        if (left == 0 || (left <= 4096 && text::head(m_ws.source->document(), left).trimmed().isEmpty())) {
            finishRun();
            return;
        }
    }
    const cutting::CutOutcome outcome =
        cutting::cutSourceText(m_ws, cutting::Caller::ModeTrad, owner, QStringLiteral("Mode Trad"));
    if (outcome.kind != cutting::CutKind::Cut) {
        finishRun();
        return;
    }
    m_block = outcome.block;
    m_removed = outcome.removed;
    setRunning(true);
    // Blanks and line breaks have nothing to translate, and an engine may answer nothing for
    // them: they go to the result as they are, as a paste would put them.
    if (m_block.trimmed().isEmpty()) {
        QMetaObject::invokeMethod(
            this, [this, block = m_block] { engineFinished(true, block, QString()); }, Qt::QueuedConnection);
        return;
    }
    const settings::TranslationOptions &options = m_ws.mirror.translation;
    m_engine->translate(options.engine, options.engineDelay, m_block);
}

void Translator::engineFinished(bool ok, const QString &output, const QString &error)
{
    if (!m_running)
        return;
    if (!ok) {
        warn(error);
        finishRun();
        return;
    }
    const QString block = m_block;
    const QString panelBefore = m_ws.captureReport();
    cutting::removeBlock(
        m_ws, block.size(), [this, &block] { m_ws.lastBlock = block; }, m_removed);
    QTextCursor place;
    const QString pasted = appendBlockTranslation(m_ws, block, output, &place);
    // A block translated by the engine counts in the walk, and can be taken back, like a capture.
    m_ws.walk.take(workspace::CaptureWalk::Kind::Translation, block, panelBefore, pasted, false, place);
    ++m_done;
    if (!m_whole || m_stopAsked) {
        finishRun();
        return;
    }
    updateProgress();
    startBlock();
}

void Translator::finishRun()
{
    setRunning(false);
    m_whole = false;
    if (m_progress) {
        m_progress->hide();
        m_progress->deleteLater();
        m_progress = nullptr;
        m_stopButton = nullptr;
        m_ticker->stop();
        m_ticker = nullptr;
    }
}

void Translator::showProgress()
{
    auto *window = new QDialog(m_ws.mainWindow);
    window->setObjectName(QStringLiteral("ProgressWindow"));
    window->setWindowTitle(QStringLiteral("Traduire tout le texte"));
    window->setWindowModality(Qt::WindowModal);
    window->setMinimumWidth(360);
    auto *layout = new QVBoxLayout(window);
    m_blockLabel = new QLabel(window);
    m_blockLabel->setObjectName(QStringLiteral("lblBloc"));
    m_timeLabel = new QLabel(window);
    m_timeLabel->setObjectName(QStringLiteral("lblTemps"));
    m_leftLabel = new QLabel(window);
    m_leftLabel->setObjectName(QStringLiteral("lblRestant"));
    m_bar = new QProgressBar(window);
    m_bar->setObjectName(QStringLiteral("pbBlocs"));
    m_stopButton = new QPushButton(QStringLiteral("Arrêter"), window);
    m_stopButton->setObjectName(QStringLiteral("btnArreter"));
    layout->addWidget(m_blockLabel);
    layout->addWidget(m_timeLabel);
    layout->addWidget(m_leftLabel);
    layout->addWidget(m_bar);
    layout->addWidget(m_stopButton, 0, Qt::AlignHCenter);
    connect(m_stopButton, &QPushButton::clicked, this, &Translator::stop);
    // Escape or the close box ask for the same stop as the button: the block under way ends.
    connect(window, &QDialog::rejected, this, [this] {
        stop();
        if (m_progress && m_running)
            m_progress->show();
    });
    m_ticker = new QTimer(window);
    m_ticker->setInterval(1000);
    connect(m_ticker, &QTimer::timeout, this, &Translator::updateProgress);
    m_ticker->start();
    m_progress = window;
    updateProgress();
    window->show();
}

void Translator::updateProgress()
{
    if (!m_progress)
        return;
    const qint64 elapsed = m_clock.elapsed();
    // One line each, so neither is cut short in a narrow window.
    m_timeLabel->setText(QStringLiteral("Temps écoulé : ") + clockText(elapsed));
    if (m_total < 0) {
        // Still counted: the bar moves without an end until the total is known.
        m_blockLabel->setText(QStringLiteral("Bloc %1 / …").arg(m_done + 1));
        m_leftLabel->clear();
        m_bar->setRange(0, 0);
        return;
    }
    const qsizetype total = qMax(m_total, m_done + 1);
    m_blockLabel->setText(QStringLiteral("Bloc %1 / %2").arg(qMin(m_done + 1, total)).arg(total));
    m_leftLabel->setText(m_done > 0 ? QStringLiteral("Temps restant estimé : ") +
                                          clockText(elapsed / m_done * (total - m_done))
                                    : QString());
    m_bar->setRange(0, int(qMin<qsizetype>(total, INT_MAX)));
    m_bar->setValue(int(qMin<qsizetype>(m_done, INT_MAX)));
}

void Translator::armClipboardWatch()
{
    ++m_clipboardChange;
    m_armed = m_ws.mirror.translation.pasteAuto;
}

void Translator::clipboardChanged()
{
    const quint64 change = ++m_clipboardChange;
    if (!m_armed)
        return;
    if (!m_ws.mirror.translation.pasteAuto) {
        m_armed = false;
        return;
    }
    // A copy from this instance's own editors is no translation.
    if (QApplication::clipboard()->ownsClipboard())
        return;
    // Read without waiting on the owner, which may never answer.
    platform::services().readClipboardOffer(this, [this, change](const platform::ClipboardOffer &offer) {
        if (change == m_clipboardChange)
            judgeClipboard(offer);
    });
}

void Translator::judgeClipboard(const platform::ClipboardOffer &offer)
{
    // Settings or a paste by hand may have changed while the owner was answering.
    if (!m_armed || !m_ws.mirror.translation.pasteAuto)
        return;
    // With two captures waiting, an echo of either is no translation.
    const workspace::CaptureWalk::Step *awaited = m_ws.walk.awaited();
    const QString &answered = awaited ? awaited->block : m_ws.lastBlock;
    CopyVerdict verdict = judgeCopy(offer, answered, m_ws.lastTranslation);
    if (verdict == CopyVerdict::Take && answered != m_ws.lastBlock)
        verdict = judgeCopy(offer, m_ws.lastBlock, m_ws.lastTranslation);
    if (verdict != CopyVerdict::Take) {
        // The watch stays armed: the real answer may still come.
        const QString why = copyRefusal(verdict, offer.text.size(), answered.size());
        if (!why.isEmpty())
            m_ws.setCaptureReport(why);
        Q_EMIT clipboardJudged(verdict);
        return;
    }
    const QString &text = offer.text;
    appendTranslation(m_ws, text);
    m_ws.setCaptureReport(QStringLiteral("Traduction collée automatiquement"));
    // A later capture still waits for its answer: the watch stays for it, and the chain takes
    // no new block before it comes.
    m_armed = m_ws.walk.awaited() != nullptr;
    Q_EMIT clipboardJudged(verdict);
    if (m_armed)
        return;
    if (m_ws.mirror.translation.captureAuto && captureNext) {
        // After the clipboard's own signal has returned.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (captureNext)
                    captureNext();
            },
            Qt::QueuedConnection);
    }
}

} // namespace sorvane::translation
