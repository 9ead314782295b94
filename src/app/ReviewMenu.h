#pragma once

#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace sorvane::workspace {
class Workspace;
}

namespace sorvane::app {

struct DocumentState;

// The main window's side of the review desk: "Relecture" (its own key) and the exchange of the
// pairs with translation tools, in the Options menu.
class ReviewMenu : public QObject
{
    Q_OBJECT
public:
    /// The entries go at the end of `options`; `window` owns the boxes and holds the key.
    ReviewMenu(workspace::Workspace &ws, QWidget *window, QMenu *options, DocumentState &documents,
               QObject *parent = nullptr);

    QAction *itemRelecture = nullptr;
    QAction *itemExporterTMX = nullptr;
    QAction *itemImporterTMX = nullptr;
    QAction *itemExporterCSV = nullptr;

    /// "Relecture": the review window, modal; returns once it has closed.
    void itemRelectureClick();
    void itemExporterTMXClick();
    void itemImporterTMXClick();
    void itemExporterCSVClick();

private:
    workspace::Workspace &m_ws;
    QWidget *m_window = nullptr;
    DocumentState &m_documents;
};

} // namespace sorvane::app
