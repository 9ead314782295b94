#pragma once

class QWidget;

namespace sorvane::workspace {
class Workspace;
}

namespace sorvane::cutting {

/// At each mouse move over the preview button: the program-wide hint settings (no delay,
/// 50 seconds, the hint colour) and the button's long hint for the block size as typed.
void refreshPreviewHint(const workspace::Workspace &ws, QWidget *button);

/// A click on the preview button: the caret after the N-th character of the source text, that
/// line scrolled to the top of the view, and what stands there reported in the status bar. An
/// empty source text is reported in a box instead.
void showCutPreview(workspace::Workspace &ws);

} // namespace sorvane::cutting
