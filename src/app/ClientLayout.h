#pragma once

#include <QRect>
#include <QSize>

// Where the main window's controls go when its client area is not at its design size (a screen
// too small for it): the editors share the change of height, full-width controls the change of
// width, the top row's right-hand controls follow the right edge.
namespace sorvane::app {

inline constexpr QSize kClientDesignSize{674, 654};

enum class ClientPart
{
    ToolBar,      // gives up width so it never runs under the top row's right-hand controls
    SourceEditor, // the upper editor
    ResultEditor, // the lower editor
    Other
};

/// A control's place in a client area of that size, from its place at the design size.
QRect clientPlace(ClientPart part, const QRect &design, const QSize &client);

} // namespace sorvane::app
