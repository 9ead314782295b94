/*
 * Builds the main window, wires its controls and turns their events into calls on the modules that
 * do the work. The constructor lays out the widgets, connects them, then puts the shared ones in
 * the Workspace, through which the document, cutting and translation code reaches the editors and
 * status bars. Work that needs a visible window waits for the first show, when the settings are
 * read; they are written back once a close is agreed. A text moves from the upper editor in blocks
 * to the clipboard, and translated text comes back from the clipboard into the lower one.
 */
#include "app/MainForm.h"

#include "app/DocumentCommands.h"
#include "app/SitesList.h"
#include "app/Statistics.h"
#include "capture/UnitCapture.h"
#include "cutting/CaptureCycle.h"
#include "cutting/CutPreview.h"
#include "info/Info.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "preferences/UnitPreferences.h"
#include "text/TextEditors.h"
#include "translation/Translator.h"
#include "widgets/BgrColor.h"
#include "widgets/ClickableLabel.h"
#include "widgets/Hints.h"
#include "widgets/Icons.h"
#include "widgets/MouseMoves.h"
#include "widgets/StatusPanels.h"
#include "widgets/UpDown.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using sorvane::text::RichEditor;
using sorvane::text::SourceEditor;
using sorvane::widgets::ClickableLabel;
using sorvane::widgets::colorFromBgr;
using sorvane::widgets::StatusPanels;
using sorvane::widgets::UpDown;
namespace platform = sorvane::platform;

// The first window built. A later one does not replace it, and the destructor clears it only when
// it points to the window being destroyed.
TMain *Main = nullptr;

namespace {

const QString kSansSerif = QStringLiteral("MS Sans Serif");

QFont fontOf(const QString &family, int points)
{
    QFont font(family);
    font.setPointSize(points);
    return font;
}

// A spacer for the tool bar: an empty widget, or a sunken vertical line when `line` is set. The
// width is fixed so that the tool bar's layout cannot stretch it.
QWidget *toolBarGap(int width, bool line, QWidget *parent)
{
    if (!line) {
        auto *gap = new QWidget(parent);
        gap->setFixedWidth(width);
        return gap;
    }
    auto *divider = new QFrame(parent);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setFixedWidth(width);
    return divider;
}

} // namespace

TMain::TMain(const QString &programFolder, QWidget *parent)
    : QMainWindow(parent),
      m_programFolder(programFolder.isEmpty() ? sorvane::platform::programFolder() : programFolder),
      m_workspace(new sorvane::workspace::Workspace(this))
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Sorvane v ") + QStringLiteral(SORVANE_VERSION));
    setWindowIcon(sorvane::widgets::icon(QStringLiteral("sorvane")));
    // CustomizeWindowHint drops the default title bar buttons, so the wanted ones are listed.
    // There is no maximize button, as the window has a fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Set before the children exist; those without a font of their own inherit this one.
    setFont(fontOf(kSansSerif, 8));

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("client"));
    // The children are placed by coordinates inside this area, with no layout: the last one, the
    // lower status bar, starts at 629 and is 22 high, so it ends at 651 of 654. A taller control
    // means moving those below it and enlarging this size.
    central->setFixedSize(674, 654);
    setCentralWidget(central);

    // The order matters: wireEvents connects widgets that the three builders create, and the texts
    // given while building fire no handler because nothing is connected yet.
    buildToolBar(central);
    buildBody(central);
    buildMenus();
    wireEvents();

    // Filled only now that the widgets exist, and before SitesList and buildTranslation, which
    // come after and may rely on it. The workspace holds plain pointers to widgets that the window
    // owns.
    sorvane::workspace::Workspace &ws = *m_workspace;
    ws.mainWindow = this;
    ws.source = richEdBrut;
    ws.sourceStatus = StatusBarBrut;
    ws.result = richEdTrad;
    ws.resultStatus = StatusBarTrad;
    ws.blockSizeField = EdtNbrChars;
    ws.modeCaption = lblChoixMode;
    ws.fontNameBox = EdtFontName;
    ws.fontSizeField = edtFontSize;
    connect(&ws, &sorvane::workspace::Workspace::tradControlsShown, this, &TMain::setModeControlsVisible);
    // Cut preview and translation sites.
    m_sites = new sorvane::app::SitesList(ws, lstBoxURL, this);
    connect(btnURL, &QAction::triggered, this, &TMain::btnURLClick);
    connect(itemWebPage, &QAction::triggered, this, &TMain::itemWebPageClick);
    connect(btnGetCursor, &QToolButton::clicked, this, &TMain::btnGetCursorClick);
    // A tool button has no signal for mouse moves, so a helper calls back while the pointer moves
    // over it.
    sorvane::widgets::onMouseMove(btnGetCursor, [this] { btnGetCursorMouseMove(); });
    buildTranslation(central);
    // The client area keeps its size: the window cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    if (!Main)
        Main = this;
    // Last, since it uses the editors, the menus and the connections made above.
    FormCreate();
}

