/*
 * Builds the main window of a block-by-block text tool and routes its events. The constructor
 * creates the tool bar, the body and the menus, hands their widgets to the shared Workspace, then
 * connects signals to slots that largely forward to helpers working on it. A capture starts in
 * BtnCopyClick, which picks a step from the text length, the mode and the blocks already taken;
 * replacing the source text whole resets that walk. Keys, drops and resizes come in through
 * eventFilter, installed on the application. Settings are read at the first show and written when
 * a close is accepted.
 */
#include "app/MainWindow.h"

#include "app/ClientLayout.h"
#include "app/DocumentCommands.h"
#include "app/EditMenu.h"
#include "app/EditorAppearance.h"
#include "app/RecentDocuments.h"
#include "app/ReviewMenu.h"
#include "app/SettingsBinding.h"
#include "app/SpellingBinding.h"
#include "app/StatusCounts.h"
#include "app/TranslationWiring.h"
#include "book/BookKeeper.h"
#include "capture/CaptureWindow.h"
#include "capture/TradCapture.h"
#include "cutting/BlockCounter.h"
#include "cutting/CaptureRequest.h"
#include "cutting/CutPreview.h"
#include "cutting/SourceCut.h"
#include "info/InfoWindows.h"
#include "platform/DesignFont.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "preferences/PreferencesDialog.h"
#include "settings/BlockSizeField.h"
#include "sites/SitesList.h"
#include "text/TextEditors.h"
#include "translation/Translator.h"
#include "widgets/BgrColor.h"
#include "widgets/ClickableLabel.h"
#include "widgets/EditorLooks.h"
#include "widgets/FramedPlacement.h"
#include "widgets/Hints.h"
#include "widgets/Icons.h"
#include "widgets/Keys.h"
#include "widgets/MouseMoves.h"
#include "widgets/ScreenReaderNames.h"
#include "widgets/StatusPanels.h"
#include "widgets/TextFit.h"
#include "widgets/UpDown.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDropEvent>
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
#include <QScopedValueRollback>
#include <QToolBar>
#include <QToolButton>

using sorvane::text::ResultEditor;
using sorvane::text::SourceEditor;
using sorvane::widgets::ClickableLabel;
using sorvane::widgets::colorFromBgr;
using sorvane::widgets::fontOf;
using sorvane::widgets::StatusPanels;
using sorvane::widgets::toolBarGap;
using sorvane::widgets::UpDown;
using sorvane::workspace::Workspace;
namespace platform = sorvane::platform;
using sorvane::platform::designFont;

// The order of the steps matters: widgets first, then the Workspace pointers to them, then the
// helpers that take the Workspace, then the connections, and FormCreate last. Objects made with
// this window as parent are deleted by Qt along with it; m_appearance is held by a unique_ptr
// instead.
TMain::TMain(const QString &programFolder, QWidget *parent)
    : QMainWindow(parent),
      m_programFolder(programFolder.isEmpty() ? sorvane::platform::programFolder() : programFolder),
      m_workspace(new sorvane::workspace::Workspace(this))
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Sorvane v ") + QStringLiteral(SORVANE_VERSION));
    setWindowIcon(sorvane::widgets::icon(QStringLiteral("sorvane")));
    // CustomizeWindowHint makes Qt take the listed title-bar parts as they are, so the window has
    // no maximise button, in keeping with its fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Set before the children are made: a child widget with no font of its own inherits this one.
    setFont(fontOf(designFont(), 8));

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("client"));
    // A fixed size sets the minimum and the maximum together. FormCreate lifts both when the
    // screen is too small for the window.
    central->setFixedSize(sorvane::app::kClientDesignSize);
    setCentralWidget(central);

    // buildMenus comes after buildBody because the standard edit entries are attached to
    // richEdBrut and richEdTrad, which buildBody creates.
    buildToolBar(central);
    buildBody(central);
    buildMenus();
    sorvane::workspace::Workspace &ws = *m_workspace;
    ws.mainWindow = this;
    // From here on the helpers reach the widgets through the Workspace alone, so these pointers
    // must be set before anything that takes ws is built or called.
    ws.source = richEdBrut;
    ws.sourceStatus = StatusBarBrut;
    ws.result = richEdTrad;
    ws.resultStatus = StatusBarTrad;
    ws.blockSizeField = EdtNbrChars;
    ws.modeCaption = lblChoixMode;
    ws.fontNameBox = EdtFontName;
    ws.fontSizeField = edtFontSize;
    // Each document opened is followed in its record, and may resume another day.
    m_book = new sorvane::book::BookKeeper(ws, sorvane::book::BookKeeper::defaultFolder(), this);
    // Set before the first document can be opened; buildRecentDocuments, next, dereferences m_book
    // as well.
    m_documents.book = m_book;
    buildRecentDocuments();
    m_review = new sorvane::app::ReviewMenu(ws, this, Options1, m_documents, this);
    m_spelling = new sorvane::app::SpellingBinding(ws, ppMenuB, this);
    m_appearance = std::make_unique<sorvane::app::EditorAppearance>(
        sorvane::app::EditorAppearance::Controls{this, richEdBrut, richEdTrad, EdtFontName, edtFontSize});
    // The controls and m_appearance must exist by now, since the slots connected here use them as
    // soon as a signal fires. The application-wide event filter also starts here.
    wireEvents();
    buildKeyboard();
    sorvane::widgets::nameControls(this, {{richEdBrut, QStringLiteral("Texte à traiter")},
                                          {richEdTrad, QStringLiteral("Texte traité")},
                                          {btnGetCursor, QStringLiteral("Aperçu du découpage")},
                                          {lstBoxURL, QStringLiteral("Sites proposant la traduction")}});
    // Keeps the design rectangle of the direct children of the client area as they stand now,
    // before any shrinking. layOutClientArea computes from these; a control added to the client
    // area after this loop is not in the list.
    for (QWidget *control : central->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        m_designPlaces.append({control, control->geometry()});
    // A file dropped anywhere on the window opens like a chosen one.
    setAcceptDrops(true);

    // The Workspace can thus show or hide the mode controls without knowing this window's widgets.
    connect(&ws, &sorvane::workspace::Workspace::tradControlsShown, this, &TMain::setModeControlsVisible);
    // Cut preview and translation sites.
    m_sites = new sorvane::sites::SitesList(ws, lstBoxURL, this);
    connect(btnURL, &QAction::triggered, this, &TMain::btnURLClick);
    connect(itemWebPage, &QAction::triggered, this, &TMain::itemWebPageClick);
    connect(btnGetCursor, &QToolButton::clicked, this, &TMain::btnGetCursorClick);
    sorvane::widgets::onMouseMove(btnGetCursor, [this] { btnGetCursorMouseMove(); });
    // The block counter and the step back follow the walk through the source text.
    m_counter = new sorvane::cutting::BlockCounter(ws, this);
    // Remembers which document the walk belongs to. The editor can be given another QTextDocument,
    // and comparing pointers is how the textChanged handler below finds out.
    m_walkDocument = richEdBrut->document();
    connect(itemAnnulerCapture, &QAction::triggered, this, &TMain::itemAnnulerCaptureClick);
    connect(&ws.walk, &sorvane::workspace::CaptureWalk::changed, this, &TMain::updateTakeBack);
    // A text replaced whole (Ctrl+A then a paste or typing) is a new text: its walk starts anew.
    const auto watchWholeReplace = [this](QTextDocument *doc) {
        // characterCount includes the final paragraph separator, so an empty document counts 1 and
        // a text of 10 characters counts 11.
        m_walkLength = doc->characterCount();
        // Qt reports the position, the characters removed and those added, but not the former
        // length, hence m_walkLength. With 10 characters the count before is 11: replacing them
        // whole removes at least 10 from position 0, which passes the test. Typing at the start
        // removes 0 and does not. Filling an empty document fails on before > 1, and a plain
        // deletion fails on added > 0. The pointer test ignores a document that the editor has
        // since left.
        connect(doc, &QTextDocument::contentsChange, this, [this, doc](int from, int removed, int added) {
            const int before = m_walkLength;
            m_walkLength = doc->characterCount();
            if (doc == m_walkDocument && from == 0 && added > 0 && before > 1 && removed >= before - 1)
                m_workspace->walk.reset();
        });
    };
    watchWholeReplace(richEdBrut->document());
    // A text the user puts in place of all (Ctrl+A then a paste, or a paste into an emptied
    // editor) is no longer the file's: its walk starts anew and the result follows the rule of a
    // pasted text when saved.
    connect(richEdBrut, &sorvane::text::SourceEditor::userNewText, this, [this] {
        // The two go together: the walk counts blocks of the old text, and sourceFormat describes
        // the file that text came from.
        m_workspace->walk.reset();
        m_workspace->sourceFormat.reset();
    });
    // A swapped document brings none of the contentsChange connections made on the old one, so the
    // new one gets its own watch and its own starting length, and the walk restarts. The lambda is
    // captured by value because the constructor's local is gone when this runs.
    connect(richEdBrut, &QPlainTextEdit::textChanged, this, [this, watchWholeReplace] {
        if (richEdBrut->document() != m_walkDocument) {
            m_walkDocument = richEdBrut->document();
            watchWholeReplace(richEdBrut->document());
            m_workspace->walk.reset();
        }
        updateTakeBack();
    });
    // The result's undo stops at the last block the walk took: say why Ctrl+Z does nothing.
    connect(richEdTrad, &sorvane::text::ResultEditor::nothingToUndo, this, [this] {
        // An empty reason means the walk is not what stops the undo, and then no report is shown.
        if (const QString why = m_workspace->walk.undoRefusal(); !why.isEmpty())
            m_workspace->setCaptureReport(why);
    });
    // An engine's translation taken back leaves the result: an edit at its end changes that.
    connect(richEdTrad, &QPlainTextEdit::textChanged, this, &TMain::updateTakeBack);
    // No signal has fired yet, so the entry's first state is set by hand.
    updateTakeBack();
    // Must follow the creation of m_counter, which the translator is told to follow, and of the
    // buttons and menu entries handed to the wiring.
    buildTranslation(central);
    // The client area keeps its size: the window cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Needs the widgets, the menus and m_appearance. What depends on the saved settings waits for
    // FormShow, at the first show.
    FormCreate();
}

