#pragma once

#include "settings/SettingsValues.h"
#include "text/AnsiText.h"
#include "widgets/StatusPanels.h"
#include "workspace/BlockPairs.h"
#include "workspace/CaptureWalk.h"
#include "workspace/TranslationMemory.h"

#include <QObject>
#include <QString>

#include <optional>

class QFontComboBox;
class QLineEdit;
class QWidget;

namespace sorvane::text {
class ResultEditor;
class SourceEditor;
} // namespace sorvane::text
namespace sorvane::widgets {
class ClickableLabel;
} // namespace sorvane::widgets

namespace sorvane::workspace {

// What two or more windows share: the two editors with their status bars, the block-size field,
// the mode caption, the capture state, the capture walk and the settings mirror. The main window
// builds the widgets and owns this object; the other windows and the commands take it instead of
// the main window. It holds state only: features live in the windows and commands that use it.
class Workspace : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /// The panels of the source editor's status bar.
    enum SourcePanel : int
    {
        SourceLines = 0,
        SourceCharacters = 1,
        CaptureReport = 2, // the last capture's length or the cut preview's report
    };
    /// The panels of the result editor's status bar.
    enum ResultPanel : int
    {
        ResultLines = 0,
        ResultCharacters = 1, // or the saved-file message
    };

    /// Owner of the boxes and windows opened on the main window's behalf.
    QWidget *mainWindow = nullptr;
    /// The source editor (upper) and its status bar (SourcePanel).
    text::SourceEditor *source = nullptr;
    widgets::StatusPanels *sourceStatus = nullptr;
    /// The result editor (lower) and its status bar (ResultPanel).
    text::ResultEditor *result = nullptr;
    widgets::StatusPanels *resultStatus = nullptr;
    /// The block size as typed.
    QLineEdit *blockSizeField = nullptr;
    /// The centred caption naming the mode and the separators.
    widgets::ClickableLabel *modeCaption = nullptr;
    /// The tool bar's font name and size, given to every translation the result editor takes.
    QFontComboBox *fontNameBox = nullptr;
    QLineEdit *fontSizeField = nullptr;

    settings::Mirror mirror;
    /// Cleared by the capture button, raised by the pre-check when it refuses.
    bool captureRefused = false;
    /// The last block of a Mode Trad cut.
    QString lastBlock;
    /// The last translation the result editor took, as it came: the same copy again is no
    /// translation of the next block.
    QString lastTranslation;
    /// How the source document's file was written; none for a text that was pasted or typed.
    /// The result is saved to match it.
    std::optional<text::FileFormat> sourceFormat;

    QString captureReport() const { return sourceStatus->panelText(CaptureReport); }
    void setCaptureReport(const QString &text) { sourceStatus->setPanelText(CaptureReport, text); }

    /// Each block taken off the document with its translation; the walk keeps them.
    BlockPairs pairs;
    /// Every block taken off the source text since it came in.
    CaptureWalk walk{*this};
    /// Translations imported from a translation memory, offered for the blocks taken later.
    TranslationMemory memory;

    /// Shows or hides the controls that exist for Mode Trad only.
    void showTradControls(bool visible) { Q_EMIT tradControlsShown(visible); }
    /// Tells the readers of the mirror that it has changed.
    void notifySettingsChanged() { Q_EMIT settingsChanged(); }
    /// The session is about to be written to disk (the journal): whatever it refers to goes first.
    void notifyPersisting() { Q_EMIT persisting(); }

Q_SIGNALS:
    void tradControlsShown(bool visible);
    void settingsChanged();
    void persisting();
};

} // namespace sorvane::workspace
