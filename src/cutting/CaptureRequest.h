#pragma once

#include <QString>

// What the capture button does with the source text's length and the mode, before any cut.
namespace sorvane::cutting {

enum class CaptureStep
{
    Refuse,    // say `message` and stop
    ModeTrad,  // the Mode Trad capture
    ModeVadel, // the check before the capture window, then the window
    Nothing    // neither mode is on
};

struct CaptureRequest
{
    CaptureStep step = CaptureStep::Nothing;
    QString message; // with Refuse only
};

/// `taken` is how many blocks the walk took from this text: at its end, the refusal says the
/// text is done rather than empty.
CaptureRequest captureRequest(qsizetype sourceLength, bool modeTrad, bool modeVadel, qsizetype taken = 0);

} // namespace sorvane::cutting
