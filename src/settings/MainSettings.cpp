// Reading the settings file into the main window when it is first shown, and writing it back
// when the window closes.
#include "app/BgrColor.h"
#include "app/ClickableLabel.h"
#include "app/MainForm.h"
#include "platform/Services.h"
#include "settings/ModeCaption.h"
#include "settings/SettingsFile.h"
#include "text/TextEditors.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace platform = sorvane::platform;

using sorvane::app::bgrFromColor;
using sorvane::app::colorFromBgr;
using sorvane::settings::Mode;
using sorvane::settings::modeCaption;
using sorvane::settings::SettingsFile;

namespace {

// The sections of the settings file. FONT and BACKGROUND share the keys ColorT (richEdBrut),
// ColorB (richEdTrad) and ColorCapt (the capture values), so the section alone tells a text colour
// from a background colour.
const QString kFont = QStringLiteral("FONT");
const QString kBlock = QStringLiteral("BLOCK");
const QString kBackground = QStringLiteral("BACKGROUND");
const QString kPreferences = QStringLiteral("PREFERENCES");
const QString kSansSerif = QStringLiteral("MS Sans Serif");

} // namespace

// Reading and writing both take the path from here, so they work on the same file.
QString TMain::settingsPath() const
{
    return QDir(m_programFolder).filePath(QStringLiteral("Sorvane.ini"));
}

void TMain::setModeControlsVisible(bool visible)
{
    btnURL->setVisible(visible);
    separ12->setVisible(visible);
    BtnPasteTrad->setVisible(visible);
    CheckBoxCapture->setVisible(visible);
}

// isVisible also requires the parents to be shown, while isHidden looks only at the widget's own
// state. The last two controls therefore still count as shown when a parent of theirs is not on
// screen.
bool TMain::modeControlsVisible() const
{
    return btnURL->isVisible() && separ12->isVisible() && !BtnPasteTrad->isHidden() &&
           !CheckBoxCapture->isHidden();
}

// Fills the controls from the settings file. When the file is missing or cannot be loaded, the
// controls keep what they have; the defaults given below apply only to keys that are absent or,
// for numbers, unreadable.
void TMain::INI_Read_Show()
{
    if (!QFileInfo::exists(settingsPath()))
        return;
    const std::optional<SettingsFile> file = SettingsFile::load(settingsPath());
    if (!file)
        return;
    const sorvane::settings::ProfileFile &ini = file->profile;

    QFont font = richEdBrut->font();
    font.setFamily(ini.readText(kFont, QStringLiteral("Name"), kSansSerif));
    richEdBrut->setFont(font);
    showFontInBox(richEdBrut->font());

    font = richEdBrut->font();
    const int points = ini.readInt(kFont, QStringLiteral("Size"), 12);
    // setPointSize needs a positive size, so a stored 0 or negative number leaves the current size
    // in place.
    if (points > 0)
        font.setPointSize(points);
    richEdBrut->setFont(font);
    // Shows the size the editor really has, which differs from the stored one when that was
    // refused above.
    edtFontSize->setText(QString::number(richEdBrut->font().pointSize()));

    EdtNbrChars->setText(ini.readText(kBlock, QStringLiteral("Size"), QStringLiteral("500")));

    // setEditorColors takes both colours at once, so each call passes the editor's present value
    // for the one it does not change. The numbers are in blue, green, red order: 0x0000FFFF has no
    // blue and full green and red, which is yellow.
    setEditorColors(richEdBrut, colorFromBgr(ini.readInt(kFont, QStringLiteral("ColorT"), 0x0000FFFF)),
                    editorBackColor(richEdBrut));
    setEditorColors(richEdBrut, editorTextColor(richEdBrut),
                    colorFromBgr(ini.readInt(kBackground, QStringLiteral("ColorT"), 0x00A00000)));
    setEditorColors(richEdTrad, colorFromBgr(ini.readInt(kFont, QStringLiteral("ColorB"), 0x00FFFFFF)),
                    editorBackColor(richEdTrad));
    setEditorColors(richEdTrad, editorTextColor(richEdTrad),
                    colorFromBgr(ini.readInt(kBackground, QStringLiteral("ColorB"), 0x00004A4A)));

    // The capture window's values stay as text, colours included, and INI_Write_Close writes the
    // same text back without converting it.
    edtMEM_NameFont->setText(ini.readText(kFont, QStringLiteral("NameCapt"), kSansSerif));
    edtMEM_FontSize->setText(ini.readText(kFont, QStringLiteral("SizeCapt"), QStringLiteral("23")));
    edtMEM_ColorFont->setText(ini.readText(kFont, QStringLiteral("ColorCapt"), QStringLiteral("$00FF75BA")));
    edtMEM_ColorBack->setText(
        ini.readText(kBackground, QStringLiteral("ColorCapt"), QStringLiteral("$00000040")));

    // The unique character is read only when the standard separators are off, the one case in
    // which the caption shows it.
    const auto readSeparators = [&] {
        cbMEM_SeparsStd->setChecked(ini.readFlag(kPreferences, QStringLiteral("SeparatorS"), true));
        if (!cbMEM_SeparsStd->isChecked())
            lblMEM_SeparUnique->setText(
                ini.readText(kPreferences, QStringLiteral("UniqueChar"), QStringLiteral("#")));
    };
    // Takes the separators from the controls, so readSeparators must run first or the caption
    // would show the earlier ones.
    const auto showCaption = [&](Mode mode) {
        lblChoixMode->setText(modeCaption(mode, cbMEM_SeparsStd->isChecked(), lblMEM_SeparUnique->text()));
    };

    cbMEM_ModeTrad->setChecked(ini.readFlag(kPreferences, QStringLiteral("ModeTrad"), true));
    if (cbMEM_ModeTrad->isChecked()) {
        readSeparators();
        showCaption(Mode::Trad);
    }
    // Tested apart from ModeTrad, not as its alternative: if the file sets both flags, this block
    // runs last and its caption stays. If it sets neither, the caption is left as it was.
    cbMEM_ModeVadel->setChecked(ini.readFlag(kPreferences, QStringLiteral("ModeVadel"), false));
    if (cbMEM_ModeVadel->isChecked()) {
        btnURL->setVisible(false);
        separ12->setVisible(false);
        BtnPasteTrad->setVisible(false);
        readSeparators();
        showCaption(Mode::Vadel);
        CheckBoxCapture->setVisible(false);
    } else {
        CheckBoxCapture->setVisible(true);
    }

    // The separators are read again whatever the mode, because readSeparators may not have run and
    // skips the unique character when the standard ones are on. INI_Write_Close saves that label
    // in every case, so without this read it could overwrite the stored character with another.
    cbMEM_PleinEcran->setChecked(ini.readFlag(kPreferences, QStringLiteral("FullScreen"), true));
    lblMEM_SeparUnique->setText(
        ini.readText(kPreferences, QStringLiteral("UniqueChar"), QStringLiteral("#")));
    cbMEM_SeparsStd->setChecked(ini.readFlag(kPreferences, QStringLiteral("SeparatorS"), true));
    cbMEM_SeparUnique->setChecked(ini.readFlag(kPreferences, QStringLiteral("SeparatorU"), true));
}

