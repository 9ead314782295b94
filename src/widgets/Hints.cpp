/*
 * Gives tool tips one delay, one display time and one colour across the program. install() puts a
 * style and an event filter on the application; both read the same two globals each time they are
 * asked, so setHintSettings() can change the timing without a new install.
 */
#include "widgets/Hints.h"

#include <QApplication>
#include <QHelpEvent>
#include <QProxyStyle>
#include <QToolTip>
#include <QWidget>

namespace sorvane::widgets::hints {

namespace {

int g_pause = 700;
int g_hide = -1; // Qt's own duration until set

class HintStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return g_pause;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Shows every widget's hint for the program-wide time, which Qt otherwise sets per widget.
class HintFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // At 0 or below the event goes on to the widget, which shows its tip for Qt's own
        // duration.
        if (event->type() == QEvent::ToolTip && g_hide > 0) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && !widget->toolTip().isEmpty()) {
                const auto *help = static_cast<QHelpEvent *>(event);
                QToolTip::showText(help->globalPos(), widget->toolTip(), widget, QRect(), g_hide);
                // Stops the event here, or the widget would show its tip again with its own
                // duration.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void install(QApplication &app)
{
    // The application takes ownership of the style, and the filter is its child.
    app.setStyle(new HintStyle);
    app.installEventFilter(new HintFilter(&app));
}

void setHintSettings(int pauseMs, int hideMs, const QColor &background)
{
    g_pause = pauseMs;
    g_hide = hideMs;
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, background);
    palette.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(palette);
}

int hintPause()
{
    return g_pause;
}

int hintHideTime()
{
    return g_hide;
}

} // namespace sorvane::widgets::hints
