#pragma once

#include "cutting/BlockCutter.h"
#include "translation/CopiedText.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace sorvane::cutting {
class BlockCounter;
}
namespace sorvane::workspace {
class Workspace;
}

namespace sorvane::translation {

class Engine;

// The translation helpers of Mode Trad: the next block through the engine, the whole rest
// through it block by block in a progress window, and the watch that appends the first
// translation copied after a capture. Each append goes through the result editor's one paste.
class Translator : public QObject
{
    Q_OBJECT
public:
    explicit Translator(workspace::Workspace &ws, QObject *parent = nullptr);
    ~Translator() override;

    Engine &engine() const { return *m_engine; }
    bool running() const { return m_running; }

    /// The Mode Trad capture the watch runs after an automatic paste, when asked to.
    std::function<void()> captureNext;
    /// The block counter whose count of the source a whole run shows as its total, instead of
    /// counting the whole source again on this thread.
    void followCount(const cutting::BlockCounter *counter);

    /// Captures the next block, runs the engine on it and appends its answer. The block leaves
    /// the source only when the answer is appended.
    void translateNextBlock();
    /// The whole rest of the source, block after block, in a progress window.
    void translateAll();
    /// The progress window of the run under way, if any.
    QDialog *progressWindow() const { return m_progress; }
    /// Asks the run under way to stop after its block.
    void stop();

    /// Called after each Mode Trad capture: the next foreign text on the clipboard is appended.
    void armClipboardWatch();
    bool clipboardWatchArmed() const { return m_armed; }
    /// A paste by hand takes the place of the automatic one.
    void disarmClipboardWatch() { m_armed = false; }

Q_SIGNALS:
    /// An engine task starts or ends: the main window greys its capture controls meanwhile.
    void runningChanged(bool running);
    /// The armed watch has read a changed clipboard and judged it.
    void clipboardJudged(sorvane::translation::CopyVerdict verdict);

private:
    void startBlock();
    void engineFinished(bool ok, const QString &output, const QString &error);
    void finishRun();
    void clipboardChanged();
    void judgeClipboard(const platform::ClipboardOffer &offer);
    void showProgress();
    void updateProgress();
    void setRunning(bool running);
    void warn(const QString &text);
    void blocksCounted();

    workspace::Workspace &m_ws;
    Engine *m_engine = nullptr;
    bool m_running = false;
    bool m_whole = false;
    bool m_stopAsked = false;
    bool m_armed = false;
    /// Counts the clipboard's changes and the watch's arming: a read that comes back after
    /// either is about a clipboard gone by.
    quint64 m_clipboardChange = 0;
    QString m_block;
    /// What the cut takes off the source with the block (a blank rest that ends the walk).
    qsizetype m_removed = 0;
    qsizetype m_done = 0;
    qsizetype m_total = 0; // -1 until the counter knows it
    QPointer<const cutting::BlockCounter> m_counter;
    QElapsedTimer m_clock;
    QPointer<QDialog> m_progress;
    QLabel *m_blockLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
    QLabel *m_leftLabel = nullptr;
    // The elapsed time moves on while an engine works on a long block.
    QTimer *m_ticker = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_stopButton = nullptr;
};

} // namespace sorvane::translation
