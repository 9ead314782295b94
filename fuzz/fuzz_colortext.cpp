// The colour text of the capture window's settings: any text reads to a colour or to the
// fallback; every colour written as text, by the program or as a user would type it, reads
// back as the same colour; the named colours are the ones of the table below, written here
// from their red, green and blue values, not copied from the program.
#include "FuzzCheck.h"

#include "settings/ColorText.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstring>

using namespace sorvane;

namespace {

struct Named
{
    const char *name;
    settings::ColorValue value;
};

constexpr settings::ColorValue rgb(unsigned r, unsigned g, unsigned b)
{
    return settings::ColorValue(r | g << 8 | b << 16);
}

constexpr settings::ColorValue systemColor(unsigned number)
{
    return 0xFF000000u | number;
}

const Named kTable[] = {
    {"clBlack", rgb(0, 0, 0)},
    {"clMaroon", rgb(128, 0, 0)},
    {"clGreen", rgb(0, 128, 0)},
    {"clOlive", rgb(128, 128, 0)},
    {"clNavy", rgb(0, 0, 128)},
    {"clPurple", rgb(128, 0, 128)},
    {"clTeal", rgb(0, 128, 128)},
    {"clGray", rgb(128, 128, 128)},
    {"clSilver", rgb(192, 192, 192)},
    {"clRed", rgb(255, 0, 0)},
    {"clLime", rgb(0, 255, 0)},
    {"clYellow", rgb(255, 255, 0)},
    {"clBlue", rgb(0, 0, 255)},
    {"clFuchsia", rgb(255, 0, 255)},
    {"clAqua", rgb(0, 255, 255)},
    {"clWhite", rgb(255, 255, 255)},
    {"clMoneyGreen", rgb(192, 220, 192)},
    {"clSkyBlue", rgb(166, 202, 240)},
    {"clCream", rgb(255, 251, 240)},
    {"clMedGray", rgb(160, 160, 164)},
    {"clScrollBar", systemColor(0)},
    {"clBackground", systemColor(1)},
    {"clActiveCaption", systemColor(2)},
    {"clInactiveCaption", systemColor(3)},
    {"clMenu", systemColor(4)},
    {"clWindow", systemColor(5)},
    {"clWindowFrame", systemColor(6)},
    {"clMenuText", systemColor(7)},
    {"clWindowText", systemColor(8)},
    {"clCaptionText", systemColor(9)},
    {"clActiveBorder", systemColor(10)},
    {"clInactiveBorder", systemColor(11)},
    {"clAppWorkSpace", systemColor(12)},
    {"clHighlight", systemColor(13)},
    {"clHighlightText", systemColor(14)},
    {"clBtnFace", systemColor(15)},
    {"clBtnShadow", systemColor(16)},
    {"clGrayText", systemColor(17)},
    {"clBtnText", systemColor(18)},
    {"clInactiveCaptionText", systemColor(19)},
    {"clBtnHighlight", systemColor(20)},
    {"cl3DDkShadow", systemColor(21)},
    {"cl3DLight", systemColor(22)},
    {"clInfoText", systemColor(23)},
    {"clInfoBk", systemColor(24)},
    {"clHotLight", systemColor(26)},
    {"clGradientActiveCaption", systemColor(27)},
    {"clGradientInactiveCaption", systemColor(28)},
    {"clMenuHighlight", systemColor(29)},
    {"clMenuBar", systemColor(30)},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
};

const Named *byValue(settings::ColorValue value)
{
    for (const Named &named : kTable) {
        if (named.value == value)
            return &named;
    }
    return nullptr;
}

QString printed(const char *format, auto value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return QString::fromLatin1(buffer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const settings::ColorValue fallback = in.ConsumeIntegral<settings::ColorValue>();
    const settings::ColorValue value = in.ConsumeIntegral<settings::ColorValue>();
    const Named &entry = kTable[in.ConsumeIntegralInRange<size_t>(0, std::size(kTable) - 1)];
    const bool upper = in.ConsumeBool();
    const std::string bytes = in.ConsumeRemainingBytesAsString();
    const QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));

    // Any text: a colour, or the fallback exactly when it cannot be read; a name of the table
    // (in any letter case) reads as its colour.
    const std::optional<settings::ColorValue> read = settings::colorFromText(text);
    FUZZ_CHECK(settings::colorFromText(text, fallback) == read.value_or(fallback));
    for (const Named &named : kTable) {
        if (text.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0)
            FUZZ_CHECK(read == named.value);
    }
    // Whatever was read writes as a text that reads back the same.
    if (read)
        FUZZ_CHECK(settings::colorFromText(settings::colorToText(*read)) == read);

    // Every name of the table writes and reads as its colour.
    FUZZ_CHECK(settings::colorToText(entry.value) == QLatin1String(entry.name));
    const QString name = QLatin1String(entry.name);
    FUZZ_CHECK(settings::colorFromText(upper ? name.toUpper() : name.toLower()) == entry.value);

    // Any colour: its name when the table has one, else "$" and eight upper-case digits.
    const QString written = settings::colorToText(value);
    const Named *named = byValue(value);
    FUZZ_CHECK(written == (named ? QLatin1String(named->name) : printed("$%08X", unsigned(value))));
    FUZZ_CHECK(settings::colorFromText(written) == value);
    FUZZ_CHECK(settings::colorFromText(written.toLower(), fallback) == value);
    // As a user may type it: "$" and any number of digits up to eight, or a signed decimal.
    FUZZ_CHECK(settings::colorFromText(printed(upper ? "$%X" : "$%x", unsigned(value))) == value);
    FUZZ_CHECK(settings::colorFromText(printed("%d", int(qint32(value)))) == value);

    // Its meaning: a plain colour keeps its 24 bits; a system colour is one the table names,
    // by its number.
    const settings::ColorMeaning meaning = settings::colorMeaning(value);
    FUZZ_CHECK((meaning.kind == settings::ColorKind::Plain) == (value <= 0x00FFFFFF));
    if (meaning.kind == settings::ColorKind::Plain)
        FUZZ_CHECK(meaning.bgr == value);
    FUZZ_CHECK((meaning.kind == settings::ColorKind::System) == (named && value >= systemColor(0)));
    if (meaning.kind == settings::ColorKind::System)
        FUZZ_CHECK(meaning.systemNumber == int(value - systemColor(0)));
    return 0;
}
