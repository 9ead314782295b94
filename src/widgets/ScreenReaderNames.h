#pragma once

#include <QList>
#include <QString>

#include <utility>

class QWidget;

// What a screen reader says for each control of a window.
namespace sorvane::widgets {

/// Gives each control of the window that has no accessible name of its own the name listed here,
/// else the words of its hint. A hint stays the control's description.
void nameControls(QWidget *window, const QList<std::pair<QWidget *, QString>> &names = {});

} // namespace sorvane::widgets
