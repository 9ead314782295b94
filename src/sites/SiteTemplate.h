#pragma once

#include <QString>

namespace sorvane::sites {

/// The placeholder a line of the sites file may hold for the block to translate.
inline constexpr QStringView kBlockPlaceholder = u"{bloc}";

/// The address of a sites-file line: every placeholder replaced by the block as UTF-8,
/// percent-encoded except for the unreserved characters of URIs (letters, digits, "-", ".",
/// "_", "~"). An empty block replaces it by nothing; a line without it comes back unchanged.
QString fillSiteTemplate(const QString &line, const QString &block);

} // namespace sorvane::sites
