#include "widgets/StatusPanels.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

namespace sorvane::widgets {

StatusPanels::StatusPanels(const QList<int> &widths, QWidget *parent) : QWidget(parent), m_widths(widths)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(2);
    for (int i = 0; i <= widths.size(); ++i) {
        auto *panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("panel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setTextFormat(Qt::PlainText);
        panel->setContentsMargins(2, 0, 2, 0);
        if (i < widths.size())
            panel->setFixedWidth(widths.at(i));
        else
            panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        panel->installEventFilter(this);
        layout->addWidget(panel, i < widths.size() ? 0 : 1);
        m_panels.append(panel);
    }
}

void StatusPanels::setPanelText(int index, const QString &text)
{
    QLabel *panel = m_panels.value(index);
    // The same text again (a count still under way, the same report): nothing to measure.
    if (!panel || panel->text() == text)
        return;
    panel->setText(text);
    // Only the last panel and the one before it share room by their texts.
    if (index >= m_panels.size() - 2)
        fitLastPanel();
}

void StatusPanels::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitLastPanel();
}

QString StatusPanels::panelText(int index) const
{
    const QLabel *panel = m_panels.value(index);
    return panel ? panel->text() : QString();
}

// What a panel needs for its whole text: the text, its margins and its frame.
int StatusPanels::neededWidth(const QLabel *panel, Measured &measured) const
{
    if (measured.width < 0 || measured.text != panel->text() || measured.font != panel->font()) {
        measured.text = panel->text();
        measured.font = panel->font();
        measured.width = panel->fontMetrics().horizontalAdvance(measured.text);
    }
    const QMargins m = panel->contentsMargins();
    return measured.width + m.left() + m.right() + 2 * panel->frameWidth() + 2;
}

void StatusPanels::fitLastPanel()
{
    if (m_widths.isEmpty())
        return;
    QLabel *last = m_panels.last();
    QLabel *before = m_panels.at(m_panels.size() - 2);
    const int designed = m_widths.last();
    // The room the last panel has with every panel at its designed width.
    int room = width() - layout()->spacing() * int(m_widths.size());
    for (const int w : m_widths)
        room -= w;
    // The last panel's text comes first; the one before it may use what the last leaves.
    const int spare = room - neededWidth(last, m_last);
    const int need = neededWidth(before, m_beforeLast);
    int width = designed;
    if (spare < 0)
        width = qMax(designed + spare, qMin(designed, need));
    else if (need > designed)
        width = designed + qMin(spare, need - designed);
    if (before->width() != width || before->minimumWidth() != width)
        before->setFixedWidth(width);
}

QSize StatusPanels::minimumSizeHint() const
{
    QSize size = QWidget::minimumSizeHint();
    if (!m_widths.isEmpty())
        size.rwidth() -= qMax(0, m_panels.at(m_panels.size() - 2)->minimumWidth() - m_widths.last());
    return size;
}

bool StatusPanels::eventFilter(QObject *watched, QEvent *event)
{
    // A text cut short by its panel shows whole in a hint, unless the panel has a hint of its own.
    if (event->type() == QEvent::ToolTip) {
        Measured hinted;
        const auto *panel = qobject_cast<QLabel *>(watched);
        if (panel && m_panels.contains(panel) && panel->toolTip().isEmpty() &&
            neededWidth(panel, hinted) > panel->width()) {
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), panel->text(),
                               const_cast<QLabel *>(panel));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace sorvane::widgets
