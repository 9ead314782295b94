#pragma once

#include "documents/DocumentText.h"

#include <QList>
#include <QString>

// The PDF's lines as its library places them, made into paragraphs: lines joined by the gap
// between them, by the room left at a line's end, by indents and by the library's flows;
// pieces of one line set apart by a wide gap (a tab, a table's cells) joined by a tab;
// hyphenated words joined again; running heads and page numbers left out; footnotes at the
// foot of a page, whose marks ("[1]") are in its text, moved under "Notes".
namespace sorvane::documents {

struct PdfLine
{
    QString text;
    double left = 0;
    double top = 0; ///< from the top of the page, in points
    double bottom = 0;
    double right = 0;     ///< 0 when not known
    double firstWord = 0; ///< the width of its first word; 0 when not known
    int block = 0;        ///< the library's block on the page: lines of one column, read on
    int flow = 0;         ///< the library's flow on the page: blocks whose text runs on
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
