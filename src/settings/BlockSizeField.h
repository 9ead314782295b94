#pragma once

#include <QRegularExpression>
#include <QString>

// The block-size field (`EdtNbrChars`): what may be typed in it, what it falls back to, and the
// capture button's caption that follows it.
namespace sorvane::settings {

/// The block size when none is set, none is read, or the field is emptied.
inline constexpr int kDefaultBlockSize = 500;
/// The field's arrows go from 0 to 32700.
inline constexpr int kSmallestBlockSize = 0;
inline constexpr int kLargestBlockSize = 32700;
/// Typing and pasting stop at four characters.
inline constexpr int kTypedBlockSizeDigits = 4;

QString defaultBlockSizeText();

/// What a paste into the field must match whole.
QRegularExpression pastedBlockSizePattern();

/// Whether a key typed in the field goes in: a key without a character (arrows, Delete) and
/// Backspace always do, a digit while fewer than four characters would be left beside it
/// (`length` characters in the field, `selected` of them about to be replaced), nothing else.
bool blockSizeKeyAccepted(const QString &typed, qsizetype length, qsizetype selected);

/// The field's text once it has changed: emptied, it takes the default.
QString blockSizeAfterChange(const QString &text);

/// The field's text once a key is released: a leading zero gives the default.
QString blockSizeAfterKeyUp(const QString &text);

/// The capture button's caption for the field's text.
QString captureCaption(const QString &blockSize);

} // namespace sorvane::settings
