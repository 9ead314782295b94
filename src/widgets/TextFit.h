#pragma once

class QPushButton;
class QWidget;

namespace sorvane::widgets {

/// For a window whose controls stand at fixed places: widens each label, check box, radio button
/// and push button only as much as its text needs at the fonts in use (a larger desktop font),
/// moves what stands to its right along, and widens the frames, tab pages and the window that
/// hold them. A word-wrapped label is widened until its lines fit its height. Nothing shrinks.
void widenToFitTexts(QWidget *window);

/// A button whose width is set by the window: its caption's font goes down from its design size,
/// a point at a time (not below 7), until the caption fits beside `margin` pixels kept clear on
/// each side, so the caption is never cut at both ends.
void fitCaption(QPushButton *button, int designPoints, int margin);

} // namespace sorvane::widgets
