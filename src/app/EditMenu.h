#pragma once

class QMenu;
class QPlainTextEdit;
class QTextEdit;

// The editing entries every editor's menu has (undo, redo, cut, copy, paste, delete, select
// all), after the menu's own entries.
namespace sorvane::app {

enum class EditEntries
{
    All,
    /// For a menu that has its own undo entry.
    WithoutUndo,
};

/// Appends a separator and the standard entries acting on the editor; each time the menu opens
/// they are enabled as the editor allows.
void addStandardEditEntries(QMenu *menu, QPlainTextEdit *editor, EditEntries entries = EditEntries::All);
void addStandardEditEntries(QMenu *menu, QTextEdit *editor, EditEntries entries = EditEntries::All);

} // namespace sorvane::app
