#include "widgets/ScreenReaderNames.h"

#include <QLabel>
#include <QTextDocument>
#include <QWidget>

namespace sorvane::widgets {

void nameControls(QWidget *window, const QList<std::pair<QWidget *, QString>> &names)
{
    for (const auto &[control, name] : names) {
        if (control && control->accessibleName().isEmpty())
            control->setAccessibleName(name);
    }
    // A label is read by its text; any other control with a hint is named by the hint's words.
    for (QWidget *control : window->findChildren<QWidget *>()) {
        if (!control->accessibleName().isEmpty() || qobject_cast<QLabel *>(control))
            continue;
        const QString hint = control->toolTip().trimmed();
        if (!hint.isEmpty() && !Qt::mightBeRichText(hint))
            control->setAccessibleName(hint);
    }
}

} // namespace sorvane::widgets
