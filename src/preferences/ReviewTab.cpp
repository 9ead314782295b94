// The preferences' "Relecture" tab: the spelling of the result, the lengths the review finds
// suspect, and the languages of an exported translation memory.
#include "preferences/PreferencesDialog.h"

#include "settings/ExchangeLanguages.h"
#include "spelling/Dictionaries.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>

namespace {

template <typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The buddy makes the letter after & in the text work: Alt with that letter moves the focus to the
// field. The label belongs to its parent, so callers need keep only the field.
QLabel *label(const QString &text, const char *name, QWidget *buddy, QWidget *parent)
{
    auto *l = named(new QLabel(text, parent), name);
    l->setBuddy(buddy);
    return l;
}

// The French locale gives a decimal comma whatever the system uses. Two decimals match the whole
// hundredths in which the mirror keeps the ratios, so no typed digit is lost.
QDoubleSpinBox *ratioBox(const char *name, double from, double to, QWidget *parent)
{
    auto *box = named(new QDoubleSpinBox(parent), name);
    box->setLocale(QLocale(QLocale::French, QLocale::France));
    box->setDecimals(2);
    box->setSingleStep(0.05);
    box->setRange(from, to);
    return box;
}

} // namespace

// Runs from the constructor and only creates and connects; the values come later from loadReview.
// It needs PageCtrl and edtMoteur to exist already.
void TPreferences::buildReviewTab()
{
    TabSheet5 = named(new QWidget, "TabSheet5");
    PageCtrl->addTab(TabSheet5, QStringLiteral("R&electure"));

    gbOrthographe = named(new QGroupBox(QStringLiteral("  Orthographe  "), TabSheet5), "gbOrthographe");
    gbOrthographe->setGeometry(8, 8, 308, 96);
    cbOrthographe = named(new QCheckBox(QStringLiteral("Souligner les &fautes d'orthographe"), gbOrthographe),
                          "cbOrthographe");
    cbOrthographe->setGeometry(12, 26, 284, 22);
    cbOrthographe->setToolTip(
        QStringLiteral(" Dans le texte traité et la fenêtre de capture ; clic droit pour les suggestions "));
    cbDictionnaire = named(new QComboBox(gbOrthographe), "cbDictionnaire");
    cbDictionnaire->setGeometry(108, 58, 188, 24);
    label(QStringLiteral("D&ictionnaire :"), "lblDictionnaire", cbDictionnaire, gbOrthographe)
        ->setGeometry(12, 58, 94, 24);
    m_dictionaries = sorvane::spelling::findDictionaries();
    // The label is for the user, the name is the item's data. Loading and storing go by that data,
    // never by the text shown.
    for (const sorvane::spelling::Dictionary &d : m_dictionaries)
        cbDictionnaire->addItem(sorvane::spelling::dictionaryLabel(d.name), d.name);
    if (m_dictionaries.isEmpty()) {
        // The empty data marks this item as a placeholder: the toggled handler and loadReview test
        // item 0 for it to keep the list disabled, and storeReview then leaves the stored
        // dictionary alone.
        cbDictionnaire->addItem(QStringLiteral("Aucun dictionnaire installé"), QString());
        cbDictionnaire->setEnabled(false);
    }
    connect(cbOrthographe, &QCheckBox::toggled, cbDictionnaire, [this](bool on) {
        cbDictionnaire->setEnabled(on && !cbDictionnaire->itemData(0).toString().isEmpty());
    });

    gbRapport = named(new QGroupBox(QStringLiteral("  Longueur des traductions  "), TabSheet5), "gbRapport");
    gbRapport->setGeometry(8, 112, 308, 92);
    auto *ratioNote =
        named(new QLabel(QStringLiteral("Signalée hors de ces rapports à la longueur du bloc :"), gbRapport),
              "lblRapport");
    ratioNote->setGeometry(12, 22, 284, 24);
    ratioNote->setWordWrap(true);
    // The two ranges meet at 1.00, so the minimum can never exceed the maximum and no check
    // between the fields is needed. Widening either range would end that.
    edtRapportMin = ratioBox("edtRapportMin", 0.10, 1.00, gbRapport);
    edtRapportMin->setGeometry(86, 54, 62, 24);
    label(QStringLiteral("Mi&nimum :"), "lblRapportMin", edtRapportMin, gbRapport)
        ->setGeometry(12, 54, 72, 24);
    edtRapportMax = ratioBox("edtRapportMax", 1.00, 10.00, gbRapport);
    edtRapportMax->setGeometry(234, 54, 62, 24);
    label(QStringLiteral("Ma&ximum :"), "lblRapportMax", edtRapportMax, gbRapport)
        ->setGeometry(160, 54, 72, 24);

    gbLangues =
        named(new QGroupBox(QStringLiteral("  Langues de la mémoire (TMX)  "), TabSheet5), "gbLangues");
    gbLangues->setGeometry(8, 212, 308, 112);
    // Accepts nothing at all, or two or three letters followed by at most two parts of two to
    // eight letters or digits: "es", "en-GB", "zh-Hant-TW". The line edits do not own a validator,
    // so the group box does, and both fields share it.
    const auto *code = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^([A-Za-z]{2,3}([-_][A-Za-z0-9]{2,8}){0,2})?$")), gbLangues);
    edtLangueSource = named(new QLineEdit(gbLangues), "edtLangueSource");
    edtLangueSource->setGeometry(124, 26, 72, 24);
    edtLangueSource->setValidator(code);
    label(QStringLiteral("Langue s&ource :"), "lblLangueSource", edtLangueSource, gbLangues)
        ->setGeometry(12, 26, 110, 24);
    edtLangueCible = named(new QLineEdit(gbLangues), "edtLangueCible");
    edtLangueCible->setGeometry(124, 58, 72, 24);
    edtLangueCible->setValidator(code);
    label(QStringLiteral("Lan&gue cible :"), "lblLangueCible", edtLangueCible, gbLangues)
        ->setGeometry(12, 58, 110, 24);
    for (QLineEdit *field : {edtLangueSource, edtLangueCible})
        field->setToolTip(QStringLiteral(" Un code de langue : es, fr, en-GB… Vide : celle du moteur "));
    auto *note = named(new QLabel(QStringLiteral("Vides, elles suivent le moteur choisi (apertium es-fr : "
                                                 "es et fr)."),
                                  gbLangues),
                       "lblLanguesNote");
    note->setGeometry(12, 84, 284, 24);
    note->setWordWrap(true);
    {
        QFont small = note->font();
        small.setPointSizeF(small.pointSizeF() * 0.9);
        note->setFont(small);
    }
    // The engine may change on the other tab: its languages show at once here.
    connect(edtMoteur, &QLineEdit::textChanged, this, &TPreferences::showEngineLanguages);
}

