#include "widgets/ScreenReaderNames.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

namespace sorvane::widgets {

void nameControls(QWidget *window, const QList<std::pair<QWidget *, QString>> &names)
{
    for (const auto &[control, name] : names) {
        if (control && control->accessibleName().isEmpty())
            control->setAccessibleName(name);
    }
    // A label or a button is read by its text; any other control with a hint is named by the
    // hint's words.
    for (QWidget *control : window->findChildren<QWidget *>()) {
        if (!control->accessibleName().isEmpty() || qobject_cast<QLabel *>(control))
            continue;
        if (const QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control);
            face && !face->text(QAccessible::Name).trimmed().isEmpty())
            continue;
        const QString hint = control->toolTip().trimmed();
        if (!hint.isEmpty() && !Qt::mightBeRichText(hint))
            control->setAccessibleName(hint);
    }
    // The parts Qt adds: a combo box's list is read by the box's name, a tool bar's overflow
    // button by what it does.
    for (QComboBox *box : window->findChildren<QComboBox *>()) {
        if (box->view()->accessibleName().isEmpty())
            box->view()->setAccessibleName(box->accessibleName().isEmpty() ? box->toolTip().trimmed()
                                                                            : box->accessibleName());
    }
    for (QToolBar *bar : window->findChildren<QToolBar *>()) {
        for (QToolButton *button : bar->findChildren<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
            button->setAccessibleName(QStringLiteral("Autres boutons"));
    }
}

} // namespace sorvane::widgets
