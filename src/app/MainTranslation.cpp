// The main window's side of the translation helpers: the engine button, the whole-text run in
// the source editor's menu, the clipboard watch, and the capture window's engine and sites.
#include "app/MainWindow.h"
#include "sites/SitesList.h"
#include "capture/CaptureWindow.h"
#include "text/EditorText.h"
#include "text/TextEditors.h"
#include "translation/Translator.h"
#include "widgets/Icons.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>

namespace {

// The capture button gives this much of its width to the engine button.
constexpr int kEngineButtonWidth = 172;

} // namespace

void TMain::buildTranslation(QWidget *central)
{
    sorvane::workspace::Workspace &ws = *m_workspace;
    m_translator = new sorvane::translation::Translator(ws, this);
    m_translator->captureNext = [this] {
        if (m_workspace->mirror.modeTrad && BtnCopy->isEnabled())
            BtnCopyClick();
    };

    BtnMoteur = new QPushButton(QStringLiteral("Traduire avec le moteur"), central);
    BtnMoteur->setObjectName(QStringLiteral("BtnMoteur"));
    BtnMoteur->setGeometry(3 + 669 - kEngineButtonWidth, 38, kEngineButtonWidth, 25);
    {
        // A size smaller than the capture button's, so both captions fit side by side.
        QFont font = BtnCopy->font();
        font.setPointSize(10);
        BtnMoteur->setFont(font);
    }
    BtnMoteur->setToolTip(
        QStringLiteral(" Capturer le bloc suivant et le traduire avec le moteur choisi (F7) "));
    BtnMoteur->hide();
    connect(BtnMoteur, &QPushButton::clicked, this, &TMain::BtnMoteurClick);
    auto *f7 = new QShortcut(QKeySequence(Qt::Key_F7), this);
    connect(f7, &QShortcut::activated, this, [this] {
        if (BtnMoteur->isVisible() && BtnMoteur->isEnabled())
            BtnMoteurClick();
    });

    connect(itemTraduireTout, &QAction::triggered, this, &TMain::itemTraduireToutClick);
    connect(ppMenuH, &QMenu::aboutToShow, this, &TMain::updateEngineControls);
    connect(BtnPasteTrad, &QPushButton::clicked, m_translator,
            &sorvane::translation::Translator::disarmClipboardWatch);

    connect(m_translator, &sorvane::translation::Translator::runningChanged, this, [this](bool running) {
        BtnCopy->setEnabled(!running);
        BtnMoteur->setEnabled(!running);
        updateEngineControls();
    });
    connect(&ws, &sorvane::workspace::Workspace::tradControlsShown, this, [this] { updateEngineControls(); });
}

void TMain::updateEngineControls()
{
    const sorvane::workspace::Workspace &ws = *m_workspace;
    const bool engine = !ws.mirror.translation.engine.trimmed().isEmpty();
    const bool trad = ws.mirror.modeTrad;
    const bool shown = engine && trad;
    BtnMoteur->setVisible(shown);
    QRect copy = BtnCopy->geometry();
    copy.setWidth(shown ? 669 - kEngineButtonWidth - 2 : 669);
    BtnCopy->setGeometry(copy);
    itemTraduireTout->setVisible(engine);
    for (QAction *action : ppMenuH->actions()) {
        if (action->objectName() == QStringLiteral("N6"))
            action->setVisible(engine);
    }
    itemTraduireTout->setEnabled(shown && !m_translator->running());
}

void TMain::BtnMoteurClick()
{
    m_translator->translateNextBlock();
}

void TMain::itemTraduireToutClick()
{
    m_translator->translateAll();
}

void TMain::openCaptureWindow()
{
    sorvane::workspace::Workspace &ws = *m_workspace;
    // A new window each time, destroyed when it has closed.
    TBoxCapture box(ws, this);
    // Its globe button shows the sites list over its editor, with the block on show.
    auto *list = new QListWidget(box.richEdCapture);
    list->setObjectName(QStringLiteral("lstBoxURL"));
    list->setGeometry(lstBoxURL->geometry().translated(0, -lstBoxURL->geometry().top() + 4));
    list->setFont(lstBoxURL->font());
    list->setPalette(lstBoxURL->palette());
    list->hide();
    auto *sites = new sorvane::sites::SitesList(ws, list, &box);
    sites->setOwner(&box);
    sites->setBlockSource([&box] { return sorvane::text::wholeText(box.richEdCapture->document()); });
    sites->hideOnMouseUp(box.richEdCapture->viewport());
    connect(box.btnURL, &QAction::triggered, sites, &sorvane::sites::SitesList::btnURLClick);
    box.exec();
}
