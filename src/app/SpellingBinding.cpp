/*
 * Hands the editors to one spelling checker, owned by this object, and passes it the mirror's
 * review settings again each time the workspace emits settingsChanged.
 */
#include "app/SpellingBinding.h"

#include "spelling/Spelling.h"
#include "text/TextEditors.h"
#include "workspace/Workspace.h"

namespace sorvane::app {

// No settings are passed on here: apply() first runs when settingsChanged is emitted.
SpellingBinding::SpellingBinding(workspace::Workspace &ws, QMenu *resultMenu, QObject *parent)
    : QObject(parent), m_ws(ws),
      m_spelling(new spelling::Spelling(spelling::Spelling::defaultWordsFile(), this))
{
    m_spelling->attach(ws.result, resultMenu);
    connect(&ws, &workspace::Workspace::settingsChanged, this, &SpellingBinding::apply);
}

void SpellingBinding::attachCapture(QTextEdit *editor)
{
    m_spelling->attach(editor);
}

void SpellingBinding::apply()
{
    m_spelling->configure(m_ws.mirror.review.spelling, m_ws.mirror.review.dictionary);
}

} // namespace sorvane::app
