/*
 * Turns what the format readers find into the plain text of a DocumentText, and gives them the XML
 * walking, blank folding and list numbering they share. A reader steps an XmlWalk token by token,
 * collects a paragraph and hands it to a TextBuilder. The builder joins body paragraphs at once
 * but keeps notes apart until finish puts them at the end. XmlWalk replaces the doctype before
 * parsing and tracks depth as it goes; once it has failed, it stays stopped. Since next returns
 * false both at the end and on failure, callers must look at failure() after the loop.
 */
#include "documents/DocumentText.h"

#include <algorithm>

namespace sorvane::documents {

namespace {

// True for an empty string too. isSpace also covers tabs and no-break spaces, so a paragraph of
// those alone is dropped, although kept trims neither from the ends of a real one.
bool blank(const QString &text)
{
    for (QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

// Greedy from the largest value down, with the subtractive pairs in the table: 14 takes "x",
// leaves 4, then takes "iv". The size test stops growth for huge numbers, whose run of "m" would
// otherwise go on.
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

QString letters(int n)
{
    QString out;
    while (n > 0 && out.size() < 16) {
        // There is no zero digit, so each step shifts to 0..25 first: 26 gives "z", and 28 gives
        // "b", then "a" in front, so "ab".
        --n;
        out.prepend(QChar(u'a' + n % 26));
        n /= 26;
    }
    return out;
}

bool softBreak(QChar c)
{
    return c == QChar::LineSeparator || c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator;
}

} // namespace

// The view points into the caller's string, which must outlive it. Each call that keeps something
// also adds to the count behind tooLong, so call it once per paragraph.
QStringView TextBuilder::kept(const QString &paragraph)
{
    if (blank(paragraph))
        return {};
    // Soft breaks read as spaces, so they go at either end as spaces do.
    const auto edge = [](QChar c) { return c == u' ' || softBreak(c); };
    qsizetype from = 0;
    qsizetype end = paragraph.size();
    while (from < end && edge(paragraph.at(from)))
        ++from;
    while (end > from && edge(paragraph.at(end - 1)))
        --end;
    // The 2 stands for the blank line that sets a paragraph apart: "  Bon\n" counts 3 + 2.
    m_characters += end - from + 2;
    return QStringView(paragraph).sliced(from, end - from);
}

// Appends the paragraph with its soft breaks made spaces.
static void appendSpaced(QString &to, QStringView paragraph)
{
    const qsizetype at = to.size();
    to.append(paragraph);
    const auto soft = std::find_if(paragraph.begin(), paragraph.end(), softBreak);
    if (soft == paragraph.end())
        return;
    // Starts inside the newly added part: the line feeds already in the target separate earlier
    // paragraphs and must stay. Each break becomes one space, so CR LF gives two.
    for (qsizetype i = at + (soft - paragraph.begin()); i < to.size(); ++i) {
        if (softBreak(to.at(i)))
            to[i] = u' ';
    }
}

// A note's mark ("[1]", "[*]") is set apart from its text by one space, whatever blanks, or
// none, the document put there.
static QString withSpacedMark(QStringView note)
{
    // Only a bracket closed within the first 16 characters counts as a mark; a later one belongs
    // to the sentence.
    const qsizetype close =
        note.startsWith(u'[') ? note.first(qMin<qsizetype>(note.size(), 16)).indexOf(u']') : -1;
    if (close < 0)
        return note.toString();
    // "[1]\t Voir" closes at 2 and its text starts at 5, giving "[1] Voir". A mark with nothing
    // after it is returned unchanged.
    qsizetype text = close + 1;
    while (text < note.size() && (note.at(text) == u' ' || note.at(text) == u'\t'))
        ++text;
    if (text >= note.size())
        return note.toString();
    QString spaced = note.first(close + 1).toString();
    spaced += QLatin1Char(' ');
    spaced += note.sliced(text);
    return spaced;
}

void TextBuilder::addParagraph(const QString &paragraph)
{
    const QStringView p = kept(paragraph);
    if (p.isEmpty())
        return;
    // The separator goes before every paragraph but the first, so the body never ends in a blank
    // line.
    if (m_bodyParagraphs++ > 0)
        m_body += QStringLiteral("\n\n");
    appendSpaced(m_body, p);
}

void TextBuilder::addNote(const QString &paragraph)
{
    const QStringView p = kept(paragraph);
    if (p.isEmpty())
        return;
    m_notes.append(QString());
    appendSpaced(m_notes.last(), withSpacedMark(p));
}

DocumentText TextBuilder::finish(Kind kind, int pages) const
{
    DocumentText out;
    out.kind = kind;
    out.pages = pages;
    out.paragraphs = paragraphs();
    out.text = m_body;
    // The "Notes" line appears only when there are notes, and is not counted as a paragraph. With
    // an empty body it opens the text, with no blank line above.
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
    // A '<' followed by neither '?' nor '!' opens an element, so the match lies in the content and
    // the bytes stay as they are.
    for (qsizetype i = 0; i < doctype; ++i) {
        if (xml.at(i) == '<' && i + 1 < xml.size() && xml.at(i + 1) != '?' && xml.at(i + 1) != '!')
            return xml;
    }
    // Its end, past any internal subset; quoted text may hold brackets and '>'.
    qsizetype i = doctype + 9;
    // The open quote character, or 0 outside quotes. In <!DOCTYPE a [<!ENTITY b "c>">]> the first
    // '>' is quoted, the second is within brackets, and the third ends the doctype.
    char quote = 0;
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

// m_bytes is declared before m_reader, so it is already filled when the reader is built from it;
// keep that order.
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
        // The root element is at depth 1. The count rises before the test, so the limit itself is
        // allowed and one level more fails.
        if (++m_depth > kMaxXmlDepth) {
            m_failure = QStringLiteral("Ses éléments XML sont imbriqués sur plus de %1 niveaux.").arg(kMaxXmlDepth);
            return false;
        }
        return true;
    case QXmlStreamReader::EndElement:
        // After an end element the depth is that of its parent, which skipElement relies on.
        --m_depth;
        return true;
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

bool XmlWalk::skipElement()
{
    // Call it while on the start element. For one at depth 3, a child's end leaves depth 3 and its
    // own end leaves 2, where the skip stops. False means the walk ended first.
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
    // With no DTD loaded, named entities beyond XML's own five arrive as references. Those listed
    // here get their character; other names add nothing and the walk goes on.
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
    // Most characters are past the blanks: one comparison tells.
    const auto blank = [](QChar c) {
        // A no-break space is not a blank here, so it is kept as typed.
        return c.unicode() <= u' ' && (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r');
    };
    // Text whose only blanks are single spaces between words is already folded: it goes in
    // whole, a word at a time costing twice the bare parse.
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (blank(text[i])) {
            // Looking at the paragraph's end makes folding work across calls: "a " then " b" gives
            // "a b". A trailing space may remain, which TextBuilder trims.
            if (!paragraph.isEmpty() && !paragraph.endsWith(u' '))
                paragraph += u' ';
            while (i < n && blank(text[i]))
                ++i;
            continue;
        }
        qsizetype j = i;
        while (j < n) {
            // A lone space before a word is stepped over with that word's first character. In "a b
            // c" the slice "a b" goes in whole, then the double space breaks the run.
            if (!blank(text[j]))
                ++j;
            else if (text[j] == u' ' && j + 1 < n && !blank(text[j + 1]))
                j += 2;
            else
                break;
        }
        paragraph.append(text.sliced(i, j - i));
        i = j;
    }
}

QString formatNumber(int n, QStringView format)
{
    // Letters and roman numerals have no form for zero or below, so these stay decimal.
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

// Returns the empty result itself, so a reader can set the reason and leave in one statement. The
// reason pointer must not be null.
std::optional<DocumentText> refusedAsTooLong(QString *reason)
{
    *reason = QStringLiteral("Son texte est trop long pour l'éditeur.");
    return std::nullopt;
}

} // namespace sorvane::documents
