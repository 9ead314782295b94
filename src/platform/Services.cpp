/*
 * Keeps the single switch between the Qt services and a replacement, and reports a badly typed
 * whole number through whichever is in force.
 */
#include "platform/Services.h"

#include "platform/QtServices.h"

namespace sorvane::platform {

namespace {
Services *g_replacement = nullptr;
}

Services &services()
{
    static QtServices qtServices;
    // Decided at each call, so a reference kept by a caller does not follow a later setServices.
    return g_replacement ? *g_replacement : qtServices;
}

void setServices(Services *replacement)
{
    g_replacement = replacement;
}

std::optional<int> integerOrError(QWidget *owner, const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (ok)
        return value;
    services().messageBox(
        owner, QLatin1Char('\'') + text + QStringLiteral("' n'est pas une valeur entière correcte."),
        QStringLiteral("Sorvane"), Icon::Error, Buttons::Ok);
    return std::nullopt;
}

} // namespace sorvane::platform
