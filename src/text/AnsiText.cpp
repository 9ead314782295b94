/*
 * Reads bytes of unknown encoding into text, and picks an encoding and line breaks that write text
 * back without loss. Reading goes through detect(), which looks for a byte order mark first and
 * then judges the UTF-8 sequences it finds; decode() hands the bytes to the matching reader.
 * Writing asks encodingFor(), which runs the same detection on the bytes it would produce. The two
 * sides therefore depend on each other: a change to the rule in detect() also changes which
 * encoding is chosen for saving. The only shared state is constant tables and marks.
 */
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

// Gives the byte for a character, or -1 when there is none. The euro sign U+20AC is entry 0 of the
// table and gives 0x80. U+0081 is in the table as itself and gives 0x81, but U+0080 is not in it
// and gives -1.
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

const QByteArray kUtf16LeBom("\xFF\xFE");
const QByteArray kUtf16BeBom("\xFE\xFF");

// The length of the well-formed UTF-8 sequence at i, or 0 when the byte there starts none.
qsizetype utf8SequenceAt(const unsigned char *p, qsizetype i, qsizetype size)
{
    // The caller must pass i below size, as this byte is read without a check.
    const unsigned char b = p[i];
    if (b < 0x80)
        return 1;
    qsizetype length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // The second byte's range excludes overlong forms, surrogates and values above U+10FFFF.
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            low = 0xA0;
        else if (b == 0xED)
            high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            low = 0x90;
        else if (b == 0xF4)
            high = 0x8F;
    } else {
        // Bytes 0x80 to 0xC1 and 0xF5 to 0xFF start no sequence.
        return 0;
    }
    // The length is tested first, so a sequence cut off by the end of the bytes gives 0 without a
    // read past them. With E0 80 80, low is 0xA0 and the second byte fails.
    if (i + length > size || p[i + 1] < low || p[i + 1] > high)
        return 0;
    for (qsizetype k = 2; k < length; ++k) {
        if (p[i + k] < 0x80 || p[i + k] > 0xBF)
            return 0;
    }
    return length;
}

// The marks are tested before the content, and in those cases scan is left as the caller set it.
// Without a mark, scan receives the counts, which saves decode() a second pass.
Encoding detect(QByteArrayView bytes, Utf8Scan *scan = nullptr)
{
    if (bytes.startsWith(kUtf8Bom))
        return Encoding::Utf8WithBom;
    if (bytes.startsWith(kUtf16LeBom))
        return Encoding::Utf16Le;
    if (bytes.startsWith(kUtf16BeBom))
        return Encoding::Utf16Be;
    const Utf8Scan found = scanUtf8(bytes);
    if (scan)
        *scan = found;
    // Pure ASCII has no multi-byte sequence and so counts as Windows-1252, which reads it the
    // same.
    if (found.multiByte > 0 && (found.badBytes == 0 || isNearlyUtf8(found, bytes.size())))
        return Encoding::Utf8;
    return Encoding::Windows1252;
}

// Declared ahead for decodeDamagedUtf8(). The default argument stands here and cannot be repeated
// at the definition.
QString decodeUtf8(QByteArrayView bytes, bool *ok = nullptr);

// Each bad byte becomes one U+FFFD; the runs between them are well-formed.
QString decodeDamagedUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    QString text;
    text.reserve(size);
    qsizetype run = 0;
    for (qsizetype i = 0; i < size;) {
        const qsizetype length = utf8SequenceAt(p, i, size);
        if (length > 0) {
            i += length;
            continue;
        }
        // From run to i there are only whole sequences, so each piece decodes on its own. The
        // bytes 61 FF 62 give "a", U+FFFD and "b".
        text += decodeUtf8(bytes.sliced(run, i - run));
        text += QChar(QChar::ReplacementCharacter);
        // Moving on by one byte, as scanUtf8() does, keeps the number of U+FFFD added equal to its
        // badBytes.
        run = ++i;
    }
    text += decodeUtf8(bytes.sliced(run));
    return text;
}

