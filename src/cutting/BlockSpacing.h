#pragma once

#include <QString>
#include <QStringView>

namespace sorvane::cutting {

/// The translation with the line breaks and blanks that began and ended its block put back
/// around it, at each end where the translation has none of its own (translation sites trim
/// what they are given). The translation's own text is never changed. A block of line breaks
/// and blanks only, translated by nothing but blanks, comes back as it was.
QString restoreBlockSpacing(const QString &block, const QString &translation);

/// Whether a text is the block sent back untranslated: the same characters once every blank and
/// line break is left out of both, since a site or the clipboard may trim the block, collapse its
/// blank lines or change its line breaks.
bool sameTextAsBlock(QStringView text, QStringView block);

} // namespace sorvane::cutting
