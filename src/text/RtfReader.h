#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// A reader for the rich-text format subset that help documents and word processors use: groups,
// paragraphs, table cells, list labels, notes, character and paragraph formatting, font and
// colour tables, code-page bytes and Unicode characters. Everything it does not know is skipped. It never
// fails on malformed input: it yields what it could read.
namespace sorvane::text::rtf {

enum class Align
{
    Left,
    Center,
    Right,
    Justify
};

struct CharFormat
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int halfPoints = 24;               // \fs
    QString family;                    // empty when the font table does not name it
    std::optional<quint32> foreground; // 0xRRGGBB; none is the automatic colour
    std::optional<quint32> background;

    friend bool operator==(const CharFormat &, const CharFormat &) = default;
};

struct ParaFormat
{
    Align align = Align::Left;
    int leftTwips = 0;
    int rightTwips = 0;
    int firstLineTwips = 0;
    int spaceBeforeTwips = 0;
    int spaceAfterTwips = 0;

    friend bool operator==(const ParaFormat &, const ParaFormat &) = default;
};

struct Run
{
    QString text; // \line is U+2028, \tab is a tab character
    CharFormat format;
};

struct Paragraph
{
    ParaFormat format;
    QList<Run> runs;
    /// A list item's number or bullet as the writer spelled it (often followed by a tab); not
    /// part of text().
    QString label;

    QString text() const;
};

struct Document
{
    QList<Paragraph> paragraphs;
    /// The footnotes' and endnotes' paragraphs, in the order of the text. A note's automatic
    /// number reads "[n]", in the text where it is marked and in the note.
    QList<Paragraph> notes;
    bool cut = false; ///< the text went on past kMaxParagraphs and was not read further

    /// The paragraphs' texts joined by line feeds.
    QString plainText() const;
};

/// Limits that keep hostile input from exhausting the machine.
inline constexpr qsizetype kMaxInputBytes = 16 * 1024 * 1024;
inline constexpr int kMaxDepth = 256; // groups with a state of their own; deeper text is kept
inline constexpr qsizetype kMaxParagraphs = 100000;

/// Whether the bytes start as a rich-text document does ("{\rtf", after an optional UTF-8
/// byte-order mark and blanks).
bool looksLikeRtf(const QByteArray &bytes);

/// The document, or nothing when the bytes are not rich text at all.
std::optional<Document> read(const QByteArray &bytes);

} // namespace sorvane::text::rtf
