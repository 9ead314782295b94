// ODF text documents: content.xml, with the list styles of content.xml and styles.xml.
#include "documents/ZippedReaders.h"
#include "documents/ZipArchive.h"

#include <QHash>
#include <QList>

namespace sorvane::documents {

namespace {

const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kStyle = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString kDraw = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");
const QString kSvg = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");

// One level of a list style. The defaults matter: a style or level that was never declared is
// looked up as this, and so shows a plain bullet.
struct ListLevel
{
    bool bullet = true;
    QString bulletChar = QStringLiteral("\u2022");
    QString format; ///< empty: no number shown
    QString prefix;
    QString suffix;
    int start = 1;
    int displayLevels = 1; ///< the numbers shown: this level's and those of the levels above
};

using ListStyles = QHash<QString, QHash<int, ListLevel>>;

// Stores one level's definition under its style. A level read again under the same style name
// replaces the earlier one, which lets a later part override an earlier part.
void readListLevel(QXmlStreamReader &r, ListStyles &styles, const QString &style)
{
    const QXmlStreamAttributes a = r.attributes();
    ListLevel level;
    level.bullet = r.name() == u"list-level-style-bullet";
    if (level.bullet) {
        const QString c = a.value(kText, QStringLiteral("bullet-char")).toString();
        // Symbol-font bullets live in the private use area: shown as a plain bullet.
        if (!c.isEmpty() && !(c.at(0).unicode() >= 0xE000 && c.at(0).unicode() <= 0xF8FF))
            level.bulletChar = c;
    } else {
        level.format = a.value(kStyle, QStringLiteral("num-format")).toString();
        level.prefix = a.value(kStyle, QStringLiteral("num-prefix")).toString();
        level.suffix = a.value(kStyle, QStringLiteral("num-suffix")).toString();
        const int start = a.value(kText, QStringLiteral("start-value")).toInt();
        level.start = start > 0 ? start : 1;
        // An absent or unreadable value reads as 0 and is raised to 1: the level shows its own
        // number alone.
        level.displayLevels = qMax(1, a.value(kText, QStringLiteral("display-levels")).toInt());
    }
    // Levels count from 1, as the depth of open lists does in listLabel(); a missing level is
    // taken as the first.
    const int n = a.value(kText, QStringLiteral("level")).toInt();
    styles[style][n > 0 ? n : 1] = level;
}

// The list styles of a document part; the walk stops at the body, which holds none.
bool collectListStyles(XmlWalk &walk, ListStyles &styles)
{
    // The name of the list style being read, empty outside one. Levels met while it is empty are
    // passed over, among them those of a style without a name.
    QString style;
    while (walk.next()) {
        QXmlStreamReader &r = walk.reader();
        if (walk.isStart(kOffice, u"body"))
            break;
        if (walk.isStart(kText, u"list-style"))
            style = r.attributes().value(kStyle, QStringLiteral("name")).toString();
        else if (walk.isEnd(kText, u"list-style"))
            style.clear();
        else if (!style.isEmpty() && r.isStartElement() && r.namespaceUri() == kText &&
                 (r.name() == u"list-level-style-bullet" || r.name() == u"list-level-style-number"))
            readListLevel(r, styles, style);
    }
    return walk.failure().isEmpty();
}

// Turns the walk of content.xml into paragraphs and notes. read() drives everything: it opens and
// closes paragraphs on a stack, keeps the open lists on another, and startParagraph() puts the
// list label or note mark in front of the text.
class OdtText
{
public:
    // The list styles of content.xml come before its body: they are gathered in the same walk,
    // since each walk of the part decodes all of it again.
    OdtText(XmlWalk &walk, ListStyles &styles, TextBuilder &out) : m_walk(walk), m_styles(styles), m_out(out) {}
    bool read();

private:
    struct List
    {
        // Empty when the list names no style of its own; listLabel() then looks to the lists
        // around it.
        QString style;
        // Items begun so far; 1 at label time means that the numbering starts afresh.
        int items = 0;
        // Set by each item and cleared by the first paragraph that shows the label, so an item's
        // further paragraphs have none.
        bool labelPending = false;
    };
    struct Paragraph
    {
        QString text;
        bool note = false;
    };
    void startParagraph();
    void endParagraph();
    void append(QStringView text);
    QString listLabel();

