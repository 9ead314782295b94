#pragma once

#include <QString>

// The maker's addresses, settings of the build.
namespace sorvane::info {

/// The maker's home page.
QString makerUrl();
/// The author's e-mail address.
QString authorEmail();

/// The text with @MAKER_URL@ and @AUTHOR_EMAIL@ replaced by the addresses.
QString withMakerAddresses(QString text);

} // namespace sorvane::info
