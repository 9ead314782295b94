#pragma once

#include "review/SegmentPair.h"

#include <QByteArray>
#include <QList>

// The pairs for a spreadsheet: comma-separated values as RFC 4180 writes them (every field
// quoted, quotes doubled, records ended by CR LF), in UTF-8 with a byte order mark so the
// spreadsheets read its accents right. The source text first, its translation second.
namespace sorvane::review {

QByteArray encodeCsv(const QList<SegmentPair> &pairs);

} // namespace sorvane::review
