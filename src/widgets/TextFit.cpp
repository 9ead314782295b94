#include "widgets/TextFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>

namespace sorvane::widgets {

namespace {

// The frame a tab widget draws around its pages.
constexpr int kTabPaneFrame = 4;

// The width a control's text asks for; its own width when it has no text to fit.
int neededWidth(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return w->width();
        if (!label->wordWrap())
            return std::max(w->width(), label->minimumSizeHint().width());
        // Wider until its lines fit the height it has, by steps, never more than twice as wide.
        int width = w->width();
        while (label->heightForWidth(width) > w->height() && width < 2 * w->width())
            width += 4;
        return width;
    }
    if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w))
        return std::max(w->width(), w->sizeHint().width());
    if (auto *button = qobject_cast<QPushButton *>(w)) {
        if (button->text().isEmpty())
            return w->width();
        const QString shown = QString(button->text()).remove(QLatin1Char('&'));
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        return std::max(w->width(), button->fontMetrics().horizontalAdvance(shown) + icon + 8);
    }
    return w->width();
}

// A frame, a group box or a bare widget, whose children are placed by the window's own code.
bool isPlainContainer(const QWidget *w)
{
    return w->metaObject() == &QWidget::staticMetaObject || qobject_cast<const QGroupBox *>(w) ||
           w->metaObject() == &QFrame::staticMetaObject;
}

bool placedByHand(const QWidget *w)
{
    const QWidget *parent = w->parentWidget();
    return !w->isWindow() && parent && (!parent->layout() || parent->layout()->indexOf(w) < 0);
}

QList<QWidget *> handPlacedChildren(QWidget *parent)
{
    QList<QWidget *> children;
    for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (placedByHand(child) && !child->isHidden())
            children << child;
    }
    return children;
}

// Makes `w` wider by `delta`; what stands right of it, on the same rows, moves along.
void widen(QWidget *w, int delta)
{
    if (delta <= 0)
        return;
    const QRect old = w->geometry();
    if (w->parentWidget()) {
        for (QWidget *sibling : handPlacedChildren(w->parentWidget())) {
            const QRect place = sibling->geometry();
            const bool sameRows = place.top() <= old.bottom() && place.bottom() >= old.top();
            if (sibling != w && sameRows && place.left() > old.right())
                sibling->move(place.x() + delta, place.y());
        }
    }
    if (w->minimumWidth() == w->maximumWidth())
        w->setFixedWidth(old.width() + delta);
    else
        w->resize(old.width() + delta, old.height());
}

// How much wider a container must become so that its hand-placed children, once widened, keep
// the margin its leftmost child keeps on the left.
int fitChildren(QWidget *parent);

int fitTabs(QTabWidget *tabs)
{
    int delta = std::max(0, tabs->tabBar()->sizeHint().width() - tabs->width());
    const int pageWidth = tabs->width() - kTabPaneFrame;
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget *page = tabs->widget(i);
        const int before = page->width();
        page->resize(pageWidth, page->height());
        delta = std::max(delta, fitChildren(page));
        page->resize(before, page->height());
    }
    return delta;
}

int fitChildren(QWidget *parent)
{
    const QList<QWidget *> children = handPlacedChildren(parent);
    if (children.isEmpty())
        return 0;
    int margin = parent->width();
    for (QWidget *child : children)
        margin = std::min(margin, std::max(0, child->x()));
    for (QWidget *child : children) {
        int delta = 0;
        if (auto *tabs = qobject_cast<QTabWidget *>(child))
            delta = fitTabs(tabs);
        else if (isPlainContainer(child) && !handPlacedChildren(child).isEmpty())
            delta = fitChildren(child);
        else
            delta = neededWidth(child) - child->width();
        widen(child, delta);
    }
    int right = 0;
    for (QWidget *child : children)
        right = std::max(right, child->geometry().right() + 1);
    return std::max(0, right + margin - parent->width());
}

} // namespace

void fitCaption(QPushButton *button, int designPoints, int margin)
{
    QFont font = button->font();
    const QString shown = QString(button->text()).remove(QLatin1Char('&'));
    for (int points = designPoints;; --points) {
        font.setPointSize(points);
        if (points <= 7 || QFontMetrics(font).horizontalAdvance(shown) + 2 * margin + 8 <= button->width())
            break;
    }
    button->setFont(font);
}

void widenToFitTexts(QWidget *window)
{
    window->ensurePolished();
    const int delta = fitChildren(window);
    if (delta <= 0)
        return;
    if (window->minimumWidth() == window->maximumWidth())
        window->setFixedWidth(window->width() + delta);
    else
        window->resize(window->width() + delta, window->height());
}

} // namespace sorvane::widgets
