#pragma once

#include "cutting/BlockCutter.h"

#include <functional>

class QWidget;

namespace sorvane::workspace {
class Workspace;
}

namespace sorvane::cutting {

struct CutOutcome
{
    CutKind kind = CutKind::Nothing;
    QString block;
    /// Characters the cut takes off the source: the block, and a blank rest that ends the walk.
    qsizetype removed = 0;
};

/// Block size, its text and the separator choice, as they stand now.
CutSettings cutSettings(const workspace::Workspace &ws);

/// Runs the cutter on the source text with the current settings. A refusal or
/// an empty text is reported in a box with the caller's title, owned by `owner`.
CutOutcome cutSourceText(workspace::Workspace &ws, Caller caller, QWidget *owner, const QString &title);

/// The test before the capture window opens: true when a separator stands in the search span
/// (or the block size is below 1, which cuts nothing); otherwise the refusal is shown.
bool separatorInSpan(workspace::Workspace &ws, QWidget *owner, const QString &title);

/// The common end of a cut of n characters: the status panel, the caller's own step, the focus
/// to the source editor, and the block off the source editor, with the blank rest the cut took
/// when `removed` says more than n.
void removeBlock(workspace::Workspace &ws, qsizetype n, const std::function<void()> &callerStep,
                 qsizetype removed = 0);

/// Every translation the result editor takes comes through here: the line breaks and blanks
/// around the last captured block put back where the translation lost them, the tool bar's font,
/// the text at the caret as one undo step of its own, then the caret at the end in view.
void appendTranslation(workspace::Workspace &ws, const QString &translation);

/// A Mode Trad capture just made: counted, and kept so it can be taken back. `panelBefore` is
/// the capture report it replaced.
void recordCapture(workspace::Workspace &ws, const QString &block, const QString &panelBefore);

/// Why the last capture cannot be taken back now, or an empty text when it can.
QString takeBackRefusal(const workspace::Workspace &ws);

/// Puts the last captured block back at the head of the source text, as it was cut, with the
/// capture report and the count as they were before it. False when it cannot be taken back.
bool takeBackCapture(workspace::Workspace &ws);

/// A new source text (opened, pasted in, cleared): the walk starts again from nothing.
void newSourceText(workspace::Workspace &ws);

/// False when the text is still the last captured block, untranslated, and the user chose not
/// to paste it after all.
bool confirmUntranslatedPaste(const workspace::Workspace &ws, QWidget *owner, const QString &text);

} // namespace sorvane::cutting
