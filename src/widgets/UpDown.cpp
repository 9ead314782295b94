/*
 * Couples two arrow buttons to a line edit that stays a separate widget, held by plain pointer.
 * Button clicks and the key presses caught by the event filter both end in stepBy(), which reads
 * the field, steps and writes back. Between steps m_position can lag behind what was typed.
 */
#include "widgets/UpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace sorvane::widgets {

UpDown::UpDown(QLineEdit *buddy, int minimum, int maximum, int position, QWidget *parent)
    : QWidget(parent), m_buddy(buddy), m_up(new QToolButton(this)), m_down(new QToolButton(this)),
      m_minimum(minimum), m_maximum(maximum), m_position(position)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton *b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        // Buttons that take no focus leave the keyboard in the field, so typing can go on after a
        // click.
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        b->setIconSize(QSize(8, 6));
        layout->addWidget(b);
    }
    m_up->setObjectName(QStringLiteral("up"));
    m_down->setObjectName(QStringLiteral("down"));
    m_up->setAccessibleName(QStringLiteral("Augmenter"));
    m_down->setAccessibleName(QStringLiteral("Diminuer"));
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepBy(-1); });
    buddy->installEventFilter(this);
}

void UpDown::stepBy(int delta)
{
    // The field may have been typed into since the last step: start from its number.
    bool ok = false;
    const int shown = m_buddy->text().toInt(&ok);
    // The typed number is clamped before the step: in a range of 1 to 10, typing 50 and stepping
    // down gives 10, then 9. Text that is no integer, empty included, leaves the last m_position
    // as the base.
    if (ok)
        m_position = qBound(m_minimum, shown, m_maximum);
    m_position = qBound(m_minimum, m_position + delta, m_maximum);
    m_buddy->setText(QString::number(m_position));
}

bool UpDown::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_buddy && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            stepBy(key->key() == Qt::Key_Up ? 1 : -1);
            // Stops the key here, so the line edit does not handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace sorvane::widgets
