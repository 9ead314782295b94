// Reading the settings file into the main window when it is first shown, and writing it back
// when the window closes.
#include "app/DocumentCommands.h"
#include "app/MainWindow.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Services.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsValues.h"
#include "text/TextEditors.h"
#include "widgets/BgrColor.h"
#include "widgets/ClickableLabel.h"
#include "widgets/EditorLooks.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFontComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace platform = sorvane::platform;
using sorvane::widgets::bgrFromColor;
using sorvane::widgets::colorFromBgr;

QString TMain::settingsPath() const
{
    return platform::settingsFilePath(m_programFolder);
}

void TMain::setModeControlsVisible(bool visible)
{
    btnURL->setVisible(visible);
    separ12->setVisible(visible);
    BtnPasteTrad->setVisible(visible);
    CheckBoxCapture->setVisible(visible);
}

bool TMain::modeControlsVisible() const
{
    return btnURL->isVisible() && separ12->isVisible() && !BtnPasteTrad->isHidden() &&
           !CheckBoxCapture->isHidden();
}

void TMain::INI_Read_Show()
{
    if (!QFileInfo::exists(settingsPath()))
        return;
    const std::optional<sorvane::settings::SettingsFile> file =
        sorvane::settings::SettingsFile::load(settingsPath());
    if (!file)
        return;
    const sorvane::settings::StoredSettings stored = sorvane::settings::readSettings(file->profile);

    QFont font = richEdBrut->font();
    font.setFamily(stored.fontName);
    richEdBrut->setFont(font);
    showFontInBox(richEdBrut->font());

    richEdBrut->setFont(sorvane::widgets::withPointSize(richEdBrut->font(), stored.fontSize));
    edtFontSize->setText(QString::number(richEdBrut->font().pointSize()));

    EdtNbrChars->setText(stored.blockSize);

    setEditorColors(richEdBrut, colorFromBgr(stored.colorT), colorFromBgr(stored.backT));
    setEditorColors(richEdTrad, colorFromBgr(stored.colorB), colorFromBgr(stored.backB));

    sorvane::workspace::Workspace &ws = workspace();
    ws.mirror = stored.mirror;
    m_documents.lastFolder = stored.lastFolder;
    // In Mode Trad only the check box is shown again; the other three keep their state.
    if (stored.hideTradControls)
        setModeControlsVisible(false);
    else
        CheckBoxCapture->setVisible(true);
    if (stored.captionMode)
        lblChoixMode->setText(sorvane::settings::modeCaption(*stored.captionMode, ws.mirror.separsStd,
                                                             ws.mirror.uniqueSeparator));
}

void TMain::INI_Write_Close()
{
    const QString path = settingsPath();
    if (!QFileInfo::exists(path)) {
        // The user's own file is made at the first close.
        if (!platform::mayCreateSettingsFile(m_programFolder) ||
            !platform::ensurePrivateFolder(QFileInfo(path).absolutePath()))
            return;
        QFile created(path);
        if (!created.open(QIODevice::WriteOnly))
            return;
    }
    const auto cannotWrite = [this, &path] {
        platform::services().messageBox(
            this, QStringLiteral("Impossible d'écrire dans %1").arg(QDir::toNativeSeparators(path)),
            QStringLiteral("Sorvane"), platform::Icon::Error, platform::Buttons::Ok);
    };
    // Read again just before writing, so lines changed meanwhile by hand are kept. What cannot be
    // read as a settings file (a huge file, a FIFO) is not overwritten with our keys alone.
    std::optional<sorvane::settings::SettingsFile> loaded = sorvane::settings::SettingsFile::load(path);
    if (!loaded) {
        cannotWrite();
        return;
    }
    sorvane::settings::SettingsFile &file = *loaded;
    sorvane::settings::SettingsToWrite values;
    values.fontName = EdtFontName->currentText();
    values.fontSize = edtFontSize->text();
    values.blockSize = EdtNbrChars->text();
    values.colorT = bgrFromColor(editorTextColor(richEdBrut));
    values.backT = bgrFromColor(editorBackColor(richEdBrut));
    values.colorB = bgrFromColor(editorTextColor(richEdTrad));
    values.backB = bgrFromColor(editorBackColor(richEdTrad));
    values.mirror = workspace().mirror;
    values.lastFolder = m_documents.lastFolder;
    sorvane::settings::writeSettings(file.profile, values);

    if (!file.save(path))
        cannotWrite();
}
