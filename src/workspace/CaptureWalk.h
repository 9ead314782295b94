#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTextCursor>

#include <optional>

namespace sorvane::workspace {

class Workspace;

// The walk through the source text since it was opened or pasted in: every block taken off its
// head, in order, with what is needed to take it back. Mode Trad's captures, the capture
// window's acceptances and the engine's translations all go through here; the block counter,
// the step back and the windows read it.
class CaptureWalk : public QObject
{
    Q_OBJECT
public:
    enum class Kind
    {
        TradCapture, // Mode Trad's capture button
        Acceptance,  // the capture window's acceptance
        Translation, // the engine, one block or the whole text
    };

    struct Step
    {
        Kind kind = Kind::TradCapture;
        QString block;         // as it was cut
        QString reportBefore;  // the capture report before it
        QString headAfter;     // the head of the source text just after it
        QString resultText;    // what went to the result editor (acceptance, translation, paste)
        bool answered = false; // Mode Trad: its translation reached the result editor
        qsizetype pair = -1;   // its pair among the workspace's pairs
    };

    explicit CaptureWalk(Workspace &ws);

    /// A block just cut off the source and taken: counted and kept, the head it left noted. A
    /// block on show in the capture window is no longer on show once taken. The Mode Trad
    /// captures still waiting for their answers stop waiting, unless `keepAwaited` (the user
    /// chose to capture before the last answer came).
    /// `place` selects resultText where it went in the result editor.
    void take(Kind kind, const QString &block, const QString &reportBefore, const QString &resultText = {},
              bool keepAwaited = false, const QTextCursor &place = {});

    /// A translation reached the result editor, as `resultText`: it answers the oldest Mode Trad
    /// capture still waiting, if any. `place` selects it in the result editor.
    void answer(const QString &resultText, const QTextCursor &place = {});
    /// The Mode Trad capture the next translation belongs to: the oldest one not yet answered
    /// among the captures that end the walk. None when nothing waits.
    const Step *awaited() const;

    /// What the walk holds open, in neither editor: the block on show in the capture window, as
    /// it would go back to the source, or the Mode Trad captures not yet answered, in order.
    QString openBlock() const;

    /// The pairs not held open by Mode Trad captures still waiting for their translation, and
    /// the place in the document where the text not yet translated starts: what a session
    /// resumed later goes on from, the open block going back to the source.
    qsizetype settledPairs() const;
    qint64 settledHead() const;

    /// Why the result editor's undo stops at the last step taken, or an empty text when it is
    /// not a step the result's undo would have removed.
    QString undoRefusal() const;

    /// Why Mode Trad's step back cannot take the last block back now, or an empty text when it can.
    QString takeBackRefusal() const;
    /// Puts the last captured or translated block back at the head of the source text, as it
    /// was cut, with the capture report and the last block as they were before it. False when
    /// it cannot be taken back.
    bool takeBack();

    /// Whether the last step is an acceptance made after the first `since` steps.
    bool canTakeBackAcceptance(qsizetype since) const;
    /// The capture window's step back: the last acceptance, when made after the first `since`
    /// steps, is off the walk and its block on show again. The window puts the texts back.
    std::optional<Step> takeBackAcceptance(qsizetype since);

    /// A new source text: the walk starts again from nothing.
    void reset();
    /// How many times the walk started again.
    quint64 resets() const { return m_resets; }

    /// Blocks taken since the text came in.
    qsizetype taken() const { return m_steps.size(); }
    /// Blocks of one kind among them.
    qsizetype taken(Kind kind) const;
    const QList<Step> &steps() const { return m_steps; }

    /// The capture window shows a block cut from the source and not yet accepted.
    bool blockOnShow() const { return m_blockOnShow; }
    void setBlockOnShow(bool onShow);
    /// What the capture window would put back in the source for the block on show, kept up to
    /// date as it is edited.
    void setShownBlock(const QString &text);

Q_SIGNALS:
    /// Something above has changed.
    void changed();
    /// openBlock() may have changed.
    void openBlockChanged();

private:
    QString sourceHead() const;
    qsizetype firstAwaited() const;

    Workspace &m_ws;
    QList<Step> m_steps;
    // Steps among them taken in Mode Trad or by the engine: known without a look at them all.
    qsizetype m_tradSteps = 0;
    bool m_blockOnShow = false;
    QString m_shownBlock;
    quint64 m_resets = 0;
};

} // namespace sorvane::workspace