// Code units as they stand, except halves of a surrogate pair without their other half, which no
// encoding could write back.
DecodedText decodeUtf16(QByteArrayView bytes, Encoding encoding)
{
    // The bytes come without their byte order mark.
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const bool little = encoding == Encoding::Utf16Le;
    const qsizetype units = bytes.size() / 2;
    DecodedText decoded;
    decoded.encoding = encoding;
    decoded.text.resize(units);
    char16_t *out = reinterpret_cast<char16_t *>(decoded.text.data());
    for (qsizetype i = 0; i < units; ++i) {
        const unsigned char a = p[2 * i];
        const unsigned char b = p[2 * i + 1];
        // The bytes 41 00 are U+0041 in little endian and U+4100 in big endian.
        out[i] = little ? char16_t(a | (b << 8)) : char16_t((a << 8) | b);
    }
    // A second pass, because judging a high surrogate needs the unit after it already decoded. A
    // whole pair is stepped over, so its low half is not taken for a lone one.
    for (qsizetype i = 0; i < units; ++i) {
        if (QChar::isHighSurrogate(out[i]) && i + 1 < units && QChar::isLowSurrogate(out[i + 1])) {
            ++i;
        } else if (QChar::isSurrogate(out[i])) {
            out[i] = QChar::ReplacementCharacter;
            ++decoded.replaced;
        }
    }
    // A last odd byte is half a character.
    if (bytes.size() % 2 != 0) {
        decoded.text += QChar(QChar::ReplacementCharacter);
        ++decoded.replaced;
    }
    return decoded;
}

bool isControl(char16_t c)
{
    // Tab, line feed, vertical tab, form feed and carriage return belong in a text.
    return (c < 0x20 && (c < 0x09 || c > 0x0D)) || c == 0x7F;
}

// A BOM after the one that marks the encoding is a character of the text (U+FEFF).
QString decodeUtf8(QByteArrayView bytes, bool *ok)
{
    // Stateless makes a sequence cut off at the end an error at once instead of holding it for a
    // next call.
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
    // One byte gives exactly one character, so the loop fills the uninitialised text completely.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (char b : bytes) {
        const auto v = static_cast<unsigned char>(b);
        *out++ = (v >= 0x80 && v <= 0x9F) ? QChar(kHighControls[v - 0x80]) : QChar(char16_t(v));
    }
    return text;
}

Utf8Scan scanUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    Utf8Scan scan;
    for (qsizetype i = 0; i < size;) {
        // Whole documents go through here: ASCII, most of any text, costs one comparison.
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const qsizetype length = utf8SequenceAt(p, i, size);
        if (length == 0) {
            ++scan.badBytes;
            // One step only, because the next byte may start a good sequence: in C3 41 the first
            // byte is bad and the second is a plain "A".
            ++i;
            continue;
        }
        ++scan.multiByte;
        i += length;
    }
    return scan;
}

bool isNearlyUtf8(const Utf8Scan &scan, qsizetype size)
{
    // In 5,000 bytes, 5 bad ones pass if there are at least 6 good sequences, and 6 bad ones do
    // not. Below 1,000 bytes a single bad one is too many.
    return scan.badBytes * 1000 <= size && scan.multiByte > scan.badBytes;
}

DecodedText decode(const QByteArray &bytes)
{
    Utf8Scan scan;
    const Encoding encoding = detect(bytes, &scan);
    switch (encoding) {
    case Encoding::Utf8WithBom: {
        const QByteArrayView body = QByteArrayView(bytes).sliced(kUtf8Bom.size());
        // detect() returns at the mark without counting, so the count is made here. The mark
        // settles the encoding, however many bad bytes follow.
        scan = scanUtf8(body);
        if (scan.badBytes == 0)
            return {decodeUtf8(body), encoding};
        return {decodeDamagedUtf8(body), encoding, scan.badBytes};
    }
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
        // Both UTF-16 marks are two bytes long.
        return decodeUtf16(QByteArrayView(bytes).sliced(2), encoding);
    case Encoding::Utf8:
        if (scan.badBytes == 0)
            return {decodeUtf8(bytes), encoding};
        return {decodeDamagedUtf8(bytes), encoding, scan.badBytes};
    case Encoding::Windows1252:
        break;
    }
    return {decodeWindows1252(bytes), Encoding::Windows1252};
}

