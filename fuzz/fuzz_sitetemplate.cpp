// A sites-file line with the block in it: the block never brings a character the address
// could read as its own (only unreserved characters and %XX escapes), decoding it gives the
// block's UTF-8 back, and a line without the placeholder is left alone.
#include "FuzzCheck.h"

#include "sites/SiteTemplate.h"

#include <QByteArray>

using namespace sorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype cut = bytes.indexOf('\0');
    const QString line = QString::fromUtf8(cut < 0 ? bytes : bytes.left(cut));
    const QString block = cut < 0 ? QString() : QString::fromUtf8(bytes.mid(cut + 1));

    const QString address = sites::fillSiteTemplate(line, block);
    if (!line.contains(sites::kBlockPlaceholder)) {
        FUZZ_CHECK(address == line);
        return 0;
    }
    const QString encoded = sites::fillSiteTemplate(QStringLiteral("{bloc}"), block);
    for (const QChar c : encoded)
        FUZZ_CHECK(c.isLetterOrNumber()
                       ? c.unicode() < 128
                       : (c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('_') ||
                          c == QLatin1Char('~') || c == QLatin1Char('%')));
    FUZZ_CHECK(QByteArray::fromPercentEncoding(encoded.toLatin1()) == block.toUtf8());
    return 0;
}
