#include "widgets/StatusPanels.h"

#include <QHBoxLayout>
#include <QLabel>

namespace sorvane::widgets {

StatusPanels::StatusPanels(const QList<int> &widths, QWidget *parent) : QWidget(parent)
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
        layout->addWidget(panel, i < widths.size() ? 0 : 1);
        m_panels.append(panel);
    }
}

void StatusPanels::setPanelText(int index, const QString &text)
{
    if (QLabel *panel = m_panels.value(index))
        panel->setText(text);
}

QString StatusPanels::panelText(int index) const
{
    const QLabel *panel = m_panels.value(index);
    return panel ? panel->text() : QString();
}

} // namespace sorvane::widgets
