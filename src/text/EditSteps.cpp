#include "text/EditSteps.h"

#include "text/AnsiText.h"
#include "text/DisplayBreaks.h"
#include "text/EditorText.h"

#include <QAbstractUndoItem>
#include <QMimeData>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>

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

// Tells the parts of an undo step again when it is undone (each part undone, the last first)
// or redone.
class PartsOfStep : public QAbstractUndoItem
{
public:
    PartsOfStep(StepReplay *to, QList<TextChange> parts) : m_to(to), m_parts(std::move(parts)) {}

    void undo() override
    {
        if (!m_to)
            return;
        QList<TextChange> back;
        back.reserve(m_parts.size());
        for (auto part = m_parts.crbegin(); part != m_parts.crend(); ++part)
            back.append({part->from, part->added, part->removed});
        Q_EMIT m_to->replaying(back);
    }
    void redo() override
    {
        if (m_to)
            Q_EMIT m_to->replaying(m_parts);
    }

private:
    QPointer<StepReplay> m_to;
    QList<TextChange> m_parts;
};

} // namespace

StepReplay *StepReplay::of(QTextDocument *doc)
{
    auto *replay = doc->findChild<StepReplay *>(QString(), Qt::FindDirectChildrenOnly);
    return replay ? replay : new StepReplay(doc);
}

bool moveAsOneUndoStep(QTextCursor dragged, const std::function<void()> &insert)
{
    QTextDocument *doc = dragged.document();
    if (!doc || !dragged.hasSelection())
        return false;
    QList<TextChange> parts;
    const QMetaObject::Connection heard = QObject::connect(doc, &QTextDocument::contentsChange, doc,
                                                           [&parts](int from, int removed, int added) {
                                                               parts.append({from, removed, added});
                                                           });
    const int revision = doc->revision();
    insert();
    // The dragged text is taken away only when its copy went in, and in the copy's undo step.
    const bool moved = doc->revision() != revision && dragged.hasSelection();
    if (moved) {
        dragged.joinPreviousEditBlock();
        removeSelection(dragged);
        dragged.endEditBlock();
    }
    QObject::disconnect(heard);
    if (moved && parts.size() > 1) {
        QTextCursor step(doc);
        step.joinPreviousEditBlock();
        doc->appendUndoItem(new PartsOfStep(StepReplay::of(doc), std::move(parts)));
        step.endEditBlock();
    }
    return moved;
}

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
