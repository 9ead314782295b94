#pragma once

#include <QString>

#include <functional>

class QCheckBox;

namespace sorvane::workspace {
class Workspace;
} // namespace sorvane::workspace

// The settings file and the main window's controls: read when the window is first shown,
// written back when it closes. The editors, the tool bar's fields and the mode caption are
// reached through the workspace.
namespace sorvane::app {

struct DocumentState;

/// Reads the settings file at `path`, when there is one, into the workspace's controls and
/// mirror. `captureCheck` is shown again in Mode Trad; `setModeControlsVisible` hides the
/// controls that exist for Mode Trad only.
void readSettingsFile(const QString &path, workspace::Workspace &ws, DocumentState &documents,
                      QCheckBox *captureCheck, const std::function<void(bool)> &setModeControlsVisible);

/// Writes the workspace's controls and mirror back to the settings file at `path`, keeping its
/// other lines; the user's own file is made at the first close. A failure is said in a box.
void writeSettingsFile(const QString &path, const QString &programFolder, const workspace::Workspace &ws,
                       const DocumentState &documents);

} // namespace sorvane::app
