/*
 * Splits a text into one entry per line, keeping blank lines as empty entries.
 */
#include "sites/SitesFile.h"

namespace sorvane::sites {

QStringList siteEntries(QStringView text)
{
    QStringList entries;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        entries.append(text.sliced(start, i - start).toString());
        // CR LF is one break: "a\r\nb" gives a and b, with no empty entry between.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // A final break adds no empty entry: "a\n" gives just a.
    if (start < text.size())
        entries.append(text.sliced(start).toString());
    return entries;
}

} // namespace sorvane::sites
