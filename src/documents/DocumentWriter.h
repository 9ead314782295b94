#pragma once

#include "documents/DocumentKind.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

// The result saved as a document: each of its lines one paragraph of the document (an empty
// line an empty paragraph), so the document shows the text as the editor does and reads back
// through our reader as the text, paragraphs apart by a blank line.
namespace sorvane::documents {

/// The kind a result is saved as, from the name's extension: ODT, DOCX, HTML (.html, .htm) or
/// Markdown (.md); anything else is a text file.
Kind savedKind(const QString &path);

/// The save dialog's filters after the text one.
QString savedFilters();

/// The bytes of a document of that kind holding the text (breaks CR LF or LF). Safe on any thread.
std::optional<QByteArray> documentBytes(QStringView text, Kind kind, QString *reason);

/// Writes the document in place of the file, in one piece or not at all.
bool writeDocumentFile(const QString &path, QStringView text, Kind kind, QString *reason);

/// Whether results can be added to a file of that kind without changing what it holds.
bool appendable(Kind kind);

/// Adds the text's paragraphs after what the file holds (HTML: before its end of body),
/// every byte already there kept as it was.
bool appendDocumentFile(const QString &path, QStringView text, Kind kind, QString *reason);

} // namespace sorvane::documents
