#include "widgets/FramedPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QList>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace sorvane::widgets {

namespace {

// Window events seen without a frame before giving up: a platform without frames (offscreen,
// no window manager) never sends one.
constexpr int kEventsWithoutFrame = 32;

class Placement : public QObject
{
public:
    Placement(QWidget *window, const WindowDesign &design, std::function<void()> unlock)
        : QObject(window), m_window(window), m_design(design), m_unlock(std::move(unlock))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show) {
            m_window->removeEventFilter(this);
            firstShow();
        } else if (watched == m_handle && (event->type() == QEvent::Expose || event->type() == QEvent::Move ||
                                           event->type() == QEvent::Resize)) {
            framed();
        }
        return false;
    }

private:
    void firstShow()
    {
        if (!m_design.size.isValid())
            m_design.size = m_window->size().expandedTo(m_window->minimumSize());
        m_handle = m_window->windowHandle();
        const QMargins known = m_handle ? m_handle->frameMargins() : QMargins();
        const bool awaitsFrame = known.isNull() && m_handle &&
                                 QGuiApplication::platformName() == QLatin1String("xcb") &&
                                 !(m_window->windowFlags() & Qt::FramelessWindowHint);
        // Until the window manager frames it, a usual frame is counted: a window as large as the
        // screen would otherwise be taken for a full-screen one and lose its title bar.
        apply(awaitsFrame ? QMargins(4, 30, 4, 4) : known);
        if (m_design.place == DesignPlace::FullScreen || !awaitsFrame) {
            deleteLater();
            return;
        }
        m_handle->installEventFilter(this);
    }

    void framed()
    {
        const QMargins margins = m_handle->frameMargins();
        if (margins.isNull()) {
            if (++m_eventsWithoutFrame >= kEventsWithoutFrame)
                finish();
            return;
        }
        apply(margins);
        finish();
    }

    void finish()
    {
        if (m_handle)
            m_handle->removeEventFilter(this);
        deleteLater();
    }

    void apply(const QMargins &margins)
    {
        const QScreen *screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const WindowPlace place =
            placeWindow(screen->geometry(), screen->availableGeometry(), margins, m_design);
        if (m_design.place == DesignPlace::FullScreen) {
            m_window->setGeometry(QRect(place.frameTopLeft, place.size));
            return;
        }
        if (place.shrunk && !m_unlocked) {
            m_unlocked = true;
            if (m_unlock)
                m_unlock();
            if (m_window->layout())
                m_window->layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
            m_window->setMinimumSize(m_design.minimum.boundedTo(place.size));
            m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        if (m_window->size() != place.size)
            m_window->resize(place.size);
        // move() places the frame's corner of a top-level window.
        m_window->move(place.frameTopLeft);
    }

    QWidget *m_window;
    WindowDesign m_design;
    std::function<void()> m_unlock;
    QPointer<QWindow> m_handle;
    bool m_unlocked = false;
    int m_eventsWithoutFrame = 0;
};

// The controls' design places, and the window's design height they belong to.
class BottomRow : public QObject
{
public:
    BottomRow(QWidget *window, int bottomRowTop)
        : QObject(window), m_window(window), m_height(window->height())
    {
        for (QWidget *child : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!child->isWindow())
                m_places.append({child, child->geometry()});
        }
        m_rowTop = bottomRowTop;
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Resize)
            layOut();
        return false;
    }

private:
    void layOut()
    {
        const int dy = m_window->height() - m_height;
        // At its design height the window's own code places its controls.
        if (dy == 0 && !m_moved)
            return;
        m_moved = dy != 0;
        // Just above the row: a gap between the row and what stands over it stays.
        const int reach = m_rowTop - 16;
        for (const auto &[child, design] : std::as_const(m_places)) {
            if (!child)
                continue;
            QRect place = design;
            if (design.top() >= m_rowTop)
                place.moveTop(design.top() + dy);
            else if (design.bottom() >= reach)
                place.setHeight(std::max(1, design.height() + dy));
            child->setGeometry(place);
        }
    }

    QWidget *m_window;
    int m_height;
    int m_rowTop = 0;
    bool m_moved = false;
    QList<std::pair<QPointer<QWidget>, QRect>> m_places;
};

} // namespace

void keepBottomRow(QWidget *window, int bottomRowTop)
{
    new BottomRow(window, bottomRowTop);
}

void placeWhenFramed(QWidget *window, const WindowDesign &design, std::function<void()> unlock)
{
    new Placement(window, design, std::move(unlock));
}

} // namespace sorvane::widgets
