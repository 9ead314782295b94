/*
 * Paints one text twice and keeps the widget's size hint and accessible name in step with it. Each
 * setter stores its value and schedules a repaint; those that change the space needed also call
 * updateGeometry(), so that a layout asks sizeHint() again.
 */
#include "widgets/ShadowLabel.h"

#include <QPainter>

namespace sorvane::widgets {

ShadowLabel::ShadowLabel(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    // Painted by hand: a screen reader learns the text from here.
    setAccessibleName(text);
}

void ShadowLabel::setText(const QString &text)
{
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void ShadowLabel::setShadowShift(int pixels)
{
    m_shift = pixels;
    updateGeometry();
    update();
}

void ShadowLabel::setShadowColor(const QColor &color)
{
    m_shadow = color;
    update();
}

void ShadowLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

QSize ShadowLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(m_text) + m_shift + 2, metrics.height() + m_shift};
}

void ShadowLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    // The area gives up the shift at right and bottom so the moved shadow still ends at the
    // widget's edge: 100 wide with a shift of 2 leaves 98, and the shadow covers 2 to 100.
    const QRect area = rect().adjusted(0, 0, -m_shift, -m_shift);
    painter.setPen(m_shadow);
    painter.drawText(area.translated(m_shift, m_shift), int(m_alignment), m_text);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(area, int(m_alignment), m_text);
}

} // namespace sorvane::widgets
