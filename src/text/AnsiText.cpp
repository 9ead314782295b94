#include "text/AnsiText.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace sorvane::text {

namespace {

// Characters of the bytes 0x80 to 0x9F. The five bytes Windows-1252 leaves undefined map to the
// control character of the same value, so any byte sequence survives a read and a write.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

int windows1252Byte(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < int(kHighControls.size()); ++i) {
        if (kHighControls[i] == u)
            return 0x80 + i;
    }
    return -1;
}

bool hasNonAscii(const QByteArray &bytes)
{
    for (char b : bytes) {
        if (static_cast<unsigned char>(b) >= 0x80)
            return true;
    }
    return false;
}

bool isValidUtf8(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString ignored = utf8.decode(bytes);
    return !utf8.hasError();
}

// A BOM after the one that marks the encoding is a character of the text (U+FEFF).
QString decodeUtf8(QByteArrayView bytes, bool *ok = nullptr)
{
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8(bytes);
    if (ok)
        *ok = !utf8.hasError();
    return text;
}

} // namespace

QString decodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (char b : bytes) {
        const auto v = static_cast<unsigned char>(b);
        *out++ = (v >= 0x80 && v <= 0x9F) ? QChar(kHighControls[v - 0x80]) : QChar(char16_t(v));
    }
    return text;
}

DecodedText decode(const QByteArray &bytes)
{
    if (bytes.startsWith(kUtf8Bom))
        return {decodeUtf8(QByteArrayView(bytes).sliced(kUtf8Bom.size())), Encoding::Utf8WithBom};
    if (hasNonAscii(bytes)) {
        bool ok = false;
        QString text = decodeUtf8(bytes, &ok);
        if (ok)
            return {text, Encoding::Utf8};
    }
    return {decodeWindows1252(bytes), Encoding::Windows1252};
}

bool fitsWindows1252(QStringView text)
{
    for (QChar c : text) {
        if (windows1252Byte(c) < 0)
            return false;
    }
    return true;
}

Encoding encodingFor(QStringView text, Encoding preferred)
{
    // The choice must read back as the same text under decode()'s rule.
    if (preferred == Encoding::Windows1252) {
        if (!fitsWindows1252(text))
            return Encoding::Utf8WithBom;
        // Single bytes that happen to form valid UTF-8 ("Â§" is C2 A7) would read back as UTF-8.
        const QByteArray bytes = encode(text, Encoding::Windows1252);
        // So would bytes that start like a BOM ("ï»¿").
        if (bytes.startsWith(kUtf8Bom) || (hasNonAscii(bytes) && isValidUtf8(bytes)))
            return Encoding::Utf8WithBom;
        return preferred;
    }
    // Without a BOM, a leading U+FEFF would be taken for one.
    if (preferred == Encoding::Utf8 && text.startsWith(QChar(0xFEFF)))
        return Encoding::Utf8WithBom;
    return preferred;
}

QByteArray encode(QStringView text, Encoding encoding)
{
    if (encoding == Encoding::Windows1252) {
        QByteArray bytes(text.size(), Qt::Uninitialized);
        char *out = bytes.data();
        for (QChar c : text) {
            const int b = windows1252Byte(c);
            *out++ = char(b < 0 ? '?' : b);
        }
        return bytes;
    }
    QStringEncoder utf8(QStringEncoder::Utf8);
    QByteArray bytes = utf8(text);
    if (encoding == Encoding::Utf8WithBom)
        bytes.prepend(kUtf8Bom);
    return bytes;
}

QByteArray encodeForFile(QStringView text)
{
    return encode(text, encodingFor(text, Encoding::Windows1252));
}

QString withCrLf(QStringView text)
{
    // Runs between line breaks are copied whole: this runs over whole documents.
    const QChar *data = text.data();
    const qsizetype size = text.size();
    QString out;
    out.reserve(size + size / 32);
    qsizetype run = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c != u'\r' && c != u'\n' && c != u'\u2029')
            continue;
        out.append(data + run, i - run);
        out += QLatin1String("\r\n");
        if (c == u'\r' && i + 1 < size && data[i + 1] == QLatin1Char('\n'))
            ++i;
        run = i + 1;
    }
    out.append(data + run, size - run);
    return out;
}

FileFormat formatOf(const QByteArray &bytes)
{
    FileFormat format;
    format.encoding = decode(bytes).encoding;
    const qsizetype lf = bytes.indexOf('\n');
    if (lf >= 0 && (lf == 0 || bytes[lf - 1] != '\r'))
        format.breaks = LineBreaks::Lf;
    return format;
}

Encoding fileEncodingFor(QStringView text, Encoding preferred)
{
    const Encoding chosen = encodingFor(text, preferred);
    if (chosen == preferred)
        return chosen;
    // Valid UTF-8 with non-ASCII bytes reads back as UTF-8 without a mark.
    return encodingFor(text, Encoding::Utf8);
}

FileFormat resultFormat(const FileFormat *opened, QStringView text)
{
    FileFormat format{Encoding::Utf8, LineBreaks::Lf};
    if (opened && opened->encoding == Encoding::Windows1252 && opened->breaks == LineBreaks::CrLf)
        format = *opened;
    format.encoding = fileEncodingFor(text, format.encoding);
    return format;
}

QByteArray encodeFile(QStringView text, const FileFormat &format)
{
    QString broken = withCrLf(text);
    if (format.breaks == LineBreaks::Lf)
        broken.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return encode(broken, format.encoding);
}

} // namespace sorvane::text
