#include "platform/Services.h"

#include "platform/QtServices.h"

namespace sorvane::platform {

namespace {
Services *g_replacement = nullptr;
}

Services &services()
{
    static QtServices qtServices;
    return g_replacement ? *g_replacement : qtServices;
}

void setServices(Services *replacement)
{
    g_replacement = replacement;
}

} // namespace sorvane::platform
