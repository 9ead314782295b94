/*
 * Lets a QLabel report a click, by overriding its mouse release handler.
 */
#pragma once

#include <QLabel>

namespace sorvane::widgets {

class ClickableLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace sorvane::widgets
