#pragma once

#include "cutting/BlockCutter.h"

#include <functional>

class QWidget;

namespace sorvane::workspace {
class Workspace;
}

// The cut on the source editor that Mode Trad, the capture window and the engine share.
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

} // namespace sorvane::cutting
