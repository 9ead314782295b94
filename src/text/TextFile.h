#pragma once

#include "text/AnsiText.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

// Documents on disk: read whatever their encoding, written so that no character is lost.
namespace sorvane::text {

/// The largest file opened: a text editor holds fewer than 2^31 characters, and the bytes, the
/// text and the document are all in memory at once while it loads.
inline constexpr qint64 kLargestTextFile = qint64(1) << 30;

/// The file's text, decoded as the program decodes every file; its line breaks are left as
/// they are (the editors take CR LF, LF and CR alike). None on failure, with a French reason a
/// user understands in *reason: anything but a regular file (named for what it is, and never
/// waited on), a file larger than kLargestTextFile (refused before it is read), a file that is
/// no text (see decodeDocument).
/// *format, when given, receives how the file was written; *notice, a French sentence when
/// bytes could not be read and were replaced (else empty).
std::optional<QString> readTextFile(const QString &path, QString *reason = nullptr,
                                    FileFormat *format = nullptr, QString *notice = nullptr);

/// The French sentence for characters replaced while decoding, empty when none were.
QString replacedNotice(const DecodedText &decoded);

/// Writes the text (breaks already CR LF) in place of the file, in one piece or not at all: a
/// failed write leaves an earlier file as it was. Windows-1252 when every character fits,
/// else UTF-8 with a byte order mark. False on failure, with a French reason in *reason.
bool writeTextFile(const QString &path, QStringView text, QString *reason = nullptr);

/// The same in the given format, which must hold the text (see resultFormat).
bool writeTextFile(const QString &path, QStringView text, const FileFormat &format,
                   QString *reason = nullptr);

/// Adds the text at the end of an existing file, in that file's own encoding and line breaks,
/// after a line break when the file does not end with one (UTF-16 keeps its byte order and its
/// mark); the whole file is replaced in one piece, as writeTextFile does. Refused, the file untouched, when
/// the file's encoding cannot hold the text so that the file reads back as the old text followed by the new.
bool appendTextFile(const QString &path, QStringView text, QString *reason = nullptr);

/// The bytes of a regular file of at most kLargestTextFile bytes, checked as readTextFile
/// checks them; documents of other kinds are read from these. None with a French reason.
std::optional<QByteArray> readFileBytes(const QString &path, QString *reason = nullptr);

/// Writes the bytes in place of the file, in one piece or not at all, as writeTextFile does.
bool writeFileBytes(const QString &path, const QByteArray &bytes, QString *reason = nullptr);

} // namespace sorvane::text
