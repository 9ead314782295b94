#pragma once

#include <QObject>

#include <functional>

class QMenu;

namespace sorvane::book {
class BookKeeper;
}

namespace sorvane::app {

// "Documents récents": the last ten documents with how far their walk went, each opened and
// resumed in one step, and "Oublier ce document" to remove a record. The same menu hangs in the
// Options menu and under the open button.
class RecentDocuments : public QObject
{
    Q_OBJECT
public:
    /// open: opens a document and resumes its walk without asking.
    RecentDocuments(book::BookKeeper &book, std::function<void(const QString &path)> open,
                    QObject *parent = nullptr);
    ~RecentDocuments() override;

    QMenu *menu() const { return m_menu; }
    /// Fills the menu from the records as they are now (done before each showing).
    void refresh();

private:
    book::BookKeeper &m_book;
    std::function<void(const QString &)> m_open;
    QMenu *m_menu = nullptr;
    QMenu *m_forget = nullptr;
};

} // namespace sorvane::app
