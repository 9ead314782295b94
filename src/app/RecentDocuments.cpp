/*
 * Builds a menu from the book keeper's records and a submenu that removes them. Both are emptied
 * and refilled by the same refresh, which runs at construction, before the menu shows, and on a
 * record change while it is visible. Choosing a document hands its path to the callback given at
 * construction, while choosing it in the submenu drops its record.
 */
#include "app/RecentDocuments.h"

#include "book/BookKeeper.h"
#include "widgets/Icons.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace sorvane::app {

RecentDocuments::RecentDocuments(book::BookKeeper &book, std::function<void(const QString &)> open,
                                 QObject *parent)
    : QObject(parent), m_book(book), m_open(std::move(open)),
      m_menu(new QMenu(QStringLiteral("Documents &récents"))),
      m_forget(new QMenu(QStringLiteral("&Oublier ce document")))
{
    m_menu->setObjectName(QStringLiteral("itemDocumentsRecents"));
    m_menu->setIcon(widgets::icon(QStringLiteral("open")));
    m_forget->setObjectName(QStringLiteral("itemOublierDocument"));
    m_forget->setIcon(widgets::icon(QStringLiteral("clear")));
    connect(m_menu, &QMenu::aboutToShow, this, &RecentDocuments::refresh);
    connect(&m_book, &book::BookKeeper::recordsChanged, this, [this] {
        // Kept current for a menu shown while records change, and for its readers.
        if (m_menu->isVisible())
            refresh();
    });
    refresh();
}

// Neither menu was given a parent widget, and addMenu does not take ownership, so both are deleted
// here.
RecentDocuments::~RecentDocuments()
{
    delete m_forget;
    delete m_menu;
}

void RecentDocuments::refresh()
{
    // Deletes the entries the menu owns, but only detaches the submenu, whose action belongs to
    // the submenu itself; that is why it can be added again below.
    m_menu->clear();
    m_forget->clear();
    const QList<book::RecordSummary> recent = m_book.recent(10);
    if (recent.isEmpty()) {
        QAction *none = m_menu->addAction(QStringLiteral("Aucun document"));
        none->setEnabled(false);
        // With no records the submenu is left out, as it would be empty.
        return;
    }
    for (const book::RecordSummary &summary : recent) {
        QAction *entry = m_menu->addAction(book::progressEntry(summary));
        entry->setToolTip(QDir::toNativeSeparators(summary.path));
        entry->setStatusTip(QDir::toNativeSeparators(summary.path));
        // Copies for the lambda, which runs long after the list of summaries is gone.
        const QString path = summary.path;
        const QString record = summary.id;
        connect(entry, &QAction::triggered, this, [this, path, record] {
            // A record whose file is gone is kept aside; the open says the file is missing.
            if (!QFileInfo(path).isFile())
                m_book.setAside(record);
            m_open(path);
        });
        QAction *forget = m_forget->addAction(QFileInfo(summary.path).fileName());
        const QString id = summary.id;
        connect(forget, &QAction::triggered, this, [this, id] { m_book.forget(id); });
    }
    m_menu->addSeparator();
    m_menu->addMenu(m_forget);
}

} // namespace sorvane::app
