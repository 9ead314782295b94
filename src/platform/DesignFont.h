#pragma once

#include <QString>

namespace sorvane::platform {

/// The family the windows were designed in. Where it is not installed, the toolkit draws its
/// substitute; the settings file still names it.
inline QString designFont()
{
    return QStringLiteral("MS Sans Serif");
}

} // namespace sorvane::platform
