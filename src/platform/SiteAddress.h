#pragma once

#include <QString>

namespace sorvane::platform {

/// The maker's web-site base URL, without a final slash: the environment variable
/// SORVANE_SITE_BASE_URL when set, otherwise the value the program was built with.
QString siteBaseUrl();

/// The public page opened only to test connectivity: SORVANE_PROBE_URL when set, otherwise the
/// value the program was built with; no final slash either.
QString probeUrl();

} // namespace sorvane::platform
