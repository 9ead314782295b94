#pragma once

#include <QKeyEvent>
#include <QList>
#include <QObject>
#include <QTextCursor>

#include <functional>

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

/// A change of a document as QTextDocument::contentsChange tells it.
struct TextChange
{
    int from = 0;
    int removed = 0;
    int added = 0;
};

/// Undo and redo tell a whole undo step as one change spanning all it touched: for a step made
/// of changes apart from each other (a move) that hides where the text between them went. A
/// step made by moveAsOneUndoStep is told again part by part here, just before that change.
class StepReplay : public QObject
{
    Q_OBJECT
public:
    /// The document's own, made on first use.
    static StepReplay *of(QTextDocument *doc);

Q_SIGNALS:
    /// The document's next contentsChange is made of these changes, in this order.
    void replaying(const QList<sorvane::text::TextChange> &changes);

private:
    using QObject::QObject;
};

/// Moves the selection of `dragged` to where `insert` puts a copy of it, as one undo step: the
/// copy first, then the selection taken out, the break before it keeping its kind. The two are
/// told as changes of their own, when made and when undone or redone (StepReplay). Nothing is
/// taken out when no copy went in. Gives whether the text moved.
bool moveAsOneUndoStep(QTextCursor dragged, const std::function<void()> &insert);

/// Shift+Enter would put a line separator inside a paragraph, a break the program could not
/// count as CR LF; it makes a new paragraph like Enter. True when the event was changed.
bool asPlainEnter(QKeyEvent *event);

/// The cursor's selection as plain text, no-break spaces kept, breaks as CR LF, display breaks
/// left out.
QMimeData *selectionAsPlainText(const QTextCursor &cursor);

/// 1 when the document's last paragraph is empty: a final line break makes no line of its own.
int emptyLastLine(const QTextDocument *doc);

} // namespace sorvane::text
