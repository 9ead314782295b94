#pragma once

#include <QApplication>
#include <QLatin1StringView>
#include <QWidget>

namespace sorvane::platform {

/// The main window's objectName. Windows below the main window's unit may not include its
/// header, so they find it by this name.
inline constexpr QLatin1StringView kMainWindowName("Main");

/// The program's main window among the top-level windows, shown or not; none before it is
/// built or after it is gone.
inline QWidget *findMainWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (w->objectName() == kMainWindowName)
            return w;
    }
    return nullptr;
}

} // namespace sorvane::platform
