#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

class QLabel;

namespace sorvane::widgets {

// A status bar split into panels of fixed widths; the last panel takes the rest of the bar.
// The last panel and the one before it share their room: the last panel's text comes first,
// the one before it takes what is left, and a text cut short shows whole in a hint.
class StatusPanels : public QWidget
{
    Q_OBJECT
public:
    StatusPanels(const QList<int> &widths, QWidget *parent = nullptr);

    void setPanelText(int index, const QString &text);
    QString panelText(int index) const;
    int panelCount() const { return int(m_panels.size()); }
    /// As at the designed widths: a panel widened for its text never holds the window wider.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A text's width, measured again only when the text or the font changed: the counts
    // change the last panels at each capture.
    struct Measured
    {
        QString text;
        QFont font;
        int width = -1;
    };

    void fitLastPanel();
    int neededWidth(const QLabel *panel, Measured &measured) const;

    QList<QLabel *> m_panels;
    QList<int> m_widths;
    Measured m_last;
    Measured m_beforeLast;
};

} // namespace sorvane::widgets
