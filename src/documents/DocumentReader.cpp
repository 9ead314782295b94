#include "documents/DocumentReader.h"

#include "documents/NoteMarks.h"
#include "documents/PdfReader.h"
#include "documents/ZippedReaders.h"
#include "text/AnsiText.h"
#include "text/RtfReader.h"
#include "text/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

namespace sorvane::documents {

namespace {

// The paragraphs of a document built by Qt, in its order (table cells row by row), list items
// with their bullet or number as text.
void addParagraphsOf(const QTextDocument &doc, TextBuilder &out, bool notes)
{
    for (QTextBlock block = doc.begin(); block.isValid() && !out.tooLong(); block = block.next()) {
        QString prefix;
        if (QTextList *list = block.textList()) {
            const QTextListFormat::Style style = list->format().style();
            if (style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
                style == QTextListFormat::ListSquare)
                prefix = QStringLiteral("\u2022 ");
            else
                prefix = list->itemText(block) + QLatin1Char(' ');
        }
        if (notes)
            out.addNote(prefix + block.text());
        else
            out.addParagraph(prefix + block.text());
    }
}

// How deep the page's elements nest, counted as Qt's parser would keep them open: elements that
// never hold others or that close themselves (p, li, td…) do not count. Qt takes time that grows
// with the square of the depth, so a page nested past kMaxXmlDepth is refused before it is parsed.
bool nestsTooDeep(const QString &html)
{
    static const QStringList notCounted{
        QStringLiteral("area"), QStringLiteral("base"), QStringLiteral("br"),    QStringLiteral("col"),
        QStringLiteral("embed"), QStringLiteral("hr"),  QStringLiteral("img"),   QStringLiteral("input"),
        QStringLiteral("link"), QStringLiteral("meta"), QStringLiteral("param"), QStringLiteral("source"),
        QStringLiteral("track"), QStringLiteral("wbr"), QStringLiteral("p"),     QStringLiteral("li"),
        QStringLiteral("td"),   QStringLiteral("th"),   QStringLiteral("tr"),    QStringLiteral("dt"),
        QStringLiteral("dd"),   QStringLiteral("option")};
    // For "<div><p><b>" the depth reaches 2, because p is not counted.
    int depth = 0;
    for (qsizetype i = html.indexOf(u'<'); i >= 0 && i + 1 < html.size(); i = html.indexOf(u'<', i + 1)) {
        const bool closing = html.at(i + 1) == u'/';
        qsizetype nameEnd = i + (closing ? 2 : 1);
        while (nameEnd < html.size() && html.at(nameEnd).isLetterOrNumber())
            ++nameEnd;
        const QString name = html.mid(i + (closing ? 2 : 1), nameEnd - i - (closing ? 2 : 1)).toLower();
        // A "<" with no letter or digit after it, as in "a < b" or a doctype, opens no element;
        // the search goes on from the next character.
        if (name.isEmpty())
            continue;
        const qsizetype end = html.indexOf(u'>', nameEnd);
        if (end < 0)
            break;
        if (notCounted.contains(name))
            continue;
        if (closing) {
            // Stray closing tags cannot push the count below 0, where they would hide later
            // nesting: "</b></b><div>" gives 1.
            depth = qMax(0, depth - 1);
        } else if (html.at(end - 1) != u'/') {
            if (name == u"script" || name == u"style") {
                // Their content is no markup.
                const qsizetype close = html.indexOf(QStringLiteral("</") + name, end, Qt::CaseInsensitive);
                if (close < 0)
                    break;
                // The next search starts one past this "<", so the closing tag is skipped just as
                // the opening one was left uncounted, and the depth stays balanced.
                i = close;
                continue;
            }
            // A depth equal to the limit passes; one more is refused.
            if (++depth > kMaxXmlDepth)
                return true;
        }
        i = end;
    }
    return false;
}

// A start tag of a web page, read without a parser: its name and attributes.
struct Tag
{
    QString name; ///< lower case
    qsizetype begin = 0;
    qsizetype end = 0; ///< past its '>'
    bool selfClosing = false;
    QString attributes;
};

// The tag at i ('<' there), or none when it is no start tag. Quoted values may hold '>'.
std::optional<Tag> startTagAt(const QString &html, qsizetype i)
{
    qsizetype j = i + 1;
    while (j < html.size() && (html.at(j).isLetterOrNumber() || html.at(j) == u':' || html.at(j) == u'-'))
        ++j;
    if (j == i + 1 || !html.at(i + 1).isLetter())
        return std::nullopt;
    Tag tag;
    tag.name = html.mid(i + 1, j - i - 1).toLower();
    tag.begin = i;
    QChar quote;
    qsizetype k = j;
    for (; k < html.size(); ++k) {
        const QChar c = html.at(k);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            break;
        }
    }
    if (k >= html.size())
        return std::nullopt;
    tag.end = k + 1;
    tag.attributes = html.mid(j, k - j);
    tag.selfClosing = tag.attributes.endsWith(u'/');
    return tag;
}

// An attribute's value, or none when the tag lacks it; a bare attribute gives an empty value.
std::optional<QString> attribute(const Tag &tag, QStringView name)
{
    const QString &a = tag.attributes;
    qsizetype i = 0;
    while (i < a.size()) {
        while (i < a.size() && (a.at(i).isSpace() || a.at(i) == u'/'))
            ++i;
        const qsizetype from = i;
        while (i < a.size() && !a.at(i).isSpace() && a.at(i) != u'=' && a.at(i) != u'/')
            ++i;
        const QStringView key = QStringView(a).sliced(from, i - from);
        while (i < a.size() && a.at(i).isSpace())
            ++i;
        QString value;
        if (i < a.size() && a.at(i) == u'=') {
            ++i;
            while (i < a.size() && a.at(i).isSpace())
                ++i;
            if (i < a.size() && (a.at(i) == u'"' || a.at(i) == u'\'')) {
                const QChar quote = a.at(i);
                const qsizetype close = a.indexOf(quote, i + 1);
                const qsizetype end = close < 0 ? a.size() : close;
                value = a.mid(i + 1, end - i - 1);
                i = end + 1;
            } else {
                const qsizetype start = i;
                while (i < a.size() && !a.at(i).isSpace())
                    ++i;
                value = a.mid(start, i - start);
            }
        }
        if (key.isEmpty()) {
            ++i;
            continue;
        }
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

bool hiddenTag(const Tag &tag)
{
    if (attribute(tag, u"hidden"))
        return true;
    QString style = attribute(tag, u"style").value_or(QString()).toLower();
    style.remove(u' ');
    return style.contains(QLatin1String("display:none"));
}

// The values of a tag's attributes that mark notes.
struct TagNoteAttributes
{
    explicit TagNoteAttributes(const Tag &tag)
        : id(attribute(tag, u"id").value_or(QString())),
          type(attribute(tag, u"epub:type").value_or(QString())),
          role(attribute(tag, u"role").value_or(QString())),
          classes(attribute(tag, u"class").value_or(QString()))
    {
    }
    NoteAttributes view() const { return {id, type, role, classes}; }

    QString id;
    QString type;
    QString role;
    QString classes;
};

bool noteTag(const Tag &tag)
{
    return holdsPageNote(TagNoteAttributes(tag).view());
}

const QStringList &voidElements()
{
    static const QStringList names{QStringLiteral("area"),  QStringLiteral("base"),   QStringLiteral("br"),
                                   QStringLiteral("col"),   QStringLiteral("embed"),  QStringLiteral("hr"),
                                   QStringLiteral("img"),   QStringLiteral("input"),  QStringLiteral("link"),
                                   QStringLiteral("meta"),  QStringLiteral("param"),  QStringLiteral("source"),
                                   QStringLiteral("track"), QStringLiteral("wbr")};
    return names;
}

// Where the element whose start tag is given ends: past its end tag, elements of the same name
// inside it counted; the page's end when it is never closed.
qsizetype elementEnd(const QString &html, const Tag &tag)
{
    if (tag.selfClosing || voidElements().contains(tag.name))
        return tag.end;
    int depth = 1;
    const QString open = QLatin1Char('<') + tag.name;
    const QString close = QStringLiteral("</") + tag.name;
    qsizetype i = tag.end;
    while (i < html.size()) {
        const qsizetype next = html.indexOf(u'<', i);
        if (next < 0)
            break;
        const auto endsName = [&](qsizetype at) {
            return at >= html.size() || !(html.at(at).isLetterOrNumber() || html.at(at) == u':' || html.at(at) == u'-');
        };
        if (QStringView(html).sliced(next).startsWith(close, Qt::CaseInsensitive) && endsName(next + close.size())) {
            const qsizetype gt = html.indexOf(u'>', next);
            if (--depth == 0)
                return gt < 0 ? html.size() : gt + 1;
            i = gt < 0 ? html.size() : gt + 1;
        } else if (QStringView(html).sliced(next).startsWith(open, Qt::CaseInsensitive) && endsName(next + open.size())) {
            const std::optional<Tag> inner = startTagAt(html, next);
            if (inner && !inner->selfClosing)
                ++depth;
            i = inner ? inner->end : next + 1;
        } else {
            i = next + 1;
        }
    }
    return html.size();
}

// The text of a piece of markup, its tags left out and its ends trimmed.
QString textOfMarkup(QStringView markup)
{
    QString text;
    bool inTag = false;
    for (QChar c : markup) {
        if (c == u'<')
            inTag = true;
        else if (c == u'>')
            inTag = false;
        else if (!inTag)
            text += c;
    }
    return text.trimmed();
}

// A link to a note, as books, web pages and word processors' pages mark it.
bool noteReferenceTag(const Tag &tag)
{
    if (tag.name != u"a")
        return false;
    return refersToNote(TagNoteAttributes(tag).view());
}

QString noteReferenceText(const QString &element)
{
    const QString mark = textOfMarkup(element);
    return mark.isEmpty() ? element : bracketedMark(mark);
}

// Takes the elements the test picks out of the page, in order, and gives their markup; with a
// replacement, each is replaced by what it gives for the element's markup. The content of
// scripts and styles is no markup and is passed over. The page is copied once, so many such
// elements cost no more than a few.
QStringList takeElements(QString &html, bool (*picks)(const Tag &),
                         QString (*replacement)(const QString &) = nullptr)
{
    QStringList taken;
    QString kept;
    qsizetype copied = 0;
    qsizetype i = html.indexOf(u'<');
    while (i >= 0 && i < html.size()) {
        const std::optional<Tag> tag = startTagAt(html, i);
        if (!tag) {
            i = html.indexOf(u'<', i + 1);
            continue;
        }
        if (tag->name == u"script" || tag->name == u"style") {
            const qsizetype close = html.indexOf(QStringLiteral("</") + tag->name, tag->end, Qt::CaseInsensitive);
            if (close < 0)
                break;
            i = html.indexOf(u'<', close + 2);
            continue;
        }
        if (picks(*tag)) {
            const qsizetype end = elementEnd(html, *tag);
            taken.append(html.mid(i, end - i));
            kept += QStringView(html).sliced(copied, i - copied);
            if (replacement)
                kept += replacement(taken.last());
            copied = end;
            i = html.indexOf(u'<', end);
            continue;
        }
        i = html.indexOf(u'<', tag->end);
    }
    if (!taken.isEmpty()) {
        kept += QStringView(html).sliced(copied);
        html = kept;
    }
    return taken;
}

// A note that opens with a short link back to its mark in the text ("1", "[1]") gets the
// mark "[1] " in its place, so the note reads as in the other kinds.
QString withNoteMark(const QString &note)
{
    for (qsizetype i = note.indexOf(u'<'); i >= 0; i = note.indexOf(u'<', i + 1)) {
        const std::optional<Tag> tag = startTagAt(note, i);
        if (!tag)
            continue;
        if (!textOfMarkup(QStringView(note).first(i)).isEmpty())
            break; // text comes before any link
        if (tag->name != u"a")
            continue;
        if (!linksBack(attribute(*tag, u"href").value_or(QString())))
            break;
        const qsizetype end = elementEnd(note, *tag);
        const QString mark = textOfMarkup(QStringView(note).sliced(i, end - i));
        if (!isBacklinkMark(mark))
            break;
        return note.first(i) + bracketedMark(mark) + QLatin1Char(' ') + note.sliced(end);
    }
    return note;
}

struct MarkdownParts
{
    QString text;
    QStringList notes; ///< each note's paragraphs, its first opened by its mark "\\[1\\]"
};

// A footnote's label at i ("[^1]", "[^note]"), its length past the caret; 0 when there is none.
qsizetype footnoteLabelAt(QStringView line, qsizetype i)
{
    if (!line.sliced(i).startsWith(u"[^"))
        return 0;
    qsizetype end = i + 2;
    while (end < line.size() && end - i < 40 && line.at(end) != u']' && !line.at(end).isSpace() &&
           line.at(end) != u'[')
        ++end;
    return end > i + 2 && end < line.size() && line.at(end) == u']' ? end - i - 2 : 0;
}

// What Qt's parser does not read as the other kinds are read. A hard line break (two spaces or
// a backslash at a line's end) is a line broken inside its paragraph, as a soft one: Qt would
// make it a paragraph of its own. Footnotes: their definitions ("[^1]: text", and the lines set
// in after it) are taken out as notes, their references ("[^1]") written "[1]". Fenced code is
// left as it is.
MarkdownParts markdownParts(const QString &source)
{
    MarkdownParts parts;
    parts.text.reserve(source.size());
    QString fence; // the fence that opened the code block we are in
    bool inNote = false;
    bool blankInNote = false;
    for (QStringView line : QStringView(source).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        qsizetype indent = 0;
        while (indent < line.size() && indent < 4 && line.at(indent) == u' ')
            ++indent;
        const QStringView body = line.sliced(indent);
        if (indent < 4 && (body.startsWith(u"```") || body.startsWith(u"~~~"))) {
            const QString mark = body.first(3).toString();
            if (fence.isEmpty())
                fence = mark;
            else if (fence == mark)
                fence.clear();
        } else if (fence.isEmpty()) {
            // A definition, or a note's own lines set in after it.
            const qsizetype label = indent < 4 ? footnoteLabelAt(body, 0) : 0;
            if (label > 0 && body.size() > label + 3 && body.at(label + 3) == u':') {
                parts.notes.append(QStringLiteral("\\[") + body.sliced(2, label).toString() +
                                   QStringLiteral("\\] ") + body.sliced(label + 4).trimmed().toString());
                inNote = true;
                blankInNote = false;
                continue;
            }
            if (inNote && line.trimmed().isEmpty()) {
                blankInNote = true;
                continue;
            }
            if (inNote &&
                (line.startsWith(u"    ") || line.startsWith(u'\t') || (!blankInNote && indent == 0))) {
                // A line set in goes on the note; after a blank line, as a paragraph of its own.
                if (blankInNote)
                    parts.notes.append(QString());
                QString &note = parts.notes.last();
                if (!note.isEmpty())
                    note += u' ';
                note += line.trimmed();
                blankInNote = false;
                continue;
            }
            if (inNote && blankInNote)
                parts.text += u'\n';
            inNote = false;
            QString kept = line.toString();
            // References, written as marks the parser keeps as they are.
            for (qsizetype i = kept.indexOf(u"[^"); i >= 0; i = kept.indexOf(u"[^", i + 1)) {
                qsizetype escapes = 0;
                while (escapes < i && kept.at(i - 1 - escapes) == u'\\')
                    ++escapes;
                const qsizetype label = escapes % 2 == 0 ? footnoteLabelAt(kept, i) : 0;
                if (label > 0 && !(i + label + 3 < kept.size() && kept.at(i + label + 3) == u':'))
                    kept.replace(i, label + 3,
                                 QStringLiteral("\\[") + kept.mid(i + 2, label) + QStringLiteral("\\]"));
            }
            // A hard break made soft; code set in keeps its backslashes.
            const bool code = line.startsWith(u"    ") || line.startsWith(u'\t');
            qsizetype backslashes = 0;
            while (backslashes < kept.size() && kept.at(kept.size() - 1 - backslashes) == u'\\')
                ++backslashes;
            if (backslashes % 2 == 1 && !code) {
                kept.chop(1);
            } else if (kept.endsWith(QLatin1String("  "))) {
                while (kept.endsWith(u' '))
                    kept.chop(1);
            }
            parts.text += kept;
            parts.text += u'\n';
            continue;
        }
        parts.text += line;
        parts.text += u'\n';
    }
    return parts;
}

} // namespace

Kind kindOfFile(const QString &path)
{
    QFile file(path);
    // A FIFO or device is never waited on: only regular files are looked into.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return Kind::Text;
    const QByteArray head = file.read(kSniffBytes);
    Kind kind = detectKind(head, path);
    // A DOCX names its parts in the directory at the end of the archive.
    if (kind == Kind::Text && head.startsWith("PK\x03\x04") && file.size() > kSniffBytes) {
        // The head is kept in front because the first member's name is read from the start. The
        // two parts may overlap: for a file of 100 KiB the tail starts at 36 KiB and repeats 28
        // KiB, which does not disturb a search for names.
        file.seek(qMax<qint64>(0, file.size() - kSniffBytes));
        kind = detectKind(head + file.read(kSniffBytes), path);
    }
    return kind;
}

std::optional<DocumentText> readHtml(const QByteArray &bytes, QString *reason)
{
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    QString html = decoder.isValid() ? decoder.decode(bytes) : QString::fromUtf8(bytes);
    if (html.size() > kMaxTextCharacters * 2)
        return refusedAsTooLong(reason);
    // Qt's parser drops the blank that follows a comment ("a<!-- c --> b" reads "ab"), and
    // comments are no text: they go first.
    for (qsizetype from = html.indexOf(QLatin1String("<!--")); from >= 0; from = html.indexOf(QLatin1String("<!--"), from)) {
        const qsizetype end = html.indexOf(QLatin1String("-->"), from + 4);
        html.remove(from, end < 0 ? html.size() - from : end + 3 - from);
    }
    if (nestsTooDeep(html)) {
        *reason = QStringLiteral("Ses éléments HTML sont imbriqués sur plus de %1 niveaux.").arg(kMaxXmlDepth);
        return std::nullopt;
    }
    // Hidden elements are no text; footnotes go to the end, under "Notes", as in every kind,
    // their marks written "[1]" in the text and in the note.
    takeElements(html, hiddenTag);
    takeElements(html, noteReferenceTag, noteReferenceText);
    QStringList notes = takeElements(html, noteTag);
    for (QString &note : notes)
        note = withNoteMark(note);
    TextBuilder builder;
    {
        QTextDocument doc;
        doc.setHtml(html);
        html.clear();
        addParagraphsOf(doc, builder, false);
    }
    if (!notes.isEmpty()) {
        QTextDocument doc;
        doc.setHtml(notes.join(QString()));
        addParagraphsOf(doc, builder, true);
    }
    DocumentText out = builder.finish(Kind::Html);
    if (out.text.size() > kMaxTextCharacters)
        return refusedAsTooLong(reason);
    return out;
}

std::optional<DocumentText> readMarkdown(const QByteArray &bytes, QString *reason)
{
    std::optional<text::DecodedText> decoded = text::decodeDocument(bytes);
    if (!decoded) {
        *reason = QStringLiteral("Ce n'est pas un fichier texte.");
        return std::nullopt;
    }
    MarkdownParts parts = markdownParts(decoded->text);
    decoded.reset();
    TextBuilder builder;
    {
        QTextDocument doc;
        doc.setMarkdown(parts.text, QTextDocument::MarkdownDialectGitHub);
        parts.text.clear();
        addParagraphsOf(doc, builder, false);
    }
    if (!parts.notes.isEmpty()) {
        QTextDocument doc;
        doc.setMarkdown(parts.notes.join(QStringLiteral("\n\n")), QTextDocument::MarkdownDialectGitHub);
        addParagraphsOf(doc, builder, true);
    }
    DocumentText out = builder.finish(Kind::Markdown);
    if (out.text.size() > kMaxTextCharacters)
        return refusedAsTooLong(reason);
    return out;
}

std::optional<DocumentText> readRtf(const QByteArray &bytes, QString *reason)
{
    if (bytes.size() > text::rtf::kMaxInputBytes) {
        *reason = QStringLiteral("Un document RTF de plus de %1 Mio n'est pas lu.").arg(text::rtf::kMaxInputBytes >> 20);
        return std::nullopt;
    }
    const std::optional<text::rtf::Document> rich = text::rtf::read(bytes);
    if (!rich) {
        *reason = damagedReason(QStringLiteral("ce n'est pas du RTF"));
        return std::nullopt;
    }
    TextBuilder out;
    for (const text::rtf::Paragraph &p : rich->paragraphs) {
        // A list item's label is set apart from its text by one space, as in every kind; a
        // label of blanks alone (a heading's empty number) is none.
        const QString label = p.label.trimmed();
        out.addParagraph(label.isEmpty() ? p.text() : label + QLatin1Char(' ') + p.text());
    }
    for (const text::rtf::Paragraph &p : rich->notes)
        out.addNote(p.text());
    return out.finish(Kind::Rtf);
}

std::optional<DocumentText> readDocumentBytes(const QByteArray &bytes, Kind kind, QString *reason,
                                              const PagesRead &pagesRead)
{
    switch (kind) {
    case Kind::Odt:
        return readOdt(bytes, reason);
    case Kind::Docx:
        return readDocx(bytes, reason);
    case Kind::Epub:
        return readEpub(bytes, reason);
    case Kind::Html:
        return readHtml(bytes, reason);
    case Kind::Markdown:
        return readMarkdown(bytes, reason);
    case Kind::Rtf:
        return readRtf(bytes, reason);
    case Kind::Pdf:
        return readPdf(bytes, reason, pagesRead);
    case Kind::Text:
        break;
    }
    *reason = QStringLiteral("Ce n'est pas un document reconnu.");
    return std::nullopt;
}

std::optional<DocumentText> readDocument(const QString &path, QString *reason, const PagesRead &pagesRead)
{
    const std::optional<QByteArray> bytes = text::readFileBytes(path, reason);
    if (!bytes)
        return std::nullopt;
    return readDocumentBytes(*bytes, detectKind(*bytes, path), reason, pagesRead);
}

QString openedSummary(const DocumentText &document)
{
    // A PDF is summed up by its pages, as in "PDF, 12 pages", and the other kinds by their
    // paragraphs. Counts of 0 and 1 take the singular, as French does.
    if (document.kind == Kind::Pdf)
        return QStringLiteral("%1, %2 %3").arg(kindLabel(document.kind)).arg(document.pages).arg(document.pages > 1 ? QStringLiteral("pages") : QStringLiteral("page"));
    return QStringLiteral("%1, %2 %3")
        .arg(kindLabel(document.kind))
        .arg(document.paragraphs)
        .arg(document.paragraphs > 1 ? QStringLiteral("paragraphes") : QStringLiteral("paragraphe"));
}

} // namespace sorvane::documents
