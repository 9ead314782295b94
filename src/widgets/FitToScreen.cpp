#include "widgets/FitToScreen.h"

#include "widgets/ScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace sorvane::widgets {

namespace {

// Keeps the design size of the first show: later fits start from it, not from a shrunk size.
const char *const kDesignSize = "sorvaneDesignSize";

QSize designSizeOf(QWidget *window)
{
    const QVariant kept = window->property(kDesignSize);
    if (kept.isValid())
        return kept.toSize();
    const QSize size = window->size().expandedTo(window->minimumSize());
    window->setProperty(kDesignSize, size);
    return size;
}

class ShowWatcher : public QObject
{
public:
    explicit ShowWatcher(QWidget *window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show && !m_done) {
            m_done = true;
            applyScreenFit(m_window);
            applyScreenFitOnceFramed(m_window);
        }
        return false;
    }

private:
    QWidget *m_window;
    bool m_done = false;
};

} // namespace

bool applyScreenFit(QWidget *window, const std::function<void()> &unlock)
{
    if (!window || window->isFullScreen() || window->isMaximized())
        return false;
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    const QSize design = designSizeOf(window);
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                     frame.bottom() - inner.bottom());
    // Not framed yet: a window as large as the screen would be taken for a full-screen one by
    // some window managers and lose its title bar, so a usual frame is counted meanwhile.
    if (margins.isNull() && QGuiApplication::platformName() == QLatin1String("xcb") &&
        !(window->windowFlags() & Qt::FramelessWindowHint))
        margins = QMargins(4, 30, 4, 4);
    const ScreenFit fit = fitOnScreen(design, margins, screen->availableGeometry());
    if (fit.fits) {
        // Never a title bar out of reach, even for a window placed by its design position.
        const QPoint inside = keptInside(frame, screen->availableGeometry());
        if (window->isVisible() && inside != frame.topLeft())
            window->move(inside);
        return false;
    }
    if (unlock)
        unlock();
    if (window->layout())
        window->layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    window->setMinimumSize(QSize(std::min(fit.size.width(), 160), std::min(fit.size.height(), 120)));
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->resize(fit.size);
    window->move(fit.framePosition);
    return true;
}

void applyScreenFitOnceFramed(QWidget *window)
{
    // The window manager frames a new window a little after it is shown, and only then are the
    // frame's sizes known: the rule is applied again as they may have come.
    QPointer<QWidget> guarded = window;
    for (const int ms : {0, 150, 500}) {
        QTimer::singleShot(ms, window, [guarded] {
            if (guarded && guarded->isVisible())
                applyScreenFit(guarded);
        });
    }
}

void fitToScreenWhenShown(QWidget *window)
{
    window->installEventFilter(new ShowWatcher(window));
}

} // namespace sorvane::widgets
