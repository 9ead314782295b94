// The document decoder and encoder: any bytes open or are refused as no text; what is saved opens
// as the same text; a file read as Windows-1252, UTF-8 or UTF-16 is saved back byte for byte.
#include "FuzzCheck.h"

#include "text/AnsiText.h"

#include <QStringDecoder>

#include <optional>

using namespace sorvane;

namespace {

constexpr text::Encoding kEncodings[] = {text::Encoding::Windows1252, text::Encoding::Utf8,
                                         text::Encoding::Utf8WithBom, text::Encoding::Utf16Le,
                                         text::Encoding::Utf16Be};

// The refusal rule counted again here: a NUL, or more than a quarter control characters.
bool noText(const QString &text)
{
    qsizetype controls = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0)
            return true;
        if ((u < 0x20 && (u < 0x09 || u > 0x0D)) || u == 0x7F)
            ++controls;
    }
    return controls * 4 > text.size();
}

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
    FUZZ_CHECK(opened.replaced <= opened.text.count(QChar(QChar::ReplacementCharacter)));
    const QByteArray saved = text::encode(opened.text, text::encodingFor(opened.text, opened.encoding));
    // A document is refused exactly when its text is no text; else it is decode()'s text.
    const std::optional<text::DecodedText> document = text::decodeDocument(bytes);
    FUZZ_CHECK(!document == noText(opened.text));
    if (document)
        FUZZ_CHECK(document->text == opened.text && document->encoding == opened.encoding);
    if (opened.encoding == text::Encoding::Windows1252) {
        FUZZ_CHECK(opened.text == ansi);
        FUZZ_CHECK(saved == bytes);
        FUZZ_CHECK(opened.replaced == 0);
    } else if (opened.encoding == text::Encoding::Utf8) {
        // Damaged UTF-8 is read only when at most one byte in 1,000 is bad.
        FUZZ_CHECK(opened.replaced * 1000 <= bytes.size());
        if (opened.replaced == 0)
            FUZZ_CHECK(saved == bytes);
    } else if (opened.encoding == text::Encoding::Utf16Le || opened.encoding == text::Encoding::Utf16Be) {
        FUZZ_CHECK(opened.text.size() == (bytes.size() - 1) / 2);
        if (opened.replaced == 0)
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
    if (!fuzz::hasLoneSurrogate(typed)) {
        checkRoundTrip(typed);
        // UTF-16 with either mark holds any such text, NULs too.
        for (const text::Encoding utf16 : {text::Encoding::Utf16Le, text::Encoding::Utf16Be}) {
            const text::DecodedText back = text::decode(text::encode(typed, utf16));
            FUZZ_CHECK(back.text == typed && back.encoding == utf16 && back.replaced == 0);
        }
    }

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
