#include "text/TextEditors.h"

#include "text/AnsiText.h"
#include "text/EditorText.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace sorvane::text {

namespace {

// Qt merges an insertion into the undo step before it when the two are adjacent, and so would
// fold the first keys typed after a paste into the paste. The first key after a paste gets an
// edit block of its own, which keeps the paste one undo step; typing then merges as usual.
class UndoBarrier
{
public:
    template <typename Editor>
    UndoBarrier(Editor *editor, bool &afterPaste, const QKeyEvent *event)
    {
        if (!afterPaste)
            return;
        afterPaste = false;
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
    }
    UndoBarrier(const UndoBarrier &) = delete;
    UndoBarrier &operator=(const UndoBarrier &) = delete;

private:
    QTextCursor m_cursor;
    bool m_open = false;
};

// Shift+Enter would put a line separator inside a paragraph, a break the program could not
// count as CR LF; it makes a new paragraph like Enter.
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

} // namespace

SourceEditor::SourceEditor(QWidget *parent) : QPlainTextEdit(parent)
{
    // A scroll bar that comes and goes would change the width and re-wrap every paragraph.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(document(), &QTextDocument::contentsChange, this, [this](int from, int, int added) {
        m_pendingFrom = m_pendingFrom < 0 ? from : qMin(m_pendingFrom, from);
        m_pendingTo = qMax(m_pendingTo, from + added);
    });
}

int SourceEditor::lineCount()
{
    layOutPending();
    return qMax(0, document()->lineCount() - emptyLastLine(document()));
}

qsizetype SourceEditor::textLength() const
{
    return length(document());
}

QString SourceEditor::wholeText() const
{
    return text::wholeText(document());
}

void SourceEditor::setWholeText(const QString &text)
{
    const QString editorText = toEditorText(text);
    // Each paragraph break counts two characters: a cheap test before comparing the texts.
    const qsizetype newLength = editorText.size() + editorText.count(QLatin1Char('\n'));
    if (newLength == textLength() && wholeText() == withCrLf(editorText))
        return;
    setPlainText(editorText);
    layOutAll();
}

void SourceEditor::keyPressEvent(QKeyEvent *event)
{
    asPlainEnter(event);
    const UndoBarrier barrier(this, m_afterPaste, event);
    QPlainTextEdit::keyPressEvent(event);
}

void SourceEditor::mouseReleaseEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    Q_EMIT mouseReleased();
}

void SourceEditor::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    layOutAll();
}

void SourceEditor::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        layOutAll();
}

QMimeData *SourceEditor::createMimeDataFromSelection() const
{
    return selectionAsPlainText(textCursor());
}

void SourceEditor::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    // One undo step for the paste alone (see RichEditor::insertFromMimeData).
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.insertText(toEditorText(source->text()));
    cursor.endEditBlock();
    setTextCursor(cursor);
    m_afterPaste = true;
    ensureCursorVisible();
}

void SourceEditor::layOutAll()
{
    auto *layout = qobject_cast<QPlainTextDocumentLayout *>(document()->documentLayout());
    if (!layout)
        return;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        layout->ensureBlockLayout(block);
    m_pendingFrom = m_pendingTo = -1;
}

void SourceEditor::layOutPending()
{
    if (m_pendingFrom < 0)
        return;
    auto *layout = qobject_cast<QPlainTextDocumentLayout *>(document()->documentLayout());
    if (layout) {
        QTextBlock block = document()->findBlock(m_pendingFrom);
        const QTextBlock last = document()->findBlock(m_pendingTo);
        while (block.isValid()) {
            layout->ensureBlockLayout(block);
            if (block == last)
                break;
            block = block.next();
        }
    }
    m_pendingFrom = m_pendingTo = -1;
}

RichEditor::RichEditor(QWidget *parent) : QTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QTextEdit::WidgetWidth);
    connect(document(), &QTextDocument::contentsChange, this, [this](int from, int, int added) {
        m_changedFrom = m_changedFrom < 0 ? from : qMin(m_changedFrom, from);
        m_changedTo = qMax(m_changedTo, from + added);
    });
}

int RichEditor::lineCount() const
{
    QTextDocument *doc = document();
    // Lays out the whole document (it normally is already) so every paragraph's lines are known.
    doc->documentLayout()->blockBoundingRect(doc->lastBlock());
    const auto store = [](QTextBlock block) {
        block.setLineCount(qMax(1, block.layout() ? block.layout()->lineCount() : 1));
    };
    if (m_countAll) {
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
            store(block);
    } else if (m_changedFrom >= 0) {
        const QTextBlock last = doc->findBlock(m_changedTo);
        for (QTextBlock block = doc->findBlock(m_changedFrom); block.isValid(); block = block.next()) {
            store(block);
            if (block == last)
                break;
        }
    }
    m_countAll = false;
    m_changedFrom = m_changedTo = -1;
    // The document adds up the stored counts.
    return qMax(0, doc->lineCount() - emptyLastLine(doc));
}

qsizetype RichEditor::textLength() const
{
    return length(document());
}

QString RichEditor::wholeText() const
{
    return text::wholeText(document());
}

void RichEditor::setWholeText(const QString &text)
{
    if (wholeText() == withCrLf(text))
        return;
    setPlainText(toEditorText(text));
}

void RichEditor::keyPressEvent(QKeyEvent *event)
{
    asPlainEnter(event);
    const UndoBarrier barrier(this, m_afterPaste, event);
    QTextEdit::keyPressEvent(event);
}

void RichEditor::mouseReleaseEvent(QMouseEvent *event)
{
    QTextEdit::mouseReleaseEvent(event);
    Q_EMIT mouseReleased();
}

void RichEditor::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    m_countAll = true;
}

void RichEditor::changeEvent(QEvent *event)
{
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        m_countAll = true;
}

QMimeData *RichEditor::createMimeDataFromSelection() const
{
    return selectionAsPlainText(textCursor());
}

bool RichEditor::canInsertFromMimeData(const QMimeData *source) const
{
    return source && source->hasText();
}

void RichEditor::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    QTextCursor cursor = textCursor();
    // An edit block of its own: Qt would otherwise merge the paste with adjacent typing or an
    // earlier paste into one undo step, and undoing it would take the user's other work too.
    cursor.beginEditBlock();
    cursor.insertText(toEditorText(source->text()));
    cursor.endEditBlock();
    setTextCursor(cursor);
    m_afterPaste = true;
    ensureCursorVisible();
}

} // namespace sorvane::text
