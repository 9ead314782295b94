#pragma once

#include <QString>

namespace sorvane::settings {

enum class Mode
{
    Trad,
    Vadel
};

/// The main window's mode caption: the mode, then the standard separators or the unique one.
QString modeCaption(Mode mode, bool standardSeparators, const QString &uniqueSeparator);

} // namespace sorvane::settings
