#pragma once

class QPushButton;
class QString;
class QWidget;

namespace sorvane::widgets {

/// The OK button of the program's small dialogs: a tick picture (greyed when disabled) with an
/// optional caption; it is the dialog's default button, and Escape closes the dialog too.
QPushButton *okButton(const QString &caption, QWidget *parent);

} // namespace sorvane::widgets
