/*
 * Turns a name into an SVG icon, after registering the resources.
 */
#include "widgets/Icons.h"

#include "widgets/Resources.h"

namespace sorvane::widgets {

QIcon icon(const QString &name)
{
    registerResources();
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(name));
}

} // namespace sorvane::widgets
