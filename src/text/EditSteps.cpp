#include "text/EditSteps.h"

#include "text/AnsiText.h"
#include "text/EditorText.h"

#include <QMimeData>
#include <QTextBlock>

namespace sorvane::text {

QTextCursor editAsOneUndoStep(QTextCursor cursor, const QString &text)
{
    cursor.beginEditBlock();
    if (text.isEmpty())
        cursor.removeSelectedText();
    else
        cursor.insertText(toEditorText(text));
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
    data->setText(withCrLf(cursor.selectedText()));
    return data;
}

int emptyLastLine(const QTextDocument *doc)
{
    return doc->lastBlock().length() <= 1 ? 1 : 0;
}

} // namespace sorvane::text
