#pragma once

#include <QString>

class QTextDocument;

// The editors hold Qt paragraphs (a very long one as several display blocks, DisplayBreaks.h);
// the program counts a line break as its two characters CR LF and positions from 1. These
// functions convert without copying the whole document where the head of it will do.
namespace sorvane::text {

/// Number of characters, each paragraph break counting two (CR LF). Constant time.
qsizetype length(const QTextDocument *doc);

/// The first n characters (fewer when the text is shorter), breaks as CR LF. Walks only the
/// paragraphs that hold them. The last pair may be cut after its CR.
QString head(const QTextDocument *doc, qsizetype n);

/// Document position of the place after the first n characters. A place between CR and LF
/// moves after the pair, so a break is never split.
int documentPosition(const QTextDocument *doc, qsizetype n);

/// How many characters of blanks and line breaks end the text (a break counting two). Reads
/// from the end only as far as the blanks go.
qsizetype trailingBlankLength(const QTextDocument *doc);

/// Removes the first n characters through a cursor (one undo step).
void removeHead(QTextDocument *doc, qsizetype n);

/// Whether the document ends with `text` (any line break in it matching a paragraph break).
/// Reads from the end only as far as the text goes.
bool endsWith(const QTextDocument *doc, QStringView text);

/// Removes the last `text.size()` characters' worth of `text` from the end of the document
/// through a cursor (one undo step); the caller checked endsWith().
void removeTail(QTextDocument *doc, QStringView text);

/// The whole text, breaks as CR LF, no-break spaces kept.
QString wholeText(const QTextDocument *doc);

/// Puts a text into an empty document as setPlainText does, a large one `piece` characters or so
/// at a time, each piece's memory given back once it is in: the text and the document are then
/// never held whole at once.
void fillDocument(QTextDocument *doc, QString text, qsizetype piece = qsizetype(4) << 20);

/// The text between two document positions, breaks as CR LF, no-break spaces kept.
QString textBetween(const QTextDocument *doc, int from, int to);
/// The same with each paragraph break one U+2029, as the document holds it, but no display
/// break: positions in it are the document's with the display breaks left out (textPosition).
QString rawTextBetween(const QTextDocument *doc, int from, int to);
/// A document position with the display breaks before it left out: where it falls in the text
/// with each paragraph break one character. Logarithmic in the display breaks.
int textPosition(const QTextDocument *doc, int position);

/// A text as the editors take it: every CR LF, CR or LF becomes one paragraph break.
QString toEditorText(QStringView text);

} // namespace sorvane::text
