#pragma once

#include <QDir>
#include <QString>
#include <QUrl>

namespace sorvane::platform {

/// The address a shell open hands to the user's programs, or an invalid URL when the target
/// must not be opened. Web addresses (http, https, or a bare host name), mailto: addresses (with
/// only their to, cc, bcc, subject and body fields) and
/// existing local documents are opened; a local file that is a program or a launcher, a
/// folder, and any other scheme (one that might start a program) are not. A relative name is
/// looked for in `folder`.
QUrl openableUrl(const QString &target, const QString &folder = QDir::currentPath());

/// Longer than any address a browser takes: such a target is not opened.
inline constexpr qsizetype kLongestOpenable = 65536;

} // namespace sorvane::platform
