#pragma once

#include <functional>

class QWidget;

// The rule that keeps every window reachable on a small or highly scaled screen.
namespace sorvane::widgets {

/// Applies the screen-fit rule to a window now, its present inner size being its design size.
/// Where it fits it keeps its size and false is returned; only a frame lying partly outside the
/// available area is moved inside. Otherwise unlock runs first (to free
/// the window's own fixed sizes), then the window becomes resizable, takes the largest size that
/// fits and is centred on the available area of its screen.
bool applyScreenFit(QWidget *window, const std::function<void()> &unlock = {});

/// Applies the rule again once the window manager has framed a window just shown.
void applyScreenFitOnceFramed(QWidget *window);

/// The same rule for a window with no placing of its own: applied when it is first shown and
/// again once the window system has given it a frame.
void fitToScreenWhenShown(QWidget *window);

} // namespace sorvane::widgets
