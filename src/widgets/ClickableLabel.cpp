/*
 * Turns a left-button release inside the label into clicked(); a release dragged outside it emits
 * nothing.
 */
#include "widgets/ClickableLabel.h"

#include <QMouseEvent>

namespace sorvane::widgets {

void ClickableLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

} // namespace sorvane::widgets
