#pragma once

#include <QRect>

class QWidget;

namespace sorvane::widgets {

/// At the window's first show, centres its outer frame on its screen, and again once the window
/// system has framed it: before that, the frame's size is not known.
void centreOnScreenWhenShown(QWidget *window);

/// At the window's first show, gives its outer frame the geometry given (position and size of
/// the frame, not of the client area), and again once the window system has framed it. Where that
/// does not fit the screen, the screen-fit rule shrinks and centres the window.
void placeFrameWhenShown(QWidget *window, const QRect &frame);

} // namespace sorvane::widgets
