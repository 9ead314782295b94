/*
 * Builds the preferences window at fixed positions, fills it from the workspace's settings mirror
 * and writes the controls back when it closes. The constructor creates and connects the widgets,
 * leaving two of the tabs to buildTranslationTab and buildReviewTab. The first show event calls
 * FormShow to load the state. OK, Escape and the close box all end in done, which calls FormClose
 * once before the dialog hides, so each of them stores the same state.
 */
#include "preferences/PreferencesDialog.h"

#include "platform/Captions.h"
#include "platform/Services.h"
#include "settings/ModeCaption.h"
#include "update/UpdateCheck.h"
#include "widgets/ClickableLabel.h"
#include "widgets/FramedPlacement.h"
#include "widgets/TextFit.h"
#include "workspace/Workspace.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>

namespace platform = sorvane::platform;

// The constructor does not set this pointer, so opening another dialog leaves it unchanged. It is
// null until other code assigns it.
TPreferences *Preferences = nullptr;

namespace {

// Returns the widget it was given, so creating, naming and assigning fit in one expression. The
// names match the members and are what findChild and style sheets see.
template <typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QFont bold(QFont font)
{
    font.setBold(true);
    return font;
}

} // namespace

// The order matters in places: the tabs exist before the texts are measured, and the signals of
// this page are connected last, before any stored value is loaded.
TPreferences::TPreferences(sorvane::workspace::Workspace *workspace, QWidget *parent)
    : QDialog(parent), m_workspace(workspace)
{
    setObjectName(QStringLiteral("Preferences"));
    setWindowTitle(platform::preferencesCaption());
    // CustomizeWindowHint drops the default title-bar buttons, so only the title and the close
    // button named here remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(346, 427);
    move(341, 128);
    // On a small or highly scaled screen the window shrinks to fit, centred.
    sorvane::widgets::WindowDesign design;
    // The design position repeats the point given to move() above; the two must be changed
    // together.
    design.place = sorvane::widgets::DesignPlace::TopLeft;
    design.topLeft = QPoint(341, 128);
    sorvane::widgets::placeWhenFramed(this, design);

    PageCtrl = named(new QTabWidget(this), "PageCtrl");
    PageCtrl->setAccessibleName(platform::preferencesCaption());
    PageCtrl->setGeometry(8, 8, 330, 366);

    TabSheet2 = named(new QWidget, "TabSheet2");
    // The page is created without a parent: addTab hands it to the tab widget, which then deletes
    // it.
    PageCtrl->addTab(TabSheet2, QStringLiteral("&Mode Trad ou Vadel"));
    gbNbrDec =
        named(new QGroupBox(QStringLiteral("  Choisir le mode d'utilisation  "), TabSheet2), "gbNbrDec");
    gbNbrDec->setGeometry(8, 8, 308, 316);
    gbModes = named(new QGroupBox(gbNbrDec), "gbModes");
    gbModes->setGeometry(12, 26, 284, 278);

    bvTrad = named(new QFrame(gbModes), "bvTrad");
    bvTrad->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bvTrad->setGeometry(8, 8, 268, 40);
    rbModeTrad = named(new QRadioButton(QStringLiteral("Mode T&rad"), bvTrad), "rbModeTrad");
    rbModeTrad->setFont(bold(rbModeTrad->font()));
    rbModeTrad->setToolTip(QStringLiteral(" Sélection du mode Trad "));
    rbModeTrad->setGeometry(10, 9, 240, 22);

    gbVadel = named(new QGroupBox(gbModes), "gbVadel");
    gbVadel->setGeometry(8, 56, 268, 118);
    // Without this the group box would not paint the white Window colour set below.
    gbVadel->setAutoFillBackground(true);
    {
        // A fixed white background takes a fixed dark text, or a dark palette's white text vanishes.
        QPalette palette = gbVadel->palette();
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::WindowText, Qt::black);
        gbVadel->setPalette(palette);
    }
    rbSeparsStd = named(new QRadioButton(QStringLiteral("&Séparateurs strandards"), gbVadel), "rbSeparsStd");
    rbSeparsStd->setToolTip(
        QStringLiteral(" Point - Trois points - Point d'interrogation - Point d'exclamation "));
    rbSeparsStd->setGeometry(12, 18, 240, 24);
    rbSeparUnique = named(new QRadioButton(QStringLiteral("Séparareur &unique"), gbVadel), "rbSeparUnique");
    // The validator further down lets a space through, so edtSeparUniqueChange is what tells the
    // user about this rule.
    rbSeparUnique->setToolTip(QStringLiteral(" Le cacactère de votre choix, sauf l'espace  "));
    rbSeparUnique->setGeometry(12, 44, 150, 24);
    edtSeparUnique = named(new QLineEdit(gbVadel), "edtSeparUnique");
    edtSeparUnique->setAccessibleName(QStringLiteral("Séparateur unique"));
    edtSeparUnique->setToolTip(QStringLiteral(" Saisir ici le séparateur unique "));
    edtSeparUnique->setGeometry(170, 44, 32, 24);
    edtSeparUnique->setAlignment(Qt::AlignCenter);
    // One character can be typed; a longer stored value is still shown whole.
    edtSeparUnique->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^.?$")), edtSeparUnique));

    // The long text is broken over lines by hand: a check box does not wrap.
    cbCoupeRepli = named(new QCheckBox(QStringLiteral("&Couper au dernier saut de ligne, sinon à la\n"
                                                      "dernière espace, quand aucun séparateur\n"
                                                      "n'est trouvé"),
                                       gbVadel),
                         "cbCoupeRepli");
    cbCoupeRepli->setToolTip(QStringLiteral(" Pour les listes, les tableaux et les titres sans point "));
    {
        QFont small = cbCoupeRepli->font();
        // Scaled from the current size rather than fixed, so it follows the desktop font: 10
        // points become 8.5. The three lines have 46 pixels, ending at 116 in a frame 118 high.
        small.setPointSizeF(small.pointSizeF() * 0.85);
        cbCoupeRepli->setFont(small);
    }
    cbCoupeRepli->setGeometry(12, 70, 252, 46);

    bvVadel = named(new QFrame(gbModes), "bvVadel");
    bvVadel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bvVadel->setGeometry(8, 184, 268, 84);
    rbModeVadel = named(new QRadioButton(QStringLiteral("Mode V&adel"), bvVadel), "rbModeVadel");
    rbModeVadel->setFont(bold(rbModeVadel->font()));
    rbModeVadel->setToolTip(QStringLiteral(" Sélection du mode Vadel "));
    rbModeVadel->setGeometry(10, 10, 240, 22);
    cbPleinEcran = named(new QCheckBox(QStringLiteral("&Plein écran"), bvVadel), "cbPleinEcran");
    cbPleinEcran->setToolTip(QStringLiteral(" Permettre un traitement plus confortable "));
    cbPleinEcran->setGeometry(30, 46, 220, 22);

    // The two mode buttons lie in different frames yet form one group.
    m_modes = new QButtonGroup(this);
    // Qt makes radio buttons exclusive by themselves only among children of one parent, so without
    // the group both modes could be checked. The two separator buttons share gbVadel and need no
    // group.
    m_modes->addButton(rbModeTrad);
    m_modes->addButton(rbModeVadel);

    TabSheet3 = named(new QWidget, "TabSheet3");
    PageCtrl->addTab(TabSheet3, QStringLiteral("Mise à &jour"));
    gbDetectAuto = named(new QGroupBox(QStringLiteral("  Vérifier si mise à jour disponible  "), TabSheet3),
                         "gbDetectAuto");
    gbDetectAuto->setGeometry(8, 8, 308, 160);
    btnVerifMaJ = named(new QPushButton(QStringLiteral("&Vérification..."), gbDetectAuto), "btnVerifMaJ");
    btnVerifMaJ->setGeometry(20, 32, 130, 28);
    // Push buttons in a dialog are auto-default: with the focus here, Enter would start a check
    // instead of pressing OK.
    btnVerifMaJ->setAutoDefault(false);
    mmInfoZip = named(new QPlainTextEdit(gbDetectAuto), "mmInfoZip");
    mmInfoZip->setPlainText(QStringLiteral(
        "Si une mise à jour est disponible :\nvous permettre de directement \ntélécharger le zip."));
    mmInfoZip->setReadOnly(true);
    // A fixed note, not a field: Tab passes it by.
    mmInfoZip->setFocusPolicy(Qt::NoFocus);
    mmInfoZip->setFrameStyle(QFrame::NoFrame);
    mmInfoZip->setGeometry(20, 74, 270, 70);
    mmInfoZip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    {
        QFont font = mmInfoZip->font();
        font.setPointSize(10);
        mmInfoZip->setFont(font);
        // Whatever the style paints behind it (a tab page is often lighter than a window) shows
        // through, so the memo takes its parent's colour.
        QPalette palette = mmInfoZip->palette();
        palette.setBrush(QPalette::Base, Qt::transparent);
        mmInfoZip->setPalette(palette);
        // The viewport is a separate widget with its own background, so a transparent Base colour
        // alone is not enough.
        mmInfoZip->viewport()->setAutoFillBackground(false);
    }

    buildTranslationTab();
    // Must follow the translation tab: it connects to edtMoteur, which has to exist by then.
    buildReviewTab();

    btnOK = named(new QPushButton(QStringLiteral("OK"), this), "btnOK");
    // Centred in the 346 pixels of the window: (346 - 80) / 2 = 133.
    btnOK->setGeometry(133, 386, 80, 30);
    btnOK->setDefault(true);

    QuitViaPreferences =
        named(new QPushButton(QStringLiteral("QuitViaPreferences"), this), "QuitViaPreferences");
    QuitViaPreferences->setGeometry(8, 386, 110, 30);
    QuitViaPreferences->setAutoDefault(false);
    // The user cannot press a hidden button, but code can still trigger its clicked signal.
    QuitViaPreferences->hide();
    Label1 = named(new QLabel(QStringLiteral("A laisser !"), this), "Label1");
    Label1->setGeometry(230, 392, 100, 20);
    Label1->setFont(bold(Label1->font()));
    {
        QPalette palette = Label1->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        Label1->setPalette(palette);
    }
    Label1->hide();
    // Shrunk to fit a small screen, the dialog keeps its OK button in view.
    // A larger desktop font widens what it must, before the places are kept for a small screen.
    sorvane::widgets::widenToFitTexts(this);
    // 380 falls between the bottom of the tabs (8 + 366 = 374) and the top of the buttons at 386.
    // Moving either means choosing this value again.
    sorvane::widgets::keepBottomRow(this, 380);

    connect(edtSeparUnique, &QLineEdit::textChanged, this, &TPreferences::edtSeparUniqueChange);
    connect(btnVerifMaJ, &QPushButton::clicked, this, &TPreferences::btnVerifMaJClick);
    connect(btnOK, &QPushButton::clicked, this, &TPreferences::btnOKClick);
    connect(QuitViaPreferences, &QPushButton::clicked, this, &TPreferences::QuitViaPreferencesClick);
}

