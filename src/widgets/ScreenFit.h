#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window of a given design size goes on a screen. Pure: sizes and rectangles only.
namespace sorvane::widgets {

struct ScreenFit
{
    /// The design size fits the available area, frame included: nothing is to change.
    bool fits = true;
    /// When it does not fit: the window's inner size and the top-left corner of its frame.
    QSize size;
    QPoint framePosition;
};

/// A window whose inner design size, with its frame, does not fit the available area gets the
/// largest size that fits (each side on its own), its frame centred on the area and never above
/// or left of it.
ScreenFit fitOnScreen(const QSize &design, const QMargins &frame, const QRect &available);

/// Where a frame that fits the available area goes so that none of it lies outside: its own
/// place when it is inside already, else the nearest place inside.
QPoint keptInside(const QRect &frame, const QRect &available);

} // namespace sorvane::widgets
