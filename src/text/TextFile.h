#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Documents on disk: read whatever their encoding, written so that no character is lost.
namespace sorvane::text {

/// The file's text, decoded as the program decodes every file; its line breaks are left as
/// they are (the editors take CR LF, LF and CR alike). None on failure, with a French reason a
/// user understands in *reason.
std::optional<QString> readTextFile(const QString &path, QString *reason = nullptr);

/// Writes the text (breaks already CR LF) in place of the file, in one piece or not at all: a
/// failed write leaves an earlier file as it was. Windows-1252 when every character fits,
/// else UTF-8 with a byte order mark. False on failure, with a French reason in *reason.
bool writeTextFile(const QString &path, QStringView text, QString *reason = nullptr);

} // namespace sorvane::text
