/*
 * Picks the step a capture takes, testing the refusals before the modes, so an empty or nearly
 * empty text is refused whichever mode is on.
 */
#include "cutting/CaptureRequest.h"

#include "cutting/BlockCutter.h"

namespace sorvane::cutting {

CaptureRequest captureRequest(qsizetype sourceLength, bool modeTrad, bool modeVadel, qsizetype taken)
{
    // Tested before the plain empty case, which it would otherwise fall into: length 0 with 3
    // taken reads "en 3 blocs.".
    if (sourceLength == 0 && taken > 0)
        return {CaptureStep::Refuse, QStringLiteral("Tout le texte a été traité, en ") + QString::number(taken) +
                                         (taken == 1 ? QStringLiteral(" bloc.") : QStringLiteral(" blocs."))};
    if (sourceLength == 0)
        return {CaptureStep::Refuse, QStringLiteral("Le contenu texte est vide.")};
    if (sourceLength < kShortestCapture)
        return {CaptureStep::Refuse, QStringLiteral("Avec seulement ") + QString::number(sourceLength) +
                                         QStringLiteral(" caractères, le contenu texte est quasi vide.")};
    // With both flags set, Mode Trad wins.
    if (modeTrad)
        return {CaptureStep::ModeTrad, QString()};
    if (modeVadel)
        return {CaptureStep::ModeVadel, QString()};
    return {};
}

} // namespace sorvane::cutting