// Writes the controls back into an existing file only; when there is none, nothing is created and
// the session's settings are not kept.
void TMain::INI_Write_Close()
{
    const QString path = settingsPath();
    if (!QFileInfo::exists(path))
        return;
    // Read again just before writing, so lines changed meanwhile by hand are kept.
    SettingsFile file = SettingsFile::load(path).value_or(SettingsFile{});
    // This must stay a reference: the writes below have to land in `file`, the object that is
    // saved at the end.
    sorvane::settings::ProfileFile &ini = file.profile;
    ini.writeText(kFont, QStringLiteral("Name"), EdtFontName->currentText());
    ini.writeText(kFont, QStringLiteral("Size"), edtFontSize->text());
    ini.writeText(kBlock, QStringLiteral("Size"), EdtNbrChars->text());
    // Colours go out as decimal numbers, so the yellow 0x0000FFFF is written as 65535; readInt
    // accepts this form as well as "$" or "0x" and hexadecimal digits.
    ini.writeInt(kFont, QStringLiteral("ColorT"), bgrFromColor(editorTextColor(richEdBrut)));
    ini.writeInt(kBackground, QStringLiteral("ColorT"), bgrFromColor(editorBackColor(richEdBrut)));
    ini.writeInt(kFont, QStringLiteral("ColorB"), bgrFromColor(editorTextColor(richEdTrad)));
    ini.writeInt(kBackground, QStringLiteral("ColorB"), bgrFromColor(editorBackColor(richEdTrad)));
    ini.writeFlag(kPreferences, QStringLiteral("ModeTrad"), cbMEM_ModeTrad->isChecked());
    ini.writeFlag(kPreferences, QStringLiteral("ModeVadel"), cbMEM_ModeVadel->isChecked());
    ini.writeFlag(kPreferences, QStringLiteral("FullScreen"), cbMEM_PleinEcran->isChecked());
    ini.writeText(kPreferences, QStringLiteral("UniqueChar"), lblMEM_SeparUnique->text());
    ini.writeFlag(kPreferences, QStringLiteral("SeparatorS"), cbMEM_SeparsStd->isChecked());
    ini.writeFlag(kPreferences, QStringLiteral("SeparatorU"), cbMEM_SeparUnique->isChecked());
    ini.writeText(kFont, QStringLiteral("NameCapt"), edtMEM_NameFont->text());
    ini.writeText(kFont, QStringLiteral("SizeCapt"), edtMEM_FontSize->text());
    ini.writeText(kFont, QStringLiteral("ColorCapt"), edtMEM_ColorFont->text());
    ini.writeText(kBackground, QStringLiteral("ColorCapt"), edtMEM_ColorBack->text());

    // The lines above change only the copy in memory; the disk is written here, and a failure is
    // reported to the user without stopping the close.
    if (!file.save(path))
        platform::services().messageBox(
            this, QStringLiteral("Impossible d'écrire dans %1").arg(QDir::toNativeSeparators(path)),
            QStringLiteral("Sorvane"), platform::Icon::Error, platform::Buttons::Ok);
}
