#include "workspace/BlockPairs.h"

#include "text/EditorText.h"

#include <QTextDocument>

#include <algorithm>
#include <utility>

namespace sorvane::workspace {

namespace {

// Where a place's start and end go when the document's characters from `from` on, `removed` of
// them, give way to `added` new ones: as the start and the end of a selection would, the end
// keeping its place on an insertion there, so that text typed at the very end of a translation
// is not taken into it (the next one is appended there, and must not swell the one before).
int movedStart(int at, int from, int removed, int added)
{
    if (at < from)
        return at;
    return (at < from + removed ? from : at - removed) + added;
}

int movedEnd(int at, int from, int removed, int added)
{
    if (at <= from)
        return at;
    return at <= from + removed ? from : at - removed + added;
}

} // namespace

void BlockPairs::setPlaceOf(BlockPair &pair, const QTextCursor &place)
{
    pair.placeStart = -1;
    pair.placeEnd = -1;
    if (place.isNull() || !place.hasSelection())
        return;
    if (place.document() != m_placesIn)
        follow(place.document());
    pair.placeStart = place.selectionStart();
    pair.placeEnd = place.selectionEnd();
    m_lastStart = std::max(m_lastStart, pair.placeStart);
    m_lastEnd = std::max(m_lastEnd, pair.placeEnd);
}

void BlockPairs::follow(QTextDocument *doc)
{
    if (m_placesIn) {
        disconnect(m_placesIn, nullptr, this, nullptr);
        disconnect(text::StepReplay::of(m_placesIn), nullptr, this, nullptr);
    }
    m_replayed.clear();
    // The places in another document are gone with it, as a cursor's would be.
    forgetPlaces();
    m_placesIn = doc;
    connect(doc, &QTextDocument::contentsChange, this, &BlockPairs::resultChanged);
    connect(text::StepReplay::of(doc), &text::StepReplay::replaying, this,
            [this](const QList<text::TextChange> &parts) { m_replayed = parts; });
}

void BlockPairs::forgetPlaces()
{
    for (BlockPair &pair : m_pairs) {
        pair.placeStart = -1;
        pair.placeEnd = -1;
    }
    m_lastStart = -1;
    m_lastEnd = -1;
}

void BlockPairs::resultChanged(int from, int removed, int added)
{
    // A move undone or redone: its parts, each where it was made, rather than the one change
    // spanning them, which would leave the text between them where it was.
    if (!m_replayed.isEmpty()) {
        const QList<text::TextChange> parts = std::exchange(m_replayed, {});
        qint64 grown = 0;
        for (const text::TextChange &part : parts)
            grown += part.added - part.removed;
        if (grown == added - removed) {
            // Each part within the text as it stood after that part.
            qint64 length = textLength() - grown;
            for (const text::TextChange &part : parts) {
                length += part.added - part.removed;
                placesMoved(part.from, part.removed, part.added, int(length));
            }
            return;
        }
    }
    placesMoved(from, removed, added, textLength());
}

int BlockPairs::textLength() const
{
    // Qt counts the document's closing paragraph mark, which is no character of the text.
    return m_placesIn ? std::max(0, m_placesIn->characterCount() - 1) : 0;
}

void BlockPairs::placesMoved(int from, int removed, int added, int end)
{
    // As many characters out as in: a change of format (a font, a colour), which moves no
    // cursor. A text put in place of one of the same length is taken as such a change too.
    if (removed == added || !m_placesIn)
        return;
    if (m_lastStart < from && m_lastEnd <= from)
        return;
    // Qt may count the document's closing paragraph mark in the change: kept within the text.
    m_lastStart = -1;
    m_lastEnd = -1;
    for (BlockPair &pair : m_pairs) {
        if (pair.placeStart < 0)
            continue;
        pair.placeStart = std::clamp(movedStart(pair.placeStart, from, removed, added), 0, end);
        pair.placeEnd = std::clamp(movedEnd(pair.placeEnd, from, removed, added), 0, end);
        m_lastStart = std::max(m_lastStart, pair.placeStart);
        m_lastEnd = std::max(m_lastEnd, pair.placeEnd);
    }
}

qsizetype BlockPairs::add(const QString &block, const QString &translation, bool answered,
                          const QTextCursor &place)
{
    BlockPair pair;
    pair.block = block;
    pair.first = m_headAt + 1;
    pair.last = m_headAt + block.size();
    pair.translation = translation;
    pair.answered = answered;
    setPlaceOf(pair, place);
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
    setPlaceOf(pair, place);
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
    m_lastStart = -1;
    m_lastEnd = -1;
    m_headAt = headAt;
    Q_EMIT replaced();
}

void BlockPairs::restore(QList<BlockPair> pairs, qint64 headAt)
{
    m_pairs = std::move(pairs);
    // Pairs brought back come without places in this document.
    for (BlockPair &pair : m_pairs) {
        pair.placeStart = -1;
        pair.placeEnd = -1;
    }
    m_lastStart = -1;
    m_lastEnd = -1;
    m_headAt = headAt;
    Q_EMIT replaced();
}

QString BlockPairs::translationOf(qsizetype i) const
{
    const BlockPair &pair = m_pairs.at(i);
    if (!pair.hasPlace() || !m_placesIn)
        return pair.translation;
    // No-break spaces kept; paragraph breaks become CR LF.
    return text::textBetween(m_placesIn, std::min(pair.placeStart, pair.placeEnd),
                       std::max(pair.placeStart, pair.placeEnd));
}

bool BlockPairs::settleTranslations()
{
    bool changed = false;
    for (qsizetype i = 0; i < m_pairs.size(); ++i) {
        if (m_pairs.at(i).placeStart < 0)
            continue;
        const QString now = translationOf(i);
        BlockPair &pair = m_pairs[i];
        pair.placeStart = -1;
        pair.placeEnd = -1;
        if (now != pair.translation) {
            pair.translation = now;
            changed = true;
            Q_EMIT answered(i);
        }
    }
    m_lastStart = -1;
    m_lastEnd = -1;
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
        setPlaceOf(m_pairs[i], place);
}

} // namespace sorvane::workspace
