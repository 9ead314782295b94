// The document decoder and encoder: any bytes open; what is saved opens as the same text; a
// file read as Windows-1252 or as UTF-8 is saved back byte for byte.
#include "FuzzCheck.h"

#include "text/AnsiText.h"

#include <QStringDecoder>

using namespace sorvane;

namespace {

constexpr text::Encoding kEncodings[] = {text::Encoding::Windows1252, text::Encoding::Utf8,
                                         text::Encoding::Utf8WithBom};

void checkRoundTrip(const QString &t)
{
    for (const text::Encoding preferred : kEncodings) {
        const text::Encoding chosen = text::encodingFor(t, preferred);
        FUZZ_CHECK(text::decode(text::encode(t, chosen)).text == t);
    }
    const QByteArray file = text::encodeForFile(t);
    FUZZ_CHECK(text::decode(file).text == t);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // Every byte maps to one character and back.
    const QString ansi = text::decodeWindows1252(bytes);
    FUZZ_CHECK(ansi.size() == bytes.size());
    FUZZ_CHECK(text::fitsWindows1252(ansi));
    FUZZ_CHECK(text::encode(ansi, text::Encoding::Windows1252) == bytes);

    // Open then save with the encoding the file was read in.
    const text::DecodedText opened = text::decode(bytes);
    FUZZ_CHECK(!fuzz::hasLoneSurrogate(opened.text));
    const QByteArray saved = text::encode(opened.text, text::encodingFor(opened.text, opened.encoding));
    if (opened.encoding == text::Encoding::Windows1252) {
        FUZZ_CHECK(opened.text == ansi);
        FUZZ_CHECK(saved == bytes);
    } else if (opened.encoding == text::Encoding::Utf8) {
        FUZZ_CHECK(saved == bytes);
    } else {
        // After the BOM, valid UTF-8 is kept as it is; invalid sequences cannot be.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString ignored = utf8.decode(QByteArrayView(bytes).sliced(3));
        if (!utf8.hasError())
            FUZZ_CHECK(saved == bytes);
    }
    checkRoundTrip(opened.text);

    // Any text a user can type (no lone surrogates) saves and opens unchanged.
    const QString typed = fuzz::utf16Text(data, size);
    if (!fuzz::hasLoneSurrogate(typed))
        checkRoundTrip(typed);

    // Line breaks become CR LF and nothing else changes.
    const QString crlf = text::withCrLf(typed);
    QString expected = typed;
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    expected.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    expected.replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
    expected.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    FUZZ_CHECK(crlf == expected);
    return 0;
}
