#pragma once

#include "documents/DocumentText.h"

#include <QList>
#include <QString>

// The PDF's lines as its library places them, made into paragraphs: lines joined by the gap
// between them, hyphenated words joined again, running heads and page numbers left out.
namespace sorvane::documents {

struct PdfLine
{
    QString text;
    double left = 0;
    double top = 0; ///< from the top of the page, in points
    double bottom = 0;
};

struct PdfPage
{
    double height = 0;
    QList<PdfLine> lines; ///< in reading order
};

/// The pages' text; paragraphs counts what was made, pages the pages given.
DocumentText pdfText(const QList<PdfPage> &pages);

/// Whether any page holds text (a scanned document holds pictures only).
bool hasText(const QList<PdfPage> &pages);

} // namespace sorvane::documents
