/*
 * Builds the whole file in memory, one row per pair; an empty list gives the byte order mark
 * alone.
 */
#include "review/CsvFormat.h"

namespace sorvane::review {

namespace {

void appendField(QByteArray &out, const QString &text)
{
    out += '"';
    QByteArray bytes = text.toUtf8();
    // The field say "hi" comes out as "say ""hi""".
    bytes.replace('"', "\"\"");
    out += bytes;
    out += '"';
}

} // namespace

QByteArray encodeCsv(const QList<SegmentPair> &pairs)
{
    QByteArray out("\xEF\xBB\xBF");
    for (const SegmentPair &pair : pairs) {
        appendField(out, pair.source);
        out += ',';
        appendField(out, pair.target);
        out += "\r\n";
    }
    return out;
}

} // namespace sorvane::review
