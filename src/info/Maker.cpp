/*
 * Supplies the maker's addresses from build-time macros, with defaults, and fills them into texts.
 */
#include "info/Maker.h"

#ifndef SORVANE_MAKER_URL
// Needs to be a string literal, as QStringLiteral takes nothing else.
#define SORVANE_MAKER_URL "https://www.sorvane.fr"
#endif
#ifndef SORVANE_AUTHOR_EMAIL
#define SORVANE_AUTHOR_EMAIL "contact@sorvane.fr"
#endif

namespace sorvane::info {

QString makerUrl()
{
    return QStringLiteral(SORVANE_MAKER_URL);
}

QString authorEmail()
{
    return QStringLiteral(SORVANE_AUTHOR_EMAIL);
}

QString withMakerAddresses(QString text)
{
    text.replace(QStringLiteral("@MAKER_URL@"), makerUrl());
    text.replace(QStringLiteral("@AUTHOR_EMAIL@"), authorEmail());
    return text;
}

} // namespace sorvane::info
