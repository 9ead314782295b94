#include "text/EditSteps.h"

#include "text/AnsiText.h"
#include "text/DisplayBreaks.h"
#include "text/EditorText.h"

#include <QAbstractUndoItem>
#include <QMimeData>
#include <QTextBlock>

namespace sorvane::text {

namespace {

// Ends a program's edit in the undo history: Qt merges an insertion into the command before it
// when the two are adjacent, and so would fold the keys typed next into the edit, but nothing
// merges into an item of one's own. Undone and redone with the edit, it does nothing itself.
class EndOfEdit : public QAbstractUndoItem
{
public:
    void undo() override {}
    void redo() override {}
};

} // namespace

QTextCursor editAsOneUndoStep(QTextCursor cursor, const QString &text, bool displayBlocks)
{
    cursor.beginEditBlock();
    if (text.isEmpty())
        cursor.removeSelectedText();
    else if (displayBlocks)
        insertEditorText(cursor, text);
    else
        cursor.insertText(text);
    cursor.document()->appendUndoItem(new EndOfEdit);
    cursor.endEditBlock();
    return cursor;
}

bool asPlainEnter(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & Qt::ShiftModifier)) {
        event->setModifiers(event->modifiers() & ~Qt::ShiftModifier);
        return true;
    }
    return false;
}

QMimeData *selectionAsPlainText(const QTextCursor &cursor)
{
    auto *data = new QMimeData;
    data->setText(textBetween(cursor.document(), cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}

int emptyLastLine(const QTextDocument *doc)
{
    return doc->lastBlock().length() <= 1 ? 1 : 0;
}

} // namespace sorvane::text
