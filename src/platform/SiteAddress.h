#pragma once

#include <QString>

namespace sorvane::platform {

/// The maker's web-site base URL, without a final slash: the environment variable
/// SORVANE_SITE_BASE_URL when set, otherwise the value the program was built with.
QString siteBaseUrl();

} // namespace sorvane::platform
