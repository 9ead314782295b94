#pragma once

#include <QStringList>
#include <QStringView>

namespace sorvane::sites {

/// The entries of the sites file: one per line, in order, each taken whole. Lines end with
/// CR LF, LF or CR; a break at the very end adds no entry, an empty line gives an empty entry.
QStringList siteEntries(QStringView text);

} // namespace sorvane::sites
