#pragma once

#include <QKeyEvent>
#include <QTextCursor>


class QMimeData;

// What every editor of the program does the same way when it is edited: the program's own edits
// as undo steps of their own, Enter always a paragraph break, and copies as plain text with CR LF
// breaks.
namespace sorvane::text {

/// Puts text in place of the cursor's selection (an empty text removes it) as one undo step of
/// its own: Qt would otherwise merge the insertion with adjacent typing or an earlier insertion
/// into one undo step, and undoing it would take the user's other work too. With displayBlocks,
/// a very long paragraph goes in as several display blocks.
QTextCursor editAsOneUndoStep(QTextCursor cursor, const QString &text, bool displayBlocks);

/// Shift+Enter would put a line separator inside a paragraph, a break the program could not
/// count as CR LF; it makes a new paragraph like Enter. True when the event was changed.
bool asPlainEnter(QKeyEvent *event);

/// The cursor's selection as plain text, no-break spaces kept, breaks as CR LF, display breaks
/// left out.
QMimeData *selectionAsPlainText(const QTextCursor &cursor);

/// 1 when the document's last paragraph is empty: a final line break makes no line of its own.
int emptyLastLine(const QTextDocument *doc);

} // namespace sorvane::text