// The filter goes first, so that no key event reaches a window being taken apart.
TMain::~TMain()
{
    qApp->removeEventFilter(this);
    if (Main == this)
        Main = nullptr;
}

void TMain::buildToolBar(QWidget *central)
{
    StandardToolBar = new QToolBar(central);
    StandardToolBar->setObjectName(QStringLiteral("StandardToolBar"));
    StandardToolBar->setMovable(false);
    StandardToolBar->setFloatable(false);
    StandardToolBar->setIconSize(QSize(20, 20));
    StandardToolBar->setContentsMargins(4, 0, 0, 0);

    // Makes an action and names both it and its button alike, so a search by object name needs the
    // type to tell them apart. The action's text is the hint without its outer spaces, for
    // instance "Quitter" for " Quitter ".
    const auto addButton = [this](const char *name, const char *iconName, const QString &hint) {
        QAction *action =
            StandardToolBar->addAction(sorvane::widgets::icon(QString::fromLatin1(iconName)), hint.trimmed());
        action->setObjectName(QString::fromLatin1(name));
        // The button copies the action's hint back whenever the action changes (shown again
        // after Mode Vadel): the action keeps the hint with its spaces too.
        action->setToolTip(hint);
        QWidget *button = StandardToolBar->widgetForAction(action);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(hint);
        button->setFixedSize(24, 24);
        return action;
    };
    btnQuit = addButton("btnQuit", "quit", QStringLiteral(" Quitter "));
    StandardToolBar->addWidget(toolBarGap(20, false, StandardToolBar));
    btnOpen = addButton("btnOpen", "open", QStringLiteral(" Ouvrir "));
    // The gap's action is kept because a tool bar shows or hides an added widget through its
    // action, not through the widget.
    separ12 = StandardToolBar->addWidget(toolBarGap(20, false, StandardToolBar));
    separ12->setObjectName(QStringLiteral("separ12"));
    btnURL = addButton("btnURL", "sites", QStringLiteral(" Sites proposant la traduction "));
    StandardToolBar->addWidget(toolBarGap(20, false, StandardToolBar));

    edtFontSize = new QLineEdit(QStringLiteral("12"), StandardToolBar);
    edtFontSize->setObjectName(QStringLiteral("edtFontSize"));
    edtFontSize->setFixedSize(26, 24);
    edtFontSize->setFont(fontOf(kSansSerif, 10));
    edtFontSize->setToolTip(QStringLiteral(" Taille de la fonte "));
    StandardToolBar->addWidget(edtFontSize);
    UpDown1 = new UpDown(edtFontSize, 0, 100, 12, StandardToolBar);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setFixedSize(16, 24);
    StandardToolBar->addWidget(UpDown1);
    StandardToolBar->addWidget(toolBarGap(8, true, StandardToolBar));

    EdtFontName = new QFontComboBox(StandardToolBar);
    EdtFontName->setObjectName(QStringLiteral("EdtFontName"));
    EdtFontName->setFixedWidth(177);
    EdtFontName->setFont(fontOf(kSansSerif, 10));
    EdtFontName->setToolTip(QStringLiteral(" Nom de la fonte "));
    EdtFontName->setEditable(false);
    StandardToolBar->addWidget(EdtFontName);
    StandardToolBar->addWidget(toolBarGap(8, true, StandardToolBar));

    btnColorFontH = addButton("btnColorFontH", "font-color-top",
                              QStringLiteral(" Couleur de la fonte de l'éditeur du haut "));
    btnColorBackH = addButton("btnColorBackH", "back-color-top",
                              QStringLiteral(" Couleur du background de l'éditeur du haut "));
    StandardToolBar->addWidget(toolBarGap(18, false, StandardToolBar));
    btnColorFontB = addButton("btnColorFontB", "font-color-bottom",
                              QStringLiteral(" Couleur de la fonte de l'éditeur du bas "));
    btnColorBackB = addButton("btnColorBackB", "back-color-bottom",
                              QStringLiteral(" Couleur du background de l'éditeur du bas "));
    // The tool bar is placed by hand like the rest of the client area; its 600 pixels run
    // underneath the block-size controls, which start at 534.
    StandardToolBar->setGeometry(0, 0, 600, 30);

    // From here on the controls are children of the client area, not of the tool bar, so they have
    // their own coordinates.
    EdtNbrChars = new QLineEdit(QStringLiteral("500"), central);
    EdtNbrChars->setObjectName(QStringLiteral("EdtNbrChars"));
    EdtNbrChars->setGeometry(534, 5, 41, 24);
    EdtNbrChars->setFont(fontOf(kSansSerif, 10));
    EdtNbrChars->setToolTip(QStringLiteral(" Sélection du nombre de caractères des blocs de texte "));
    // Pasted text is held to digits and four characters like typed text; a paste that breaks
    // the rule is refused whole. Texts set by the program (the spin arrows) are kept as they are.
    EdtNbrChars->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]{0,4}$")), EdtNbrChars));
    UpDown2 = new UpDown(EdtNbrChars, 0, 32700, 500, central);
    UpDown2->setObjectName(QStringLiteral("UpDown2"));
    UpDown2->setGeometry(575, 5, 16, 24);

    btnGetCursor = new QToolButton(central);
    btnGetCursor->setObjectName(QStringLiteral("btnGetCursor"));
    btnGetCursor->setGeometry(591, 5, 28, 24);
    btnGetCursor->setIcon(sorvane::widgets::icon(QStringLiteral("cursor")));
    btnInfo = new QToolButton(central);
    btnInfo->setObjectName(QStringLiteral("btnInfo"));
    btnInfo->setGeometry(632, 5, 23, 24);
    btnInfo->setAutoRaise(true);
    btnInfo->setIcon(sorvane::widgets::icon(QStringLiteral("info")));
    btnInfo->setToolTip(QStringLiteral(" Principe de fonctionnement "));
    // The field, its arrows and the cursor button overlap the tool bar's right end, so they must
    // stay above it to be seen and clicked.
    for (QWidget *w : {static_cast<QWidget *>(EdtNbrChars), static_cast<QWidget *>(UpDown2),
                       static_cast<QWidget *>(btnGetCursor), static_cast<QWidget *>(btnInfo)})
        w->raise();
}