// A window can receive further show events, for instance when it is restored after being
// minimised. Loading again would overwrite what the user has changed, so only the first one loads.
void TPreferences::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TPreferences::FormShow()
{
    if (!m_workspace)
        return;
    const sorvane::settings::Mirror &mirror = m_workspace->mirror;
    cbPleinEcran->setChecked(mirror.fullScreen);
    // The two buttons are mutually exclusive, so checking one unchecks the other. Should the
    // mirror have both set, the second call wins and the unique separator is selected.
    rbSeparsStd->setChecked(mirror.separsStd);
    rbSeparUnique->setChecked(mirror.separUnique);
    // A change of text here runs edtSeparUniqueChange as typing does, so a stored separator
    // containing a space shows the warning on opening. An empty one leaves the empty field
    // unchanged and raises no signal.
    edtSeparUnique->setText(mirror.uniqueSeparator);
    cbCoupeRepli->setChecked(mirror.fallbackCut);
    if (mirror.modeTrad)
        rbModeTrad->setChecked(true);
    else
        rbModeVadel->setChecked(true);
    // Both loaders stay behind the workspace test, since loadReview uses the pointer without
    // checking it. The translation goes first because loadReview ends by reading the engine from
    // edtMoteur.
    loadTranslation();
    loadReview();
}

