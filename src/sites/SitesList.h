#pragma once

#include <QObject>
#include <QStyledItemDelegate>

#include <functional>

class QListWidget;
class QWidget;

namespace sorvane::workspace {
class Workspace;
}

namespace sorvane::sites {

// The translation sites list over the source editor: filled from the sites file at each press
// of the sites button, it opens the chosen entry with the user's program for it and hides.
class SitesList : public QObject
{
    Q_OBJECT
public:
    /// Takes over the list's drawing and events; the list's geometry and font stay its owner's.
    SitesList(workspace::Workspace &ws, QListWidget *list, QObject *parent = nullptr);

    QListWidget *list() const { return m_list; }

    /// The block a "{bloc}" line carries: Mode Trad's last captured block unless told otherwise.
    void setBlockSource(std::function<QString()> block) { m_block = std::move(block); }
    /// The window that owns the list's boxes and shell opens; the main window unless told.
    void setOwner(QWidget *owner) { m_owner = owner; }
    /// A mouse button released over `widget` hides the list too.
    void hideOnMouseUp(QWidget *widget);

public Q_SLOTS:
    /// Loads the sites file into the list and shows it.
    void btnURLClick();
    /// The mouse over the list gives it the keyboard, so the arrow keys act on it.
    void lstBoxURLMouseMove();
    /// Opens the selected entry and hides the list.
    void lstBoxURLClick();
    /// A mouse button released over the source editor hides the list.
    void richEdBrutMouseUp();

private:
    void tooLarge(const QString &limit);

    workspace::Workspace &m_ws;
    QListWidget *m_list;
    bool m_filling = false;
    std::function<QString()> m_block;
    QWidget *m_owner = nullptr;
};

// Rows on alternating colours, the selected one in bold blue on its own row's colour.
class SiteRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int kRowHeight = 23;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

/// The product page: the maker's site followed by "/sorvane.php".
QString productPageUrl();
/// Hands the product page to the web browser.
void openProductPage(QWidget *owner);

} // namespace sorvane::sites