void TMain::buildBody(QWidget *central)
{
    BtnCopy =
        new QPushButton(QStringLiteral("Capturer un à un chaque bloc basé sur 500 caractères"), central);
    BtnCopy->setObjectName(QStringLiteral("BtnCopy"));
    BtnCopy->setGeometry(3, 38, 669, 25);
    BtnCopy->setFont(fontOf(kSansSerif, 11));

    // Lies inside BtnCopy's rectangle: the button starts at (3, 38) and the box at (9, 44). It is
    // a sibling raised above the button, so a click on the box does not press the button. Its
    // filled background hides the button's face behind it.
    CheckBoxCapture = new QCheckBox(central);
    CheckBoxCapture->setObjectName(QStringLiteral("CheckBoxCapture"));
    CheckBoxCapture->setGeometry(9, 44, 13, 13);
    CheckBoxCapture->setToolTip(QStringLiteral(" Ne pas montrer la capture "));
    CheckBoxCapture->setAutoFillBackground(true);
    CheckBoxCapture->setBackgroundRole(QPalette::Base);
    CheckBoxCapture->raise();

    richEdBrut = new SourceEditor(central);
    richEdBrut->setObjectName(QStringLiteral("richEdBrut"));
    richEdBrut->setGeometry(3, 64, 668, 281);
    richEdBrut->setFont(fontOf(kSansSerif, 12));
    richEdBrut->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setEditorColors(richEdBrut, colorFromBgr(0x0000FFFF), colorFromBgr(0x00A00000));

    // Covers part of the source editor, from the same top edge. Being created after the editor it
    // is stacked above it, and it stays hidden until asked for.
    lstBoxURL = new QListWidget(central);
    lstBoxURL->setObjectName(QStringLiteral("lstBoxURL"));
    lstBoxURL->setGeometry(123, 64, 423, 121);
    lstBoxURL->setFont(fontOf(kSansSerif, 11));
    {
        QPalette palette = lstBoxURL->palette();
        palette.setColor(QPalette::Base, colorFromBgr(0x00DFEFFD));
        lstBoxURL->setPalette(palette);
    }
    lstBoxURL->hide();

    StatusBarBrut = new StatusPanels({110, 135}, central);
    StatusBarBrut->setObjectName(QStringLiteral("StatusBarBrut"));
    StatusBarBrut->setGeometry(3, 344, 669, 22);

    lblChoixMode = new ClickableLabel(QStringLiteral("Mode"), central);
    lblChoixMode->setObjectName(QStringLiteral("lblChoixMode"));
    lblChoixMode->setGeometry(0, 372, 673, 24);
    lblChoixMode->setAlignment(Qt::AlignCenter);
    // Plain text keeps a caption that contains markup characters from being rendered as rich text.
    lblChoixMode->setTextFormat(Qt::PlainText);
    {
        QFont font = fontOf(kSansSerif, 12);
        font.setBold(true);
        lblChoixMode->setFont(font);
        QPalette palette = lblChoixMode->palette();
        palette.setColor(QPalette::WindowText, colorFromBgr(0x00800000));
        lblChoixMode->setPalette(palette);
    }
    lblChoixMode->setCursor(Qt::PointingHandCursor);
    lblChoixMode->setToolTip(
        QStringLiteral(" Clic ici afin d'aller directement en \"Options > Préférences\" "));

    BtnPasteTrad = new QPushButton(QStringLiteral("Coller un à un chaque bloc traité"), central);
    BtnPasteTrad->setObjectName(QStringLiteral("BtnPasteTrad"));
    BtnPasteTrad->setGeometry(3, 414, 669, 25);
    BtnPasteTrad->setFont(fontOf(kSansSerif, 11));

    richEdTrad = new RichEditor(central);
    richEdTrad->setObjectName(QStringLiteral("richEdTrad"));
    richEdTrad->setGeometry(3, 440, 668, 165);
    richEdTrad->setFont(fontOf(kSansSerif, 12));
    setEditorColors(richEdTrad, colorFromBgr(0x00FFFFFF), colorFromBgr(0x00004A4A));

    btnEnregistrer = new QPushButton(QStringLiteral("Enregistrer sous..."), central);
    btnEnregistrer->setObjectName(QStringLiteral("btnEnregistrer"));
    btnEnregistrer->setGeometry(3, 604, 669, 25);
    btnEnregistrer->setFont(fontOf(kSansSerif, 10));
    btnEnregistrer->setToolTip(QStringLiteral("Enregistrer sous..."));
    btnEnregistrer->setIcon(sorvane::widgets::icon(QStringLiteral("save")));

    StatusBarTrad = new StatusPanels({110}, central);
    StatusBarTrad->setObjectName(QStringLiteral("StatusBarTrad"));
    StatusBarTrad->setGeometry(3, 629, 669, 22);
}

