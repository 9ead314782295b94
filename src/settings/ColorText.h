#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The text form in which the capture editor's colours travel through the settings: a named
// colour's identifier ("clNavy"), or "$" and eight hexadecimal digits of the 32-bit value.
namespace sorvane::settings {

// A colour as the settings carry it: $00BBGGRR for a plain colour, $FF000000 plus a number for a
// system colour, and two special values.
using ColorValue = quint32;

inline constexpr ColorValue kColorNone = 0x1FFFFFFF;
inline constexpr ColorValue kColorDefault = 0x20000000;
inline constexpr ColorValue kSystemColorBase = 0xFF000000;

/// The identifier of a known colour, otherwise "$" and eight upper-case hexadecimal digits.
QString colorToText(ColorValue value);

/// An identifier (in any letter case), a decimal whole number or "$" and hexadecimal digits;
/// nothing for any other text or a number beyond 32 bits.
std::optional<ColorValue> colorFromText(QStringView text);

/// The colour of a text, or `fallback` when the text cannot be read.
ColorValue colorFromText(QStringView text, ColorValue fallback);

/// What a colour value stands for when it is drawn.
enum class ColorKind
{
    Plain,   // a 24-bit colour, in `bgr`
    System,  // the system colour `systemNumber` (0 scroll bar ... 30 menu bar)
    Standard // none, default, or a value of no known meaning: the editor's own colour
};

struct ColorMeaning
{
    ColorKind kind = ColorKind::Standard;
    quint32 bgr = 0;
    int systemNumber = -1;
};

ColorMeaning colorMeaning(ColorValue value);

} // namespace sorvane::settings
