// Apart from the reader: Xlib's header defines macros (Status, None, Bool) that clash with
// ordinary C++ names.
#include <QGuiApplication>

#include <X11/Xlib.h>

namespace sorvane::platform {

/// The name of the X display the toolkit opened (given by -display or DISPLAY), empty when it
/// cannot tell.
QByteArray toolkitDisplayName()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    // A macro reading the connection's own record: nothing to link.
    return display ? QByteArray(DisplayString(display)) : QByteArray();
}

} // namespace sorvane::platform
