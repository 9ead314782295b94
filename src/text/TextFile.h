#pragma once

#include "text/AnsiText.h"

#include <QString>
#include <QStringView>

#include <optional>

// Documents on disk: read whatever their encoding, written so that no character is lost.
namespace sorvane::text {

/// The file's text, decoded as the program decodes every file; its line breaks are left as
/// they are (the editors take CR LF, LF and CR alike). None on failure, with a French reason a
/// user understands in *reason.
/// *format, when given, receives how the file was written.
std::optional<QString> readTextFile(const QString &path, QString *reason = nullptr,
                                    FileFormat *format = nullptr);

/// Writes the text (breaks already CR LF) in place of the file, in one piece or not at all: a
/// failed write leaves an earlier file as it was. Windows-1252 when every character fits,
/// else UTF-8 with a byte order mark. False on failure, with a French reason in *reason.
bool writeTextFile(const QString &path, QStringView text, QString *reason = nullptr);

/// The same in the given format, which must hold the text (see resultFormat).
bool writeTextFile(const QString &path, QStringView text, const FileFormat &format,
                   QString *reason = nullptr);

/// Adds the text at the end of an existing file, in that file's own encoding and line breaks,
/// after a line break when the file does not end with one; the whole file is replaced in one
/// piece, as writeTextFile does. Refused, the file untouched, when the file's encoding cannot
/// hold the text so that the file reads back as the old text followed by the new.
bool appendTextFile(const QString &path, QStringView text, QString *reason = nullptr);

} // namespace sorvane::text
