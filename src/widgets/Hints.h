#pragma once

#include <QColor>

class QApplication;

namespace sorvane::widgets::hints {

/// Puts the program-wide hint timing in force for every window, present and future.
void install(QApplication &app);

/// Delay before a hint shows, time it stays, and its background colour.
void setHintSettings(int pauseMs, int hideMs, const QColor &background);

/// The delay and display time in force (a display time below 0 is Qt's own).
int hintPause();
int hintHideTime();

} // namespace sorvane::widgets::hints
