#pragma once

#include <QString>

class QTextCursor;
class QWidget;

namespace sorvane::workspace {
class Workspace;
}

namespace sorvane::translation {

/// Every translation the result editor takes comes through here: the line breaks and blanks
/// around its block put back where the translation lost them, the tool bar's font, the text at
/// the caret as one undo step of its own, then the caret at the end in view. The translation is
/// remembered as the workspace's last one. Gives the text as it went in.
///
/// A copied translation: it answers the oldest Mode Trad capture still waiting (the last block
/// when none waits).
QString appendTranslation(workspace::Workspace &ws, const QString &translation);
/// The engine's translation of `block`, which no capture waits for; `place`, when given,
/// selects it in the result editor.
QString appendBlockTranslation(workspace::Workspace &ws, const QString &block, const QString &translation,
                               QTextCursor *place = nullptr);

/// False when the text is still the last captured block, untranslated, and the user chose not
/// to paste it after all.
bool confirmUntranslatedPaste(const workspace::Workspace &ws, QWidget *owner, const QString &text);

} // namespace sorvane::translation
