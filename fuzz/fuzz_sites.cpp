// The sites file's line splitter: entries hold no line break, and the entries joined by line
// feeds give the text back with its breaks as line feeds and the one at the very end dropped.
#include "FuzzCheck.h"

#include "sites/SitesFile.h"
#include "text/AnsiText.h"

using namespace sorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = text::decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))).text;
    const QStringList entries = sites::siteEntries(text);
    for (const QString &entry : entries)
        FUZZ_CHECK(!entry.contains(QLatin1Char('\r')) && !entry.contains(QLatin1Char('\n')));

    QString expected = text;
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    expected.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (expected.endsWith(QLatin1Char('\n')))
        expected.chop(1);
    FUZZ_CHECK(entries.join(QLatin1Char('\n')) == expected);
    // An empty text has no entry; a text of one line break has one empty entry.
    FUZZ_CHECK(entries.isEmpty() == text.isEmpty());
    return 0;
}