void TMain::buildMenus()
{
    // Entries are named as well as captioned, so they can be found by object name whatever their
    // caption says.
    const auto addEntry = [](QMenu *menu, const char *name, const QString &caption, const char *iconName) {
        QAction *action = menu->addAction(sorvane::widgets::icon(QString::fromLatin1(iconName)), caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    const auto addSeparator = [](QMenu *menu, const char *name) {
        menu->addSeparator()->setObjectName(QString::fromLatin1(name));
    };

    Options1 = menuBar()->addMenu(QStringLiteral("Options"));
    Options1->setObjectName(QStringLiteral("Options1"));
    Preferences = addEntry(Options1, "Preferences", QStringLiteral("Préférences"), "preferences");
    Compterlesmots1 = addEntry(Options1, "Compterlesmots1", QStringLiteral("Compter les mots"), "count");

    N1 = menuBar()->addMenu(QStringLiteral("?"));
    N1->setObjectName(QStringLiteral("N1"));
    Apropos1 = addEntry(N1, "Apropos1", QStringLiteral("A propos..."), "about");
    Licence1 = addEntry(N1, "Licence1", QStringLiteral("Licence"), "licence");
    Credits = addEntry(N1, "Credits", QStringLiteral("Credits"), "credits");
    addSeparator(N1, "N2");
    itemWebPage = addEntry(N1, "itemWebPage", QStringLiteral("Sorvane sur le Web"), "sites");

    // The two context menus belong to the window but hang from no menu bar; FormCreate opens them
    // from the editors' context menu requests.
    ppMenuH = new QMenu(this);
    ppMenuH->setObjectName(QStringLiteral("ppMenuH"));
    itemPaste =
        addEntry(ppMenuH, "itemPaste", QStringLiteral("Coller directement un texte à traiter"), "paste");
    addSeparator(ppMenuH, "N3");
    Supprimertoutletexte1 =
        addEntry(ppMenuH, "Supprimertoutletexte1", QStringLiteral("Supprimer tout le texte"), "clear");

    ppMenuB = new QMenu(this);
    ppMenuB->setObjectName(QStringLiteral("ppMenuB"));
    Enregistrer1 = addEntry(ppMenuB, "Enregistrer1", QStringLiteral("Enregistrer sous..."), "save");
    addSeparator(ppMenuB, "N5");
    Annuler1 = addEntry(ppMenuB, "Annuler1", QStringLiteral("Annuler"), "undo");
    addSeparator(ppMenuB, "N4");
    Supprimertoutletexte2 =
        addEntry(ppMenuB, "Supprimertoutletexte2", QStringLiteral("Supprimer tout le texte"), "clear");
}

void TMain::wireEvents()
{
    connect(btnQuit, &QAction::triggered, this, &TMain::btnQuitClick);
    connect(btnInfo, &QToolButton::clicked, this, &TMain::btnInfoClick);
    connect(lblChoixMode, &ClickableLabel::clicked, this, &TMain::lblChoixModeClick);
    connect(Preferences, &QAction::triggered, this, &TMain::PreferencesClick);
    connect(Compterlesmots1, &QAction::triggered, this, &TMain::Compterlesmots1Click);
    connect(Apropos1, &QAction::triggered, this, &TMain::Apropos1Click);
    connect(Licence1, &QAction::triggered, this, &TMain::Licence1Click);
    connect(Credits, &QAction::triggered, this, &TMain::CreditsClick);

    connect(EdtNbrChars, &QLineEdit::textChanged, this, &TMain::EdtNbrCharsChange);
    connect(BtnCopy, &QPushButton::clicked, this, &TMain::BtnCopyClick);
    connect(BtnPasteTrad, &QPushButton::clicked, this, &TMain::BtnPasteTradClick);
    connect(Annuler1, &QAction::triggered, this, &TMain::Annuler1Click);

    // Two signals lead to one handler: the first reports an edit, the second a line count that
    // became known later, when the pending text must give way to the number.
    connect(richEdBrut, &QPlainTextEdit::textChanged, this, &TMain::richEdBrutChange);
    connect(richEdBrut, &SourceEditor::lineCountChanged, this, &TMain::richEdBrutChange);
    connect(richEdTrad, &QTextEdit::textChanged, this, &TMain::richEdTradChange);

    // The activated signal comes only from a choice made by the user. When the program shows a
    // family in the box, the editors are therefore not given that family in return.
    connect(EdtFontName, &QFontComboBox::activated, this, &TMain::EdtFontNameChange);
    connect(edtFontSize, &QLineEdit::textChanged, this, &TMain::edtFontSizeChange);
    // Both signals are needed: the cursor can move with no selection involved, and a selection can
    // change by itself.
    connect(richEdBrut, &QPlainTextEdit::cursorPositionChanged, this, &TMain::richEdBrutSelectionChange);
    connect(richEdBrut, &QPlainTextEdit::selectionChanged, this, &TMain::richEdBrutSelectionChange);
    connect(btnColorFontH, &QAction::triggered, this, &TMain::btnColorFontHClick);
    connect(btnColorBackH, &QAction::triggered, this, &TMain::btnColorBackHClick);
    connect(btnColorFontB, &QAction::triggered, this, &TMain::btnColorFontBClick);
    connect(btnColorBackB, &QAction::triggered, this, &TMain::btnColorBackBClick);

    connect(btnOpen, &QAction::triggered, this, &TMain::btnOpenClick);
    // The button and the context menu's entry share one handler, so both ways of saving behave
    // alike.
    connect(btnEnregistrer, &QPushButton::clicked, this, &TMain::btnEnregistrerClick);
    connect(Enregistrer1, &QAction::triggered, this, &TMain::btnEnregistrerClick);
    connect(itemPaste, &QAction::triggered, this, &TMain::btnPasteClick);
    connect(Supprimertoutletexte1, &QAction::triggered, this, &TMain::Supprimertoutletexte1Click);
    connect(Supprimertoutletexte2, &QAction::triggered, this, &TMain::Supprimertoutletexte2Click);

    // Keyboard preview: the window sees every key before the focused control.
    qApp->installEventFilter(this);
}

// ---- Start-up and shutdown ------------------------------------------------------------------

void TMain::FormCreate()
{
    // When the box has no such family, its first entry is shown instead. Neither call fires
    // activated, so the editors keep their font.
    if (!showFontInBox(QFont(kSansSerif)))
        EdtFontName->setCurrentIndex(0);

    // The system's default font size: 8 points, through a whole number of pixels at the
    // screen's resolution and back.
    const double dpi = logicalDpiY() > 0 ? logicalDpiY() : 96.0;
    // At 96 dpi, 8 points make 10.67 pixels, rounded to 11, and 11 pixels make 8.25 points,
    // rounded to 8. The result replaces the 12 points given in buildBody.
    const int pixels = qRound(8 * dpi / 72.0);
    richEdBrut->setFont(fontOf(kSansSerif, qRound(pixels * 72.0 / dpi)));

    itemPaste->setEnabled(platform::services().clipboardHoldsText());

    centreOnScreen();

    // With this policy the editor no longer opens its built-in menu and emits a signal instead.
    // The popup handler must run before exec, which blocks until the menu closes, or the entries
    // would show an outdated state.
    richEdBrut->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(richEdBrut, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        ppMenuHPopup();
        ppMenuH->exec(richEdBrut->mapToGlobal(pos));
    });
    richEdTrad->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(richEdTrad, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        ppMenuBPopup();
        ppMenuB->exec(richEdTrad->mapToGlobal(pos));
    });
}