bool looksBinary(QStringView text)
{
    qsizetype controls = 0;
    for (QChar c : text) {
        if (c.unicode() == 0)
            return true;
        if (isControl(c.unicode()))
            ++controls;
    }
    // Of 8 characters, 2 controls still make a text and 3 do not. An empty text is not binary.
    return controls * 4 > text.size();
}

std::optional<DecodedText> decodeDocument(const QByteArray &bytes)
{
    // A NUL byte is a NUL character in every 8-bit reading: refuse before building the text.
    const Encoding encoding = bytes.startsWith(kUtf16LeBom)   ? Encoding::Utf16Le
                              : bytes.startsWith(kUtf16BeBom) ? Encoding::Utf16Be
                                                              : Encoding::Windows1252;
    // Windows1252 stands here for everything without a UTF-16 mark, UTF-8 included. UTF-16 is
    // exempt because a plain "A" holds a zero byte there; looksBinary() finds its real NUL
    // characters after decoding.
    if (encoding == Encoding::Windows1252 && bytes.contains('\0'))
        return std::nullopt;
    DecodedText decoded = decode(bytes);
    if (looksBinary(decoded.text))
        return std::nullopt;
    return decoded;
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
        // This must come before the trial encoding below, where a character without a byte would
        // turn into '?' and go unnoticed.
        if (!fitsWindows1252(text))
            return Encoding::Utf8WithBom;
        // Single bytes that happen to form (nearly) valid UTF-8 ("Â§" is C2 A7) would read back
        // as UTF-8; so would bytes that start like a BOM ("ï»¿", "ÿþ").
        const QByteArray bytes = encode(text, Encoding::Windows1252);
        // ASCII bytes read the same either way, so they skip the detection. "é" alone is the byte
        // E9, which starts no whole sequence, and stays Windows-1252.
        if (hasNonAscii(bytes) && detect(bytes) != Encoding::Windows1252)
            return Encoding::Utf8WithBom;
        return preferred;
    }
    // Without a BOM, a leading U+FEFF would be taken for one.
    if (preferred == Encoding::Utf8 && text.startsWith(QChar(0xFEFF)))
        return Encoding::Utf8WithBom;
    // UTF-8 with a mark and both UTF-16 forms come through unchanged, since encode() writes the
    // mark that detect() looks for.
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
    if (encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be) {
        const bool little = encoding == Encoding::Utf16Le;
        // The mark comes first, and the units are appended to it.
        QByteArray bytes = byteOrderMark(encoding);
        bytes.reserve(2 + 2 * text.size());
        for (QChar c : text) {
            const char16_t u = c.unicode();
            const char low = char(u & 0xFF);
            const char high = char(u >> 8);
            bytes.append(little ? low : high);
            bytes.append(little ? high : low);
        }
        return bytes;
    }
    // The encoder writes no mark unless asked, so the one for Utf8WithBom is put in front by hand.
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

QString withBreaksAs(QStringView text, QLatin1StringView lineBreak)
{
    // Runs between line breaks are copied whole: this runs over whole documents.
    const QChar *data = text.data();
    const qsizetype size = text.size();
    QString out;
    // A two-character break can make the text longer, so some room is added for one extra
    // character every 32. It is only an estimate; the string grows if there are more breaks.
    out.reserve(size + (lineBreak.size() > 1 ? size / 32 : 0));
    qsizetype run = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c != u'\r' && c != u'\n' && c != u'\u2029')
            continue;
        out.append(data + run, i - run);
        out += lineBreak;
        // CR LF is one break, so its LF is skipped. CR CR LF gives two breaks, and so does LF CR.
        if (c == u'\r' && i + 1 < size && data[i + 1] == QLatin1Char('\n'))
            ++i;
        run = i + 1;
    }
    // Adds what follows the last break, or the whole text when there is none.
    out.append(data + run, size - run);
    return out;
}

