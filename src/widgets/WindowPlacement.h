#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window goes on its screen, its frame included. Pure: sizes and rectangles only.
namespace sorvane::widgets {

enum class DesignPlace
{
    /// Centred by its outer size.
    Centred,
    /// Its frame's top-left corner at the design point.
    TopLeft,
    /// Covering the whole screen, with no frame.
    FullScreen,
};

struct WindowDesign
{
    DesignPlace place = DesignPlace::Centred;
    /// The frame's top-left corner, for DesignPlace::TopLeft.
    QPoint topLeft;
    /// The design size: the inner size, or the outer one when sizeIsOuter.
    QSize size;
    bool sizeIsOuter = false;
    /// The smallest inner size the window may shrink to.
    QSize minimum = QSize(160, 120);
};

struct WindowPlace
{
    /// Where move() puts a top-level window: the frame's top-left corner.
    QPoint frameTopLeft;
    /// The inner size.
    QSize size;
    /// Smaller than its design: the window is made resizable.
    bool shrunk = false;
};

/// Where a window goes so that its whole frame, title bar included, lies in the available area:
/// its design place and size where they fit (a design place partly outside moves just inside);
/// otherwise the largest size that fits, down to its minimum, centred, never above or left of
/// the area. A full-screen window covers the whole screen.
WindowPlace placeWindow(const QRect &screen, const QRect &available, const QMargins &frame,
                        const WindowDesign &design);

} // namespace sorvane::widgets
