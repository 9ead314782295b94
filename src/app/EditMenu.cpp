/*
 * Adds the usual editing entries to an editor's menu and ties them to that editor. Both public
 * overloads hand over to one template, since QPlainTextEdit and QTextEdit offer the same slots but
 * share no base class that declares them. The template builds the actions, connects them to the
 * editor, then has the menu set their enabled state just before it opens.
 */
#include "app/EditMenu.h"

#include "widgets/Icons.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

namespace sorvane::app {

namespace {

// The editor is the context object of the connections, so they end with it; the actions belong to
// the menu.
template <typename Editor> void addEntries(QMenu *menu, Editor *editor, EditEntries entries)
{
    menu->addSeparator()->setObjectName(QStringLiteral("stdSeparator"));
    const auto add = [menu](const char *name, const QString &text, const char *themeIcon, const char *ourIcon,
                            QKeySequence::StandardKey key) {
        QAction *action = menu->addAction(
            QIcon::fromTheme(QString::fromLatin1(themeIcon), widgets::icon(QString::fromLatin1(ourIcon))),
            text);
        action->setObjectName(QString::fromLatin1(name));
        // Takes the platform's whole list of bindings for the command, which may hold several.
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

    if (undo)
        QObject::connect(undo, &QAction::triggered, editor, &Editor::undo);
    QObject::connect(redo, &QAction::triggered, editor, &Editor::redo);
    QObject::connect(cut, &QAction::triggered, editor, &Editor::cut);
    QObject::connect(copy, &QAction::triggered, editor, &Editor::copy);
    QObject::connect(paste, &QAction::triggered, editor, &Editor::paste);
    // The editors have no slot that only deletes. textCursor() returns a copy, so the cursor is
    // set back after the removal.
    QObject::connect(remove, &QAction::triggered, editor, [editor] {
        QTextCursor cursor = editor->textCursor();
        cursor.removeSelectedText();
        editor->setTextCursor(cursor);
    });
    QObject::connect(selectAll, &QAction::triggered, editor, &Editor::selectAll);

    // Captures by value: the pointers are locals that are gone when the menu opens. undo is null
    // for WithoutUndo, hence the test below.
    QObject::connect(menu, &QMenu::aboutToShow, editor, [=] {
        const bool writable = !editor->isReadOnly();
        const bool selection = editor->textCursor().hasSelection();
        if (undo)
            undo->setEnabled(writable && editor->document()->isUndoAvailable());
        redo->setEnabled(writable && editor->document()->isRedoAvailable());
        cut->setEnabled(writable && selection);
        // Copying changes nothing, so a read-only editor still allows it; cut, paste and delete
        // also need a writable one.
        copy->setEnabled(selection);
        paste->setEnabled(writable && editor->canPaste());
        remove->setEnabled(writable && selection);
        selectAll->setEnabled(!editor->document()->isEmpty());
    });
}

} // namespace

void addStandardEditEntries(QMenu *menu, QPlainTextEdit *editor, EditEntries entries)
{
    addEntries(menu, editor, entries);
}

void addStandardEditEntries(QMenu *menu, QTextEdit *editor, EditEntries entries)
{
    addEntries(menu, editor, entries);
}

} // namespace sorvane::app
