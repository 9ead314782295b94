#pragma once

#include "platform/Services.h"

#include <QString>

class QMimeData;

namespace sorvane::workspace {
class Workspace;
}
namespace sorvane::book {
class BookKeeper;
}

// Documents in and out of the editors: open a file into the source editor, save the result
// editor, paste into the source editor, clear either editor. The main window's handlers call
// these with its workspace.
namespace sorvane::app {

/// What the file dialogs remember between commands; the main window keeps it.
struct DocumentState
{
    QString lastOpened;
    /// The folder of the last document opened or saved (empty for none), kept in the settings file.
    QString lastFolder;
    /// The documents' records: each document opened is followed there, and may resume.
    book::BookKeeper *book = nullptr;
    /// The next open resumes its document's walk without asking (chosen among the recent ones).
    bool resumeWithoutAsking = false;
    /// The file a resumed document's result was saved to: the next save offers to add to it.
    QString resumedSaveTo;
};

/// btnOpenClick: asks for a file and puts its text in the source editor. A large file is read
/// and laid out in the background; the editor shows it when it is ready.
void openDocument(workspace::Workspace &ws, DocumentState &state);

/// The open dialog's filters: the text files first, then every kind of document opened.
QString openFilter();

/// The open button's work once a file is chosen; the command line and drops come here too.
void openDocumentFile(workspace::Workspace &ws, DocumentState &state, const QString &path);

/// A sentence for the source status bar once the next document has opened, or failed to (the
/// command line's note on the files it ignored); it goes beside the open's own notice.
void noteAfterNextOpen(workspace::Workspace &ws, const QString &note);

/// The first local file among things dropped on the window; empty when there is none.
QString droppedFile(const QMimeData *data);

/// Where the open and save dialogs start: the last document's folder, else the user's
/// Documents folder, else the home folder.
QString dialogStartFolder(const QString &lastFolder);

/// The save dialog's filters: the text files first (the default), then each kind of document.
QString saveFilter();

/// btnEnregistrerClick: asks for a file name, confirms an overwrite (or appends to the file),
/// writes the result editor's text in the format of the source's file, then empties the editor
/// and names the file in its status bar. A large result is written in the background.
void saveResult(workspace::Workspace &ws, DocumentState &state);

/// VerifEcrasement: whether a save to `path` may go on; asks when a file of that name exists.
bool confirmOverwrite(workspace::Workspace &ws, const QString &path);

/// The answer to that question: Yes when no file is in the way, Append for "Ajouter à la fin".
/// `appendFirst` makes "Ajouter à la fin" the default button (a resumed document's own file).
platform::Button overwriteAnswer(workspace::Workspace &ws, const QString &path, bool appendFirst = false);

/// btnPasteClick: the clipboard's text in place of the source editor's selection.
void pasteIntoSource(workspace::Workspace &ws);

/// Supprimertoutletexte1Click and Supprimertoutletexte2Click: empty an editor after a question.
void clearSource(workspace::Workspace &ws);
void clearResult(workspace::Workspace &ws);

/// While a document loads in the background, the commands that would cut from, write into or
/// read the source editor (or save) wait: true, with the reason in the source status bar.
bool refusedWhileLoading(workspace::Workspace &ws);

/// The name as saved: ".TXT" added when the typed name has no extension.
QString withDefaultSuffix(const QString &path);
/// The name as saved under the chosen filter: a name without extension takes the filter's
/// (".odt" for "Document ODF (*.odt)"), or ".TXT" under the text filter.
QString withFilterSuffix(const QString &path, const QString &filter);

/// The file a name chosen in the open dialog stands for: itself when it exists; else, for a name
/// without extension or with the default one, that name with the extension in any case.
QString existingTextFile(const QString &path);

/// "Fichier x enregistré dans folder".
QString savedMessage(const QString &path);

/// The line panel while the count of a large text runs: "…", then how far it got.
QString pendingLineCountText(int percent);

/// Files from this size are read and laid out in the background.
inline constexpr qint64 kBackgroundOpenFrom = 256 * 1024;

/// Results from this many characters are converted and written in the background; the result
/// editor stays read-only until the file is on disk.
inline constexpr qint64 kBackgroundSaveFrom = 256 * 1024;

} // namespace sorvane::app