TMain::~TMain()
{
    // The filter sits on the application, which outlives this window. Taking it off first keeps
    // eventFilter from running while the members and child widgets it uses are being destroyed.
    qApp->removeEventFilter(this);
}

// The order of the calls is the order of the buttons from left to right. The block-size field, its
// arrows and the two buttons beside them are children of the client area, placed by coordinates
// over the right end of the bar.
void TMain::buildToolBar(QWidget *central)
{
    StandardToolBar = new QToolBar(central);
    StandardToolBar->setObjectName(QStringLiteral("StandardToolBar"));
    StandardToolBar->setMovable(false);
    StandardToolBar->setFloatable(false);
    StandardToolBar->setIconSize(QSize(20, 20));
    StandardToolBar->setContentsMargins(4, 0, 0, 0);

    // Returns the QAction, not the button: visibility, shortcut and triggered signal are handled
    // on the action, and widgetForAction gives the button when it is needed.
    const auto addButton = [this](const char *name, const char *iconName, const QString &hint) {
        return sorvane::widgets::addToolButton(StandardToolBar, name, iconName, hint);
    };
    btnQuit = addButton("btnQuit", "quit", QStringLiteral(" Quitter "));
    StandardToolBar->addWidget(toolBarGap(20, false, StandardToolBar));
    btnOpen = addButton("btnOpen", "open", QStringLiteral(" Ouvrir "));
    // The gap is kept as an action because a tool bar shows or hides an added widget through its
    // action. setModeControlsVisible hides it with btnURL, so no double gap is left.
    separ12 = StandardToolBar->addWidget(toolBarGap(20, false, StandardToolBar));
    separ12->setObjectName(QStringLiteral("separ12"));
    btnURL = addButton("btnURL", "sites", QStringLiteral(" Sites proposant la traduction "));
    StandardToolBar->addWidget(toolBarGap(20, false, StandardToolBar));

    const sorvane::widgets::FontSizeField size = sorvane::widgets::addFontSizeField(StandardToolBar);
    edtFontSize = size.field;
    UpDown1 = size.arrows;
    StandardToolBar->addWidget(toolBarGap(8, true, StandardToolBar));
    EdtFontName = sorvane::widgets::addFontBox(StandardToolBar);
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
    StandardToolBar->setGeometry(0, 0, 600, 30);

    EdtNbrChars = new QLineEdit(sorvane::settings::defaultBlockSizeText(), central);
    EdtNbrChars->setObjectName(QStringLiteral("EdtNbrChars"));
    EdtNbrChars->setGeometry(534, 5, 41, 24);
    EdtNbrChars->setFont(fontOf(designFont(), 10));
    EdtNbrChars->setToolTip(QStringLiteral(" Sélection du nombre de caractères des blocs de texte "));
    // Pasted text is held to digits and four characters like typed text; a paste that breaks
    // the rule is refused whole. Texts set by the program (the spin arrows) are kept as they are.
    EdtNbrChars->setValidator(
        new QRegularExpressionValidator(sorvane::settings::pastedBlockSizePattern(), EdtNbrChars));
    // The arrows work on the field's text within the smallest and largest block size, so a step
    // ends up in EdtNbrCharsChange like a typed change.
    UpDown2 = new UpDown(EdtNbrChars, sorvane::settings::kSmallestBlockSize,
                         sorvane::settings::kLargestBlockSize, sorvane::settings::kDefaultBlockSize, central);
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
    // The bar covers x 0 to 600 while the field starts at 534, so these controls overlap it and
    // must be above it to be seen and clicked.
    for (QWidget *w : {static_cast<QWidget *>(EdtNbrChars), static_cast<QWidget *>(UpDown2),
                       static_cast<QWidget *>(btnGetCursor), static_cast<QWidget *>(btnInfo)})
        w->raise();
}

