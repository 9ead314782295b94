// The preferences' "Traduction" tab: the automatic paste of a copied translation, and the
// user's translation engine.
#include "preferences/PreferencesDialog.h"

#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// Names the widget and hands back the same pointer with its own type, so a widget can be created,
// named and assigned in one expression.
template <typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// Creates the controls that loadTranslation and storeTranslation use without a null check, so it
// must run before either of them. PageCtrl must already exist, because the page is added to it
// first.
void TPreferences::buildTranslationTab()
{
    TabSheet4 = named(new QWidget, "TabSheet4");
    // addTab takes ownership of the page, which was created without a parent. The group boxes
    // below are its children, so they are deleted with it.
    PageCtrl->addTab(TabSheet4, QStringLiteral("&Traduction"));

    gbCollerAuto = named(new QGroupBox(QStringLiteral("  Traduction copiée  "), TabSheet4), "gbCollerAuto");
    gbCollerAuto->setGeometry(8, 8, 308, 106);
    cbCollerAuto =
        named(new QCheckBox(QStringLiteral("Co&ller automatiquement la traduction copiée"), gbCollerAuto),
              "cbCollerAuto");
    cbCollerAuto->setGeometry(12, 28, 290, 22);
    cbCollerAuto->setToolTip(
        QStringLiteral(" Après chaque capture, le premier texte copié par un autre programme "
                       "est ajouté au texte traduit "));
    cbCaptureAuto =
        named(new QCheckBox(QStringLiteral("Puis capturer le &bloc suivant"), gbCollerAuto), "cbCaptureAuto");
    cbCaptureAuto->setGeometry(32, 58, 270, 22);
    cbCaptureAuto->setToolTip(
        QStringLiteral(" Le bloc suivant est capturé dès que la traduction est collée "));
    // Matches the initial state of cbCollerAuto, which is unchecked. The signal connected below
    // fires only on a change, so it would not set this starting state by itself.
    cbCaptureAuto->setEnabled(false);
    connect(cbCollerAuto, &QCheckBox::toggled, cbCaptureAuto, &QCheckBox::setEnabled);
    // The chain would stop at each box: its captures show none.
    auto *chainNote = named(new QLabel(QStringLiteral("sans la fenêtre des caractères capturés"), gbCollerAuto),
                            "lblCaptureAutoNote");
    chainNote->setGeometry(52, 80, 250, 18);
    {
        QFont small = chainNote->font();
        small.setPointSizeF(small.pointSizeF() * 0.9);
        chainNote->setFont(small);
    }
    chainNote->setEnabled(false);
    connect(cbCollerAuto, &QCheckBox::toggled, chainNote, &QLabel::setEnabled);

    gbMoteur = named(new QGroupBox(QStringLiteral("  Moteur de traduction  "), TabSheet4), "gbMoteur");
    gbMoteur->setGeometry(8, 124, 308, 200);
    auto *command = named(
        new QLabel(QStringLiteral("Ligne de comman&de (programme et arguments) :"), gbMoteur), "lblMoteur");
    command->setGeometry(12, 26, 290, 20);
    edtMoteur = named(new QLineEdit(gbMoteur), "edtMoteur");
    edtMoteur->setGeometry(12, 48, 284, 24);
    edtMoteur->setPlaceholderText(QStringLiteral("apertium es-fr"));
    edtMoteur->setToolTip(
        QStringLiteral(" Le bloc est donné au programme sur son entrée standard, sa traduction "
                       "est lue sur sa sortie standard (UTF-8) "));
    // The label's mnemonic (Alt+D) moves the focus to its buddy; without this line the "&" in the
    // text would lead nowhere.
    command->setBuddy(edtMoteur);
    auto *delay =
        named(new QLabel(QStringLiteral("Délai ma&ximal par bloc (secondes) :"), gbMoteur), "lblDelaiMoteur");
    delay->setGeometry(12, 84, 210, 24);
    edtDelaiMoteur = named(new QSpinBox(gbMoteur), "edtDelaiMoteur");
    edtDelaiMoteur->setGeometry(226, 84, 70, 24);
    // One second to one day. The spin box clamps what setValue gives it: a mirror value of 0 is
    // shown as 1, and storeTranslation then writes 1 back.
    edtDelaiMoteur->setRange(1, 86400);
    edtDelaiMoteur->setValue(60);
    delay->setBuddy(edtDelaiMoteur);
    auto *note = named(new QLabel(QStringLiteral("Sans ligne de commande, aucun moteur n'est utilisé. Le "
                                                 "programme est lancé directement, jamais par un shell."),
                                  gbMoteur),
                       "lblMoteurNote");
    note->setGeometry(12, 118, 284, 70);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// Copies the mirror into the controls. It uses m_workspace without a check, so it may be called
// only when the dialog has a workspace.
void TPreferences::loadTranslation()
{
    const sorvane::settings::TranslationOptions &t = m_workspace->mirror.translation;
    cbCollerAuto->setChecked(t.pasteAuto);
    cbCaptureAuto->setChecked(t.captureAuto);
    // Set directly as well, because setChecked emits toggled only when the check changes; the
    // enabled state then never depends on what the box showed before.
    cbCaptureAuto->setEnabled(t.pasteAuto);
    edtMoteur->setText(t.engine);
    edtDelaiMoteur->setValue(t.engineDelay);
}

// The reverse of loadTranslation, with the same need for a workspace. It changes only the mirror
// in memory.
void TPreferences::storeTranslation()
{
    sorvane::settings::TranslationOptions &t = m_workspace->mirror.translation;
    t.pasteAuto = cbCollerAuto->isChecked();
    // A disabled box keeps its check, so captureAuto can be stored as true while pasteAuto is
    // false. The user's choice thus survives switching the automatic paste off and on.
    t.captureAuto = cbCaptureAuto->isChecked();
    // Blanks around the command are dropped, so a field holding only spaces is stored as empty,
    // which the tab's note describes as no engine.
    t.engine = edtMoteur->text().trimmed();
    t.engineDelay = edtDelaiMoteur->value();
}
