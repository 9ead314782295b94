/*
 * Decides whether a window with its frame fits an area, shrinks and centres it if not, and
 * separately pulls an existing frame back inside.
 */
#include "widgets/ScreenFit.h"

#include <algorithm>

namespace sorvane::widgets {

ScreenFit fitOnScreen(const QSize &design, const QMargins &frame, const QRect &available)
{
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    ScreenFit fit;
    if (design.width() + frameWidth <= available.width() &&
        design.height() + frameHeight <= available.height())
        return fit;
    fit.fits = false;
    // The frame comes off the area first: a design 1000 wide with 16 of frame in an area 800 wide
    // gives 784. The floor of 1 keeps the size positive when the frame alone fills the area.
    fit.size = QSize(std::max(1, std::min(design.width(), available.width() - frameWidth)),
                     std::max(1, std::min(design.height(), available.height() - frameHeight)));
    const int outerWidth = fit.size.width() + frameWidth;
    const int outerHeight = fit.size.height() + frameHeight;
    fit.framePosition = QPoint(available.x() + std::max(0, (available.width() - outerWidth) / 2),
                               available.y() + std::max(0, (available.height() - outerHeight) / 2));
    return fit;
}

QPoint keptInside(const QRect &frame, const QRect &available)
{
    // The outer max is applied last, so a frame wider than the area keeps its left edge inside and
    // overflows on the right.
    const int x = std::max(available.left(),
                           std::min(frame.left(), available.left() + available.width() - frame.width()));
    const int y = std::max(available.top(),
                           std::min(frame.top(), available.top() + available.height() - frame.height()));
    return QPoint(x, y);
}

} // namespace sorvane::widgets
