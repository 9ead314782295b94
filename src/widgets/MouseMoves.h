#pragma once

#include <functional>

class QWidget;

namespace sorvane::widgets {

/// Calls the handler at every move of the mouse over the widget, button pressed or not. The
/// watch lives as long as the widget.
void onMouseMove(QWidget *widget, std::function<void()> handler);

} // namespace sorvane::widgets
