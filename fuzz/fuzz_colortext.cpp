// The colour text of the capture window's settings: any text reads to a colour or to the
// fallback; every colour written as text reads back as the same colour.
#include "FuzzCheck.h"

#include "capture/ColorText.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>

using namespace sorvane;

namespace {

bool isHexText(const QString &t)
{
    if (t.size() != 9 || t.front() != QLatin1Char('$'))
        return false;
    for (qsizetype i = 1; i < t.size(); ++i) {
        const QChar c = t[i];
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const capture::ColorValue fallback = in.ConsumeIntegral<capture::ColorValue>();
    const capture::ColorValue value = in.ConsumeIntegral<capture::ColorValue>();
    const std::string bytes = in.ConsumeRemainingBytesAsString();
    const QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));

    // Any text: a colour, or the fallback exactly when it cannot be read.
    const std::optional<capture::ColorValue> read = capture::colorFromText(text);
    FUZZ_CHECK(capture::colorFromText(text, fallback) == read.value_or(fallback));
    // "$" and up to eight hexadecimal digits always read, as that number.
    if (text.startsWith(QLatin1Char('$')) && text.size() >= 2 && text.size() <= 9) {
        quint64 hex = 0;
        bool digitsOnly = true;
        for (qsizetype i = 1; i < text.size() && digitsOnly; ++i) {
            const int digit = QStringLiteral("0123456789abcdef").indexOf(text[i].toLower());
            digitsOnly = digit >= 0 && text[i].unicode() < 0x80;
            hex = hex * 16 + quint64(qMax(digit, 0));
        }
        if (digitsOnly)
            FUZZ_CHECK(read == capture::ColorValue(hex));
    }
    // Whatever was read writes as a text that reads back the same.
    if (read)
        FUZZ_CHECK(capture::colorFromText(capture::colorToText(*read)) == read);

    // Any colour: written as an identifier or as "$" and eight digits, and read back.
    const QString written = capture::colorToText(value);
    FUZZ_CHECK(!written.isEmpty());
    FUZZ_CHECK(isHexText(written) || written.startsWith(QLatin1String("cl")));
    FUZZ_CHECK(capture::colorFromText(written) == value);
    FUZZ_CHECK(capture::colorFromText(written.toLower(), fallback) == value);
    FUZZ_CHECK(capture::colorFromText(QString::number(qint32(value))) == value);

    // Its meaning: a plain colour keeps its 24 bits; a system colour has a number 0 to 30.
    const capture::ColorMeaning meaning = capture::colorMeaning(value);
    if (meaning.kind == capture::ColorKind::Plain)
        FUZZ_CHECK(meaning.bgr == value && value <= 0x00FFFFFF);
    if (meaning.kind == capture::ColorKind::System)
        FUZZ_CHECK(meaning.systemNumber >= 0 && meaning.systemNumber <= 30);
    return 0;
}
