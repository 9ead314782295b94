#include "workspace/CaptureWalk.h"

#include "text/DisplayBreaks.h"
#include "text/EditorText.h"
#include "text/TextEditors.h"
#include "workspace/Workspace.h"

#include <QTextCursor>

#include <algorithm>

namespace sorvane::workspace {

namespace {

// Enough of the head to see that it is no longer the one a capture left.
constexpr qsizetype kHeadMark = 64;

bool byModeTrad(const CaptureWalk::Step &step)
{
    return step.kind != CaptureWalk::Kind::Acceptance;
}

} // namespace

CaptureWalk::CaptureWalk(Workspace &ws) : m_ws(ws) {}

QString CaptureWalk::sourceHead() const
{
    return text::head(m_ws.source->document(), kHeadMark);
}

void CaptureWalk::take(Kind kind, const QString &block, const QString &reportBefore,
                       const QString &resultText, bool keepAwaited, const QTextCursor &place)
{
    // A new capture means the user moved on from the blocks still waiting, unless they chose to
    // keep waiting for them: those are no longer held open.
    if (!keepAwaited) {
        for (qsizetype i = firstAwaited(); i >= 0 && i < m_steps.size(); ++i)
            m_steps[i].answered = true;
    }
    m_steps.append({kind, block, reportBefore, sourceHead(), resultText});
    if (byModeTrad(m_steps.last()))
        ++m_tradSteps;
    // Undoing the result's edit alone would lose the block: in neither editor any more. Such a
    // step is taken back by its own command, never by the result's undo.
    if (kind != Kind::TradCapture && m_ws.result)
        m_ws.result->keepAsIs();
    m_blockOnShow = false;
    m_shownBlock.clear();
    // Once the walk is as the step leaves it: the pair's readers see the text after it.
    m_steps.last().pair = m_ws.pairs.add(block, resultText, kind != Kind::TradCapture, place);
    Q_EMIT changed();
    Q_EMIT openBlockChanged();
}

qsizetype CaptureWalk::firstAwaited() const
{
    // Answers come in the order of the captures: the oldest capture not yet answered, in the
    // run of Mode Trad captures that ends the walk, is the one the next answer belongs to. The
    // captures still waiting are always the last ones.
    qsizetype first = -1;
    for (qsizetype i = m_steps.size() - 1;
         i >= 0 && m_steps[i].kind == Kind::TradCapture && !m_steps[i].answered; --i)
        first = i;
    return first;
}

void CaptureWalk::answer(const QString &resultText, const QTextCursor &place)
{
    const qsizetype i = firstAwaited();
    if (i < 0)
        return;
    m_steps[i].answered = true;
    m_steps[i].resultText = resultText;
    m_ws.pairs.answer(m_steps[i].pair, resultText, place);
    Q_EMIT changed();
    Q_EMIT openBlockChanged();
}

const CaptureWalk::Step *CaptureWalk::awaited() const
{
    const qsizetype i = firstAwaited();
    return i < 0 ? nullptr : &m_steps[i];
}

QString CaptureWalk::openBlock() const
{
    if (m_blockOnShow)
        return m_shownBlock;
    QString open;
    for (qsizetype i = firstAwaited(); i >= 0 && i < m_steps.size(); ++i)
        open += m_steps[i].block;
    return open;
}

qsizetype CaptureWalk::settledPairs() const
{
    const qsizetype first = m_blockOnShow ? -1 : firstAwaited();
    const qsizetype open = first < 0 ? 0 : m_steps.size() - first;
    return std::max<qsizetype>(0, m_ws.pairs.size() - open);
}

qint64 CaptureWalk::settledHead() const
{
    const qsizetype settled = settledPairs();
    if (settled >= m_ws.pairs.size())
        return m_ws.pairs.headAt();
    return m_ws.pairs.list().at(settled).first - 1;
}

QString CaptureWalk::undoRefusal() const
{
    if (m_steps.isEmpty())
        return {};
    switch (m_steps.last().kind) {
    case Kind::Acceptance:
        return QStringLiteral("Ctrl+Z n'enlève pas un bloc accepté : il n'est plus dans le texte source");
    case Kind::Translation:
        return QStringLiteral("Ctrl+Z n'enlève pas un bloc traduit : Maj+F5 le remet dans le texte source");
    case Kind::TradCapture:
        break;
    }
    return {};
}

QString CaptureWalk::takeBackRefusal() const
{
    if (m_tradSteps == 0)
        return QStringLiteral("Aucune capture à annuler");
    // The block goes back before what the capture left; an edit there would be mixed with it.
    // Blocks accepted in the capture window since then have taken that head away too.
    if (!byModeTrad(m_steps.last()) || sourceHead() != m_steps.last().headAfter)
        return QStringLiteral("Le début du texte a changé depuis la capture");
    // A translation goes with its block, whether the engine gave it or it was pasted: it must
    // still end the result.
    const Step &last = m_steps.last();
    if (!last.resultText.isEmpty() && m_ws.result &&
        !text::endsWith(m_ws.result->document(), last.resultText))
        return QStringLiteral("La fin du texte traité a changé depuis la traduction");
    return {};
}

bool CaptureWalk::takeBack()
{
    if (!takeBackRefusal().isEmpty())
        return false;
    const Step last = m_steps.takeLast();
    --m_tradSteps;
    QTextCursor cursor(m_ws.source->document());
    cursor.beginEditBlock();
    cursor.setPosition(0);
    text::insertEditorText(cursor, last.block);
    cursor.endEditBlock();
    // Its translation leaves the result with it, so a new translation does not double it.
    if (!last.resultText.isEmpty() && m_ws.result)
        text::removeTail(m_ws.result->document(), last.resultText);
    m_ws.setCaptureReport(last.reportBefore);
    const auto before = std::find_if(m_steps.crbegin(), m_steps.crend(), byModeTrad);
    m_ws.lastBlock = before == m_steps.crend() ? QString() : before->block;
    m_ws.pairs.removeLast();
    Q_EMIT changed();
    Q_EMIT openBlockChanged();
    return true;
}

bool CaptureWalk::canTakeBackAcceptance(qsizetype since) const
{
    return m_steps.size() > since && m_steps.last().kind == Kind::Acceptance;
}

std::optional<CaptureWalk::Step> CaptureWalk::takeBackAcceptance(qsizetype since)
{
    if (!canTakeBackAcceptance(since))
        return std::nullopt;
    Step last = m_steps.takeLast();
    m_blockOnShow = true;
    m_shownBlock = last.resultText;
    m_ws.pairs.removeLast();
    Q_EMIT changed();
    Q_EMIT openBlockChanged();
    return last;
}

void CaptureWalk::reset()
{
    ++m_resets;
    m_steps.clear();
    m_tradSteps = 0;
    m_ws.pairs.reset();
    Q_EMIT changed();
    Q_EMIT openBlockChanged();
}

qsizetype CaptureWalk::taken(Kind kind) const
{
    return std::count_if(m_steps.cbegin(), m_steps.cend(),
                         [kind](const Step &step) { return step.kind == kind; });
}

void CaptureWalk::setBlockOnShow(bool onShow)
{
    if (m_blockOnShow == onShow)
        return;
    m_blockOnShow = onShow;
    if (!onShow)
        m_shownBlock.clear();
    Q_EMIT changed();
    Q_EMIT openBlockChanged();
}

void CaptureWalk::setShownBlock(const QString &text)
{
    if (text == m_shownBlock)
        return;
    m_shownBlock = text;
    if (m_blockOnShow)
        Q_EMIT openBlockChanged();
}

} // namespace sorvane::workspace
