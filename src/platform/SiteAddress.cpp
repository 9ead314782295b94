#include "platform/SiteAddress.h"

#include <QtGlobal>

namespace sorvane::platform {

namespace {

// The environment overrides the address the program was built with.
QString address(const char *variable, const QString &builtIn)
{
    QString value = qEnvironmentVariable(variable);
    if (value.isEmpty())
        value = builtIn;
    // Callers append paths that start with a slash.
    while (value.endsWith(QLatin1Char('/')))
        value.chop(1);
    return value;
}

} // namespace

QString siteBaseUrl()
{
    return address("SORVANE_SITE_BASE_URL", QStringLiteral(SORVANE_SITE_BASE_URL));
}

QString probeUrl()
{
    return address("SORVANE_PROBE_URL", QStringLiteral(SORVANE_PROBE_URL));
}

} // namespace sorvane::platform
