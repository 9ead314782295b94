/*
 * Connects the engine button, its shortcut, the whole-text action and the paste button to one
 * Translator, and keeps the controls in step with the mirror. A change of running state, the Mode
 * Trad controls being shown and the menu opening all lead to updateEngineControls(), which works
 * everything out afresh. The capture window stands apart: it is built, run and destroyed within
 * one call.
 */
#include "app/TranslationWiring.h"

#include "app/SpellingBinding.h"
#include "capture/CaptureWindow.h"
#include "sites/SitesList.h"
#include "text/EditorText.h"
#include "text/TextEditors.h"
#include "translation/Translator.h"
#include "widgets/Keys.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>

namespace sorvane::app {

namespace {

// The capture button gives this much of its width to the engine button.
constexpr int kEngineButtonWidth = 172;

} // namespace

TranslationWiring::TranslationWiring(workspace::Workspace &ws, const Controls &controls,
                                     std::function<void()> captureNext, QObject *parent)
    : QObject(parent), m_ws(ws), m_c(controls)
{
    m_translator = new translation::Translator(ws, parent);
    m_translator->captureNext = std::move(captureNext);

    m_engine = new QPushButton(QStringLiteral("Traduire avec le moteur"), m_c.central);
    m_engine->setObjectName(QStringLiteral("BtnMoteur"));
    // The left edge is 3 + 669 - 172 = 500 and the right one 672, the end of a 669-wide strip that
    // starts at 3.
    m_engine->setGeometry(3 + 669 - kEngineButtonWidth, 38, kEngineButtonWidth, 25);
    {
        // A size smaller than the capture button's, so both captions fit side by side.
        QFont font = m_c.capture->font();
        font.setPointSize(10);
        m_engine->setFont(font);
    }
    m_engine->setToolTip(
        widgets::keys::hintWithKey(QStringLiteral("Capturer le bloc suivant et le traduire avec le moteur choisi"),
                                   widgets::keys::engine()));
    m_engine->hide();
    connect(m_engine, &QPushButton::clicked, m_translator, &translation::Translator::translateNextBlock);
    auto *f7 = new QShortcut(widgets::keys::engine(), m_c.window);
    connect(f7, &QShortcut::activated, this, [this] {
        // The shortcut belongs to the window, not to the button: without this test the key would
        // still act while the button is hidden or disabled by a run.
        if (m_engine->isVisible() && m_engine->isEnabled())
            m_translator->translateNextBlock();
    });

    connect(m_c.translateAll, &QAction::triggered, m_translator, &translation::Translator::translateAll);
    // Worked out again as the menu opens, so an engine changed since the last update is taken into
    // account.
    connect(m_c.sourceMenu, &QMenu::aboutToShow, this, &TranslationWiring::updateEngineControls);
    connect(m_c.paste, &QPushButton::clicked, m_translator, &translation::Translator::disarmClipboardWatch);

    // Both buttons follow the signal's argument, while translateAll follows running(), read in
    // updateEngineControls().
    connect(m_translator, &translation::Translator::runningChanged, this, [this](bool running) {
        m_c.capture->setEnabled(!running);
        m_engine->setEnabled(!running);
        updateEngineControls();
    });
    connect(&ws, &workspace::Workspace::tradControlsShown, this, [this] { updateEngineControls(); });
}

void TranslationWiring::updateEngineControls()
{
    // An engine name made of spaces only counts as none.
    const bool engine = !m_ws.mirror.translation.engine.trimmed().isEmpty();
    const bool trad = m_ws.mirror.modeTrad;
    const bool shown = engine && trad;
    m_engine->setVisible(shown);
    QRect copy = m_c.capture->geometry();
    // Beside the engine button the width is 669 - 172 - 2 = 495, the 2 being the gap between them;
    // alone it is 669 again.
    copy.setWidth(shown ? 669 - kEngineButtonWidth - 2 : 669);
    m_c.capture->setGeometry(copy);
    m_c.translateAll->setVisible(engine);
    for (QAction *action : m_c.sourceMenu->actions()) {
        if (action->objectName() == QStringLiteral("N6"))
            action->setVisible(engine);
    }
    // Outside Mode Trad, or during a run, the entry stays visible with an engine set but cannot be
    // chosen.
    m_c.translateAll->setEnabled(shown && !m_translator->running());
}

void openCaptureWindow(workspace::Workspace &ws, const QListWidget *sitesList, QWidget *owner,
                       SpellingBinding *spelling)
{
    // A new window each time, destroyed when it has closed.
    TBoxCapture box(ws, owner);
    if (spelling)
        spelling->attachCapture(box.richEdCapture);
    // Its globe button shows the sites list over its editor, with the block on show.
    auto *list = new QListWidget(box.richEdCapture);
    list->setObjectName(QStringLiteral("lstBoxURL"));
    // Keeps the left edge and the size but puts the top at 4: a list whose top is 100 moves by
    // -96.
    list->setGeometry(sitesList->geometry().translated(0, -sitesList->geometry().top() + 4));
    list->setFont(sitesList->font());
    list->setPalette(sitesList->palette());
    list->hide();
    auto *boxSites = new sites::SitesList(ws, list, &box);
    boxSites->setOwner(&box);
    // Refers to the local box, so it must not be called once this function has returned.
    boxSites->setBlockSource([&box] { return text::wholeText(box.richEdCapture->document()); });
    boxSites->hideOnMouseUp(box.richEdCapture->viewport());
    QObject::connect(box.btnURL, &QAction::triggered, boxSites, &sites::SitesList::btnURLClick);
    // Everything above has to be in place first, as this returns only when the window has closed.
    box.exec();
}

} // namespace sorvane::app
