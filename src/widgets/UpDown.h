#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace sorvane::widgets {

// Spin arrows bound to a text field: each step reads the field's number, adds or takes away 1
// within the range and writes plain decimal digits back. The Up and Down keys in the field
// step too.
class UpDown : public QWidget
{
    Q_OBJECT
public:
    UpDown(QLineEdit *buddy, int minimum, int maximum, int position, QWidget *parent = nullptr);

    int position() const { return m_position; }
    void stepBy(int delta);

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_buddy;
    QToolButton *m_up;
    QToolButton *m_down;
    int m_minimum;
    int m_maximum;
    int m_position;
};

} // namespace sorvane::widgets