void TMain::buildBody(QWidget *central)
{
    // The caption starts from the same default text as EdtNbrChars, so the two agree before any
    // change. Later captions come from EdtNbrCharsChange.
    BtnCopy = new QPushButton(QStringLiteral("Capturer un à un chaque bloc basé sur ") +
                                  sorvane::settings::defaultBlockSizeText() + QStringLiteral(" caractères"),
                              central);
    BtnCopy->setObjectName(QStringLiteral("BtnCopy"));
    BtnCopy->setGeometry(3, 38, 669, 25);
    BtnCopy->setFont(fontOf(designFont(), 11));
    // A width change must refit the caption; eventFilter does that on the button's Resize event.
    BtnCopy->installEventFilter(this);

    CheckBoxCapture = new QCheckBox(central);
    CheckBoxCapture->setObjectName(QStringLiteral("CheckBoxCapture"));
    // The style's indicator may be larger than 13 x 13: the box takes the size it needs, centred
    // on its place, so it is drawn whole.
    const QSize box = CheckBoxCapture->sizeHint().expandedTo(QSize(13, 13));
    // Centring example: an indicator of 19 x 17 gives x = 9 + (13 - 19) / 2 = 6 and y = 44 + (13 -
    // 17) / 2 = 42, so its middle stays at 15.5 across, the same as for a 13 x 13 box at 9.
    // expandedTo above keeps the size from falling under 13 x 13.
    CheckBoxCapture->setGeometry(9 + (13 - box.width()) / 2, 44 + (13 - box.height()) / 2, box.width(),
                                 box.height());
    CheckBoxCapture->setToolTip(QStringLiteral(" Ne pas montrer la capture "));
    // The box lies over the left end of BtnCopy; without a filled background the button's face
    // would show through around the indicator.
    CheckBoxCapture->setAutoFillBackground(true);
    CheckBoxCapture->setBackgroundRole(QPalette::Base);
    CheckBoxCapture->raise();

    richEdBrut = new SourceEditor(central);
    richEdBrut->setObjectName(QStringLiteral("richEdBrut"));
    richEdBrut->setGeometry(3, 64, 668, 281);
    richEdBrut->setFont(fontOf(designFont(), 12));
    richEdBrut->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // colorFromBgr takes the bytes in the order blue, green, red: 0x0000FFFF is yellow and
    // 0x00A00000 a dark blue. Reading them as RGB would swap red and blue.
    sorvane::app::setEditorColors(richEdBrut, colorFromBgr(0x0000FFFF), colorFromBgr(0x00A00000));

    lstBoxURL = new QListWidget(central);
    lstBoxURL->setObjectName(QStringLiteral("lstBoxURL"));
    // Lies over the top of the source editor (y 64 for both). Being created after the editor under
    // the same parent, it is stacked above it, and it stays hidden until asked for.
    lstBoxURL->setGeometry(123, 64, 423, 121);
    lstBoxURL->setFont(fontOf(designFont(), 11));
    {
        QPalette palette = lstBoxURL->palette();
        palette.setColor(QPalette::Base, colorFromBgr(0x00DFEFFD));
        palette.setColor(QPalette::Text, Qt::black);
        lstBoxURL->setPalette(palette);
    }
    lstBoxURL->hide();

    StatusBarBrut = new StatusPanels({110, 135, 250}, central);
    StatusBarBrut->setObjectName(QStringLiteral("StatusBarBrut"));
    StatusBarBrut->setGeometry(3, 344, 669, 22);

    lblChoixMode = new ClickableLabel(QStringLiteral("Mode"), central);
    lblChoixMode->setObjectName(QStringLiteral("lblChoixMode"));
    lblChoixMode->setGeometry(0, 372, 673, 24);
    lblChoixMode->setAlignment(Qt::AlignCenter);
    // Plain text, so a caption holding characters such as < or & is shown as written rather than
    // read as rich text.
    lblChoixMode->setTextFormat(Qt::PlainText);
    {
        QFont font = fontOf(designFont(), 12);
        font.setBold(true);
        lblChoixMode->setFont(font);
        // The navy or light blue choice needs the label to exist. changeEvent calls the same
        // method when the application's palette changes.
        paintModeCaption();
    }
    lblChoixMode->setCursor(Qt::PointingHandCursor);
    lblChoixMode->setToolTip(
        QStringLiteral(" Clic ici afin d'aller directement en \"Options > Préférences\" "));

    BtnPasteTrad = new QPushButton(QStringLiteral("Coller un à un chaque bloc traité"), central);
    BtnPasteTrad->setObjectName(QStringLiteral("BtnPasteTrad"));
    BtnPasteTrad->setGeometry(3, 414, 669, 25);
    BtnPasteTrad->setFont(fontOf(designFont(), 11));

    richEdTrad = new ResultEditor(central);
    richEdTrad->setObjectName(QStringLiteral("richEdTrad"));
    richEdTrad->setGeometry(3, 440, 668, 165);
    richEdTrad->setFont(fontOf(designFont(), 12));
    sorvane::app::setEditorColors(richEdTrad, colorFromBgr(0x00FFFFFF), colorFromBgr(0x00004A4A));

    btnEnregistrer = new QPushButton(QStringLiteral("Enregistrer sous..."), central);
    btnEnregistrer->setObjectName(QStringLiteral("btnEnregistrer"));
    btnEnregistrer->setGeometry(3, 604, 669, 25);
    btnEnregistrer->setFont(fontOf(designFont(), 10));
    btnEnregistrer->setToolTip(QStringLiteral("Enregistrer sous..."));
    btnEnregistrer->setIcon(sorvane::widgets::icon(QStringLiteral("save")));

    StatusBarTrad = new StatusPanels({110}, central);
    StatusBarTrad->setObjectName(QStringLiteral("StatusBarTrad"));
    StatusBarTrad->setGeometry(3, 629, 669, 22);
}