// Called twice, once while building and once after the first show, because the frame's size is
// known only then.
void TMain::centreOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The whole screen counts, system bars included. On a 1920 by 1080 screen, a window of 680 by
    // 700 lands at x = (1920 - 680) / 2 = 620 and y = (1080 - 700) / 2 = 190.
    const QRect area = screen->geometry();
    // Before the first show the frame is unknown: the window's own size stands for it.
    const QSize outer = frameGeometry().size().expandedTo(size()).expandedTo(sizeHint());
    // move() places the frame's corner for a window.
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void TMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Show events also come later, for example when the window is shown again after being hidden.
    // The flag keeps the settings from being read a second time over the user's changes.
    if (!m_shown) {
        m_shown = true;
        FormShow();
        // Centred again by its outer size once the window system has framed it.
        QTimer::singleShot(0, this, &TMain::centreOnScreen);
    }
}

void TMain::FormShow()
{
    // The settings come first, so that the engine controls are updated from what was read. The
    // captions come last and replace counts that loading may have put in the panels; the next text
    // change writes counts over panels 0 and 1 again.
    INI_Read_Show();
    updateEngineControls();
    sorvane::widgets::hints::setHintSettings(0, 15000, colorFromBgr(0x00FFFFF0));
    StatusBarBrut->setPanelText(0, QStringLiteral("Nombre de lignes"));
    StatusBarBrut->setPanelText(1, QStringLiteral("Nombre de caractères"));
    StatusBarBrut->setPanelText(2, QStringLiteral("Nombre de caractères capturés"));
    StatusBarTrad->setPanelText(0, QStringLiteral("Nombre de lignes"));
    StatusBarTrad->setPanelText(1, QStringLiteral("Nombre de caractères"));
}

