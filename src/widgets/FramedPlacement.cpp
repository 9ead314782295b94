#include "widgets/FramedPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QList>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <utility>

namespace sorvane::widgets {

namespace {

// Window events seen without a frame before giving up: a platform without frames (offscreen,
// no window manager) never sends one.
constexpr int kEventsWithoutFrame = 32;

// A window manager may change the frame, or move the window, a while after framing it (more so
// on a busy machine): the place is checked again on each of its events until it has been quiet
// this long, and for no longer than the cap, so that a window the user moves stays where it goes.
constexpr int kQuietMs = 800;
constexpr int kSettleCapMs = 4000;
constexpr int kMostCorrections = 8;

// The window's events that may follow its framing by the window manager.
bool isWindowSystemNews(QEvent::Type type)
{
    return type == QEvent::Expose || type == QEvent::Move || type == QEvent::Resize ||
           type == QEvent::WindowActivate || type == QEvent::UpdateRequest;
}

// Read while the window manager is still building the frame, the margins come out negative or
// without the title bar.
bool isFrame(const QMargins &margins)
{
    return margins.top() > 0 && margins.left() >= 0 && margins.right() >= 0 && margins.bottom() >= 0;
}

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
        } else if (watched == m_handle && isWindowSystemNews(event->type())) {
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
        const QMargins margins = m_handle ? m_handle->frameMargins() : QMargins();
        const QMargins known = isFrame(margins) ? margins : QMargins();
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
        if (!isFrame(margins)) {
            if (!m_settling && ++m_eventsWithoutFrame >= kEventsWithoutFrame)
                finish();
            return;
        }
        if (!m_settling) {
            m_settling = true;
            m_quiet.setSingleShot(true);
            m_quiet.setInterval(kQuietMs);
            connect(&m_quiet, &QTimer::timeout, this, &Placement::finish);
            QTimer::singleShot(kSettleCapMs, this, &Placement::finish);
        }
        m_quiet.start();
        const std::optional<WindowPlace> place = placeFor(margins);
        if (!place)
            return;
        const QRect wanted(place->frameTopLeft, place->size + QSize(margins.left() + margins.right(),
                                                                     margins.top() + margins.bottom()));
        if (m_window->frameGeometry() != wanted && m_corrections++ < kMostCorrections)
            apply(margins);
    }

    void finish()
    {
        m_quiet.stop();
        if (m_handle)
            m_handle->removeEventFilter(this);
        deleteLater();
    }

    // Where the window goes with these frame margins; none without a screen.
    std::optional<WindowPlace> placeFor(const QMargins &margins) const
    {
        const QScreen *screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return std::nullopt;
        return placeWindow(screen->geometry(), screen->availableGeometry(), margins, m_design);
    }

    void apply(const QMargins &margins)
    {
        const std::optional<WindowPlace> found = placeFor(margins);
        if (!found)
            return;
        const WindowPlace &place = *found;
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
    bool m_settling = false;
    int m_eventsWithoutFrame = 0;
    int m_corrections = 0;
    QTimer m_quiet;
};

// The controls' design places, and the window's design size they belong to.
class KeptInView : public QObject
{
public:
    KeptInView(QWidget *window, int bottomRowTop, int rightColumnLeft)
        : QObject(window), m_window(window), m_size(window->size()), m_rowTop(bottomRowTop),
          m_columnLeft(rightColumnLeft)
    {
        for (QWidget *child : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!child->isWindow())
                m_places.append({child, child->geometry()});
        }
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
        const int dx = m_window->width() - m_size.width();
        const int dy = m_window->height() - m_size.height();
        // At its design size the window's own code places its controls.
        if (dx == 0 && dy == 0 && !m_moved)
            return;
        m_moved = dx != 0 || dy != 0;
        // What reaches this close to the row or column takes the change of size: a gap stays.
        constexpr int reach = 16;
        for (const auto &[child, design] : std::as_const(m_places)) {
            if (!child)
                continue;
            QRect place = design;
            if (design.top() >= m_rowTop)
                place.moveTop(design.top() + dy);
            else if (design.bottom() >= m_rowTop - reach)
                place.setHeight(std::max(1, design.height() + dy));
            if (design.left() >= m_columnLeft)
                place.moveLeft(design.left() + dx);
            else if (design.right() >= m_columnLeft - reach)
                place.setWidth(std::max(1, design.width() + dx));
            child->setGeometry(place);
        }
    }

    QWidget *m_window;
    QSize m_size;
    int m_rowTop;
    int m_columnLeft;
    bool m_moved = false;
    QList<std::pair<QPointer<QWidget>, QRect>> m_places;
};

} // namespace

void keepBottomRow(QWidget *window, int bottomRowTop)
{
    new KeptInView(window, bottomRowTop, QWIDGETSIZE_MAX);
}

void keepRightColumn(QWidget *window, int rightColumnLeft)
{
    new KeptInView(window, QWIDGETSIZE_MAX, rightColumnLeft);
}

void placeWhenFramed(QWidget *window, const WindowDesign &design, std::function<void()> unlock)
{
    new Placement(window, design, std::move(unlock));
}

} // namespace sorvane::widgets
