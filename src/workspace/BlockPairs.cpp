#include "workspace/BlockPairs.h"

#include "text/AnsiText.h"

#include <QTextDocument>
#include <QTextDocumentFragment>

namespace sorvane::workspace {

namespace {

// Text typed at the very end of a translation is not taken into it: the next one is appended
// there, and must not swell the one before.
QTextCursor placeFollowing(const QTextCursor &place)
{
    if (place.isNull() || !place.hasSelection())
        return {};
    // The anchor at the start, the position at the end: only the position can keep its place
    // on an insertion there.
    QTextCursor kept(place.document());
    kept.setPosition(place.selectionStart());
    kept.setPosition(place.selectionEnd(), QTextCursor::KeepAnchor);
    kept.setKeepPositionOnInsert(true);
    return kept;
}

} // namespace

qsizetype BlockPairs::add(const QString &block, const QString &translation, bool answered,
                          const QTextCursor &place)
{
    BlockPair pair;
    pair.block = block;
    pair.first = m_headAt + 1;
    pair.last = m_headAt + block.size();
    pair.translation = translation;
    pair.answered = answered;
    pair.place = placeFollowing(place);
    m_headAt += block.size();
    m_pairs.append(std::move(pair));
    Q_EMIT added(m_pairs.size() - 1);
    return m_pairs.size() - 1;
}

void BlockPairs::answer(qsizetype i, const QString &translation, const QTextCursor &place)
{
    if (i < 0 || i >= m_pairs.size())
        return;
    BlockPair &pair = m_pairs[i];
    pair.translation = translation;
    pair.answered = true;
    pair.place = placeFollowing(place);
    pair.fromMemory = false;
    Q_EMIT answered(i);
}

void BlockPairs::removeLast()
{
    if (m_pairs.isEmpty())
        return;
    m_headAt -= m_pairs.takeLast().block.size();
    Q_EMIT removedLast();
}

void BlockPairs::reset(qint64 headAt)
{
    m_pairs.clear();
    m_headAt = headAt;
    Q_EMIT replaced();
}

void BlockPairs::restore(QList<BlockPair> pairs, qint64 headAt)
{
    m_pairs = std::move(pairs);
    m_headAt = headAt;
    Q_EMIT replaced();
}

QString BlockPairs::translationOf(qsizetype i) const
{
    const BlockPair &pair = m_pairs.at(i);
    if (pair.place.isNull() || !pair.place.hasSelection())
        return pair.translation;
    // The raw text keeps no-break spaces; its paragraph breaks become CR LF.
    return text::withCrLf(pair.place.selection().toRawText());
}

bool BlockPairs::settleTranslations()
{
    bool changed = false;
    for (qsizetype i = 0; i < m_pairs.size(); ++i) {
        BlockPair &pair = m_pairs[i];
        if (pair.place.isNull())
            continue;
        const QString now = translationOf(i);
        if (now != pair.translation) {
            pair.translation = now;
            changed = true;
            Q_EMIT answered(i);
        }
        pair.place = QTextCursor();
    }
    return changed;
}

void BlockPairs::setRecordId(const QString &id)
{
    if (id == m_recordId)
        return;
    m_recordId = id;
    Q_EMIT recordIdChanged();
}

void BlockPairs::setFromMemory(qsizetype i)
{
    if (i >= 0 && i < m_pairs.size())
        m_pairs[i].fromMemory = true;
}

void BlockPairs::setPlace(qsizetype i, const QTextCursor &place)
{
    if (i >= 0 && i < m_pairs.size())
        m_pairs[i].place = placeFollowing(place);
}

} // namespace sorvane::workspace
