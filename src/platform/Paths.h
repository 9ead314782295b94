#pragma once

#include <QString>

// Where the program's own files live. The settings file is the user's own, in the user's
// configuration folder, wherever the program runs from, unless a portable copy keeps one beside
// its executable. Run from its build or an unpacked folder, the data files are beside the
// executable; installed (the executable's folder cannot be written), they come from the user's
// data folder (Sorvane), then the installed data folder (share/sorvane).
namespace sorvane::platform {

/// The executable's folder, unless a test set another.
QString programFolder();
/// Makes another folder stand for the executable's folder; an empty text restores it.
void setProgramFolder(const QString &folder);

/// Whether the program runs installed: its folder cannot be written.
bool runsInstalled(const QString &folder = programFolder());

/// The user's settings file: Sorvane/Sorvane.ini in the user's configuration folder.
QString userSettingsFilePath();
/// The settings file: a Sorvane.ini beside the executable when one exists (a portable copy),
/// else the user's settings file, which may be created at the first close.
QString settingsFilePath(const QString &folder = programFolder());
/// Whether the program may create the settings file when it is missing (the user's one).
bool mayCreateSettingsFile(const QString &folder = programFolder());

/// The user's data folder: Sorvane in the user's data folder (~/.local/share/Sorvane), for
/// the user's own URL.txt and Documentation.rtf and the session journal.
QString userDataFolder();
/// A data file shipped with the program (URL.txt, Documentation.rtf): the first that exists of
/// the program folder, and when installed the user's data folder, the lowercase one older
/// versions used (share/sorvane) and the installed data folders; the program folder's path
/// when none exists, so messages name where it was expected.
QString dataFilePath(const QString &name, const QString &folder = programFolder());

} // namespace sorvane::platform
