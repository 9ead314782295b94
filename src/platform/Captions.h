#pragma once

#include <QString>

namespace sorvane::platform {

// The captions by which one window asks another to close (Services::closeWindowByCaption). A
// close request finds its window by the exact text, so a caption drifting in one place would
// fail silently: each is spelled here only.

/// The preferences dialog's caption.
inline QString preferencesCaption()
{
    return QStringLiteral("Préférences");
}

/// The caption of the update service's notices and of the update dialog.
inline QString updateServiceCaption()
{
    return QStringLiteral("Service de mise à jour de Quervio");
}

} // namespace sorvane::platform
