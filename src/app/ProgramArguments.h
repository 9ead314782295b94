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
    /// Lines for standard error: ignored arguments, or the error that stops the run.
    QStringList warnings;
};

/// Reads the arguments, the program's name first.
CommandLine parseCommandLine(const QStringList &arguments);

/// The French help and version texts, each ending with a line break.
QString helpText();
QString versionText(const QString &version);

/// A path from a file argument: a file: address becomes its local path; relative paths are
/// taken from the current folder.
QString documentPath(const QString &argument);

} // namespace sorvane::app
