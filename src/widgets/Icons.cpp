#include "widgets/Icons.h"

// Resources compiled into a static library must be registered by hand.
static void registerResources()
{
    Q_INIT_RESOURCE(sorvane);
}

namespace sorvane::widgets {

QIcon icon(const QString &name)
{
    static const bool registered = (registerResources(), true);
    Q_UNUSED(registered);
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(name));
}

} // namespace sorvane::widgets
