#pragma once

#include "documents/DocumentKind.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <optional>

// What every reader gives: the text of a document, one paragraph per line with a blank line
// between paragraphs, notes at the end under a line "Notes".
namespace sorvane::documents {

/// Bounds that keep a hostile document from exhausting the machine.
inline constexpr qint64 kMaxInflatedBytes = qint64(256) * 1024 * 1024; ///< zip members read, in all
inline constexpr int kMaxXmlDepth = 256;
inline constexpr int kMaxPdfPages = 10000;
/// The text itself: the editors hold fewer than 2^31 characters.
inline constexpr qsizetype kMaxTextCharacters = qsizetype(256) * 1024 * 1024 / 2;

struct DocumentText
{
    QString text; ///< line breaks are line feeds
    Kind kind = Kind::Text;
    int pages = 0;      ///< PDF only
    int paragraphs = 0; ///< every kind but plain text
};

/// Gathers paragraphs as a reader finds them.
class TextBuilder
{
public:
    /// Soft breaks inside (U+2028, line feeds) become a space; spaces at either end go; a
    /// paragraph with nothing but blanks is none.
    void addParagraph(const QString &paragraph);
    /// The same, and a mark that starts the note ("[1]") is followed by one space.
    void addNote(const QString &paragraph);
    /// Past kMaxTextCharacters.
    bool tooLong() const { return m_characters > kMaxTextCharacters; }
    int paragraphs() const { return m_bodyParagraphs + int(m_notes.size()); }
    DocumentText finish(Kind kind, int pages = 0) const;

private:
    /// The kept part of a paragraph, soft breaks still in it; empty when there is none.
    QStringView kept(const QString &paragraph);
    // The body's paragraphs are joined as they come: one copy of the text, not one per paragraph.
    QString m_body;
    int m_bodyParagraphs = 0;
    QStringList m_notes;
    qsizetype m_characters = 0;
};

/// A QXmlStreamReader over the bytes, with the bounds every reader keeps: no nesting deeper than
/// kMaxXmlDepth, and entities a DTD declares are never expanded (the internal subset of a
/// doctype is dropped before reading; a reference it made is reported, not expanded).
class XmlWalk
{
public:
    explicit XmlWalk(const QByteArray &xml);
    /// The next token; false at the end of the document or on an error (see failure()).
    bool next();
    QXmlStreamReader &reader() { return m_reader; }
    int depth() const { return m_depth; }
    /// The French reason the walk stopped early, empty when it did not.
    QString failure() const { return m_failure; }
    bool isStart(QStringView ns, QStringView name) const;
    bool isEnd(QStringView ns, QStringView name) const;
    /// Skips the current start element and what it holds, within the same bounds.
    bool skipElement();
    /// The text of the current token when it is characters or an entity reference (a known
    /// character entity gives its character, any other nothing).
    QString characters() const;

private:
    QByteArray m_bytes;
    QXmlStreamReader m_reader;
    int m_depth = 0;
    QString m_failure;
};

/// The doctype without its internal subset, so no declared entity exists to be expanded.
QByteArray withoutInternalSubset(const QByteArray &xml);

/// Appends text whose blanks (spaces, tabs, breaks) fold into one space, as ODF and web pages
/// lay text out; no space starts the paragraph.
void appendFolded(QString &paragraph, QStringView text);

/// "1", "a", "A", "i", "I" numbering of n (n >= 1); other formats give decimal.
QString formatNumber(int n, QStringView format);

/// French reasons shared by the readers.
QString damagedReason(const QString &detail);
/// Sets the reason of a text too long for the editor; no text.
std::optional<DocumentText> refusedAsTooLong(QString *reason);

} // namespace sorvane::documents
