#pragma once

#include <QColor>
#include <QWidget>

namespace sorvane::widgets {

// A label that draws its text twice: a shadow shifted down and right, then the text itself,
// on a transparent background.
class ShadowLabel : public QWidget
{
    Q_OBJECT
public:
    explicit ShadowLabel(const QString &text, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    int shadowShift() const { return m_shift; }
    void setShadowShift(int pixels);
    QColor shadowColor() const { return m_shadow; }
    void setShadowColor(const QColor &color);
    void setAlignment(Qt::Alignment alignment);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    int m_shift = 2;
    QColor m_shadow = QColor(0x80, 0x80, 0x80);
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

} // namespace sorvane::widgets
