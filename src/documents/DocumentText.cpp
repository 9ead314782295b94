/*
 * Collects a document's paragraphs into one text and walks XML within fixed bounds. A reader pulls
 * tokens with XmlWalk::next(), takes their text through characters(), and hands finished
 * paragraphs to a TextBuilder, whose finish() joins body and notes. The walk owns the bytes it
 * parses, and its depth and failure persist between calls: after an error, next() keeps returning
 * false. The free functions fold blanks, number list items and word the reason for damage.
 */
#include "documents/DocumentText.h"

namespace sorvane::documents {

namespace {

bool blank(const QString &text)
{
    for (QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

// Takes the largest value that still fits, again and again. The subtractive pairs sit in the table
// between the plain digits, so 14 gives x, then iv. The size test bounds the output for a huge n,
// whose numeral is then cut short.
QString roman(int n)
{
    static const std::pair<int, const char *> digits[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"},
                                                          {100, "c"},  {90, "xc"},  {50, "l"},  {40, "xl"},
                                                          {10, "x"},   {9, "ix"},   {5, "v"},   {4, "iv"},
                                                          {1, "i"}};
    QString out;
    for (const auto &[value, text] : digits) {
        while (n >= value && out.size() < 64) {
            out += QLatin1String(text);
            n -= value;
        }
    }
    return out;
}

// Counts in base 26 without a zero: z is 26, aa is 27. Taking one off before each division does
// this: 28 becomes 27, which gives b and leaves 1; that becomes 0, which gives a, hence "ab".
QString letters(int n)
{
    QString out;
    while (n > 0 && out.size() < 16) {
        --n;
        out.prepend(QChar(u'a' + n % 26));
        n /= 26;
    }
    return out;
}

} // namespace

void TextBuilder::add(QStringList &to, const QString &paragraph)
{
    if (blank(paragraph))
        return;
    QString p = paragraph;
    for (QChar &c : p) {
        if (c == QChar::LineSeparator || c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    qsizetype from = 0;
    qsizetype to_ = p.size();
    // Only plain spaces are trimmed; a tab or a no-break space at either end stays.
    while (from < to_ && p.at(from) == u' ')
        ++from;
    while (to_ > from && p.at(to_ - 1) == u' ')
        --to_;
    // The 2 stands for the separator finish() puts between paragraphs, so tooLong() measures the
    // joined text.
    m_characters += to_ - from + 2;
    to.append(p.sliced(from, to_ - from));
}

void TextBuilder::addParagraph(const QString &paragraph)
{
    add(m_body, paragraph);
}

void TextBuilder::addNote(const QString &paragraph)
{
    add(m_notes, paragraph);
}

DocumentText TextBuilder::finish(Kind kind, int pages) const
{
    DocumentText out;
    out.kind = kind;
    out.pages = pages;
    out.paragraphs = paragraphs();
    out.text = m_body.join(QStringLiteral("\n\n"));
    if (!m_notes.isEmpty()) {
        if (!out.text.isEmpty())
            out.text += QStringLiteral("\n\n");
        out.text += QStringLiteral("Notes\n\n") + m_notes.join(QStringLiteral("\n\n"));
    }
    return out;
}

QByteArray withoutInternalSubset(const QByteArray &xml)
{
    // Only the prolog may hold a doctype: it ends at the first element.
    const qsizetype doctype = xml.indexOf("<!DOCTYPE");
    if (doctype < 0)
        return xml;
    for (qsizetype i = 0; i < doctype; ++i) {
        if (xml.at(i) == '<' && i + 1 < xml.size() && xml.at(i + 1) != '?' && xml.at(i + 1) != '!')
            return xml;
    }
    // Its end, past any internal subset; quoted text may hold brackets and '>'.
    qsizetype i = doctype + 9;
    char quote = 0;
    // Declarations inside the subset end in '>' too, so that character closes the doctype only
    // once the brackets are closed.
    int brackets = 0;
    for (; i < xml.size(); ++i) {
        const char c = xml.at(i);
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++brackets;
        } else if (c == ']') {
            --brackets;
        } else if (c == '>' && brackets <= 0) {
            break;
        }
    }
    if (i >= xml.size())
        return xml; // unfinished: the reader reports it
    // An external subset that is never loaded: references to entities stay unresolved.
    return xml.first(doctype) + QByteArray("<!DOCTYPE document SYSTEM \"about:none\">") + xml.sliced(i + 1);
}

// m_bytes is declared before m_reader, so the stripped bytes exist when the reader is built on
// them; the member order must stay.
XmlWalk::XmlWalk(const QByteArray &xml) : m_bytes(withoutInternalSubset(xml)), m_reader(m_bytes)
{
    m_reader.setNamespaceProcessing(true);
}

bool XmlWalk::next()
{
    if (!m_failure.isEmpty())
        return false;
    const QXmlStreamReader::TokenType token = m_reader.readNext();
    switch (token) {
    case QXmlStreamReader::StartElement:
        // The root counts as depth 1, so with a bound of 256 the 257th nested start is refused.
        if (++m_depth > kMaxXmlDepth) {
            m_failure = QStringLiteral("Ses éléments XML sont imbriqués sur plus de %1 niveaux.").arg(kMaxXmlDepth);
            return false;
        }
        return true;
    case QXmlStreamReader::EndElement:
        --m_depth;
        return true;
    // False with an empty failure() is how callers tell a finished walk from a broken one.
    case QXmlStreamReader::EndDocument:
        return false;
    case QXmlStreamReader::Invalid:
        m_failure = damagedReason(QStringLiteral("XML illisible à la ligne %1 : %2")
                                      .arg(m_reader.lineNumber())
                                      .arg(m_reader.errorString()));
        return false;
    default:
        return true;
    }
}

bool XmlWalk::isStart(QStringView ns, QStringView name) const
{
    return m_reader.isStartElement() && m_reader.name() == name && m_reader.namespaceUri() == ns;
}

bool XmlWalk::isEnd(QStringView ns, QStringView name) const
{
    return m_reader.isEndElement() && m_reader.name() == name && m_reader.namespaceUri() == ns;
}

// Expects the reader on a start element, already counted in m_depth. Called at depth 4, it stops
// at the end tag that brings the depth to 3; ends of nested elements come back to 4 or more. The
// reader stays on that end tag, so the caller's following next() moves past it.
bool XmlWalk::skipElement()
{
    const int until = m_depth - 1;
    while (next()) {
        if (m_reader.isEndElement() && m_depth == until)
            return true;
    }
    return false;
}

QString XmlWalk::characters() const
{
    if (m_reader.isCharacters())
        return m_reader.text().toString();
    if (m_reader.isEntityReference()) {
        const QStringView name = m_reader.name();
        if (name == u"nbsp")
            return QString(QChar::Nbsp);
        if (name == u"shy")
            return QString(QChar(0x00AD));
        if (name == u"ndash")
            return QString(QChar(0x2013));
        if (name == u"mdash")
            return QString(QChar(0x2014));
        if (name == u"hellip")
            return QString(QChar(0x2026));
        if (name == u"rsquo")
            return QString(QChar(0x2019));
        if (name == u"lsquo")
            return QString(QChar(0x2018));
        if (name == u"laquo")
            return QString(QChar(0x00AB));
        if (name == u"raquo")
            return QString(QChar(0x00BB));
    }
    return {};
}

void appendFolded(QString &paragraph, QStringView text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    // Runs of other characters go in whole: a character at a time costs twice the bare parse.
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype j = i;
        while (j < text.size() && !blank(text[j]))
            ++j;
        paragraph.append(text.sliced(i, j - i));
        if (j < text.size()) {
            // Testing the paragraph rather than the text folds blanks across calls too: "Bon "
            // followed by " jour" gives "Bon jour".
            if (!paragraph.isEmpty() && !paragraph.endsWith(u' '))
                paragraph += u' ';
            while (j < text.size() && blank(text[j]))
                ++j;
        }
        i = j;
    }
}

QString formatNumber(int n, QStringView format)
{
    // Letters and roman numerals have no zero; the helpers would return an empty string.
    if (n < 1)
        return QString::number(n);
    if (format == u"a")
        return letters(n);
    if (format == u"A")
        return letters(n).toUpper();
    if (format == u"i")
        return roman(n);
    if (format == u"I")
        return roman(n).toUpper();
    return QString::number(n);
}

QString damagedReason(const QString &detail)
{
    return QStringLiteral("Le fichier est endommagé ou tronqué (%1).").arg(detail);
}

} // namespace sorvane::documents