// The way out for the quit button, Escape and the title bar alike. The settings are written only
// after the user agrees, so a refused close leaves the file untouched.
void TMain::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

// Two empty editors close without a question. Otherwise only Yes lets the window go: No, Cancel
// and a box closed in some other way all keep it open.
bool TMain::FormCloseQuery()
{
    if (richEdBrut->textLength() == 0 && richEdTrad->textLength() == 0)
        return true;
    const platform::Button answer = platform::services().messageBox(
        this, QStringLiteral("Existe encore du texte :\r\n\r\nsouhaitez-vous vraiment quitter ?"),
        QStringLiteral("Quitter ?"), platform::Icon::Warning, platform::Buttons::YesNoCancel, 1);
    return answer == platform::Button::Yes;
}

void TMain::FormClose()
{
    INI_Write_Close();
}

// Installed on the application, so it is called for events of all its objects. Returning true
// swallows the event; the rest goes on to its receiver.
bool TMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        // Qt hands a key to the native window object before the widget. That object is no QWidget,
        // so the cast gives null and the key is not handled twice.
        auto *widget = qobject_cast<QWidget *>(watched);
        const auto *key = static_cast<QKeyEvent *>(event);
        // Dialogs and open menus are windows of their own, so Escape there closes them and not the
        // program.
        if (widget && widget->window() == this) {
            if (event->type() == QEvent::KeyPress && FormKeyDown(key->key()))
                return true;
            if (watched == EdtNbrChars) {
                // Tab and Shift+Tab move the focus; they are not typed characters.
                const bool focusKey = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
                if (event->type() == QEvent::KeyPress && !focusKey && !EdtNbrCharsKeyPress(key->text()))
                    return true;
                // The release is watched but never swallowed. By then the field holds the result
                // of the key, which EdtNbrCharsKeyUp looks at.
                if (event->type() == QEvent::KeyRelease)
                    EdtNbrCharsKeyUp();
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Says whether the key was used up. Escape is, even when the user then refuses to close.
bool TMain::FormKeyDown(int key)
{
    if (key == Qt::Key_Escape) {
        close();
        return true;
    }
    return false;
}

void TMain::btnQuitClick()
{
    close();
}

// ---- Other windows ---------------------------------------------------------------------------

void TMain::lblChoixModeClick()
{
    PreferencesClick();
}

// The dialog blocks until it is closed, and the controls are updated however it ended, since its
// result is not looked at.
void TMain::PreferencesClick()
{
    TPreferences dialog(m_workspace, this);
    dialog.exec();
    updateEngineControls();
}

void TMain::btnInfoClick()
{
    sorvane::info::showHelp(this);
}

void TMain::Apropos1Click()
{
    sorvane::info::showAbout(this);
}

void TMain::Licence1Click()
{
    sorvane::info::showLicence(this);
}

void TMain::CreditsClick()
{
    sorvane::info::showCredits(this);
}

// ---- Block-size field ------------------------------------------------------------------------

bool TMain::EdtNbrCharsKeyPress(const QString &typed)
{
    // Returns true to let the key through to the field.
    if (typed.isEmpty())
        return true; // a key without a character (arrows, Delete, Home) is not filtered
    if (typed == QStringLiteral("\b"))
        return true;
    // Compares with 0 to 9 directly, so digits of other scripts are refused, which a general digit
    // test would accept.
    if (typed.size() != 1 || typed.at(0) < QLatin1Char('0') || typed.at(0) > QLatin1Char('9'))
        return false;
    // At most four characters can be typed.
    const qsizetype kept = EdtNbrChars->text().size() - EdtNbrChars->selectedText().size();
    // The selected characters do not count because the typed one replaces them. With "1234" and
    // "23" selected, 4 - 2 = 2 are kept and the digit is accepted; with nothing selected, 4 are
    // kept and it is refused.
    return kept < 4;
}

// Keeps the capture button's caption in step with the field. Emptying the field brings back "500"
// at once, so the code that reads it does not meet an empty text from this path.
void TMain::EdtNbrCharsChange()
{
    if (EdtNbrChars->text().isEmpty()) {
        EdtNbrChars->setText(QStringLiteral("500"));
        return; // the change runs again for "500"
    }
    BtnCopy->setText(QStringLiteral("Capture de chaque bloc un à un de ") + EdtNbrChars->text() +
                     QStringLiteral(" caractères maximum"));
}

// A block size may not begin with zero. The test waits for the key's release because both typing
// and deleting can cause it: removing the 1 of "1050" leaves "050", which becomes "500".
void TMain::EdtNbrCharsKeyUp()
{
    if (EdtNbrChars->text().startsWith(QLatin1Char('0')))
        EdtNbrChars->setText(QStringLiteral("500"));
}

// ---- Capture and paste -----------------------------------------------------------------------

void TMain::BtnCopyClick()
{
    // Texts of 1 to 9 characters get their own message, with their length; from 10 on the capture
    // goes ahead.
    const qsizetype length = richEdBrut->textLength();
    if (length == 0) {
        platform::services().messageBox(this, QStringLiteral("Le contenu texte est vide."),
                                        QStringLiteral("Mode Trad"), platform::Icon::Information,
                                        platform::Buttons::Ok);
        return;
    }
    if (length < 10) {
        platform::services().messageBox(this,
                                        QStringLiteral("Avec seulement ") + QString::number(length) +
                                            QStringLiteral(" caractères, le contenu texte est quasi vide."),
                                        QStringLiteral("Mode Trad"), platform::Icon::Information,
                                        platform::Buttons::Ok);
        return;
    }
    sorvane::workspace::Workspace &ws = *m_workspace;
    // Mode Trad is tested first and wins if both flags are set. With neither set, the click does
    // nothing.
    if (ws.mirror.modeTrad) {
        ModeTrad();
        return;
    }
    if (ws.mirror.modeVadel) {
        // Must be cleared before each check: VerifConditionGetBoxCapture only raises this flag, so
        // an earlier refusal would otherwise block the captures that follow.
        ws.captureRefused = false;
        VerifConditionGetBoxCapture();
        if (!ws.captureRefused) {
            openCaptureWindow();
        }
    }
}

// Takes one block from the source text, remembers it, removes it from the editor and puts it on
// the clipboard.
void TMain::ModeTrad()
{
    using namespace sorvane::cutting;
    sorvane::workspace::Workspace &ws = *m_workspace;
    const CutOutcome outcome = cutSourceText(ws, Caller::ModeTrad, this, QStringLiteral("Mode Trad"));
    // Any outcome but a cut ends here, before the source, the last block and the clipboard are
    // touched by this method.
    if (outcome.kind != CutKind::Cut)
        return;
    // Stored before the removal because the callback reads it from the workspace. The local
    // outcome must not be used there, as the callback could outlive this call.
    ws.lastBlock = outcome.block;
    removeBlock(ws, ws.lastBlock.size(), [this, &ws] {
        // The box that hides the capture skips only this message; the block goes to the clipboard
        // either way. When shown, the message comes first, and the clipboard is filled once it is
        // closed.
        if (!CheckBoxCapture->isChecked())
            platform::services().messageBox(this, ws.lastBlock, capturedText(ws.lastBlock.size()),
                                            platform::Icon::None, platform::Buttons::Ok);
        platform::services().setClipboardText(ws.lastBlock);
    });
    m_translator->armClipboardWatch();
}

// Refuses a capture by raising the workspace's flag, and leaves it alone when the check passes.
// The caller reads the flag and is responsible for clearing it.
void TMain::VerifConditionGetBoxCapture()
{
    if (!sorvane::cutting::separatorInSpan(*m_workspace, this, QStringLiteral("Mode Vadel")))
        m_workspace->captureRefused = true;
}

void TMain::BtnPasteTradClick()
{
    // Read once into a local: the text that is checked is also the text that is appended, even if
    // the clipboard changes while a question is open.
    const QString clipboard = platform::services().clipboardText();
    if (clipboard.isEmpty()) {
        platform::services().messageBox(this, QStringLiteral("Le contenu de votre Presse-Papiers est vide."),
                                        QStringLiteral("Mode Trad"), platform::Icon::Information,
                                        platform::Buttons::Ok);
        return;
    }
    if (!sorvane::cutting::confirmUntranslatedPaste(*m_workspace, this, clipboard))
        return;
    sorvane::cutting::appendTranslation(*m_workspace, clipboard);
}

// Run just before the lower menu opens. Deleting, undoing and saving share one condition, that the
// result editor holds text.
void TMain::ppMenuBPopup()
{
    const bool hasText = richEdTrad->textLength() > 0;
    Supprimertoutletexte2->setEnabled(hasText);
    Annuler1->setEnabled(hasText);
    Enregistrer1->setEnabled(hasText);
}

// The clipboard is asked again at each opening, as other programs can change it at any time.
void TMain::ppMenuHPopup()
{
    Supprimertoutletexte1->setEnabled(richEdBrut->textLength() > 0);
    itemPaste->setEnabled(platform::services().clipboardHoldsText());
}

void TMain::Annuler1Click()
{
    if (richEdTrad)
        richEdTrad->undo();
}

// ---- Documents -----------------------------------------------------------------------------------

void TMain::btnOpenClick()
{
    sorvane::app::openDocument(*m_workspace);
}

void TMain::btnEnregistrerClick()
{
    sorvane::app::saveResult(*m_workspace);
}

bool TMain::VerifEcrasement()
{
    return sorvane::app::confirmOverwrite(*m_workspace);
}

void TMain::btnPasteClick()
{
    sorvane::app::pasteIntoSource(*m_workspace);
}

void TMain::Supprimertoutletexte1Click()
{
    sorvane::app::clearSource(*m_workspace);
}

void TMain::Supprimertoutletexte2Click()
{
    sorvane::app::clearResult(*m_workspace);
}

// ---- Statistics --------------------------------------------------------------------------------

void TMain::richEdBrutChange()
{
    // A large text is counted in the background: "…" until the count is known.
    const std::optional<int> lines = richEdBrut->knownLineCount();
    // Tests whether a count exists, not whether it is nonzero. The character count needs no such
    // wait and is shown at once.
    StatusBarBrut->setPanelText(0, lines ? sorvane::app::lineCountText(*lines)
                                         : sorvane::app::pendingLineCountText(richEdBrut->countProgress()));
    StatusBarBrut->setPanelText(1, sorvane::app::characterCountText(richEdBrut->textLength()));
}

void TMain::richEdTradChange()
{
    StatusBarTrad->setPanelText(0, sorvane::app::lineCountText(richEdTrad->lineCount()));
    StatusBarTrad->setPanelText(1, sorvane::app::characterCountText(richEdTrad->textLength()));
}

// Counts both whole texts on request, not on each edit. The upper editor's count is passed first,
// as the message takes them in that order.
void TMain::Compterlesmots1Click()
{
    const qsizetype upper = sorvane::app::countWords(richEdBrut->wholeText());
    const qsizetype lower = sorvane::app::countWords(richEdTrad->wholeText());
    platform::services().messageBox(this, sorvane::app::wordCountMessage(upper, lower),
                                    QStringLiteral("Nombre de mots"), platform::Icon::Information,
                                    platform::Buttons::Ok);
}

// ---- Cut preview and translation sites ------------------------------------------------------

void TMain::btnGetCursorMouseMove()
{
    sorvane::cutting::refreshPreviewHint(*m_workspace, btnGetCursor);
}

void TMain::btnGetCursorClick()
{
    sorvane::cutting::showCutPreview(*m_workspace);
}

// The list of sites has its own object, to which this handler and the three after it pass their
// events. It shares the workspace and the list widget given to it in the constructor.
void TMain::btnURLClick()
{
    m_sites->btnURLClick();
}

void TMain::lstBoxURLMouseMove()
{
    m_sites->lstBoxURLMouseMove();
}

void TMain::lstBoxURLClick()
{
    m_sites->lstBoxURLClick();
}

void TMain::richEdBrutMouseUp()
{
    m_sites->richEdBrutMouseUp();
}

void TMain::itemWebPageClick()
{
    sorvane::app::openProductPage(this);
}