// Only warns: the field keeps the refused text, and FormClose puts "#" in its place if it is still
// there on closing.
void TPreferences::edtSeparUniqueChange()
{
    const QString text = edtSeparUnique->text();
    if (!text.isEmpty() && text.contains(QLatin1Char(' ')))
        platform::services().messageBox(this, QStringLiteral("Ce caractère espace n'est pas permis ici !"),
                                        QStringLiteral("Caractère non conforme"), platform::Icon::Warning,
                                        platform::Buttons::Ok);
    else if (text.isEmpty())
        platform::services().messageBox(this, QStringLiteral("Ce champ ne peut être vide !"),
                                        QStringLiteral("Champ vide"), platform::Icon::Warning,
                                        platform::Buttons::Ok);
}

void TPreferences::btnVerifMaJClick()
{
    // A press while a check runs is ignored by the update service itself. The window that opened
    // the dialog owns the check's windows, and its caption names the running version.
    QWidget *owner = parentWidget();
    // Without a parent the check gets no owner and an empty caption.
    sorvane::update::StartUpdateCheck({owner, owner ? owner->windowTitle() : QString()});
}

// close() reaches done() through QDialog's reject(), so the result code is Rejected even after OK.
// Callers cannot use it to tell how the dialog was left.
void TPreferences::btnOKClick()
{
    close();
}

