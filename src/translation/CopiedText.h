#pragma once

#include "platform/ClipboardOffer.h"

#include <QString>
#include <QStringView>

namespace sorvane::translation {

/// What the clipboard watch makes of a clipboard that changed while it waits for a translation.
enum class CopyVerdict
{
    Take,      // the translation of the last block
    OurBlock,  // a block marked by this instance or another one
    NotText,   // no text/plain: a file list, a picture…
    Empty,     // text/plain, but nothing in it
    TooLong,   // far longer than any translation of the block
    Echo,      // the block itself, untranslated
    SameAgain, // the translation already pasted, copied again
    NoAnswer,  // the owner never gave its formats
};

/// The longest copy taken as the translation of a block of blockLength characters: 100 times
/// the block, and never more than 1,000,000 characters (the cap alone when there is no block).
qsizetype longestTranslation(qsizetype blockLength);

/// Whether a copy is the translation already pasted: the same text once the blanks and line
/// breaks at its ends are left out and its line breaks (CR LF, CR, LF) are alike.
bool sameTranslation(QStringView copy, QStringView pasted);

/// The verdict on a clipboard, given the last block captured and the last translation pasted.
/// Only Take disarms the watch.
CopyVerdict judgeCopy(const platform::ClipboardOffer &offer, QStringView lastBlock,
                      QStringView lastTranslation);

/// Why the watch leaves a copy of copyLength characters on the clipboard, for the status bar;
/// empty for a verdict it keeps quiet about (Take, and clipboards that were never an answer).
QString copyRefusal(CopyVerdict verdict, qsizetype copyLength, qsizetype blockLength);

/// Why the paste by hand (F6) leaves the clipboard out of the result, for the status bar; empty
/// when it may paste. Only a block of ours and a silent owner stop it: the rest is the user's
/// choice.
QString pasteRefusal(const platform::ClipboardOffer &offer);

} // namespace sorvane::translation
