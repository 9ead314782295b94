/*
 * Computes a window's frame corner and inner size. Full screen returns at once; otherwise the
 * inner size is settled first, because the corner depends on the outer size it gives. The frame is
 * taken off the room for sizing and added back for placing.
 */
#include "widgets/WindowPlacement.h"

#include <algorithm>

namespace sorvane::widgets {

WindowPlace placeWindow(const QRect &screen, const QRect &available, const QMargins &frame,
                        const WindowDesign &design)
{
    WindowPlace place;
    if (design.place == DesignPlace::FullScreen) {
        place.frameTopLeft = screen.topLeft();
        place.size = screen.size();
        return place;
    }
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize inner = (design.sizeIsOuter ? design.size - frameSize : design.size).expandedTo(QSize(1, 1));
    const QSize room = available.size() - frameSize;
    place.size = inner;
    place.shrunk = inner.width() > room.width() || inner.height() > room.height();
    // The minimum is itself bounded by the design, so shrinking never enlarges: a design 120 wide
    // with a minimum of 160 in a room of 100 stays at 120, and still counts as shrunk.
    if (place.shrunk)
        place.size =
            inner.boundedTo(room).expandedTo(design.minimum.boundedTo(inner)).expandedTo(QSize(1, 1));
    const QSize outer = place.size + frameSize;

    QPoint topLeft;
    if (design.place == DesignPlace::TopLeft && !place.shrunk) {
        // A corner too far right is pulled back: 900 with an outer width of 300 in an area from 0
        // to 1000 becomes 700.
        topLeft.setX(std::min(design.topLeft.x(), available.x() + available.width() - outer.width()));
        topLeft.setY(std::min(design.topLeft.y(), available.y() + available.height() - outer.height()));
    } else {
        // Division truncated toward zero, as the design centring has it.
        topLeft.setX(available.x() + (available.width() - outer.width()) / 2);
        topLeft.setY(available.y() + (available.height() - outer.height()) / 2);
    }
    // The title bar stays reachable even when the minimum size does not fit.
    place.frameTopLeft = QPoint(std::max(topLeft.x(), available.x()), std::max(topLeft.y(), available.y()));
    return place;
}

} // namespace sorvane::widgets