// Nothing typed in the two fields is passed on, so the pair depends on the engine's command alone.
// A placeholder is not part of a field's text: storeReview still reads an empty field and stores
// an empty language, which goes on following the engine.
void TPreferences::showEngineLanguages()
{
    const sorvane::settings::LanguagePair engine =
        sorvane::settings::exchangeLanguages({}, edtMoteur->text().trimmed());
    edtLangueSource->setPlaceholderText(engine.source);
    edtLangueCible->setPlaceholderText(engine.target);
}

void TPreferences::loadReview()
{
    const sorvane::settings::ReviewOptions &r = m_workspace->mirror.review;
    cbOrthographe->setChecked(r.spelling);
    // The result is -1 for a name that is not in the list, such as a dictionary removed since it
    // was chosen. That case takes the default below as well.
    const int index = cbDictionnaire->findData(r.dictionary);
    if (index >= 0) {
        cbDictionnaire->setCurrentIndex(index);
    } else {
        // No choice yet: the dictionary the spelling takes by default.
        const std::optional<sorvane::spelling::Dictionary> chosen =
            sorvane::spelling::chooseDictionary(m_dictionaries, r.dictionary);
        if (chosen && cbDictionnaire->findData(chosen->name) >= 0)
            cbDictionnaire->setCurrentIndex(cbDictionnaire->findData(chosen->name));
    }
    // Needed although the toggled handler does the same: the box starts unchecked, so loading an
    // unchecked state emits no signal.
    cbDictionnaire->setEnabled(r.spelling && !cbDictionnaire->itemData(0).toString().isEmpty());
    // The mirror holds hundredths: 75 shows as 0,75. The spin box clamps to its range, so a stored
    // 5 would show as 0,10 and be written back as 10 on closing.
    edtRapportMin->setValue(r.ratioMin / 100.0);
    edtRapportMax->setValue(r.ratioMax / 100.0);
    edtLangueSource->setText(r.sourceLanguage);
    edtLangueCible->setText(r.targetLanguage);
    showEngineLanguages();
}

// Writes straight into the mirror through the reference. FormClose calls it only when there is a
// workspace.
void TPreferences::storeReview()
{
    sorvane::settings::ReviewOptions &r = m_workspace->mirror.review;
    r.spelling = cbOrthographe->isChecked();
    const QString dictionary = cbDictionnaire->currentData().toString();
    // The default stays a default: only a choice other than it is kept.
    const std::optional<sorvane::spelling::Dictionary> fallback =
        sorvane::spelling::chooseDictionary(m_dictionaries, QString());
    // With nothing stored and the default selected, the name stays empty, so a later change of
    // default is followed. Another selection is stored by name. Once a name is stored, the
    // selection always replaces it, even when it is the default. With no dictionary installed the
    // data is empty and the stored name is kept.
    if (!dictionary.isEmpty() && (!fallback || fallback->name != dictionary || !r.dictionary.isEmpty()))
        r.dictionary = dictionary;
    // Rounded, not truncated: 0.29 * 100 comes out just under 29 in binary floating point, and a
    // plain conversion would store 28.
    r.ratioMin = qRound(edtRapportMin->value() * 100);
    r.ratioMax = qRound(edtRapportMax->value() * 100);
    const auto language = [](const QLineEdit *field) {
        const QString text = field->text().trimmed();
        // The validator does not stop a half-typed code such as "en-" from being left in the
        // field, so the text is checked again. What isLanguageCode refuses is stored as empty.
        return sorvane::settings::isLanguageCode(text) ? text : QString();
    };
    r.sourceLanguage = language(edtLangueSource);
    r.targetLanguage = language(edtLangueCible);
}
