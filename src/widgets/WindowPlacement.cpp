#include "widgets/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace sorvane::widgets {

namespace {

// Runs the placement at the first show and once more when the events of the framing are in.
class FirstShow : public QObject
{
public:
    FirstShow(QWidget *window, std::function<void(QWidget *)> place)
        : QObject(window), m_window(window), m_place(std::move(place))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show) {
            m_window->removeEventFilter(this);
            m_place(m_window);
            QPointer<QWidget> window = m_window;
            auto place = m_place;
            QTimer::singleShot(0, m_window, [window, place] {
                if (window)
                    place(window);
            });
            deleteLater();
        }
        return false;
    }

private:
    QWidget *m_window;
    std::function<void(QWidget *)> m_place;
};

// The frame's margins; none before the window system has framed the window.
QMargins frameMargins(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

} // namespace

void centreOnScreenWhenShown(QWidget *window)
{
    new FirstShow(window, [](QWidget *w) {
        const QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect area = screen->geometry();
        const QSize outer = w->frameGeometry().size();
        // move() places the frame's corner of a top-level window.
        w->move(area.x() + (area.width() - outer.width()) / 2,
                area.y() + (area.height() - outer.height()) / 2);
    });
}

void placeFrameWhenShown(QWidget *window, const QRect &frame)
{
    new FirstShow(window, [frame](QWidget *w) {
        const QMargins margins = frameMargins(w);
        w->resize(frame.width() - margins.left() - margins.right(),
                  frame.height() - margins.top() - margins.bottom());
        w->move(frame.topLeft());
    });
}

} // namespace sorvane::widgets
