/*
 * Builds the mode caption from its arguments alone; the unique separator is ignored when the
 * standard ones are on, so it may then be out of date.
 */
#include "settings/ModeCaption.h"

namespace sorvane::settings {

QString modeCaption(Mode mode, bool standardSeparators, const QString &uniqueSeparator)
{
    const QString name = mode == Mode::Trad ? QStringLiteral("Mode Trad") : QStringLiteral("Mode Vadel");
    if (standardSeparators)
        return name + QStringLiteral(" séparateurs standards : . ... ! ? ");
    return name + QStringLiteral(" séparateur unique : ") + uniqueSeparator;
}

} // namespace sorvane::settings
