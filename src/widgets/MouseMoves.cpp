#include "widgets/MouseMoves.h"

#include <QEvent>
#include <QWidget>

namespace sorvane::widgets {

namespace {

class MouseMoveWatch : public QObject
{
public:
    MouseMoveWatch(QWidget *widget, std::function<void()> handler)
        : QObject(widget), m_handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove)
            m_handler();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_handler;
};

} // namespace

void onMouseMove(QWidget *widget, std::function<void()> handler)
{
    // Without tracking, a widget hears of moves only while a button is held.
    widget->setMouseTracking(true);
    widget->installEventFilter(new MouseMoveWatch(widget, std::move(handler)));
}

} // namespace sorvane::widgets
