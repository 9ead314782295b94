#pragma once

#include "documents/DocumentText.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// A PDF's text through its library: each page's lines, in the library's reading order, with
// their places, then made into paragraphs (PdfLayout.h).
namespace sorvane::documents {

/// Told after each page the library has read: pages done, pages in all. Called on the reading
/// thread.
using PagesRead = std::function<void(int done, int total)>;

/// The text of a PDF, or a French reason: damaged, locked by a password, too many pages, no
/// text layer. Safe on any thread.
std::optional<DocumentText> readPdf(const QByteArray &bytes, QString *reason,
                                    const PagesRead &pagesRead = {});

} // namespace sorvane::documents