QString withCrLf(QStringView text)
{
    return withBreaksAs(text, QLatin1StringView("\r\n"));
}

FileFormat formatOf(const QByteArray &bytes)
{
    return formatOf(decode(bytes));
}

FileFormat formatOf(const DecodedText &decoded)
{
    FileFormat format;
    format.encoding = decoded.encoding;
    const qsizetype lf = decoded.text.indexOf(QLatin1Char('\n'));
    // Only the first LF decides: "a\r\nb\n" counts as CR LF, and so does a text with bare CRs
    // alone. The test for 0 keeps lf - 1 inside the text.
    if (lf >= 0 && (lf == 0 || decoded.text[lf - 1] != QLatin1Char('\r')))
        format.breaks = LineBreaks::Lf;
    return format;
}

QByteArray byteOrderMark(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8WithBom:
        return kUtf8Bom;
    case Encoding::Utf16Le:
        return kUtf16LeBom;
    case Encoding::Utf16Be:
        return kUtf16BeBom;
    case Encoding::Windows1252:
    case Encoding::Utf8:
        break;
    }
    return {};
}

// encodingFor() answers a failed preference with a marked UTF-8, and the second call drops the
// mark where it is not needed. With Windows-1252 preferred, "→" has no byte there and ends as
// plain UTF-8, while a text starting with U+FEFF keeps the mark.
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
    // Both halves must match: a Windows-1252 file with LF breaks gives UTF-8 with LF. Plain ASCII
    // with CR LF passes too, as decode() calls it Windows-1252.
    if (opened && opened->encoding == Encoding::Windows1252 && opened->breaks == LineBreaks::CrLf)
        format = *opened;
    // Only the encoding may change here. A Windows-1252 source whose result now holds "→" is saved
    // as UTF-8 but keeps its CR LF.
    format.encoding = fileEncodingFor(text, format.encoding);
    return format;
}

QByteArray encodeFile(QStringView text, const FileFormat &format)
{
    // Going through CR LF first brings bare CR and U+2029 to one form, so a single replacement is
    // enough to reach LF.
    QString broken = withCrLf(text);
    if (format.breaks == LineBreaks::Lf)
        broken.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return encode(broken, format.encoding);
}

// formatNamed() recognises a name by comparing it with what this returns, so changing one of these
// strings makes names stored earlier unknown.
QString formatName(const std::optional<FileFormat> &format)
{
    if (!format)
        return {};
    QString encoding;
    switch (format->encoding) {
    case Encoding::Windows1252:
        encoding = QStringLiteral("1252");
        break;
    case Encoding::Utf8:
        encoding = QStringLiteral("utf8");
        break;
    case Encoding::Utf8WithBom:
        encoding = QStringLiteral("utf8bom");
        break;
    case Encoding::Utf16Le:
        encoding = QStringLiteral("utf16le");
        break;
    case Encoding::Utf16Be:
        encoding = QStringLiteral("utf16be");
        break;
    }
    return encoding +
           (format->breaks == LineBreaks::Lf ? QStringLiteral("-lf") : QStringLiteral("-crlf"));
}

std::optional<FileFormat> formatNamed(const QString &name)
{
    // Tries each pair of encoding and breaks against formatName(), which keeps the spelling in one
    // place. A new encoding has to be added to this list as well, or its name cannot be read back.
    // The comparison is case-sensitive.
    for (const auto encoding : {Encoding::Windows1252, Encoding::Utf8, Encoding::Utf8WithBom,
                                Encoding::Utf16Le, Encoding::Utf16Be}) {
        for (const auto breaks : {LineBreaks::CrLf, LineBreaks::Lf}) {
            const FileFormat format{encoding, breaks};
            if (formatName(format) == name)
                return format;
        }
    }
    return std::nullopt;
}

} // namespace sorvane::text
