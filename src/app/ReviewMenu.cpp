/*
 * Adds the review and pair exchange commands to the end of an options menu it is given. Each
 * command runs at once on the workspace, with the main window as parent. The three exchange
 * commands share the document state: it supplies the starting folder and base name, and a
 * completed exchange writes its folder back, so the next one starts there.
 */
#include "app/ReviewMenu.h"

#include "app/DocumentCommands.h"
#include "review/MemoryExchange.h"
#include "review/ReviewWindow.h"
#include "widgets/Icons.h"
#include "widgets/Keys.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

namespace sorvane::app {

namespace {

// The menu owns the new action; the object name lets it be found from outside.
QAction *entry(QMenu *menu, const char *name, const QString &caption, const char *iconName)
{
    QAction *action = menu->addAction(widgets::icon(QString::fromLatin1(iconName)), caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

ReviewMenu::ReviewMenu(workspace::Workspace &ws, QWidget *window, QMenu *options, DocumentState &documents,
                       QObject *parent)
    : QObject(parent), m_ws(ws), m_window(window), m_documents(documents)
{
    options->addSeparator()->setObjectName(QStringLiteral("N7"));
    itemRelecture = entry(options, "itemRelecture", QStringLiteral("Re&lecture"), "review");
    itemRelecture->setShortcut(widgets::keys::review());
    // The key works with the menu closed.
    window->addAction(itemRelecture);
    itemExporterTMX =
        entry(options, "itemExporterTMX", QStringLiteral("E&xporter la mémoire (TMX)…"), "export");
    itemImporterTMX =
        entry(options, "itemImporterTMX", QStringLiteral("&Importer une mémoire (TMX)…"), "import");
    itemExporterCSV =
        entry(options, "itemExporterCSV", QStringLiteral("Exporter les paires (CS&V)…"), "export");
    connect(itemRelecture, &QAction::triggered, this, &ReviewMenu::itemRelectureClick);
    connect(itemExporterTMX, &QAction::triggered, this, &ReviewMenu::itemExporterTMXClick);
    connect(itemImporterTMX, &QAction::triggered, this, &ReviewMenu::itemImporterTMXClick);
    connect(itemExporterCSV, &QAction::triggered, this, &ReviewMenu::itemExporterCSVClick);
}

void ReviewMenu::itemRelectureClick()
{
    // A new window each time, destroyed when it has closed.
    review::TReview window(m_ws, m_window);
    // Blocks until the window closes, so the local object outlives its use.
    window.exec();
}

namespace {

review::ExchangePlace placeOf(const DocumentState &documents)
{
    // Only the last suffix is dropped: "roman.v2.txt" gives "roman.v2". With no document opened,
    // the name is empty.
    return {dialogStartFolder(documents.lastFolder), QFileInfo(documents.lastOpened).completeBaseName()};
}

} // namespace

void ReviewMenu::itemExporterTMXClick()
{
    // An empty result leaves the remembered folder as it was. Otherwise the file's folder is kept:
    // "/textes/memoire.tmx" gives "/textes".
    if (const std::optional<QString> path = review::exportMemory(m_ws, m_window, placeOf(m_documents)))
        m_documents.lastFolder = QFileInfo(*path).absolutePath();
}

void ReviewMenu::itemImporterTMXClick()
{
    // An import moves the remembered folder too, so a later export starts where the memory was
    // read.
    if (const std::optional<QString> path = review::importMemory(m_ws, m_window, placeOf(m_documents)))
        m_documents.lastFolder = QFileInfo(*path).absolutePath();
}

void ReviewMenu::itemExporterCSVClick()
{
    // The folder is common to both formats: a CSV export also changes where the TMX commands
    // start.
    if (const std::optional<QString> path = review::exportCsv(m_ws, m_window, placeOf(m_documents)))
        m_documents.lastFolder = QFileInfo(*path).absolutePath();
}

} // namespace sorvane::app
