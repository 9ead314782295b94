#pragma once

#include <QIcon>

namespace sorvane::app {

/// One of the program's own pictures, by name (resources/icons/NAME.svg).
QIcon icon(const QString &name);

} // namespace sorvane::app
