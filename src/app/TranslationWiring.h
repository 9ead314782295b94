#pragma once

#include <QObject>

#include <functional>

class QAction;
class QListWidget;
class QMenu;
class QPushButton;
class QWidget;

namespace sorvane::workspace {
class Workspace;
} // namespace sorvane::workspace
namespace sorvane::translation {
class Translator;
} // namespace sorvane::translation

// The main window's side of the translation helpers: the engine button beside the capture
// button, the whole-text run in the source editor's menu, and the clipboard watch.
namespace sorvane::app {

class TranslationWiring : public QObject
{
    Q_OBJECT
public:
    struct Controls
    {
        QWidget *window = nullptr;  // holds the F7 key
        QWidget *central = nullptr; // where the engine button is made
        QPushButton *capture = nullptr;
        QPushButton *paste = nullptr;
        QAction *translateAll = nullptr;
        QMenu *sourceMenu = nullptr;
    };

    /// `captureNext` presses the capture button for the automatic capture.
    TranslationWiring(workspace::Workspace &ws, const Controls &controls, std::function<void()> captureNext,
                      QObject *parent);

    translation::Translator &translator() const { return *m_translator; }
    /// "Traduire avec le moteur", beside the capture button while an engine is set in Mode Trad.
    QPushButton *engineButton() const { return m_engine; }
    /// Shows the engine's controls when an engine is set in Mode Trad.
    void updateEngineControls();

private:
    workspace::Workspace &m_ws;
    Controls m_c;
    translation::Translator *m_translator = nullptr;
    QPushButton *m_engine = nullptr;
};

class SpellingBinding;

/// The capture window, with its sites list made like the main window's `sitesList` and its
/// editor's spelling checked; returns once it has closed.
void openCaptureWindow(workspace::Workspace &ws, const QListWidget *sitesList, QWidget *owner,
                       SpellingBinding *spelling = nullptr);

} // namespace sorvane::app
