/*
 * Builds the editing part of a menu from one template that serves two separate Qt editor classes.
 * The public overloads fix the editor type, addEntries appends the actions and connects them to
 * the editor, and a handler on aboutToShow sets what is enabled from the editor's state at that
 * moment. Cut and delete go through helpers, because text::PlainEditor has its own versions of
 * both.
 */
#include "app/EditMenu.h"

#include "text/PlainEditor.h"
#include "widgets/Icons.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

#include <type_traits>

namespace sorvane::app {

namespace {

// Cut and Delete as the editor does them itself: the main window's editors keep the kind of the
// break before what they remove.
void cutSelection(QPlainTextEdit *editor)
{
    // The cast gives null for a plain QPlainTextEdit, which then takes Qt's own cut.
    if (auto *plain = qobject_cast<text::PlainEditor *>(editor))
        plain->cutSelection();
    else
        editor->cut();
}

void cutSelection(QTextEdit *editor)
{
    editor->cut();
}

template <typename Editor> void removeSelection(Editor *editor)
{
    // Editor is the declared pointer type, so a PlainEditor arrives here as QPlainTextEdit and has
    // to be recognised at run time. For QTextEdit this branch is not compiled at all.
    if constexpr (std::is_same_v<Editor, QPlainTextEdit>) {
        if (auto *plain = qobject_cast<text::PlainEditor *>(editor)) {
            plain->removeSelectedText();
            return;
        }
    }
    QTextCursor cursor = editor->textCursor();
    cursor.removeSelectedText();
    // textCursor() returns a copy: the removal already changed the document, and this moves the
    // editor's visible cursor to match.
    editor->setTextCursor(cursor);
}

template <typename Editor> void addEntries(QMenu *menu, Editor *editor, EditEntries entries)
{
    menu->addSeparator()->setObjectName(QStringLiteral("stdSeparator"));
    const auto add = [menu](const char *name, const QString &text, const char *themeIcon, const char *ourIcon,
                            QKeySequence::StandardKey key) {
        // The desktop theme's icon comes first; the program's own picture is the fallback when the
        // theme has none.
        QAction *action = menu->addAction(
            QIcon::fromTheme(QString::fromLatin1(themeIcon), widgets::icon(QString::fromLatin1(ourIcon))),
            text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(key);
        // Shown in the menu only: the editor handles its own keys.
        action->setShortcutContext(Qt::WidgetShortcut);
        return action;
    };
    // A menu with an undo entry of its own gets no second one.
    QAction *undo = entries == EditEntries::WithoutUndo
                        ? nullptr
                        : add("stdUndo", QStringLiteral("&Annuler"), "edit-undo", "undo", QKeySequence::Undo);
    QAction *redo = add("stdRedo", QStringLiteral("&Rétablir"), "edit-redo", "redo", QKeySequence::Redo);
    menu->addSeparator();
    QAction *cut = add("stdCut", QStringLiteral("Co&uper"), "edit-cut", "cut", QKeySequence::Cut);
    QAction *copy = add("stdCopy", QStringLiteral("&Copier"), "edit-copy", "copy", QKeySequence::Copy);
    QAction *paste = add("stdPaste", QStringLiteral("C&oller"), "edit-paste", "paste", QKeySequence::Paste);
    QAction *remove =
        add("stdDelete", QStringLiteral("Supprimer"), "edit-delete", "clear", QKeySequence::Delete);
    menu->addSeparator();
    QAction *selectAll = add("stdSelectAll", QStringLiteral("Tout sélectionner"), "edit-select-all",
                             "select-all", QKeySequence::SelectAll);

    // Null under WithoutUndo, here and in the handler below.
    if (undo)
        QObject::connect(undo, &QAction::triggered, editor, &Editor::undo);
    QObject::connect(redo, &QAction::triggered, editor, &Editor::redo);
    QObject::connect(cut, &QAction::triggered, editor, [editor] { cutSelection(editor); });
    QObject::connect(copy, &QAction::triggered, editor, &Editor::copy);
    QObject::connect(paste, &QAction::triggered, editor, &Editor::paste);
    QObject::connect(remove, &QAction::triggered, editor, [editor] { removeSelection(editor); });
    QObject::connect(selectAll, &QAction::triggered, editor, &Editor::selectAll);

    // The lambda copies the pointers, since these locals are gone when the menu opens. Having the
    // editor as context ends the connection when the editor is destroyed.
    QObject::connect(menu, &QMenu::aboutToShow, editor, [=] {
        const bool writable = !editor->isReadOnly();
        const bool selection = editor->textCursor().hasSelection();
        if (undo)
            undo->setEnabled(writable && editor->document()->isUndoAvailable());
        redo->setEnabled(writable && editor->document()->isRedoAvailable());
        // A read-only editor with text selected offers copy and select all, while cut, paste and
        // delete are greyed.
        cut->setEnabled(writable && selection);
        copy->setEnabled(selection);
        paste->setEnabled(writable && editor->canPaste());
        remove->setEnabled(writable && selection);
        selectAll->setEnabled(!editor->document()->isEmpty());
    });
}

} // namespace

// The parameter type makes Editor exactly QPlainTextEdit even for a derived editor, which the
// is_same test in removeSelection relies on.
void addStandardEditEntries(QMenu *menu, QPlainTextEdit *editor, EditEntries entries)
{
    addEntries(menu, editor, entries);
}

void addStandardEditEntries(QMenu *menu, QTextEdit *editor, EditEntries entries)
{
    addEntries(menu, editor, entries);
}

} // namespace sorvane::app
