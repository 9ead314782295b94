#pragma once

#include "cutting/BlockCutter.h"

#include <QObject>
#include <QPointer>
#include <QTextDocument>

#include <memory>
#include <optional>

class QLabel;
class QTimer;

namespace sorvane::workspace {
class Workspace;
}

namespace sorvane::cutting {

/// The fourth panel of the source status bar: "Bloc k / m", k the blocks taken since the text
/// came in (on the days before too, for a document resumed), m what the walk will have given at its end, and
/// where it will stop when a cut will be refused before the end. It follows every edit and every change of
/// the block size or the separators; large texts are counted a slice at a time between the interface's
/// events, the panel showing "…".
class BlockCounter : public QObject
{
    Q_OBJECT
public:
    /// The panel of the source status bar that shows the count.
    static constexpr int kPanel = 3;

    explicit BlockCounter(workspace::Workspace &ws, QObject *parent = nullptr);
    ~BlockCounter() override;

    /// Texts at least this long are counted in the background.
    void setBackgroundFrom(qsizetype characters) { m_backgroundFrom = characters; }
    /// The last count of the rest, none while a count runs.
    std::optional<BlockCount> rest() const { return m_rest; }
    /// The blocks a walk that takes the last few characters too (the engine's, which has no
    /// shortest capture) will cut from the source as it is now; none while a count runs.
    std::optional<qsizetype> blocksToTheEnd() const
    {
        return m_rest ? std::optional(m_toTheEnd) : std::nullopt;
    }
    /// Puts the caret where the walk will stop and scrolls it into view; false when it will not.
    bool showStop();
    /// Counts again now (or starts the background count).
    void recount();

Q_SIGNALS:
    /// A count has reached the panel.
    void counted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Job;
    void schedule();
    /// Walks on for about budgetMs (to the end when negative); true once the walk has ended.
    static bool walk(Job &job, qint64 budgetMs);
    void walkSlice(const std::shared_ptr<Job> &job);
    void finish(const std::shared_ptr<Job> &job);
    void show();
    void follow(const QTextDocument *doc);
    void sourceChanged(int from, int removed, int added);
    /// The counted first block was taken off the head: the count follows without a walk.
    bool followHeadTaken();

    workspace::Workspace &m_ws;
    QLabel *m_panel = nullptr;
    QTimer *m_delay = nullptr;
    std::optional<BlockCount> m_rest;
    qsizetype m_toTheEnd = 0;
    std::optional<bool> m_shownStop;
    // What the last count was made on, so that a block taken off the head needs no new walk.
    struct Counted
    {
        QPointer<const QTextDocument> doc;
        CutSettings settings;    // the rule it was made with
        qsizetype length = 0;    // the text's length then
        qsizetype firstStep = 0; // the block a capture takes first
        bool headTaken = false;  // that block is gone, nothing else changed
    };
    Counted m_counted;
    QPointer<const QTextDocument> m_followed;
    std::shared_ptr<Job> m_job;
    qsizetype m_backgroundFrom = 200000;
};

/// The panel's text for k blocks taken and a count of the rest.
QString counterText(qsizetype taken, const BlockCount &rest);

} // namespace sorvane::cutting
