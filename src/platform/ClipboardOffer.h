#pragma once

#include <QLatin1StringView>
#include <QString>

namespace sorvane::platform {

/// The format that marks a block put on the clipboard by Sorvane, beside its plain text: any
/// instance's watch knows it for an untranslated block, whoever owns the clipboard.
inline constexpr QLatin1StringView kBlockMark{"application/x-sorvane-block"};

/// What the clipboard holds, as the clipboard watch judges it.
struct ClipboardOffer
{
    /// It carries the block mark.
    bool marked = false;
    /// It offers text/plain (a file list or a picture alone does not).
    bool plainText = false;
    /// The plain text; empty without it.
    QString text;
    /// The owner answered in time. One that stays silent gives an offer with nothing in it.
    bool answered = true;
};

} // namespace sorvane::platform
