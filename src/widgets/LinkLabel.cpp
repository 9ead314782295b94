/*
 * Makes a label behave as a link. Mouse and keyboard both end in activate(), which emits the
 * signals, and the pointer's coming and going ends in setHovered(), which sets font and colour. A
 * change of focus asks for a repaint, where paintEvent() adds the focus frame over the label's own
 * drawing.
 */
#include "widgets/LinkLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace sorvane::widgets {

namespace {

const QColor kNavy(0x00, 0x00, 0x80);
const QColor kBlue(0x00, 0x00, 0xFF);

} // namespace

LinkLabel::LinkLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    // Reached with Tab and opened with Enter or Space, like a link in a browser.
    setFocusPolicy(Qt::StrongFocus);
    // Gives the resting colour from the start, before any mouse event arrives.
    setHovered(false);
}

void LinkLabel::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    setHovered(true);
}

void LinkLabel::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    setHovered(false);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // A press dragged off the label and released outside does nothing.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    activate();
}

void LinkLabel::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && !event->modifiers()) {
        activate();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::focusInEvent(QFocusEvent *event)
{
    QLabel::focusInEvent(event);
    update();
}

void LinkLabel::focusOutEvent(QFocusEvent *event)
{
    QLabel::focusOutEvent(event);
    update();
}

void LinkLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.backgroundColor = palette().color(QPalette::Window);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

void LinkLabel::activate()
{
    // Without a target only clicked() is emitted; with one, activated() comes before it.
    if (!m_target.isEmpty())
        Q_EMIT activated(m_target);
    Q_EMIT clicked();
}

void LinkLabel::setHovered(bool hovered)
{
    m_hovered = hovered;
    // Working on copies of the font and palette keeps their other settings.
    QFont f = font();
    f.setUnderline(hovered);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, hovered ? kBlue : kNavy);
    setPalette(p);
}

} // namespace sorvane::widgets