void TPreferences::QuitViaPreferencesClick()
{
    platform::services().closeWindowByCaption(platform::updateServiceCaption());
}

void TPreferences::done(int result)
{
    // Enter, Escape, the close box and a close request all end here: the state is stored.
    if (!m_closed) {
        // Set before FormClose runs, so that a second call to done arriving meanwhile does not
        // store again. Neither this flag nor m_shown is reset, so an instance loads once and
        // stores once.
        m_closed = true;
        FormClose();
    }
    // Comes after the storing: it hides the dialog and lets exec() return, and the caller then
    // finds the mirror up to date.
    QDialog::done(result);
}

void TPreferences::FormClose()
{
    if (!m_workspace)
        return;
    sorvane::settings::Mirror &mirror = m_workspace->mirror;
    storeTranslation();
    storeReview();
    // The one button decides for both fields, which keeps modeTrad and modeVadel opposite even if
    // neither button is checked.
    const bool trad = rbModeTrad->isChecked();
    mirror.modeTrad = trad;
    mirror.modeVadel = !trad;
    m_workspace->showTradControls(trad);

    mirror.separsStd = rbSeparsStd->isChecked();
    mirror.separUnique = rbSeparUnique->isChecked();

    const QString separator = edtSeparUnique->text();
    if (!separator.isEmpty() && !separator.contains(QLatin1Char(' '))) {
        mirror.uniqueSeparator = separator;
    } else {
        // The field is corrected along with the mirror. This runs edtSeparUniqueChange once more,
        // but "#" is neither empty nor a space and shows no box.
        edtSeparUnique->setText(QStringLiteral("#"));
        mirror.uniqueSeparator = QStringLiteral("#");
    }

    mirror.fullScreen = cbPleinEcran->isChecked();
    mirror.fallbackCut = cbCoupeRepli->isChecked();

    using sorvane::settings::Mode;
    // Built last because it needs the separator as stored: a field left empty gives a caption made
    // with "#", not with an empty text.
    m_workspace->modeCaption->setText(sorvane::settings::modeCaption(
        trad ? Mode::Trad : Mode::Vadel, rbSeparsStd->isChecked(), mirror.uniqueSeparator));
}