    XmlWalk &m_walk;
    ListStyles &m_styles;
    TextBuilder &m_out;
    // A note's paragraphs sit inside the paragraph citing it. Entries past m_open are kept for
    // their buffers: most paragraphs then cost no allocation.
    QList<Paragraph> m_paragraphs;
    // How many paragraphs are open, the innermost at m_open - 1. current() may be called only when
    // this is above zero.
    qsizetype m_open = 0;
    Paragraph &current() { return m_paragraphs[m_open - 1]; }
    QList<List> m_lists;
    // Kept when a list closes, so that a later list of the same style can go on counting.
    QHash<QString, QList<int>> m_counters; // per list style, the count at each level
    int m_inNote = 0;
    QString m_citation;
    bool m_inCitation = false;
    bool m_notePrefixPending = false;
};

// Advances the innermost list's count and gives the label with its trailing space. At least one
// list must be open, and it is to be called once per item, since each call moves the count.
QString OdtText::listLabel()
{
    List &list = m_lists.last();
    QString style;
    // From the innermost list outwards, the first style named applies, so a nested list without
    // one takes its parent's style at its own depth.
    for (qsizetype i = m_lists.size() - 1; i >= 0 && style.isEmpty(); --i)
        style = m_lists.at(i).style;
    const int level = int(m_lists.size());
    const ListLevel def = m_styles.value(style).value(level);
    QList<int> &counts = m_counters[style];
    if (counts.size() < level)
        counts.resize(level);
    // A nested list is a new entry with its own item count, so its numbers start again under each
    // parent item.
    if (list.items == 1)
        counts[level - 1] = def.start;
    else
        ++counts[level - 1];
    if (def.bullet)
        return def.bulletChar + QLatin1Char(' ');
    // Leaves only after the count has moved, so a level below that shows this one's number still
    // finds it right.
    if (def.format.isEmpty())
        return {};
    // "1.2.": the levels above shown in their own formats, joined by full stops.
    QString number;
    // At level 2 with two levels shown, counts 1 and 2, format "1" and suffix ".", the loop gives
    // "1.", the line after it adds "2", and the label reads "1.2. ". More levels shown than exist
    // are cut off at level 1.
    for (int l = qMax(1, level - def.displayLevels + 1); l < level; ++l) {
        const ListLevel above = m_styles.value(style).value(l);
        // A level above that has not been counted shows its start value, and one without a number
        // format is shown in plain figures.
        number += formatNumber(counts[l - 1] > 0 ? counts[l - 1] : above.start, above.format.isEmpty() ? QStringLiteral("1") : above.format) +
                  QLatin1Char('.');
    }
    number += formatNumber(counts[level - 1], def.format);
    return def.prefix + number + def.suffix + QLatin1Char(' ');
}

// Opens a paragraph on top of those already open, reusing a spare entry when there is one.
void OdtText::startParagraph()
{
    if (m_open == m_paragraphs.size())
        m_paragraphs.append(Paragraph());
    Paragraph &p = m_paragraphs[m_open++];
    // Not clear(), which would give up the buffer the entry is kept for.
    p.text.truncate(0);
    p.note = m_inNote > 0;
    // Only the note's first paragraph carries the mark; the flag goes down at once so that those
    // after it have none.
    if (p.note && m_notePrefixPending) {
        p.text += QLatin1Char('[') + m_citation + QStringLiteral("] ");
        m_notePrefixPending = false;
    }
    // A note's paragraph leaves the label pending, so it cannot take the number of the item around
    // it.
    if (!p.note && !m_lists.isEmpty() && m_lists.last().labelPending) {
        m_lists.last().labelPending = false;
        p.text += listLabel();
    }
}

// Hands the innermost paragraph to the builder. When a note's paragraph ends, the one citing it is
// current again, and the text after the note goes on there. A note therefore reaches the builder
// before the paragraph that cites it.
void OdtText::endParagraph()
{
    if (m_open == 0)
        return;
    const Paragraph &p = m_paragraphs.at(--m_open);
    if (p.note)
        m_out.addNote(p.text);
    else
        m_out.addParagraph(p.text);
}

// Blanks in the XML's text collapse to one space, as ODF lays text out; text:s and text:tab
// carry the spaces and tabs that count.
void OdtText::append(QStringView text)
{
    if (m_open > 0)
        appendFolded(current().text, text);
}

// Works in two stages: list styles up to the body, then the text inside office:text. Returns true
// as well when the text has grown too long, which the caller must check.
bool OdtText::read()
{
    bool inBody = false;
    bool pastStyles = false;
    QString listStyle;
    while (m_walk.next()) {
        QXmlStreamReader &r = m_walk.reader();
        if (r.isStartElement()) {
            const QStringView ns = r.namespaceUri();
            const QStringView name = r.name();
            if (!pastStyles) {
                if (ns == kOffice && name == u"body") {
                    pastStyles = true;
                } else if (ns == kText && name == u"list-style") {
                    listStyle = r.attributes().value(kStyle, QStringLiteral("name")).toString();
                } else if (!listStyle.isEmpty() && ns == kText &&
                           (name == u"list-level-style-bullet" || name == u"list-level-style-number")) {
                    readListLevel(r, m_styles, listStyle);
                }
                // Nothing before the body is text, so each start tag there ends here, whether it
                // was a style or not.
                continue;
            }
            if (ns == kOffice && name == u"text") {
                inBody = true;
                continue;
            }
            if (!inBody)
                continue;
            // Comments and form controls hold paragraphs of their own, which would otherwise be
            // read as the document's.
            if (ns == kOffice && (name == u"annotation" || name == u"forms")) {
                if (!m_walk.skipElement())
                    break;
            } else if (ns == kText) {
                if (name == u"p" || name == u"h") {
                    startParagraph();
                } else if (name == u"s") {
                    // An absent count reads as 0 and gives one space; the upper bound keeps a huge
                    // count from filling memory.
                    const int n = r.attributes().value(kText, QStringLiteral("c")).toInt();
                    if (m_open > 0)
                        current().text += QString(qBound(1, n, 1000), u' ');
                } else if (name == u"tab") {
                    if (m_open > 0)
                        current().text += u'\t';
                } else if (name == u"line-break") {
                    if (m_open > 0)
                        current().text += u' ';
                } else if (name == u"list") {
                    m_lists.append({r.attributes().value(kText, QStringLiteral("style-name")).toString(), 0, false});
                    // With items at 1, the next item makes it 2, so listLabel() adds to the
                    // style's kept count: after a list that ended at 3, this one opens with 4 and
                    // not with the start value.
                    const QString continues = r.attributes().value(kText, QStringLiteral("continue-numbering")).toString();
                    if (continues == u"true")
                        m_lists.last().items = 1; // the count goes on from the list before
                } else if (name == u"list-item") {
                    if (!m_lists.isEmpty()) {
                        ++m_lists.last().items;
                        m_lists.last().labelPending = true;
                    }
                } else if (name == u"list-header") {
                    // A header belongs to the list but is no item, so it shows no label and does
                    // not count.
                    if (!m_lists.isEmpty())
                        m_lists.last().labelPending = false;
                } else if (name == u"note") {
                    ++m_inNote;
                    m_citation.clear();
                } else if (name == u"note-citation") {
                    m_inCitation = true;
                } else if (name == u"note-body") {
                    // Written here, when the citation is complete and the citing paragraph is
                    // still the current one; the note's first paragraph will take its place on the
                    // stack.
                    if (m_open > 0)
                        current().text += QLatin1Char('[') + m_citation + QLatin1Char(']');
                    m_notePrefixPending = true;
                } else if (name == u"tracked-changes" || name == u"hidden-text" || name == u"sequence-decls" ||
                           name == u"variable-decls" || name == u"user-field-decls" ||
                           name == u"table-of-content-source" || name == u"index-title-template") {
                    // Deleted changes, hidden text, declarations: none of the text shown.
                    if (!m_walk.skipElement())
                        break;
                } else if (name == u"hidden-paragraph" && r.attributes().value(kText, QStringLiteral("is-hidden")) != u"false") {
                    if (!m_walk.skipElement())
                        break;
                }
            } else if ((ns == kDraw && name == u"image") || (ns == kSvg && (name == u"title" || name == u"desc"))) {
                if (!m_walk.skipElement())
                    break;
            }
        } else if (r.isEndElement()) {
            const QStringView ns = r.namespaceUri();
            const QStringView name = r.name();
            if (!pastStyles) {
                if (ns == kText && name == u"list-style")
                    listStyle.clear();
                continue;
            }
            if (ns == kOffice && name == u"text")
                inBody = false;
            if (ns != kText)
                continue;
            if (name == u"p" || name == u"h") {
                endParagraph();
                // Looked at as each paragraph ends, since the builder grows only then.
                if (m_out.tooLong())
                    return true;
            } else if (name == u"list") {
                if (!m_lists.isEmpty())
                    m_lists.removeLast();
            } else if (name == u"note") {
                --m_inNote;
                m_notePrefixPending = false;
            } else if (name == u"note-citation") {
                m_inCitation = false;
            }
        } else if (r.isCharacters() || r.isEntityReference()) {
            // Tested first, so the citation's text is kept for the brackets and does not also run
            // into the paragraph.
            if (m_inCitation)
                m_citation += m_walk.characters().trimmed();
            else if (inBody)
                append(r.isCharacters() ? r.text() : QStringView(m_walk.characters()));
        }
    }
    return m_walk.failure().isEmpty();
}

} // namespace

// Reads styles.xml if there is one, then content.xml, which must be there. The order counts: both
// fill the same table, and a list style of content.xml replaces the levels of one with the same
// name. On failure the reason is written through the pointer, which must not be null.
std::optional<DocumentText> readOdt(const QByteArray &bytes, QString *reason)
{
    ZipArchive zip(bytes);
    if (!zip.isValid()) {
        *reason = zip.failure();
        return std::nullopt;
    }
    ListStyles styles;
    if (zip.contains(QStringLiteral("styles.xml"))) {
        const std::optional<QByteArray> xml = zip.read(QStringLiteral("styles.xml"));
        if (!xml) {
            *reason = zip.failure();
            return std::nullopt;
        }
        XmlWalk walk(*xml);
        if (!collectListStyles(walk, styles)) {
            *reason = walk.failure();
            return std::nullopt;
        }
    }
    const std::optional<QByteArray> content = zip.read(QStringLiteral("content.xml"));
    if (!content) {
        *reason = zip.failure();
        return std::nullopt;
    }
    TextBuilder out;
    XmlWalk walk(*content);
    if (!OdtText(walk, styles, out).read()) {
        *reason = walk.failure();
        return std::nullopt;
    }
    // read() also succeeds when it stopped at the limit, so this is asked before the text is
    // finished; otherwise a cut text would pass for a whole one.
    if (out.tooLong())
        return refusedAsTooLong(reason);
    return out.finish(Kind::Odt);
}

} // namespace sorvane::documents
