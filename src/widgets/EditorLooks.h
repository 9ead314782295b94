#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <initializer_list>
#include <optional>

class QAction;
class QFontComboBox;
class QLineEdit;
class QToolBar;
class QWidget;

// The editors' looks as both windows with an editor tool bar (the main window and the capture
// window) set them: fonts, sizes, the font box, the colour dialog and the tool bar's buttons.
namespace sorvane::widgets {

class UpDown;

QFont fontOf(const QString &family, int points);

/// Qt draws no text below one point: such a size leaves an editor's font as it is.
inline bool isDrawablePointSize(int points)
{
    return points >= 1;
}

/// The size typed in a size field, as the editors take it: none when none was read or when it
/// cannot be drawn.
std::optional<int> drawablePointSize(std::optional<int> typed);

/// The font at that size, or unchanged when the size cannot be drawn.
QFont withPointSize(QFont font, int points);

/// Sets the family, or the size, of each editor's base font.
void setEditorsFamily(std::initializer_list<QWidget *> editors, const QString &family);
void setEditorsPointSize(std::initializer_list<QWidget *> editors, int points);

/// Shows the font's family in the box; a family that is not installed shows as the one drawn in
/// its place. False when the box lists neither.
bool showFamilyInBox(QFontComboBox *box, const QFont &font);

/// The colour dialog, opened on the colour last chosen in it rather than on the editor's; the
/// choice becomes the last one. None when the user cancels.
std::optional<QColor> chooseColor(QWidget *owner, QColor &last, const QString &title);

/// An icon button of the tool bar: the action and its button both carry the name, and both
/// keep the hint as written (the button copies the action's hint whenever the action changes).
QAction *addToolButton(QToolBar *bar, const char *name, const char *iconName, const QString &hint);

/// The tool bar's font size field, `edtFontSize`, with its arrows, `UpDown1`.
struct FontSizeField
{
    QLineEdit *field = nullptr;
    UpDown *arrows = nullptr;
};
FontSizeField addFontSizeField(QToolBar *bar);

/// The tool bar's font box, `EdtFontName`.
QFontComboBox *addFontBox(QToolBar *bar);

/// A fixed space between tool-bar buttons; with `line`, a sunken line.
QWidget *toolBarGap(int width, bool line, QWidget *parent);
QWidget *toolBarGap(int width, QWidget *parent);

} // namespace sorvane::widgets
