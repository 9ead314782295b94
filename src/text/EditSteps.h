#pragma once

#include <QKeyEvent>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>

#include <utility>

class QMimeData;

// What every editor of the program does the same way when it is edited: the program's own edits
// as undo steps of their own, the first key after them kept apart, Enter always a paragraph
// break, and copies as plain text with CR LF breaks.
namespace sorvane::text {

/// Puts text in place of the cursor's selection (an empty text removes it) in an edit block of
/// its own: Qt would otherwise merge the insertion with adjacent typing or an earlier insertion
/// into one undo step, and undoing it would take the user's other work too.
QTextCursor editAsOneUndoStep(QTextCursor cursor, const QString &text);

/// Shift+Enter would put a line separator inside a paragraph, a break the program could not
/// count as CR LF; it makes a new paragraph like Enter. True when the event was changed.
bool asPlainEnter(QKeyEvent *event);

/// The cursor's selection as plain text, no-break spaces kept, breaks as CR LF.
QMimeData *selectionAsPlainText(const QTextCursor &cursor);

/// 1 when the document's last paragraph is empty: a final line break makes no line of its own.
int emptyLastLine(const QTextDocument *doc);

// Qt merges an insertion into the undo step before it when the two are adjacent, and so would
// fold the first keys typed after a paste into the paste. The first key after a paste (or any
// edit of the program's) that changes the text gets an edit block of its own, which keeps the
// paste one undo step; typing then merges as usual. Keys that change nothing (End, Ctrl+End,
// Escape) leave the paste guarded: after them the typing may still be adjacent to it.
class UndoBarrier
{
public:
    template <typename Editor> UndoBarrier(Editor *editor, bool &afterPaste, const QKeyEvent *event)
    {
        if (!afterPaste)
            return;
        m_afterPaste = &afterPaste;
        m_document = editor->document();
        m_steps = steps();
        if (event->text().isEmpty())
            return;
        m_cursor = editor->textCursor();
        m_cursor.beginEditBlock();
        m_open = true;
    }
    ~UndoBarrier()
    {
        if (m_open)
            m_cursor.endEditBlock();
        if (m_afterPaste && m_document && steps() != m_steps)
            *m_afterPaste = false;
    }
    UndoBarrier(const UndoBarrier &) = delete;
    UndoBarrier &operator=(const UndoBarrier &) = delete;

private:
    std::pair<int, int> steps() const
    {
        return {m_document->availableUndoSteps(), m_document->availableRedoSteps()};
    }

    QTextCursor m_cursor;
    bool m_open = false;
    bool *m_afterPaste = nullptr;
    QPointer<QTextDocument> m_document;
    std::pair<int, int> m_steps;
};

} // namespace sorvane::text
