/*
 * Text entering the result and capture editors by paste or drop is cut down to plain text and
 * inserted as one undo step, and the caret is then scrolled into view. The source editor leaves
 * insertion to its base class and compares the state before with the state after, to tell a new
 * text from an edit. Most key and mouse handlers wrap the base class's own, so whether a check or
 * signal stands before or after that call matters.
 */
#include "text/TextEditors.h"

#include "text/AnsiText.h"
#include "text/EditSteps.h"
#include "text/EditorText.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextDocument>

namespace sorvane::text {

// ---- The source editor ----------------------------------------------------------------------

void SourceEditor::keyPressEvent(QKeyEvent *event)
{
    // Undo and redo give back an earlier text, never a new one.
    const bool fresh = takesAllText() && !event->matches(QKeySequence::Undo) && !event->matches(QKeySequence::Redo);
    // An arrow key or Ctrl+C leaves the revision as it was, so only a key that changed the
    // document can announce a new text.
    const int revision = document()->revision();
    PlainEditor::keyPressEvent(event);
    if (fresh && document()->revision() != revision && textLength() > 0)
        Q_EMIT userNewText();
}

void SourceEditor::insertFromMimeData(const QMimeData *source)
{
    // Asked before the insertion: afterwards the selection is gone and the editor is no longer
    // empty.
    const bool fresh = takesAllText();
    PlainEditor::insertFromMimeData(source);
    if (fresh && source && source->hasText() && textLength() > 0)
        Q_EMIT userNewText();
}

// ---- The result editor ----------------------------------------------------------------------

ResultEditor::ResultEditor(QWidget *parent) : PlainEditor(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The translations are found in it by their place in the text, each break one character.
    setDisplayBlocks(false);
}

void ResultEditor::pasteText(const QString &text)
{
    // textCursor() is a copy, so the editor's own caret must be set from the cursor handed back.
    setTextCursor(insertAsOneUndoStep(textCursor(), text));
    ensureCursorVisible();
}

void ResultEditor::loadInBackground(const QString &text, std::function<void()> loaded)
{
    // The text is captured by value, as the caller's reference may be gone when the work runs.
    PlainEditor::loadInBackground([text]() -> std::optional<QString> { return text; },
                                  [this, loaded = std::move(loaded)](bool done) {
                                      // A load given up leaves the caret alone and never calls
                                      // `loaded`.
                                      if (!done)
                                          return;
                                      moveCursor(QTextCursor::End);
                                      if (loaded)
                                          loaded();
                                  });
}

void ResultEditor::undoOrSay()
{
    if (document()->isUndoAvailable())
        undo();
    else
        Q_EMIT nothingToUndo();
}

void ResultEditor::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Undo) && !document()->isUndoAvailable())
        Q_EMIT nothingToUndo();
    PlainEditor::keyPressEvent(event);
}

bool ResultEditor::canInsertFromMimeData(const QMimeData *source) const
{
    return source && source->hasText();
}

void ResultEditor::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    pasteText(source->text());
}

// ---- The capture window's editor --------------------------------------------------------------

RichEditor::RichEditor(QWidget *parent) : QTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QTextEdit::WidgetWidth);
}

qsizetype RichEditor::textLength() const
{
    return length(document());
}

QString RichEditor::wholeText() const
{
    // Qualified, because the bare name would find this member and not the free function.
    return text::wholeText(document());
}

void RichEditor::setWholeText(const QString &text)
{
    // An equal text is not set again: setPlainText would drop the undo history and the user's
    // marks.
    if (wholeText() == withCrLf(text))
        return;
    setPlainText(toEditorText(text));
}

QTextCursor RichEditor::insertAsOneUndoStep(QTextCursor cursor, const QString &text)
{
    return editAsOneUndoStep(std::move(cursor), text, false);
}

void RichEditor::keyPressEvent(QKeyEvent *event)
{
    asPlainEnter(event);
    QTextEdit::keyPressEvent(event);
}

void RichEditor::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class goes first, so a listener finds the selection finished.
    QTextEdit::mouseReleaseEvent(event);
    Q_EMIT mouseReleased();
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
    setTextCursor(insertAsOneUndoStep(textCursor(), source->text()));
    ensureCursorVisible();
}

} // namespace sorvane::text
