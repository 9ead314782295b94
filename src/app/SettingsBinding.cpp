/*
 * Carries settings between a file on disk and the controls, editors and mirror reached through the
 * workspace. Reading loads the file, turns its profile into a StoredSettings value and applies
 * that to the controls. Writing goes the other way: it loads the file afresh, puts the current
 * values into its profile and saves it. The two directions have to agree on which value belongs to
 * which editor.
 */
#include "app/SettingsBinding.h"

#include "app/DocumentCommands.h"
#include "app/EditorAppearance.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Services.h"
#include "settings/ModeCaption.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsValues.h"
#include "text/TextEditors.h"
#include "widgets/BgrColor.h"
#include "widgets/ClickableLabel.h"
#include "widgets/EditorLooks.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QLineEdit>

namespace sorvane::app {

using widgets::bgrFromColor;
using widgets::colorFromBgr;

void readSettingsFile(const QString &path, workspace::Workspace &ws, DocumentState &documents,
                      QCheckBox *captureCheck, const std::function<void(bool)> &setModeControlsVisible)
{
    // With no file, or one that cannot be loaded, the function returns before touching anything,
    // so the controls and the mirror keep their present state.
    if (!QFileInfo::exists(path))
        return;
    const std::optional<settings::SettingsFile> file = settings::SettingsFile::load(path);
    if (!file)
        return;
    const settings::StoredSettings stored = settings::readSettings(file->profile);

    QFont font = ws.source->font();
    font.setFamily(stored.fontName);
    ws.source->setFont(font);
    widgets::showFamilyInBox(ws.fontNameBox, ws.source->font());

    // Starts from the editor's font as it is now, so the family set just above is kept. The field
    // then shows the size the editor really has, not the stored number.
    ws.source->setFont(widgets::withPointSize(ws.source->font(), stored.fontSize));
    ws.fontSizeField->setText(QString::number(ws.source->font().pointSize()));

    ws.blockSizeField->setText(stored.blockSize);

    // The T pair goes to the source editor and the B pair to the result editor; writeSettingsFile
    // uses the same pairing, so change both together.
    setEditorColors(ws.source, colorFromBgr(stored.colorT), colorFromBgr(stored.backT));
    setEditorColors(ws.result, colorFromBgr(stored.colorB), colorFromBgr(stored.backB));

    // Must come before the caption is built below, which reads separsStd and uniqueSeparator from
    // the mirror.
    ws.mirror = stored.mirror;
    documents.lastFolder = stored.lastFolder;
    // In Mode Trad only the check box is shown again; the other three keep their state.
    if (stored.hideTradControls)
        setModeControlsVisible(false);
    else
        captureCheck->setVisible(true);
    // When no caption mode is stored, the label keeps the text it had.
    if (stored.captionMode)
        ws.modeCaption->setText(
            settings::modeCaption(*stored.captionMode, ws.mirror.separsStd, ws.mirror.uniqueSeparator));
}

void writeSettingsFile(const QString &path, const QString &programFolder, const workspace::Workspace &ws,
                       const DocumentState &documents)
{
    // The permission test runs first, so no folder is prepared when the file may not be created.
    // Giving up in this block shows no box.
    if (!QFileInfo::exists(path)) {
        // The user's own file is made at the first close.
        if (!platform::mayCreateSettingsFile(programFolder) ||
            !platform::ensurePrivateFolder(QFileInfo(path).absolutePath()))
            return;
        QFile created(path);
        // Opening for writing is enough to make an empty file, which the load below then finds. It
        // is closed at the end of this block, before that load.
        if (!created.open(QIODevice::WriteOnly))
            return;
    }
    // Shared by the failed load and the failed save, so both show the same message.
    const auto cannotWrite = [&ws, &path] {
        platform::services().messageBox(
            ws.mainWindow, QStringLiteral("Impossible d'écrire dans %1").arg(QDir::toNativeSeparators(path)),
            QStringLiteral("Sorvane"), platform::Icon::Error, platform::Buttons::Ok);
    };
    // Read again just before writing, so lines changed meanwhile by hand are kept. What cannot be
    // read as a settings file (a huge file, a FIFO) is not overwritten with our keys alone.
    std::optional<settings::SettingsFile> loaded = settings::SettingsFile::load(path);
    if (!loaded) {
        cannotWrite();
        return;
    }
    settings::SettingsFile &file = *loaded;
    settings::SettingsToWrite values;
    // The font name, size and block size come from the tool bar's fields as text, while the
    // colours are read from the editors themselves.
    values.fontName = ws.fontNameBox->currentText();
    values.fontSize = ws.fontSizeField->text();
    values.blockSize = ws.blockSizeField->text();
    values.colorT = bgrFromColor(editorTextColor(ws.source));
    values.backT = bgrFromColor(editorBackColor(ws.source));
    values.colorB = bgrFromColor(editorTextColor(ws.result));
    values.backB = bgrFromColor(editorBackColor(ws.result));
    values.mirror = ws.mirror;
    values.lastFolder = documents.lastFolder;
    // Changes only the profile in memory; the disk is not touched until save.
    settings::writeSettings(file.profile, values);

    if (!file.save(path))
        cannotWrite();
}

} // namespace sorvane::app
