/*
 * Converts colour values to and from their settings text, and sorts them by how they are to be
 * drawn. One table serves both directions: a value or a name is looked up there first, and
 * hexadecimal or decimal digits are the fallback. The same table tells known system colours from
 * other numbers in their range. Nothing is kept between calls.
 */
#include "settings/ColorText.h"

#include <array>

namespace sorvane::settings {

namespace {

struct NamedColor
{
    const char16_t *name;
    ColorValue value;
};

// The size must follow the number of rows: if it were larger, the spare entries would have a null
// name and the value of clBlack. System number 25 has no row, so colorToText writes it as
// "$FF000019".
constexpr std::array<NamedColor, 52> kNamed = {{
    {u"clBlack", 0x00000000},
    {u"clMaroon", 0x00000080},
    {u"clGreen", 0x00008000},
    {u"clOlive", 0x00008080},
    {u"clNavy", 0x00800000},
    {u"clPurple", 0x00800080},
    {u"clTeal", 0x00808000},
    {u"clGray", 0x00808080},
    {u"clSilver", 0x00C0C0C0},
    {u"clRed", 0x000000FF},
    {u"clLime", 0x0000FF00},
    {u"clYellow", 0x0000FFFF},
    {u"clBlue", 0x00FF0000},
    {u"clFuchsia", 0x00FF00FF},
    {u"clAqua", 0x00FFFF00},
    {u"clWhite", 0x00FFFFFF},
    {u"clMoneyGreen", 0x00C0DCC0},
    {u"clSkyBlue", 0x00F0CAA6},
    {u"clCream", 0x00F0FBFF},
    {u"clMedGray", 0x00A4A0A0},
    {u"clScrollBar", kSystemColorBase + 0},
    {u"clBackground", kSystemColorBase + 1},
    {u"clActiveCaption", kSystemColorBase + 2},
    {u"clInactiveCaption", kSystemColorBase + 3},
    {u"clMenu", kSystemColorBase + 4},
    {u"clWindow", kSystemColorBase + 5},
    {u"clWindowFrame", kSystemColorBase + 6},
    {u"clMenuText", kSystemColorBase + 7},
    {u"clWindowText", kSystemColorBase + 8},
    {u"clCaptionText", kSystemColorBase + 9},
    {u"clActiveBorder", kSystemColorBase + 10},
    {u"clInactiveBorder", kSystemColorBase + 11},
    {u"clAppWorkSpace", kSystemColorBase + 12},
    {u"clHighlight", kSystemColorBase + 13},
    {u"clHighlightText", kSystemColorBase + 14},
    {u"clBtnFace", kSystemColorBase + 15},
    {u"clBtnShadow", kSystemColorBase + 16},
    {u"clGrayText", kSystemColorBase + 17},
    {u"clBtnText", kSystemColorBase + 18},
    {u"clInactiveCaptionText", kSystemColorBase + 19},
    {u"clBtnHighlight", kSystemColorBase + 20},
    {u"cl3DDkShadow", kSystemColorBase + 21},
    {u"cl3DLight", kSystemColorBase + 22},
    {u"clInfoText", kSystemColorBase + 23},
    {u"clInfoBk", kSystemColorBase + 24},
    {u"clHotLight", kSystemColorBase + 26},
    {u"clGradientActiveCaption", kSystemColorBase + 27},
    {u"clGradientInactiveCaption", kSystemColorBase + 28},
    {u"clMenuHighlight", kSystemColorBase + 29},
    {u"clMenuBar", kSystemColorBase + 30},
    {u"clNone", kColorNone},
    {u"clDefault", kColorDefault},
}};

const NamedColor *byValue(ColorValue value)
{
    for (const NamedColor &named : kNamed) {
        if (named.value == value)
            return &named;
    }
    return nullptr;
}

// Reads the whole text or nothing; blanks are not trimmed, so " 12" is refused.
std::optional<ColorValue> number(QStringView text)
{
    bool ok = false;
    if (text.startsWith(u'$')) {
        const QStringView digits = text.mid(1);
        // Only hexadecimal digits: toUInt would also take a sign or a "0x".
        if (digits.isEmpty() || digits.size() > 8)
            return std::nullopt;
        for (const QChar c : digits) {
            const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
            if (!hex)
                return std::nullopt;
        }
        const uint value = digits.toUInt(&ok, 16);
        return ok ? std::optional<ColorValue>(value) : std::nullopt;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A sign counts only in front of something else, so "-" alone is refused here. An empty
        // text skips the loop and is refused by toInt.
        const bool sign = i == 0 && (c == u'-' || c == u'+') && text.size() > 1;
        if (!sign && (c < u'0' || c > u'9'))
            return std::nullopt;
    }
    // A 32-bit signed number, as the values are stored; negative ones are the system colours.
    const int value = text.toInt(&ok, 10);
    // The cast keeps the 32 bits: "-16777211" becomes 0xFF000005, which is clWindow.
    return ok ? std::optional<ColorValue>(ColorValue(value)) : std::nullopt;
}

} // namespace

QString colorToText(ColorValue value)
{
    if (const NamedColor *named = byValue(value))
        return QString::fromUtf16(named->name);
    // Padded to eight digits, so 0x00FF75BA gives "$00FF75BA" and number() reads the same value
    // back.
    return QLatin1Char('$') + QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<ColorValue> colorFromText(QStringView text)
{
    for (const NamedColor &named : kNamed) {
        if (text.compare(QStringView(named.name), Qt::CaseInsensitive) == 0)
            return named.value;
    }
    return number(text);
}

ColorValue colorFromText(QStringView text, ColorValue fallback)
{
    return colorFromText(text).value_or(fallback);
}

ColorMeaning colorMeaning(ColorValue value)
{
    if ((value & 0xFF000000) == 0)
        return {ColorKind::Plain, value, -1};
    // The low byte is the system number, but only one with a row in the table counts. 0xFF00000F
    // gives system colour 15, while 0xFF000019 (25) falls through to Standard, as do clNone and
    // clDefault, whose high bytes match neither test.
    if ((value & 0xFFFFFF00) == kSystemColorBase) {
        const NamedColor *named = byValue(value);
        if (named)
            return {ColorKind::System, 0, int(value & 0xFF)};
    }
    return {};
}

} // namespace sorvane::settings
