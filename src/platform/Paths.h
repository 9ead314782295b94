#pragma once

#include <QString>

// Where the program's own files live. Run from its build or an unpacked folder, everything is
// beside the executable. Installed (the executable's folder cannot be written), the settings
// file is in the user's configuration folder and the data files come from the user's data
// folder, then the installed data folder (share/sorvane).
namespace sorvane::platform {

/// The executable's folder, unless a test set another.
QString programFolder();
/// Makes another folder stand for the executable's folder; an empty text restores it.
void setProgramFolder(const QString &folder);

/// Whether the program runs installed: its folder cannot be written.
bool runsInstalled(const QString &folder = programFolder());

/// The settings file. Beside the executable it is used only if it exists; installed, it lives
/// in the user's configuration folder and may be created there.
QString settingsFilePath(const QString &folder = programFolder());
/// Whether the program may create the settings file when it is missing.
bool mayCreateSettingsFile(const QString &folder = programFolder());

/// A data file shipped with the program (URL.txt, Documentation.rtf): the first that exists of
/// the program folder, and when installed the user's data folder and the installed data
/// folders; the program folder's path when none exists, so messages name where it was expected.
QString dataFilePath(const QString &name, const QString &folder = programFolder());

} // namespace sorvane::platform
