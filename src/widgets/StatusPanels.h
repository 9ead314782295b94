#pragma once

#include <QList>
#include <QWidget>

class QLabel;

namespace sorvane::widgets {

// A status bar split into panels of fixed widths; the last panel takes the rest of the bar.
class StatusPanels : public QWidget
{
    Q_OBJECT
public:
    StatusPanels(const QList<int> &widths, QWidget *parent = nullptr);

    void setPanelText(int index, const QString &text);
    QString panelText(int index) const;
    int panelCount() const { return int(m_panels.size()); }

private:
    QList<QLabel *> m_panels;
};

} // namespace sorvane::widgets
