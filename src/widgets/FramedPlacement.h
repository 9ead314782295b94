#pragma once

#include "widgets/WindowPlacement.h"

#include <functional>

class QWidget;

namespace sorvane::widgets {

/// Places a top-level window by placeWindow() at its first show, and once more when the window
/// manager has framed it: only then are its frame's sizes known. A design without a size takes
/// the window's size at its first show. When the window has to shrink, unlock runs first (to
/// free its own fixed sizes), then it becomes resizable.
void placeWhenFramed(QWidget *window, const WindowDesign &design = {}, std::function<void()> unlock = {});

/// For a window whose controls stand at fixed places: when it is made shorter or taller than
/// now (shrunk to fit the screen), the controls from bottomRowTop down keep their distance to
/// its bottom edge and those reaching down to that row take the change of height, so its
/// buttons stay in view.
void keepBottomRow(QWidget *window, int bottomRowTop);

/// The same across: the controls from rightColumnLeft rightwards keep their distance to the
/// window's right edge, and those reaching to that column take the change of width.
void keepRightColumn(QWidget *window, int rightColumnLeft);

} // namespace sorvane::widgets
