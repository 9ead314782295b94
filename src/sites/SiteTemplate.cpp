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

} // namespace sorvane::sites
