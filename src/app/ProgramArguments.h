#pragma once

#include <QString>
#include <QStringList>

// What the program is asked to do by its command line. Pure: the caller prints and opens.
namespace sorvane::app {

struct CommandLine
{
    enum class Action
    {
        Run,
        Help,
        Version,
        Error
    };
    Action action = Action::Run;
    /// The document to open, as given (a path or a file: address); empty for none.
    QString file;
    /// The document came after "--": a path as it stands, never an address.
    bool fileIsPath = false;
    /// File arguments after the first, not opened.
    int ignoredFiles = 0;
    /// Lines for standard error: ignored arguments, or the error that stops the run.
    QStringList warnings;
};

/// Reads the arguments, the program's name first. The options every Qt program takes (-style,
/// -platform, -reverse…) are left to Qt; after "--" every word is a file name.
CommandLine parseCommandLine(const QStringList &arguments);

/// How many of the arguments (the program's name first) Qt may read: those before "--", so that
/// a file named like one of its options is not taken for it.
int qtArgumentCount(const QStringList &arguments);

/// The French help and version texts, each ending with a line break.
QString helpText();
QString versionText(const QString &version);

/// For the status bar: the first file opened, the others (count) ignored. Empty for none.
QString ignoredFilesNote(int count);

/// A path from a file argument: a file: address becomes its local path; relative paths are
/// taken from the current folder.
QString documentPath(const QString &argument);

/// The path of the document the command line names, or empty for none.
QString documentPath(const CommandLine &line);

} // namespace sorvane::app
