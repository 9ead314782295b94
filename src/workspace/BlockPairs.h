#pragma once

#include "text/EditSteps.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextCursor>

class QTextDocument;

namespace sorvane::workspace {

/// A block taken off the source text and the translation that came back for it.
struct BlockPair
{
    QString block;       // as it was cut, line breaks as CR LF
    qint64 first = 0;    // its place in the document: first and last character, from 1, a line
    qint64 last = 0;     // break counting two
    QString translation; // as it went into the result editor; empty until one comes
    bool answered = false;
    /// The translation's place in the result editor, as document positions: it follows the
    /// edits made around it as a selection would whose end keeps its place on an insertion
    /// there. -1 once the result was saved and emptied, or for a pair brought back from another
    /// day.
    int placeStart = -1;
    int placeEnd = -1;
    bool hasPlace() const { return placeStart >= 0 && placeStart != placeEnd; }
    /// The translation came from the translation memory and was taken as it stood.
    bool fromMemory = false;
};

// The pairs of the document being translated, in the order their blocks were taken. The capture
// walk adds and removes them; they outlive the walk when a document is resumed on another day.
// The rules: a block taken makes a pair (its translation already there for an acceptance or an
// engine's translation, to come for a Mode Trad capture); a paste answers the oldest capture
// still waiting, and a paste with nothing waiting belongs to no pair; a block taken back takes
// its pair with it; a capture that stops the earlier ones waiting leaves their pairs unanswered.
class BlockPairs : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    const QList<BlockPair> &list() const { return m_pairs; }
    qsizetype size() const { return m_pairs.size(); }
    /// Characters of the document before the source's head: the blocks taken, in the program's
    /// count, from where the walk started.
    qint64 headAt() const { return m_headAt; }

    /// A block taken; the translation, when it came with it, at `place` in the result. Gives the
    /// pair's index.
    qsizetype add(const QString &block, const QString &translation, bool answered, const QTextCursor &place);
    /// The translation of pair i came.
    void answer(qsizetype i, const QString &translation, const QTextCursor &place);
    /// The last block went back to the source.
    void removeLast();
    /// A new text: no pairs, the walk starting at `headAt` characters into the document.
    void reset(qint64 headAt = 0);
    /// Pairs kept from an earlier session, the source's head `headAt` characters in.
    void restore(QList<BlockPair> pairs, qint64 headAt);

    /// Pair i's translation: as its place in the result holds it now, or as it came when it is no
    /// longer there.
    QString translationOf(qsizetype i) const;
    /// Takes each translation as the result holds it now, then lets the places go: the result is
    /// about to be saved and emptied. Gives whether any translation changed.
    bool settleTranslations();
    /// Gives pair i a place in the result (a pair brought back whose translation is there again).
    void setPlace(qsizetype i, const QTextCursor &place);
    /// Pair i's translation is the translation memory's. A new answer for it clears the mark.
    void setFromMemory(qsizetype i);

    /// The document record the pairs are kept in; empty for none.
    QString recordId() const { return m_recordId; }
    void setRecordId(const QString &id);
    /// A session that died kept its pairs in record `id`: its first `count` pairs, the source's
    /// head `headAt` characters in. Whoever keeps the records takes it from here.
    void offerLink(const QString &id, qint64 count, qint64 headAt) { Q_EMIT linkOffered(id, count, headAt); }

Q_SIGNALS:
    void recordIdChanged();
    void linkOffered(const QString &id, qint64 count, qint64 headAt);
    void added(qsizetype index);
    void answered(qsizetype index);
    void removedLast();
    /// reset() or restore(): the whole list is new.
    void replaced();

private:
    void setPlaceOf(BlockPair &pair, const QTextCursor &place);
    void follow(QTextDocument *doc);
    void forgetPlaces();
    void resultChanged(int from, int removed, int added);
    void placesMoved(int from, int removed, int added, int end);
    int textLength() const;

    QList<BlockPair> m_pairs;
    qint64 m_headAt = 0;
    QString m_recordId;
    // The places are kept as numbers, not as a cursor each: the document moves every cursor it
    // has at every edit, which with thousands of pairs made each edit cost thousands of steps.
    QPointer<QTextDocument> m_placesIn;
    // The furthest place any pair starts and ends at, or beyond: an edit past them all (a
    // translation appended at the end) moves none.
    int m_lastStart = -1;
    int m_lastEnd = -1;
    // The parts of an undo step being undone or redone, which the document's next change spans.
    QList<text::TextChange> m_replayed;
};

} // namespace sorvane::workspace
