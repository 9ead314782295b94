#pragma once

#include <QObject>

class QMenu;
class QTextEdit;

namespace sorvane::workspace {
class Workspace;
}
namespace sorvane::spelling {
class Spelling;
}

namespace sorvane::app {

// The spelling of the result editor (with its own right-click menu) and of the capture window's
// editor, on or off and in the dictionary the settings choose. The source editor is not checked:
// it holds the text still to translate.
class SpellingBinding : public QObject
{
    Q_OBJECT
public:
    SpellingBinding(workspace::Workspace &ws, QMenu *resultMenu, QObject *parent = nullptr);

    spelling::Spelling &spelling() const { return *m_spelling; }
    /// The capture window's editor, for as long as it lives.
    void attachCapture(QTextEdit *editor);

private:
    void apply();

    workspace::Workspace &m_ws;
    spelling::Spelling *m_spelling = nullptr;
};

} // namespace sorvane::app
