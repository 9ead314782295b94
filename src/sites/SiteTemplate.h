#pragma once

#include <QString>

namespace sorvane::sites {

/// The placeholder a line of the sites file may hold for the block to translate.
inline constexpr QStringView kBlockPlaceholder = u"{bloc}";

/// The address of a sites-file line: every placeholder replaced by the block as UTF-8,
/// percent-encoded except for the unreserved characters of URIs (letters, digits, "-", ".",
/// "_", "~"). An empty block replaces it by nothing; a line without it comes back unchanged.
QString fillSiteTemplate(const QString &line, const QString &block);

/// The length fillSiteTemplate() would give, counted without building the address.
qsizetype filledLength(QStringView line, QStringView block);

/// Where a line's placeholder may not stand: in the scheme or the site's name ("https://{bloc}/"),
/// where the block would choose the site. True for a line that may carry the block.
bool placeholderInPlace(QStringView line);

} // namespace sorvane::sites
