#include "app/ClientLayout.h"

#include <algorithm>

namespace sorvane::app {

namespace {

// The editors' design heights, by which they share a change of height.
constexpr int kSourceHeight = 281;
constexpr int kResultHeight = 165;
// Where the top row's controls begin; the tool bar stays left of it.
constexpr int kTopRowLeft = 534;

} // namespace

QRect clientPlace(ClientPart part, const QRect &design, const QSize &client)
{
    const int dx = client.width() - kClientDesignSize.width();
    const int dy = client.height() - kClientDesignSize.height();
    const int dyTop = dy * kSourceHeight / (kSourceHeight + kResultHeight);
    QRect place = design;
    if (part == ClientPart::ToolBar)
        place.setWidth(dx < 0 ? std::min(design.width(), kTopRowLeft + dx) : design.width());
    else if (design.width() >= 660)
        place.setWidth(design.width() + dx);
    else if (design.y() < 30 && design.x() >= 500)
        place.moveLeft(design.x() + dx);
    if (part == ClientPart::SourceEditor) {
        place.setHeight(design.height() + dyTop);
    } else if (part == ClientPart::ResultEditor) {
        place.moveTop(design.y() + dyTop);
        place.setHeight(design.height() + dy - dyTop);
    } else if (design.y() >= 600) {
        place.moveTop(design.y() + dy);
    } else if (design.y() >= 340) {
        place.moveTop(design.y() + dyTop);
    }
    return place;
}

} // namespace sorvane::app
