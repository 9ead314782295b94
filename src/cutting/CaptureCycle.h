#pragma once

#include "cutting/BlockCutter.h"

#include <functional>

class QWidget;
class TMain;

namespace sorvane::cutting {

struct CutOutcome
{
    CutKind kind = CutKind::Nothing;
    QString block;
};

/// Runs the cutter on the main window's source text with its current settings. A refusal or
/// an empty text is reported in a box with the caller's title, owned by `owner`.
CutOutcome cutSourceText(TMain &main, Caller caller, QWidget *owner, const QString &title);

/// The test before the capture window opens: true when a separator stands in the search span
/// (or the block size is below 1, which cuts nothing); otherwise the refusal is shown.
bool separatorInSpan(TMain &main, QWidget *owner, const QString &title);

/// The common end of a cut of n characters: the status panel, the caller's own step, the focus
/// to the source editor, and the block off the source editor.
void removeBlock(TMain &main, qsizetype n, const std::function<void()> &callerStep);

} // namespace sorvane::cutting
