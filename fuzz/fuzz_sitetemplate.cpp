// A sites-file line with the block in it: the filled address is the line cut at each
// placeholder and joined again with the block percent-encoded by a table written here (only
// unreserved bytes stay); its length is known before it is built; a line without the
// placeholder is left alone. The input is a line, a NUL byte, then the block.
#include "FuzzCheck.h"

#include "sites/SiteTemplate.h"

#include <QByteArray>
#include <QStringList>

using namespace sorvane;

namespace {

QString percentEncoded(const QByteArray &utf8)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    for (const char byte : utf8) {
        const auto c = static_cast<unsigned char>(byte);
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += QLatin1Char(char(c));
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(hex[c >> 4]);
            out += QLatin1Char(hex[c & 15]);
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype cut = bytes.indexOf('\0');
    const QString line = QString::fromUtf8(cut < 0 ? bytes : bytes.left(cut));
    const QString block = cut < 0 ? QString() : QString::fromUtf8(bytes.mid(cut + 1));

    const QString address = sites::fillSiteTemplate(line, block);
    FUZZ_CHECK(sites::filledLength(line, block) == address.size());
    const QStringList parts = line.split(QStringLiteral("{bloc}"));
    FUZZ_CHECK(address == parts.join(percentEncoded(block.toUtf8())));
    if (parts.size() == 1)
        FUZZ_CHECK(address == line);
    return 0;
}
