#pragma once

#include "documents/DocumentText.h"
#include "documents/PdfReader.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// The one entry point for documents other than plain text: a file or its bytes in, its text
// out (see DocumentText.h), or a French reason.
namespace sorvane::documents {

/// The kind of the file at path, from its first bytes and its name; Text when it cannot be read
/// (the text reader then gives the reason).
Kind kindOfFile(const QString &path);

/// Reads the bytes as a document of the given kind (any but Text). Safe on any thread.
std::optional<DocumentText> readDocumentBytes(const QByteArray &bytes, Kind kind, QString *reason,
                                              const PagesRead &pagesRead = {});

/// Reads the file as a document of its kind (any but Text).
std::optional<DocumentText> readDocument(const QString &path, QString *reason, const PagesRead &pagesRead = {});

/// Text from HTML and Markdown, through QTextDocument; RTF through our reader.
std::optional<DocumentText> readHtml(const QByteArray &bytes, QString *reason);
std::optional<DocumentText> readMarkdown(const QByteArray &bytes, QString *reason);
std::optional<DocumentText> readRtf(const QByteArray &bytes, QString *reason);

/// "PDF, 312 pages", "Document Word, 40 paragraphes".
QString openedSummary(const DocumentText &document);

} // namespace sorvane::documents
