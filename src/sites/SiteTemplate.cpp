#include "sites/SiteTemplate.h"

#include <QByteArray>

namespace sorvane::sites {

QString fillSiteTemplate(const QString &line, const QString &block)
{
    if (!line.contains(kBlockPlaceholder))
        return line;
    // With no exclusions, only the unreserved characters stay as they are.
    const QString encoded = QString::fromLatin1(block.toUtf8().toPercentEncoding());
    QString address = line;
    address.replace(kBlockPlaceholder.toString(), encoded);
    return address;
}

qsizetype filledLength(QStringView line, QStringView block)
{
    const qsizetype count = line.count(kBlockPlaceholder);
    if (count == 0)
        return line.size();
    qsizetype encoded = 0;
    for (const char byte : block.toUtf8()) {
        const auto c = static_cast<unsigned char>(byte);
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        encoded += unreserved ? 1 : 3;
    }
    return line.size() + count * (encoded - kBlockPlaceholder.size());
}

bool placeholderInPlace(QStringView line)
{
    const qsizetype at = line.indexOf(kBlockPlaceholder);
    if (at < 0)
        return true;
    // After "scheme://", the site's name runs to the first "/", "?" or "#"; without "//" (a
    // mail address), the address runs to the first "?".
    const qsizetype scheme = line.indexOf(u"://");
    qsizetype end = -1;
    if (scheme >= 0) {
        end = scheme + 3;
        while (end < line.size() && line.at(end) != u'/' && line.at(end) != u'?' && line.at(end) != u'#')
            ++end;
    } else {
        end = line.indexOf(u'?');
        if (end < 0)
            return false;
    }
    return at >= end;
}

} // namespace sorvane::sites
