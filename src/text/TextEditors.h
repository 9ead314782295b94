#pragma once

#include "text/PlainEditor.h"

#include <QTextCursor>
#include <QTextEdit>

#include <functional>

namespace sorvane::text {

// The source editor (upper): the document the blocks are taken from.
class SourceEditor : public PlainEditor
{
    Q_OBJECT
public:
    using PlainEditor::PlainEditor;

Q_SIGNALS:
    /// The user typed, pasted or dropped a text in place of the whole text, or into an empty
    /// editor: a new text, not an edit of the one there was.
    void userNewText();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
};

// The result editor (lower): the translations come in at its caret, and it is saved. Plain
// paragraphs in the editor's one font, so a result of any size pastes, scrolls and saves like a
// small one; its paste takes the clipboard's plain text.
class ResultEditor : public PlainEditor
{
    Q_OBJECT
public:
    explicit ResultEditor(QWidget *parent = nullptr);

    /// Inserts a text at the caret as a paste does: in place of the selection, one undo step.
    void pasteText(const QString &text);
    /// Replaces the whole text by one whose document is built away from the user-interface
    /// thread; the editor is read-only meanwhile. A later load or setWholeText gives it up.
    /// `loaded` runs once the editor holds it, the caret at its end.
    void loadInBackground(const QString &text, std::function<void()> loaded = {});
    using PlainEditor::loadInBackground;

    /// What is in the editor now can no longer be undone: the undo history starts here.
    void keepAsIs() { document()->clearUndoRedoStacks(); }
    /// Undoes the last edit, or tells nothingToUndo when there is none.
    void undoOrSay();

Q_SIGNALS:
    /// Ctrl+Z was pressed with nothing to undo.
    void nothingToUndo();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};

// The capture window's editor: rich text (the user marks passages in yellow), a block at a time.
// Its paste takes the clipboard's plain text and its copy keeps no-break spaces and gives CR LF
// breaks.
class RichEditor : public QTextEdit
{
    Q_OBJECT
public:
    explicit RichEditor(QWidget *parent = nullptr);

    qsizetype textLength() const;
    QString wholeText() const;
    void setWholeText(const QString &text);
    /// Puts text in place of the cursor's selection (an empty text removes it) as one undo
    /// step of its own, never merged with typing, a paste or another insertion next to it.
    /// Gives the cursor after it.
    QTextCursor insertAsOneUndoStep(QTextCursor cursor, const QString &text);

Q_SIGNALS:
    void mouseReleased();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};

} // namespace sorvane::text
