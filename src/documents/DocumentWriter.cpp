/*
 * Turns plain text into the bytes of an ODT, DOCX, HTML or Markdown document, and writes or
 * extends files with them. The text is split into lines first, and each format renders that list
 * its own way: ODT through Qt's writer, the others by building strings. documentBytes() renders
 * without touching a file, and writeDocumentFile() writes what it returns. appendDocumentFile()
 * reuses the HTML and Markdown renderers for the added part alone. The reason pointer is written
 * without a check, so it must not be null.
 */
#include "documents/DocumentWriter.h"

#include "documents/ZipArchive.h"
#include "text/TextFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>

namespace sorvane::documents {

namespace {

// A final break leaves an empty last line, and an empty text gives one empty line, so the list is
// never empty.
QStringList linesOf(QStringView text)
{
    QString t = text.toString();
    // The pair goes first: otherwise CR LF would become two breaks and add an empty line.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

// The lines as Qt's paragraphs, for its writers.
void fill(QTextDocument &doc, const QStringList &lines)
{
    QTextCursor cursor(&doc);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A new document already has one empty block, which takes the first line; a block inserted
        // before it would open the document with an empty paragraph.
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(lines.at(i));
    }
}

// XML 1.0 holds no control character but tab and the breaks.
QByteArray xmlText(const QString &text)
{
    QString clean = text;
    for (QChar &c : clean) {
        if (c.unicode() < 0x20 && c != u'\t')
            c = QChar(0xFFFD);
    }
    return clean.toHtmlEscaped().toUtf8();
}

// A tab is an element of its own in WordprocessingML, so each line is cut at its tabs: a, tab, b
// becomes a text, a tab element and a second text.
QByteArray docxDocument(const QStringList &lines)
{
    QByteArray body;
    for (const QString &line : lines) {
        if (line.isEmpty()) {
            body += "<w:p/>";
            continue;
        }
        body += "<w:p><w:r>";
        const QStringList pieces = line.split(QLatin1Char('\t'));
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                body += "<w:tab/>";
            // A leading tab gives an empty first piece, which needs no text element. The preserve
            // attribute keeps spaces at the ends of a piece, which a word processor may otherwise
            // drop.
            if (!pieces.at(i).isEmpty())
                body += "<w:t xml:space=\"preserve\">" + xmlText(pieces.at(i)) + "</w:t>";
        }
        body += "</w:r></w:p>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
           body + "<w:sectPr/></w:body></w:document>";
}

// The part name declared here and the target in kRelationships must match the entry name used in
// documentBytes(), or a word processor cannot find the body.
const char kContentTypes[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "</Types>";

const char kRelationships[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

// Paragraphs as HTML that reads the same in any ASCII-based encoding: every other character
// as a reference.
QByteArray htmlParagraphs(const QStringList &lines)
{
    QByteArray out;
    for (const QString &line : lines) {
        out += "<p style=\"white-space: pre-wrap\">";
        // Escaping comes before the loop, so the ampersands of the references added there are not
        // escaped in turn.
        const QString escaped = line.toHtmlEscaped();
        for (qsizetype i = 0; i < escaped.size(); ++i) {
            // A surrogate pair becomes one code point, and its second half is skipped below:
            // U+1F600 gives the single reference 128512, where é gives 233.
            const char32_t c = escaped.at(i).isHighSurrogate() && i + 1 < escaped.size()
                                   ? QChar::surrogateToUcs4(escaped.at(i), escaped.at(i + 1))
                                   : escaped.at(i).unicode();
            if (c > 0xFFFF)
                ++i;
            if (c < 0x80 && (c >= 0x20 || c == u'\t'))
                out += char(c);
            else
                out += "&#" + QByteArray::number(uint(c)) + ';';
        }
        out += "</p>\n";
    }
    return out;
}

// Each line a paragraph of its own, a blank line apart. Every character Markdown could take
// for markup is escaped, so the text reads back as written; a number that would start a list
// has its dot escaped.
QString markdown(const QStringList &lines)
{
    static const QString special = QStringLiteral("\\`*_{}[]<>#+-!|~&");
    QStringList paragraphs;
    for (const QString &line : lines) {
        // Markdown has no empty paragraph, so a run of empty lines shrinks to the one blank line
        // the join writes.
        if (line.isEmpty())
            continue;
        QString out;
        // Only digits that begin the line count: in "12. Fin" digits is 2 and the dot at index 2
        // is escaped, while "page 3." has digits 0 and keeps its dot bare.
        qsizetype digits = 0;
        while (digits < line.size() && line.at(digits).isDigit())
            ++digits;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (special.contains(c) || (i == digits && digits > 0 && (c == u'.' || c == u')')))
                out += u'\\';
            out += c;
        }
        paragraphs.append(out);
    }
    return paragraphs.join(QStringLiteral("\n\n")) + QLatin1Char('\n');
}

} // namespace

Kind savedKind(const QString &path)
{
    // Only what follows the last dot counts, in either case: "Bilan.DOCX" gives Docx,
    // "bilan.docx.txt" gives Text.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"odt")
        return Kind::Odt;
    if (suffix == u"docx")
        return Kind::Docx;
    if (suffix == u"html" || suffix == u"htm")
        return Kind::Html;
    if (suffix == u"md")
        return Kind::Markdown;
    return Kind::Text;
}

QString savedFilters()
{
    return QStringLiteral("Document ODF (*.odt);;Document Word (*.docx);;Page web (*.html);;Markdown (*.md)");
}

std::optional<QByteArray> documentBytes(QStringView text, Kind kind, QString *reason)
{
    const QStringList lines = linesOf(text);
    switch (kind) {
    case Kind::Odt: {
        QTextDocument doc;
        fill(doc, lines);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QTextDocumentWriter writer(&buffer, "odf");
        if (!writer.write(&doc)) {
            *reason = QStringLiteral("Le document ODF n'a pas pu être construit.");
            return std::nullopt;
        }
        return buffer.data();
    }
    case Kind::Docx:
        return writeZip({{QStringLiteral("[Content_Types].xml"), kContentTypes, false},
                         {QStringLiteral("_rels/.rels"), kRelationships, false},
                         {QStringLiteral("word/document.xml"), docxDocument(lines), false}},
                        reason);
    case Kind::Html:
        return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n</head>\n<body>\n" + htmlParagraphs(lines) +
               "</body>\n</html>\n";
    case Kind::Markdown:
        return markdown(lines).toUtf8();
    default:
        break;
    }
    *reason = QStringLiteral("Ce type de document ne s'enregistre pas.");
    return std::nullopt;
}

bool writeDocumentFile(const QString &path, QStringView text, Kind kind, QString *reason)
{
    // The bytes are complete before the file is touched, so a failed rendering leaves an existing
    // file as it is.
    const std::optional<QByteArray> bytes = documentBytes(text, kind, reason);
    return bytes && text::writeFileBytes(path, *bytes, reason);
}

bool appendable(Kind kind)
{
    // ODT and DOCX would be rebuilt whole, losing what our writer does not know: never offered.
    return kind == Kind::Html || kind == Kind::Markdown;
}

bool appendDocumentFile(const QString &path, QStringView text, Kind kind, QString *reason)
{
    // Read for Markdown as well, though only HTML uses the bytes: a failed read ends the call
    // before anything is written.
    const std::optional<QByteArray> old = text::readFileBytes(path, reason);
    if (!old)
        return false;
    if (kind == Kind::Markdown) {
        // A blank line first, so the added text starts a paragraph of its own.
        return text::appendTextFile(path, QStringLiteral("\n") + markdown(linesOf(text)), reason);
    }
    if (kind == Kind::Html) {
        if (old->contains('\0')) {
            *reason = QStringLiteral("La page est enregistrée en UTF-16 : ajoutez plutôt le texte à une nouvelle page.");
            return false;
        }
        // Lowercasing serves the search alone and keeps the length, so the offset fits the
        // original bytes. The last match is taken because a script or comment may hold the same
        // tag earlier; without a match the paragraphs go at the very end.
        qsizetype end = old->toLower().lastIndexOf("</body>");
        if (end < 0)
            end = old->size();
        QByteArray bytes = *old;
        bytes.insert(end, htmlParagraphs(linesOf(text)));
        return text::writeFileBytes(path, bytes, reason);
    }
    *reason = QStringLiteral("Ce type de document ne permet pas d'ajouter du texte.");
    return false;
}

} // namespace sorvane::documents
