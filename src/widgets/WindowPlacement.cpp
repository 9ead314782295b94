#include "widgets/WindowPlacement.h"

#include "widgets/FitToScreen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>

namespace sorvane::widgets {

namespace {

// The window's frame as the window system reports it; none before it has framed the window.
QMargins frameMargins(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

// Runs the placement at the first show, then again whenever the frame the window system
// reports changes, until it is known: a window manager frames a window some time after it is
// mapped.
class FirstShow : public QObject
{
public:
    FirstShow(QWidget *window, std::function<void(QWidget *, const QMargins &)> place)
        : QObject(window), m_window(window), m_place(std::move(place))
    {
        window->installEventFilter(this);
        m_poll.setInterval(15);
        connect(&m_poll, &QTimer::timeout, this, &FirstShow::check);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show) {
            m_window->removeEventFilter(this);
            placeWith(frameMargins(m_window));
            m_poll.start();
        }
        return false;
    }

private:
    void placeWith(const QMargins &margins)
    {
        m_used = margins;
        m_place(m_window, margins);
    }

    void check()
    {
        const QMargins margins = frameMargins(m_window);
        if (margins != m_used)
            placeWith(margins);
        // About a second is long enough for any window manager; one without frames never sends any.
        if (!margins.isNull() || ++m_ticks >= 70) {
            m_poll.stop();
            deleteLater();
        }
    }

    QWidget *m_window;
    std::function<void(QWidget *, const QMargins &)> m_place;
    QTimer m_poll;
    QMargins m_used;
    int m_ticks = 0;
};

} // namespace

void centreOnScreenWhenShown(QWidget *window)
{
    new FirstShow(window, [](QWidget *w, const QMargins &margins) {
        const QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect area = screen->geometry();
        const QSize outer = w->size().grownBy(margins);
        // move() places the frame's corner of a top-level window.
        w->move(area.x() + (area.width() - outer.width()) / 2,
                area.y() + (area.height() - outer.height()) / 2);
    });
}

void placeFrameWhenShown(QWidget *window, const QRect &frame)
{
    new FirstShow(window, [frame](QWidget *w, const QMargins &margins) {
        w->resize(frame.size().shrunkBy(margins));
        w->move(frame.topLeft());
        // A design place that does not fit the screen gives way to the screen-fit rule.
        applyScreenFit(w);
    });
}

} // namespace sorvane::widgets
