#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace sorvane::translation {

/// Splits an engine's command line into the program and its arguments as a POSIX shell splits
/// words: blanks separate, single quotes keep everything, double quotes keep everything but a
/// backslash before " \ $ ` or a line break, a backslash outside quotes keeps the next
/// character. Nothing is expanded (no variables, globs, pipes or redirections: those characters
/// are plain text). Returns nullopt for an unclosed quote or a line without any word.
std::optional<QStringList> splitCommandLine(const QString &line);

} // namespace sorvane::translation
