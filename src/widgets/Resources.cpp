#include "widgets/Resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initSorvaneResources()
{
    Q_INIT_RESOURCE(sorvane);
}

namespace sorvane::widgets {

void registerResources()
{
    static const bool registered = (initSorvaneResources(), true);
    Q_UNUSED(registered);
}

} // namespace sorvane::widgets
