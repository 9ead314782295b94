#pragma once

#include <QFont>
#include <QLabel>

namespace sorvane::widgets {

// A label that stands for a link: navy at rest, blue and underlined under the mouse with the
// hand pointer; a click activates its target, which the window hands to the user's program.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(const QString &text, QWidget *parent = nullptr);

    QString target() const { return m_target; }
    void setTarget(const QString &target) { m_target = target; }
    bool hovered() const { return m_hovered; }

Q_SIGNALS:
    void clicked();
    /// A click on a label that has a target.
    void activated(const QString &target);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setHovered(bool hovered);
    void activate();

    QString m_target;
    bool m_hovered = false;
};

} // namespace sorvane::widgets
