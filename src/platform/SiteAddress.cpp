#include "platform/SiteAddress.h"

#include <QtGlobal>

namespace sorvane::platform {

QString siteBaseUrl()
{
    QString base = qEnvironmentVariable("SORVANE_SITE_BASE_URL");
    if (base.isEmpty())
        base = QStringLiteral(SORVANE_SITE_BASE_URL);
    // Callers append paths that start with a slash.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

} // namespace sorvane::platform
