#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

namespace sorvane::text {

enum class Encoding
{
    Windows1252,
    Utf8, // valid UTF-8 without a byte order mark
    Utf8WithBom,
    Utf16Le, // always with its byte order mark
    Utf16Be
};

struct DecodedText
{
    QString text;
    Encoding encoding = Encoding::Windows1252;
    /// Bytes (or lone UTF-16 halves) that could not be read, each now U+FFFD.
    qsizetype replaced = 0;
};

/// UTF-16 when the bytes start with its BOM (FF FE or FE FF); UTF-8 when they start with a UTF-8
/// BOM, are valid UTF-8 holding non-ASCII bytes, or are nearly so (see isNearlyUtf8);
/// otherwise Windows-1252. Every byte of Windows-1252 maps to one character and back.
DecodedText decode(const QByteArray &bytes);

/// What a UTF-8 reading of bytes finds: well-formed sequences of two to four bytes, and bytes
/// that belong to no well-formed sequence.
struct Utf8Scan
{
    qsizetype multiByte = 0;
    qsizetype badBytes = 0;
};
Utf8Scan scanUtf8(QByteArrayView bytes);

/// UTF-8 with a few damaged bytes rather than another encoding: at most one bad byte per 1,000,
/// and more well-formed multi-byte sequences than bad bytes. A text in Windows-1252 has an
/// accent every few dozen bytes, each a bad byte.
bool isNearlyUtf8(const Utf8Scan &scan, qsizetype size);

/// A document's bytes decoded as decode() does, or none when they are no text: a NUL, or
/// control characters making up more than a quarter of the text (a picture, a program).
std::optional<DecodedText> decodeDocument(const QByteArray &bytes);

/// Whether a decoded text is no text, by the rule above.
bool looksBinary(QStringView text);

/// Bytes read as Windows-1252, one character each; the five bytes it leaves undefined keep their
/// value as control characters, so every byte survives a write back.
QString decodeWindows1252(QByteArrayView bytes);

/// Whether every character has a Windows-1252 byte.
bool fitsWindows1252(QStringView text);

/// The encoding to write the text in: the preferred one, unless the bytes would not read back as
/// the same text (a character outside Windows-1252, Windows-1252 bytes that form valid UTF-8, a
/// leading U+FEFF without a BOM); then UTF-8 with a BOM. decode(encode(t, encodingFor(t, e)))
/// gives t back for any text without unpaired surrogates.
Encoding encodingFor(QStringView text, Encoding preferred);

/// The text as bytes in that encoding (characters outside Windows-1252 become '?'), with its
/// byte order mark for UTF-16 and UTF-8 with a BOM.
QByteArray encode(QStringView text, Encoding encoding);

/// The text as bytes for a new file: Windows-1252 when it fits, else UTF-8 with a BOM.
QByteArray encodeForFile(QStringView text);

/// Every line break (CR LF, LF, CR, paragraph separator) written as CR LF.
QString withCrLf(QStringView text);
/// The same with each line break (CR LF, CR, LF or U+2029) made `lineBreak`.
QString withBreaksAs(QStringView text, QLatin1StringView lineBreak);

enum class LineBreaks
{
    CrLf,
    Lf
};

/// How a text file is written: its encoding and its line breaks.
struct FileFormat
{
    Encoding encoding = Encoding::Windows1252;
    LineBreaks breaks = LineBreaks::CrLf;
    bool operator==(const FileFormat &) const = default;
};

/// A format's name as the program's own files keep it ("1252-crlf", "utf8-lf"…); empty for none.
QString formatName(const std::optional<FileFormat> &format);
/// The format of that name; none for an empty or unknown name.
std::optional<FileFormat> formatNamed(const QString &name);

/// The format of a file's bytes: decode()'s encoding, and LF when the first line break is a bare
/// LF (a file without breaks counts as CR LF).
FileFormat formatOf(const QByteArray &bytes);

/// The same from the bytes already decoded.
FileFormat formatOf(const DecodedText &decoded);

/// The byte order mark the encoding writes first, empty for none.
QByteArray byteOrderMark(Encoding encoding);

/// The format a result is saved in. Windows-1252 with CR LF when the source was opened from such
/// a file; UTF-8 without BOM with LF when it came from a UTF-8, a UTF-16 or an LF file, or was
/// pasted (opened is none). A character the chosen encoding cannot hold makes it UTF-8, with a BOM only
/// when the text would otherwise not read back as written.
FileFormat resultFormat(const FileFormat *opened, QStringView text);

/// The text (breaks as CR LF, or any breaks) as the bytes of a file of that format. A format
/// that cannot hold the text is not corrected here: see fileEncodingFor.
QByteArray encodeFile(QStringView text, const FileFormat &format);

/// The encoding nearest the preferred one that reads back as the same text: the preferred one
/// when it does, else UTF-8, with a BOM only when the text starts with U+FEFF.
Encoding fileEncodingFor(QStringView text, Encoding preferred);

} // namespace sorvane::text
