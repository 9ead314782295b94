#include "documents/DocumentKind.h"

#include <QFileInfo>

namespace sorvane::documents {

namespace {

// A zip's local header: the first member's name follows the 30 fixed bytes.
QByteArrayView firstMemberName(QByteArrayView head)
{
    if (head.size() < 30 || !head.startsWith("PK\x03\x04"))
        return {};
    const auto u16 = [&](qsizetype at) {
        return int(static_cast<unsigned char>(head[at])) | int(static_cast<unsigned char>(head[at + 1])) << 8;
    };
    const int nameLength = u16(26);
    if (head.size() < 30 + nameLength)
        return {};
    return head.sliced(30, nameLength);
}

bool startsAfterBlanks(QByteArrayView bytes, QByteArrayView prefix)
{
    qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < bytes.size() && QByteArrayView(" \t\r\n").contains(bytes[i]))
        ++i;
    return bytes.sliced(i).startsWith(prefix);
}

// An HTML page: it starts with markup, and a doctype or one of the tags that open a page comes
// near the start, in any case. A text that only speaks of tags further on stays a text.
bool looksLikeHtml(QByteArrayView head)
{
    if (!startsAfterBlanks(head, "<"))
        return false;
    const QByteArray start = head.first(qMin<qsizetype>(head.size(), 1024)).toByteArray().toLower();
    for (const char *tag : {"<!doctype html", "<html", "<head", "<body"}) {
        if (start.contains(tag))
            return true;
    }
    return false;
}

} // namespace

Kind detectKind(QByteArrayView head, const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (head.startsWith("%PDF-"))
        return Kind::Pdf;
    if (startsAfterBlanks(head, "{\\rtf"))
        return Kind::Rtf;
    if (head.startsWith("PK\x03\x04")) {
        const QByteArrayView first = firstMemberName(head);
        if (first == "mimetype") {
            // The mimetype member is stored, so its text follows its header as it is.
            const QByteArrayView rest = head.sliced(30 + first.size());
            if (rest.contains("application/epub+zip"))
                return Kind::Epub;
            if (rest.contains("application/vnd.oasis.opendocument.text"))
                return Kind::Odt;
        }
        if (head.contains("[Content_Types].xml") && head.contains("word/"))
            return Kind::Docx;
        if (suffix == u"docx")
            return Kind::Docx;
        if (suffix == u"odt")
            return Kind::Odt;
        if (suffix == u"epub")
            return Kind::Epub;
        return Kind::Text;
    }
    if (looksLikeHtml(head))
        return Kind::Html;
    if (suffix == u"md" || suffix == u"markdown")
        return Kind::Markdown;
    if (suffix == u"html" || suffix == u"htm" || suffix == u"xhtml")
        return Kind::Html;
    return Kind::Text;
}

QString kindLabel(Kind kind)
{
    switch (kind) {
    case Kind::Odt:
        return QStringLiteral("Document ODF");
    case Kind::Docx:
        return QStringLiteral("Document Word");
    case Kind::Epub:
        return QStringLiteral("Livre EPUB");
    case Kind::Html:
        return QStringLiteral("Page web");
    case Kind::Markdown:
        return QStringLiteral("Markdown");
    case Kind::Rtf:
        return QStringLiteral("RTF");
    case Kind::Pdf:
        return QStringLiteral("PDF");
    case Kind::Text:
        break;
    }
    return QStringLiteral("Texte");
}

QStringList openedPatterns()
{
    return {QStringLiteral("*.txt"),  QStringLiteral("*.odt"), QStringLiteral("*.docx"),
            QStringLiteral("*.epub"), QStringLiteral("*.html"), QStringLiteral("*.htm"),
            QStringLiteral("*.xhtml"), QStringLiteral("*.md"), QStringLiteral("*.rtf"),
            QStringLiteral("*.pdf")};
}

} // namespace sorvane::documents
