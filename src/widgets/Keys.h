#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

// The program's keyboard shortcuts, each defined once: the windows bind them from here and the
// "Raccourcis clavier" list is written from here.
namespace sorvane::widgets::keys {

inline QKeySequence help() { return QKeySequence(Qt::Key_F1); }
inline QKeySequence capture() { return QKeySequence(Qt::Key_F5); }
inline QKeySequence takeBack() { return QKeySequence(Qt::SHIFT | Qt::Key_F5); }
inline QKeySequence paste() { return QKeySequence(Qt::Key_F6); }
inline QKeySequence engine() { return QKeySequence(Qt::Key_F7); }
inline QKeySequence open() { return QKeySequence(Qt::CTRL | Qt::Key_O); }
inline QKeySequence save() { return QKeySequence(Qt::CTRL | Qt::Key_S); }
inline QKeySequence quit() { return QKeySequence(Qt::CTRL | Qt::Key_Q); }
inline QKeySequence review() { return QKeySequence(Qt::Key_F8); }
inline QKeySequence previousBlock() { return QKeySequence(Qt::ALT | Qt::Key_Left); }

/// A key as the user reads it, in French: "Ctrl+O", "Maj+F5", "Alt+Gauche".
QString shown(const QKeySequence &key);

/// A hint that names its key: " Ouvrir " becomes " Ouvrir (Ctrl+O) ".
QString hintWithKey(const QString &hint, const QKeySequence &key);

/// Every shortcut with what it does, one per line, grouped by window.
QString shortcutsText();

} // namespace sorvane::widgets::keys
