#pragma once

#include <QIcon>

namespace sorvane::widgets {

/// One of the program's own pictures, by name (resources/icons/NAME.svg).
QIcon icon(const QString &name);

} // namespace sorvane::widgets