void TMain::buildMenus()
{
    // The name becomes the action's object name, by which an entry can be found at run time; the
    // caption is free to change without breaking such a search.
    const auto addEntry = [](QMenu *menu, const char *name, const QString &caption, const char *iconName) {
        QAction *action = menu->addAction(sorvane::widgets::icon(QString::fromLatin1(iconName)), caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    const auto addSeparator = [](QMenu *menu, const char *name) {
        menu->addSeparator()->setObjectName(QString::fromLatin1(name));
    };

    // The mnemonics are the only mark added to the menus' texts.
    Options1 = menuBar()->addMenu(QStringLiteral("&Options"));
    Options1->setObjectName(QStringLiteral("Options1"));
    Preferences = addEntry(Options1, "Preferences", QStringLiteral("&Préférences"), "preferences");
    Compterlesmots1 = addEntry(Options1, "Compterlesmots1", QStringLiteral("&Compter les mots"), "count");

    // The menu's own text is the question mark, and the ampersand before it makes it the mnemonic.
    N1 = menuBar()->addMenu(QStringLiteral("&?"));
    N1->setObjectName(QStringLiteral("N1"));
    Apropos1 = addEntry(N1, "Apropos1", QStringLiteral("&A propos..."), "about");
    Licence1 = addEntry(N1, "Licence1", QStringLiteral("&Licence"), "licence");
    Credits = addEntry(N1, "Credits", QStringLiteral("C&redits"), "credits");
    itemRaccourcis = addEntry(N1, "itemRaccourcis", QStringLiteral("Raccourcis &clavier"), "info");
    addSeparator(N1, "N2");
    itemWebPage = addEntry(N1, "itemWebPage", QStringLiteral("Sorvane sur le &Web"), "sites");

    ppMenuH = new QMenu(this);
    ppMenuH->setObjectName(QStringLiteral("ppMenuH"));
    itemPaste =
        addEntry(ppMenuH, "itemPaste", QStringLiteral("Coller directement un texte à traiter"), "paste");
    addSeparator(ppMenuH, "N3");
    Supprimertoutletexte1 =
        addEntry(ppMenuH, "Supprimertoutletexte1", QStringLiteral("Supprimer tout le texte"), "clear");
    // This object name is searched for in src/app/MainTranslation.cpp, which shows the separator
    // when an engine is set and hides it otherwise. Renaming it here would break that search in
    // silence.
    addSeparator(ppMenuH, "N6");
    itemAnnulerCapture =
        addEntry(ppMenuH, "itemAnnulerCapture", QStringLiteral("Annuler la dernière capture"), "undo");
    itemAnnulerCapture->setShortcut(sorvane::widgets::keys::takeBack());
    // Context menus hide shortcuts on some platforms and styles; this asks for the key to be shown
    // there too.
    itemAnnulerCapture->setShortcutVisibleInContextMenu(true);
    // Qt menus ignore their entries' tool tips unless this is set.
    ppMenuH->setToolTipsVisible(true);
    addAction(itemAnnulerCapture); // the shortcut works with the menu closed
    // Shown only while a translation engine is set.
    itemTraduireTout =
        addEntry(ppMenuH, "itemTraduireTout", QStringLiteral("Traduire tout le texte"), "translate");

    // The result editor's menu. Like ppMenuH it is only built here; FormCreate connects it to the
    // editor's context-menu request, and ppMenuBPopup sets its entries at each opening.
    ppMenuB = new QMenu(this);
    ppMenuB->setObjectName(QStringLiteral("ppMenuB"));
    Enregistrer1 = addEntry(ppMenuB, "Enregistrer1", QStringLiteral("Enregistrer sous..."), "save");
    addSeparator(ppMenuB, "N5");
    Annuler1 = addEntry(ppMenuB, "Annuler1", QStringLiteral("Annuler"), "undo");
    addSeparator(ppMenuB, "N4");
    Supprimertoutletexte2 =
        addEntry(ppMenuB, "Supprimertoutletexte2", QStringLiteral("Supprimer tout le texte"), "clear");

    // Then what every editor offers.
    sorvane::app::addStandardEditEntries(ppMenuH, richEdBrut);
    // The result menu's own "Annuler" undoes in the result editor already.
    sorvane::app::addStandardEditEntries(ppMenuB, richEdTrad, sorvane::app::EditEntries::WithoutUndo);
}

// Runs after the tool bar, the body and the menus are built, since it changes the hints and
// shortcuts of controls from all three.
void TMain::buildKeyboard()
{
    namespace keys = sorvane::widgets::keys;
    // Each key is named beside its menu entry or in its button's hint.
    const auto hintKey = [this](QAction *action, const QKeySequence &key) {
        // For actions on StandardToolBar only: widgetForAction gives null for another action, and
        // the last line uses its result directly. The hint is built from the action's tool tip and
        // set on both the action and its button, so the two read the same.
        action->setShortcut(key);
        const QString hint = keys::hintWithKey(action->toolTip(), key);
        action->setToolTip(hint);
        StandardToolBar->widgetForAction(action)->setToolTip(hint);
    };
    hintKey(btnQuit, keys::quit());
    hintKey(btnOpen, keys::open());
    btnInfo->setToolTip(keys::hintWithKey(btnInfo->toolTip(), keys::help()));
    btnEnregistrer->setToolTip(keys::hintWithKey(btnEnregistrer->toolTip(), keys::save()));
    // The result's save is the button and the menu entry; the entry shows the key.
    saveShortcut = new QAction(this);
    saveShortcut->setObjectName(QStringLiteral("saveShortcut"));
    saveShortcut->setShortcut(keys::save());
    // An action's shortcut works only once the action belongs to a widget. Adding it to the window
    // makes the key work wherever the focus is in the window.
    addAction(saveShortcut);
    connect(saveShortcut, &QAction::triggered, this, &TMain::btnEnregistrerClick);
    Enregistrer1->setShortcut(saveShortcut->shortcut());
    // The menu entry and saveShortcut carry the same key. If both were active across the window,
    // Qt would find the key ambiguous and trigger neither; limited to its own widget, the entry
    // shows the key while saveShortcut does the work.
    Enregistrer1->setShortcutContext(Qt::WidgetShortcut);
    helpShortcut = new QAction(this);
    helpShortcut->setObjectName(QStringLiteral("helpShortcut"));
    helpShortcut->setShortcut(keys::help());
    addAction(helpShortcut);
    connect(helpShortcut, &QAction::triggered, this, &TMain::btnInfoClick);

    // The buttons' own keys, named in their hints. Held by the window, since a button's own
    // shortcut is replaced whenever its caption changes; a hidden button's key does nothing.
    const auto keyFor = [this](QPushButton *button, const QKeySequence &key) {
        auto *action = new QAction(this);
        // Gives names such as BtnCopyShortcut and BtnPasteTradShortcut.
        action->setObjectName(button->objectName() + QStringLiteral("Shortcut"));
        action->setShortcut(key);
        addAction(action);
        // The button is the receiver, so the connection ends with the button and the lambda cannot
        // run on a deleted one.
        connect(action, &QAction::triggered, button, [button] {
            // Since the window holds the key, the button's state must be tested here. When
            // setModeControlsVisible(false) has hidden BtnPasteTrad, for example, its key does
            // nothing.
            if (button->isVisible() && button->isEnabled())
                button->click();
        });
        // This replaces the tool tip instead of adding to it. The two buttons passed here have had
        // no hint set before.
        button->setToolTip(QStringLiteral(" Raccourci clavier : ") + keys::shown(key) + QLatin1Char(' '));
    };
    keyFor(BtnCopy, keys::capture());
    keyFor(BtnPasteTrad, keys::paste());

    // Every tool-bar button is reached with Tab, like the other controls.
    for (QAction *action : StandardToolBar->actions()) {
        // The bar also holds gaps, the font box and the size field; the cast leaves those out.
        // TabFocus rather than StrongFocus means a mouse click on a button leaves the focus in the
        // editor.
        if (auto *button = qobject_cast<QToolButton *>(StandardToolBar->widgetForAction(action)))
            button->setFocusPolicy(Qt::TabFocus);
    }
}

// Connected before the settings are read at the first show, so a value put into a connected field
// then goes through the same handlers as one typed by the user.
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
    connect(itemRaccourcis, &QAction::triggered, this, &TMain::itemRaccourcisClick);

    connect(EdtNbrChars, &QLineEdit::textChanged, this, &TMain::EdtNbrCharsChange);
    connect(BtnCopy, &QPushButton::clicked, this, &TMain::BtnCopyClick);
    connect(BtnPasteTrad, &QPushButton::clicked, this, &TMain::BtnPasteTradClick);
    connect(Annuler1, &QAction::triggered, this, &TMain::Annuler1Click);

    // Three signals share one handler because the line count can arrive apart from the text
    // change, and in steps; each arrival redraws the source counts.
    connect(richEdBrut, &QPlainTextEdit::textChanged, this, &TMain::richEdBrutChange);
    connect(richEdBrut, &SourceEditor::lineCountChanged, this, &TMain::richEdBrutChange);
    connect(richEdBrut, &SourceEditor::lineCountProgressed, this, &TMain::richEdBrutChange);
    connect(richEdTrad, &ResultEditor::lineCountChanged, this,
            [this] { sorvane::app::showResultLineCount(*m_workspace); });
    connect(richEdTrad, &QPlainTextEdit::textChanged, this, &TMain::richEdTradChange);

    // activated fires when the user picks an entry, not when the program sets one, so choosing the
    // first entry in FormCreate does not run the font change.
    connect(EdtFontName, &QFontComboBox::activated, this, &TMain::EdtFontNameChange);
    connect(edtFontSize, &QLineEdit::textChanged, this, &TMain::edtFontSizeChange);
    // Both signals are needed: a selection can change while the caret stays put, as when Ctrl+A is
    // pressed with the caret already at the end.
    connect(richEdBrut, &QPlainTextEdit::cursorPositionChanged, this, &TMain::richEdBrutSelectionChange);
    connect(richEdBrut, &QPlainTextEdit::selectionChanged, this, &TMain::richEdBrutSelectionChange);
    connect(btnColorFontH, &QAction::triggered, this, &TMain::btnColorFontHClick);
    connect(btnColorBackH, &QAction::triggered, this, &TMain::btnColorBackHClick);
    connect(btnColorFontB, &QAction::triggered, this, &TMain::btnColorFontBClick);
    connect(btnColorBackB, &QAction::triggered, this, &TMain::btnColorBackBClick);

    connect(btnOpen, &QAction::triggered, this, &TMain::btnOpenClick);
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
    // When the design font cannot be shown in the box, the first entry is taken so that the box is
    // not left without a choice.
    if (!m_appearance->showFontInBox(QFont(designFont())))
        EdtFontName->setCurrentIndex(0);

    // The size the tool bar shows, so the first move of the caret does not change it.
    richEdBrut->setFont(fontOf(designFont(), edtFontSize->text().toInt()));

    // The first state only. ppMenuHPopup asks again each time the menu opens.
    itemPaste->setEnabled(platform::services().clipboardHoldsText());

    // Centred by its outer size; on a small or highly scaled screen it shrinks to fit and the
    // client area gives up its fixed size, the editors taking what there is.
    sorvane::widgets::placeWhenFramed(this, {}, [this] {
        // The minimum and maximum still equal the design size at this point, so both must change
        // before the client area can shrink. Its Resize event then reaches eventFilter, which
        // calls layOutClientArea.
        centralWidget()->setMinimumSize(QSize(200, 200));
        centralWidget()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    });

    // With this policy Qt sends customContextMenuRequested in place of opening the editor's
    // built-in menu. The position is in the editor's coordinates and must be mapped to the screen
    // for exec.
    richEdBrut->setContextMenuPolicy(Qt::CustomContextMenu);
    // Each time a menu opens, however it is opened, its entries follow the editor.
    connect(ppMenuH, &QMenu::aboutToShow, this, &TMain::ppMenuHPopup);
    connect(ppMenuB, &QMenu::aboutToShow, this, &TMain::ppMenuBPopup);
    connect(richEdBrut, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { ppMenuH->exec(richEdBrut->mapToGlobal(pos)); });
    richEdTrad->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(richEdTrad, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { ppMenuB->exec(richEdTrad->mapToGlobal(pos)); });
}

// Places the recorded controls from their design rectangles and the present client size. Starting
// from the design, not from the current places, keeps rounding from adding up over repeated
// resizes and brings the full layout back if the size returns.
void TMain::layOutClientArea()
{
    using sorvane::app::ClientPart;
    const QSize size = centralWidget()->size();
    for (const auto &[control, design] : std::as_const(m_designPlaces)) {
        // The tool bar and the two editors have rules of their own; the remaining controls share
        // the rule for ClientPart::Other.
        const ClientPart part = control == StandardToolBar ? ClientPart::ToolBar
                                : control == richEdBrut    ? ClientPart::SourceEditor
                                : control == richEdTrad    ? ClientPart::ResultEditor
                                                           : ClientPart::Other;
        control->setGeometry(sorvane::app::clientPlace(part, design, size));
    }
}

// The way in for a dropped file. It leaves m_documents.resumeWithoutAsking as it is, whereas
// openRecentDocument sets it first.
void TMain::openDocumentFile(const QString &path)
{
    sorvane::app::openDocumentFile(*m_workspace, m_documents, path);
}

// Returns true when the event carried a file and has been dealt with. The cast is valid for
// DragEnter, DragMove and Drop alone, whose classes all derive from QDropEvent, so the caller must
// test the type first.
bool TMain::handleDrop(QEvent *event)
{
    auto *drop = static_cast<QDropEvent *>(event);
    const QString file = sorvane::app::droppedFile(drop->mimeData());
    // Anything else (a text, a web address) is the editors' own business.
    if (file.isEmpty())
        return false;
    // The copy action is set before accept(), so the source of the drag is told of a copy and has
    // no reason to remove the file as it would after a move.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // DragEnter and DragMove get this far too: they must be accepted for a drop to be possible,
    // but the file is opened on the drop itself.
    if (event->type() == QEvent::Drop)
        openDocumentFile(file);
    // The event stops here, so an editor under the pointer does not insert the file's address as
    // text.
    return true;
}

void TMain::paintModeCaption()
{
    // The strip is the window's own colour; its navy text turns light blue on a dark window.
    QPalette palette = QApplication::palette(lblChoixMode);
    // Lightness runs from 0 to 255. A window grey of 240 gives navy text; one of 32 counts as dark
    // and gives light blue. The palette is taken from the application, not from the label, so a
    // colour set by an earlier call does not influence the test.
    const bool dark = palette.color(QPalette::Window).lightness() < 128;
    palette.setColor(QPalette::WindowText, dark ? QColor(0x9C, 0xC8, 0xFF) : colorFromBgr(0x00800000));
    lblChoixMode->setPalette(palette);
    lblChoixMode->setAutoFillBackground(false);
}

void TMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // The pointer test covers a palette change that comes before buildBody has made the label.
    if (event->type() == QEvent::ApplicationPaletteChange && lblChoixMode)
        paintModeCaption();
}

void TMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // A window is shown again after being hidden or minimised. Without this flag the settings
    // would be read again then and overwrite what the user has changed since the start.
    if (!m_shown) {
        m_shown = true;
        FormShow();
        // The show handler gives some controls their design widths: a client area shrunk to fit
        // the screen when the window was shown lays them out again.
        if (centralWidget()->size() != QSize(674, 654))
            layOutClientArea();
    }
}

void TMain::FormShow()
{
    // Comes first: the notification and the engine controls that follow depend on the settings
    // just read.
    INI_Read_Show();
    m_workspace->notifySettingsChanged();
    updateEngineControls();
    sorvane::widgets::hints::setHintSettings(0, 15000, colorFromBgr(0x00FFFFF0));
    sorvane::app::showPanelCaptions(*m_workspace);
    // The focus starts in the source editor: on the first tool-bar button, Space would quit.
    richEdBrut->setFocus();
}

void TMain::closeEvent(QCloseEvent *event)
{
    // The question comes before FormClose, so a refused close writes no settings and does not
    // finish the book. ignore() is what keeps the window open.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

bool TMain::FormCloseQuery()
{
    // With both editors empty there is nothing to lose, so the window closes without a question.
    if (richEdBrut->textLength() == 0 && richEdTrad->textLength() == 0)
        return true;
    // The last argument, 1, is the same one ModeTrad passes to make Non the default, so a hurried
    // Enter does not quit.
    const platform::Button answer = platform::services().messageBox(
        this, QStringLiteral("Existe encore du texte :\r\n\r\nsouhaitez-vous vraiment quitter ?"),
        QStringLiteral("Quitter ?"), platform::Icon::Warning, platform::Buttons::YesNoCancel, 1);
    // Yes is the one answer that quits; Non and Annuler both keep the window.
    return answer == platform::Button::Yes;
}

void TMain::FormClose()
{
    INI_Write_Close();
    // The day's pairs are on disk before the program goes; the record stays for another day.
    m_book->finish();
}

// Needs m_book, Options1 and btnOpen, so it runs after the menus, the tool bar and the book keeper
// are made.
void TMain::buildRecentDocuments()
{
    m_recent = new sorvane::app::RecentDocuments(
        *m_book, [this](const QString &path) { openRecentDocument(path); }, this);
    // One QMenu serves both places, so the Options entry and the open button's arrow show the same
    // list without any copying.
    Options1->addMenu(m_recent->menu());
    // The open button keeps its click; its arrow shows the same list. The menu is the button's,
    // not the action's: an action's menu would take the place of the Options entry.
    if (auto *button = qobject_cast<QToolButton *>(StandardToolBar->widgetForAction(btnOpen))) {
        button->setMenu(m_recent->menu());
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

void TMain::openRecentDocument(const QString &path)
{
    // The flag is set inside the command, just before the opening that reads m_documents.
    // runSourceCommand leaves the walk alone if the opening has restarted it, which keeps a
    // resumed walk in place.
    runSourceCommand([this, path] {
        m_documents.resumeWithoutAsking = true;
        sorvane::app::openDocumentFile(*m_workspace, m_documents, path);
    });
}

// Called for events of objects throughout the application, so each test must first narrow down the
// object or the window. Returning true stops the event before its target sees it; false, from the
// base class, lets it go on.
bool TMain::eventFilter(QObject *watched, QEvent *event)
{
    // The client area's size changes when the window has been shrunk to fit the screen, and the
    // recorded controls must follow.
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        layOutClientArea();
    // Narrowed beside the engine's button, or widened again: the caption fits all the same.
    if (watched == BtnCopy && event->type() == QEvent::Resize)
        fitCaptureCaption();
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
        event->type() == QEvent::Drop) {
        // Events also pass through objects that are not widgets, such as the native window, and
        // the cast leaves those out. The window() test keeps dialogs out, since they are windows
        // of their own.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == this && handleDrop(event))
            return true;
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto *widget = qobject_cast<QWidget *>(watched);
        const auto *key = static_cast<QKeyEvent *>(event);
        // Without this test, Escape pressed in a dialog would also ask the main window to close.
        if (widget && widget->window() == this) {
            // Tested on the press only; acting on the release as well would run each command twice
            // for one stroke.
            if (event->type() == QEvent::KeyPress && FormKeyDown(key->key()))
                return true;
            // Tab types a tab in the editors; Ctrl+Tab and Ctrl+Shift+Tab leave them.
            const bool tabKey = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            // Qt usually reports Shift+Tab as Key_Backtab, but Key_Tab with the Shift modifier is
            // allowed for too. Either one means backwards.
            if (event->type() == QEvent::KeyPress && tabKey && (key->modifiers() & Qt::ControlModifier) &&
                (watched == richEdBrut || watched == richEdTrad)) {
                const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
                // Moves the focus along the tab order. Returning true then keeps the editor from
                // also typing a tab.
                focusNextPrevChild(forward);
                return true;
            }
            if (watched == EdtNbrChars) {
                // Tab and Shift+Tab move the focus; they are not typed characters.
                const bool focusKey = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
                // A refused character is swallowed here, before the field can insert it. Focus
                // keys skip the test, otherwise a refused Tab would trap the focus in the field.
                if (event->type() == QEvent::KeyPress && !focusKey && !EdtNbrCharsKeyPress(key->text()))
                    return true;
                // The release is not swallowed: the field's text is corrected and the event then
                // continues on its way.
                if (event->type() == QEvent::KeyRelease)
                    EdtNbrCharsKeyUp();
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Returns true when the key has been used and must go no further.
bool TMain::FormKeyDown(int key)
{
    // close() leads to closeEvent, so Escape asks the same question about remaining text as the
    // quit button.
    if (key == Qt::Key_Escape) {
        close();
        return true;
    }
    // F10 reaches the menu bar, as on every desktop.
    if (key == Qt::Key_F10) {
        // The bar works with actions, hence menuAction(), the bar's own entry for the Options
        // menu.
        menuBar()->setActiveAction(Options1->menuAction());
        return true;
    }
    return false;
}

void TMain::btnQuitClick()
{
    // Closing the window, rather than quitting the application, makes closeEvent run, with its
    // question and its saving of the settings.
    close();
}

// ---- Other windows ---------------------------------------------------------------------------

void TMain::lblChoixModeClick()
{
    PreferencesClick();
}

void TMain::PreferencesClick()
{
    TPreferences dialog(m_workspace, this);
    dialog.exec();
    // Done whatever way the dialog ended, so nothing here depends on its result. The engine
    // controls are updated as well, since the engine and the mode decide whether they show.
    m_workspace->notifySettingsChanged();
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

void TMain::itemRaccourcisClick()
{
    platform::services().messageBox(this, sorvane::widgets::keys::shortcutsText(),
                                    QStringLiteral("Raccourcis clavier"), platform::Icon::Information,
                                    platform::Buttons::Ok);
}

void TMain::CreditsClick()
{
    sorvane::info::showCredits(this);
}

// ---- Block-size field ------------------------------------------------------------------------

bool TMain::EdtNbrCharsKeyPress(const QString &typed)
{
    // The selection's length is passed because a typed character replaces it. With 1500 in the
    // field and nothing selected the helper gets 4 and 0, a full field; with the four digits
    // selected it gets 4 and 4, which leaves room.
    return sorvane::settings::blockSizeKeyAccepted(typed, EdtNbrChars->text().size(),
                                                   EdtNbrChars->selectedText().size());
}

void TMain::EdtNbrCharsChange()
{
    const QString text = sorvane::settings::blockSizeAfterChange(EdtNbrChars->text());
    if (text != EdtNbrChars->text()) {
        // setText fires textChanged and runs this method again. The recursion ends because of the
        // comparison above, provided that correcting an already corrected text leaves it
        // unchanged.
        EdtNbrChars->setText(text);
        return; // the change runs again for the new text
    }
    // Reached once the text needs no correction, so the button does not show a number that is
    // about to be replaced.
    BtnCopy->setText(sorvane::settings::captureCaption(text));
    fitCaptureCaption();
}

// Called when the caption changes and when the button's width does. The two controls share a
// parent, so their coordinates can be subtracted: a 13 x 13 box at x 9 has its right edge at 21,
// and with the button at x 3 the margin is 21 - 3 + 2 = 20 pixels. 11 is the point size the
// caption has in buildBody.
void TMain::fitCaptureCaption()
{
    // The check box on its left edge takes room on each side of the centred caption.
    sorvane::widgets::fitCaption(BtnCopy, 11, CheckBoxCapture->geometry().right() - BtnCopy->x() + 2);
}

// A second correction, made when the key is released rather than at each change, so a value can
// stay incomplete while it is being typed. A corrected text passes through EdtNbrCharsChange and
// updates the caption too.
void TMain::EdtNbrCharsKeyUp()
{
    const QString text = sorvane::settings::blockSizeAfterKeyUp(EdtNbrChars->text());
    if (text != EdtNbrChars->text())
        EdtNbrChars->setText(text);
}

// ---- Capture and paste -----------------------------------------------------------------------

void TMain::BtnCopyClick()
{
    // While a document is loading, the text in the editor is not yet the one to cut, so the
    // capture is refused before anything is read.
    if (sorvane::app::refusedWhileLoading(*m_workspace))
        return;
    using sorvane::cutting::CaptureStep;
    sorvane::workspace::Workspace &ws = *m_workspace;
    // The decision is taken from plain values: the text length, the two mode flags and the number
    // of blocks taken. The switch below only carries it out.
    const sorvane::cutting::CaptureRequest request = sorvane::cutting::captureRequest(
        richEdBrut->textLength(), ws.mirror.modeTrad, ws.mirror.modeVadel, ws.walk.taken());
    switch (request.step) {
    case CaptureStep::Refuse:
        platform::services().messageBox(this, request.message, QStringLiteral("Mode Trad"),
                                        platform::Icon::Information, platform::Buttons::Ok);
        return;
    case CaptureStep::ModeTrad:
        ModeTrad();
        return;
    case CaptureStep::ModeVadel:
        // The check that follows can set this flag but does not clear it. Left over from an
        // earlier refusal, it would keep the capture window from opening.
        ws.captureRefused = false;
        VerifConditionGetBoxCapture();
        if (!ws.captureRefused)
            sorvane::app::openCaptureWindow(ws, lstBoxURL, this, m_spelling);
        return;
    // No message here: a press that calls for nothing is ignored quietly.
    case CaptureStep::Nothing:
        return;
    }
}

// Takes the next block for translation. A chained capture, started by the translator, skips both
// the question and the capture box; a capture by hand shows the box unless CheckBoxCapture is
// ticked. The awaited flag is passed on so that the earlier answer keeps its turn before the new
// one.
void TMain::ModeTrad()
{
    // The site's answer for the last block may still come: taken now, it would be pasted as
    // the next block's translation. Non by default: the hurried key changes nothing.
    const bool awaited = m_translator->clipboardWatchArmed() && !m_chainedCapture;
    // The test stops at awaited when no answer is due, so the box appears only in that case. Any
    // answer but Yes leaves before a block is taken.
    if (awaited &&
        platform::services().messageBox(
            this,
            QStringLiteral("La traduction du dernier bloc capturé n'est pas encore arrivée.\r\n\r\n"
                           "Capturer quand même le bloc suivant ?"),
            QStringLiteral("Mode Trad"), platform::Icon::Question, platform::Buttons::YesNo,
            1) != platform::Button::Yes)
        return;
    // Captured all the same: the last block's answer is still awaited, before this one's.
    sorvane::capture::captureNextBlock(*m_workspace, *m_translator, this,
                                       !CheckBoxCapture->isChecked() && !m_chainedCapture, awaited);
}

void TMain::itemAnnulerCaptureClick()
{
    sorvane::capture::takeBackCapture(*m_workspace);
}

// Run when the walk, the source text or the result text changes, since each of them can alter what
// may be taken back.
void TMain::updateTakeBack()
{
    sorvane::capture::showTakeBack(*m_workspace, *itemAnnulerCapture);
}

// Runs a command that may replace the source text and restarts the walk if it did. Example:
// revision 7 becomes 8 while the walk's resets stay at 2, so the old walk no longer fits and is
// reset. If the command restarted the walk itself, resets is 3 and the new walk is kept. A command
// that leaves the document untouched, such as a cancelled choice, leaves the revision and the walk
// as they were.
void TMain::runSourceCommand(const std::function<void()> &command)
{
    const QTextDocument *doc = richEdBrut->document();
    // The three values must be read before the command runs, as they are what its effect is
    // measured against.
    const int revision = doc->revision();
    const quint64 walks = m_workspace->walk.resets();
    command();
    // A load in the background swaps the document later; the editor's change handler sees it.
    // A command that started the walk anew itself (an opened document, which may resume its
    // walk at once) is not undone.
    if (richEdBrut->document() == doc && doc->revision() != revision && m_workspace->walk.resets() == walks)
        m_workspace->walk.reset();
}

// The outcome travels through ws.captureRefused, not a return value, so BtnCopyClick clears the
// flag before the call and reads it after.
void TMain::VerifConditionGetBoxCapture()
{
    if (!sorvane::cutting::separatorInSpan(*m_workspace, this, QStringLiteral("Mode Vadel")))
        m_workspace->captureRefused = true;
}

void TMain::BtnPasteTradClick()
{
    sorvane::capture::pasteTranslation(*m_workspace, this);
}

void TMain::ppMenuBPopup()
{
    const bool hasText = richEdTrad->textLength() > 0;
    Supprimertoutletexte2->setEnabled(hasText);
    // The menu's only undo entry: it also takes back a "Supprimer tout le texte".
    Annuler1->setEnabled(hasText || richEdTrad->document()->isUndoAvailable());
    // Saving needs text, whereas undo above is also offered for an emptied result that still has
    // history.
    Enregistrer1->setEnabled(hasText);
}

void TMain::ppMenuHPopup()
{
    Supprimertoutletexte1->setEnabled(richEdBrut->textLength() > 0);
    // The clipboard may have been changed by another program since the last opening, so it is
    // asked again.
    itemPaste->setEnabled(platform::services().clipboardHoldsText());
}

void TMain::Annuler1Click()
{
    if (richEdTrad)
        richEdTrad->undoOrSay();
}

// ---- Documents -----------------------------------------------------------------------------------

void TMain::btnOpenClick()
{
    // Wrapped so that a new text restarts the walk, unless opening the document has already done
    // so.
    runSourceCommand([this] { sorvane::app::openDocument(*m_workspace, m_documents); });
}

void TMain::btnEnregistrerClick()
{
    // The button, the menu entry and the save key all end up here, so this one guard covers the
    // three.
    if (sorvane::app::refusedWhileLoading(*m_workspace))
        return;
    sorvane::app::saveResult(*m_workspace, m_documents);
}

bool TMain::VerifEcrasement(const QString &path)
{
    return sorvane::app::confirmOverwrite(*m_workspace, path);
}

void TMain::btnPasteClick()
{
    // A background load puts its own document in the editor when it is done, and a paste made in
    // the meantime would be lost with the old one.
    if (sorvane::app::refusedWhileLoading(*m_workspace))
        return;
    runSourceCommand([this] { sorvane::app::pasteIntoSource(*m_workspace); });
}

void TMain::Supprimertoutletexte1Click()
{
    if (sorvane::app::refusedWhileLoading(*m_workspace))
        return;
    // The clearing changes the document's revision, which is how runSourceCommand knows that the
    // walk has to start anew.
    runSourceCommand([this] { sorvane::app::clearSource(*m_workspace); });
}

void TMain::Supprimertoutletexte2Click()
{
    // The walk follows the source text, so emptying the result does not go through
    // runSourceCommand.
    sorvane::app::clearResult(*m_workspace);
}

// ---- Statistics --------------------------------------------------------------------------------

void TMain::richEdBrutChange()
{
    // Reads the Workspace and not the signal's arguments, which lets text changes and line-count
    // signals share it.
    sorvane::app::showSourceCounts(*m_workspace);
}

void TMain::richEdTradChange()
{
    sorvane::app::showResultCounts(*m_workspace);
}

void TMain::Compterlesmots1Click()
{
    sorvane::app::showWordCounts(*m_workspace);
}

// ---- Cut preview and translation sites ------------------------------------------------------

void TMain::btnGetCursorMouseMove()
{
    // The hint is refreshed as the pointer moves over the button, so it reflects the text and
    // block size of that moment rather than those of an earlier visit.
    sorvane::cutting::refreshPreviewHint(*m_workspace, btnGetCursor);
}

void TMain::btnGetCursorClick()
{
    // The preview shows where the text will be cut, which has no meaning while another text is on
    // its way in.
    if (sorvane::app::refusedWhileLoading(*m_workspace))
        return;
    sorvane::cutting::showCutPreview(*m_workspace);
}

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
    sorvane::sites::openProductPage(this);
}

// ---- Settings ------------------------------------------------------------------------------

QString TMain::settingsPath() const
{
    // Reading and writing both ask here, so they use the same file. m_programFolder is the folder
    // given to the constructor, or the platform's own when that was empty.
    return platform::settingsFilePath(m_programFolder);
}

void TMain::INI_Read_Show()
{
    // The reader gets a callback for the mode controls because their visibility depends on what it
    // reads. The handlers are already connected at this point.
    sorvane::app::readSettingsFile(settingsPath(), *m_workspace, m_documents, CheckBoxCapture,
                                   [this](bool visible) { setModeControlsVisible(visible); });
}

void TMain::INI_Write_Close()
{
    sorvane::app::writeSettingsFile(settingsPath(), m_programFolder, *m_workspace, m_documents);
}

// btnURL and separ12 are tool-bar actions, the other two are widgets. In a tool bar the action has
// to be hidden: its widget, hidden directly, would be shown again by the bar's layout.
void TMain::setModeControlsVisible(bool visible)
{
    btnURL->setVisible(visible);
    separ12->setVisible(visible);
    BtnPasteTrad->setVisible(visible);
    CheckBoxCapture->setVisible(visible);
}

bool TMain::modeControlsVisible() const
{
    // The widgets are tested with isHidden() because isVisible() is false for a child as long as
    // its window is not on screen. An action's isVisible() is its own flag and has no such
    // dependence.
    return btnURL->isVisible() && separ12->isVisible() && !BtnPasteTrad->isHidden() &&
           !CheckBoxCapture->isHidden();
}

// ---- Appearance --------------------------------------------------------------------------------

void TMain::EdtFontNameChange()
{
    m_appearance->fontNameChanged();
}

void TMain::edtFontSizeChange()
{
    // Connected to textChanged, so it runs for each character typed in the size field as well as
    // for the arrows.
    m_appearance->fontSizeChanged();
}

void TMain::richEdBrutSelectionChange()
{
    // Also runs for a simple caret move, which is why FormCreate gives the editor the size shown
    // in the tool bar beforehand.
    m_appearance->sourceSelectionChanged();
}

void TMain::btnColorFontHClick()
{
    // The four colour slots differ in the value passed here: text or background, for the source or
    // the result editor.
    m_appearance->chooseColour(sorvane::app::EditorAppearance::Colour::SourceText);
}

void TMain::btnColorBackHClick()
{
    m_appearance->chooseColour(sorvane::app::EditorAppearance::Colour::SourceBack);
}

void TMain::btnColorFontBClick()
{
    m_appearance->chooseColour(sorvane::app::EditorAppearance::Colour::ResultText);
}

void TMain::btnColorBackBClick()
{
    m_appearance->chooseColour(sorvane::app::EditorAppearance::Colour::ResultBack);
}

// ---- Translation engine and the capture window ----------------------------------------------

void TMain::buildTranslation(QWidget *central)
{
    // The wiring receives the window, the client area and the existing buttons and menu entries it
    // works with, plus the function that takes the next block in a chain.
    m_translation = new sorvane::app::TranslationWiring(
        *m_workspace, {this, central, BtnCopy, BtnPasteTrad, itemTraduireTout, ppMenuH},
        [this] {
            // The chain stops by itself when the mode has changed or the button is disabled, as a
            // click by hand would.
            if (m_workspace->mirror.modeTrad && BtnCopy->isEnabled()) {
                // A chained capture shows no box: the chain goes on by itself.
                const QScopedValueRollback<bool> chained(m_chainedCapture, true);
                // Goes through the same method as a click, so the loading guard and the refusals
                // still apply. The flag returns to its former value when the scope ends, even on
                // an early return inside, so the next capture by hand asks its question again.
                BtnCopyClick();
            }
        },
        this);
    // A pointer into m_translation, kept for convenience and not owned here: it is valid for as
    // long as m_translation lives.
    m_translator = &m_translation->translator();
    // Hands over the block counter created earlier in the constructor; calling this method before
    // that would pass a pointer not yet set.
    m_translator->followCount(m_counter);
    BtnMoteur = m_translation->engineButton();
}

// Returns a reference, so buildTranslation must have run; the constructor sees to that before it
// returns.
sorvane::translation::Translator &TMain::translator() const
{
    return *m_translator;
}

void TMain::updateEngineControls()
{
    // Called after the settings are read at the first show and again after the preferences dialog,
    // the two moments in this class when the engine or mode may have changed.
    m_translation->updateEngineControls();
}

void TMain::BtnMoteurClick()
{
    // The engine button leaves the capture to the translator, without passing through BtnCopyClick
    // and its choice of mode.
    m_translator->translateNextBlock();
}

void TMain::itemTraduireToutClick()
{
    m_translator->translateAll();
}
