// Word documents: word/document.xml, with word/numbering.xml for list labels and
// word/footnotes.xml and word/endnotes.xml for the notes.
#include "documents/ZipArchive.h"
#include "documents/ZippedReaders.h"

#include <QHash>
#include <QList>

#include <functional>

namespace sorvane::documents {

namespace {

// Elements are matched by these namespaces, so the prefixes a file chooses do not matter.
const QString kW = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString kMc = QStringLiteral("http://schemas.openxmlformats.org/markup-compatibility/2006");

// The defaults stand for settings the numbering part leaves out. A level other than a bullet whose
// text stays empty gives no label.
struct Level
{
    QString format = QStringLiteral("decimal");
    QString text; ///< "%1." and the like; a bullet's character
    int start = 1;
};

struct StyleNumbering
{
    QString numId; ///< empty: the style gives none
    int level = -1; ///< -1: the style gives none
    QString basedOn;
};

struct Numbering
{
    QHash<QString, QHash<int, Level>> abstracts; // abstractNumId → levels
    QHash<QString, QString> nums;                // numId → abstractNumId
    QHash<QString, StyleNumbering> styles;       // paragraph styleId → its numbering
};

// Empty when the attribute is absent, a case the vanish test in read() depends on.
QString wValue(const QXmlStreamReader &r)
{
    return r.attributes().value(kW, QStringLiteral("val")).toString();
}

// Fills both tables in one pass by remembering the abstractNum, lvl or num opened last, since the
// setting elements carry no id of their own. level starts at -1 so that a setting met before any
// lvl is ignored.
bool readNumbering(XmlWalk &walk, Numbering &numbering)
{
    QString abstract;
    QString num;
    int level = -1;
    while (walk.next()) {
        QXmlStreamReader &r = walk.reader();
        if (!r.isStartElement() || r.namespaceUri() != kW)
            continue;
        const QStringView name = r.name();
        const QXmlStreamAttributes a = r.attributes();
        if (name == u"abstractNum") {
            abstract = a.value(kW, QStringLiteral("abstractNumId")).toString();
            num.clear();
        } else if (name == u"lvl") {
            level = a.value(kW, QStringLiteral("ilvl")).toInt();
        } else if (name == u"numFmt" && level >= 0) {
            numbering.abstracts[abstract][level].format = wValue(r);
        } else if (name == u"lvlText" && level >= 0) {
            numbering.abstracts[abstract][level].text = wValue(r);
        } else if (name == u"start" && level >= 0) {
            numbering.abstracts[abstract][level].start = wValue(r).toInt();
        } else if (name == u"num") {
            num = a.value(kW, QStringLiteral("numId")).toString();
            level = -1;
        } else if (name == u"abstractNumId" && !num.isEmpty()) {
            numbering.nums[num] = wValue(r);
        }
    }
    return walk.failure().isEmpty();
}

// The numbering paragraph styles give (w:style/w:pPr/w:numPr), with the style each is based on.
bool readStyles(XmlWalk &walk, Numbering &numbering)
{
    QString style;
    bool inProperties = false;
    while (walk.next()) {
        QXmlStreamReader &r = walk.reader();
        if (r.isEndElement() && r.namespaceUri() == kW) {
            if (r.name() == u"style")
                style.clear();
            else if (r.name() == u"pPr")
                inProperties = false;
            continue;
        }
        if (!r.isStartElement() || r.namespaceUri() != kW)
            continue;
        const QStringView name = r.name();
        if (name == u"style") {
            const QXmlStreamAttributes a = r.attributes();
            style = a.value(kW, QStringLiteral("type")) == u"paragraph" ? a.value(kW, QStringLiteral("styleId")).toString()
                                                                           : QString();
        } else if (style.isEmpty()) {
            continue;
        } else if (name == u"basedOn") {
            numbering.styles[style].basedOn = wValue(r);
        } else if (name == u"pPr") {
            inProperties = true;
        } else if (name == u"numId" && inProperties) {
            numbering.styles[style].numId = wValue(r);
        } else if (name == u"ilvl" && inProperties) {
            numbering.styles[style].level = qBound(0, wValue(r).toInt(), 8);
        } else if (name == u"rPr" || name == u"tblPr" || name == u"pPrChange") {
            if (!walk.skipElement())
                break;
        }
    }
    return walk.failure().isEmpty();
}

// The list and level a paragraph style gives, through the styles it is based on; the nearest
// style that names one wins.
void styleNumbering(const Numbering &numbering, const QString &styleId, QString &numId, int &level)
{
    QString id = styleId;
    // A chain of based-on styles is short; a loop in a hostile file is cut.
    for (int hop = 0; hop < 16 && !id.isEmpty(); ++hop) {
        const auto it = numbering.styles.constFind(id);
        if (it == numbering.styles.cend())
            return;
        if (numId.isEmpty())
            numId = it->numId;
        if (level < 0)
            level = it->level;
        if (!numId.isEmpty() && level >= 0)
            return;
        id = it->basedOn;
    }
}

// Maps the file's format names to formatNumber()'s codes. Names not listed fall back to decimal,
// and "none" gives an empty string, so its placeholder vanishes from the label.
QString numberText(int n, const QString &format)
{
    if (format == u"lowerLetter")
        return formatNumber(n, u"a");
    if (format == u"upperLetter")
        return formatNumber(n, u"A");
    if (format == u"lowerRoman")
        return formatNumber(n, u"i");
    if (format == u"upperRoman")
        return formatNumber(n, u"I");
    if (format == u"none")
        return {};
    return QString::number(n);
}

struct Note
{
    QStringList paragraphs;
};

// The paragraphs of a part, the body or a notes part. In a notes part each w:footnote or
// w:endnote gives one note.
class DocxText
{
public:
    DocxText(XmlWalk &walk, const Numbering &numbering) : m_walk(walk), m_numbering(numbering) {}
    /// Each paragraph of the body, in order; citations of notes as "[n]", with the note's id
    /// and kind kept in citations.
    bool read(const std::function<void(const QString &)> &paragraph,
              const std::function<void(const QString &)> &noteStart = {});
    // A citation's position in the list plus one is the number shown in the text.
    struct Citation
    {
        bool endnote = false;
        QString id;
    };
    QList<Citation> citations;

private:
    QString label(QString numId, int level, const QString &style);

    // Held by reference, as is the numbering: both must outlive this object.
    XmlWalk &m_walk;
    const Numbering &m_numbering;
    // Kept from one paragraph to the next, so a list interrupted by plain text goes on counting,
    // and numIds sharing an abstract list share its counts. The body and each notes part have
    // their own DocxText and so start afresh.
    QHash<QString, QList<int>> m_counts; // per abstract list, the count at each level
};

// The bullet or number of a paragraph, from its own numbering or else its style's.
QString DocxText::label(QString numId, int level, const QString &style)
{
    if (!style.isEmpty())
        styleNumbering(m_numbering, style, numId, level);
    level = qMax(level, 0);
    if (numId.isEmpty() || numId == u"0" || !m_numbering.nums.contains(numId))
        return {};
    const QString abstract = m_numbering.nums.value(numId);
    const QHash<int, Level> levels = m_numbering.abstracts.value(abstract);
    QList<int> &counts = m_counts[abstract];
    if (counts.size() < 9)
        counts.resize(9);
    const Level own = levels.value(level);
    counts[level] = counts[level] == 0 ? own.start : counts[level] + 1;
    for (int deeper = level + 1; deeper < 9; ++deeper)
        counts[deeper] = 0;
    QString prefix;
    if (own.format == u"bullet") {
        const bool privateUse =
            own.text.isEmpty() || (own.text.at(0).unicode() >= 0xE000 && own.text.at(0).unicode() <= 0xF8FF);
        prefix = privateUse ? QStringLiteral("\u2022") : own.text;
    } else {
        prefix = own.text;
        for (int l = 0; l <= level; ++l) {
            const int count = counts[l] == 0 ? levels.value(l).start : counts[l];
            prefix.replace(QLatin1Char('%') + QString::number(l + 1), numberText(count, levels.value(l).format));
        }
    }
    if (!prefix.isEmpty())
        prefix += u' ';
    return prefix;
}

bool DocxText::read(const std::function<void(const QString &)> &paragraph,
                    const std::function<void(const QString &)> &noteStart)
{
    // What a paragraph holds while it is read. A text box's paragraphs sit inside the paragraph
    // that anchors the box: they come right after it, in the box's own order.
    struct Open
    {
        QString text;
        QString numId;
        int level = -1; ///< -1: none given directly
        QString style;
        QStringList boxed;
    };
    QList<Open> open;
    bool inRun = false;
    bool inRunProperties = false;
    bool hidden = false;
    bool inText = false;
    const auto finish = [&](Open &p) {
        const QString text = label(p.numId, p.level, p.style) + p.text;
        if (open.size() > 1) {
            // Inside a box: goes out after the paragraph around the box, with what that holds.
            open[open.size() - 2].boxed << text << p.boxed;
            return;
        }
        paragraph(text);
        for (const QString &b : std::as_const(p.boxed))
            paragraph(b);
    };
    while (m_walk.next()) {
        QXmlStreamReader &r = m_walk.reader();
        if (r.isStartElement()) {
            const QStringView name = r.name();
            if (r.namespaceUri() == kMc && name == u"Fallback") {
                if (!m_walk.skipElement())
                    break;
                continue;
            }
            if (r.namespaceUri() != kW)
                continue;
            const bool inParagraph = !open.isEmpty();
            if (name == u"p") {
                // A box's paragraph starts outside any run of its own.
                open.append(Open());
                inRun = false;
            } else if (name == u"r") {
                inRun = true;
                hidden = false;
            } else if (name == u"rPr") {
                inRunProperties = inRun;
            } else if (name == u"vanish" && inRunProperties) {
                const QString v = wValue(r);
                hidden = v.isEmpty() || (v != u"0" && v != u"false" && v != u"off");
            } else if (name == u"t" && inRun) {
                inText = true;
            } else if (name == u"tab" && inRun && inParagraph) {
                if (!hidden)
                    open.last().text += u'\t';
            } else if ((name == u"br" || name == u"cr") && inRun && inParagraph) {
                if (!hidden)
                    open.last().text += u' ';
            } else if (name == u"noBreakHyphen" && inRun && inParagraph) {
                if (!hidden)
                    open.last().text += QChar(0x2011);
            } else if (name == u"softHyphen" && inRun && inParagraph) {
                // An optional hyphen is a character of the text, as in the other kinds.
                if (!hidden)
                    open.last().text += QChar(0x00AD);
            } else if (name == u"pStyle" && inParagraph && !inRun) {
                open.last().style = wValue(r);
            } else if (name == u"numId" && inParagraph && !inRun) {
                open.last().numId = wValue(r);
            } else if (name == u"ilvl" && inParagraph && !inRun) {
                open.last().level = qBound(0, wValue(r).toInt(), 8);
            } else if (name == u"footnoteReference" || name == u"endnoteReference") {
                citations.append({name == u"endnoteReference", r.attributes().value(kW, QStringLiteral("id")).toString()});
                if (inParagraph)
                    open.last().text += QLatin1Char('[') + QString::number(citations.size()) + QLatin1Char(']');
            } else if ((name == u"footnote" || name == u"endnote") && noteStart) {
                const QString type = r.attributes().value(kW, QStringLiteral("type")).toString();
                if (!type.isEmpty() && type != u"normal") {
                    // Separators drawn above the notes: no text.
                    if (!m_walk.skipElement())
                        break;
                    continue;
                }
                noteStart(r.attributes().value(kW, QStringLiteral("id")).toString());
            } else if (name == u"del" || name == u"moveFrom" || name == u"object" || name == u"instrText" ||
                       name == u"delText" || name == u"commentReference" || name == u"pPrChange") {
                // Deleted changes, embedded objects, field codes, properties before a change:
                // not shown as text. Drawings are walked: only their text boxes hold ours.
                if (!m_walk.skipElement())
                    break;
            }
        } else if (r.isEndElement() && r.namespaceUri() == kW) {
            const QStringView name = r.name();
            if (name == u"p" && !open.isEmpty()) {
                finish(open.last());
                open.removeLast();
            } else if (name == u"r") {
                inRun = false;
                hidden = false;
            } else if (name == u"rPr") {
                inRunProperties = false;
            } else if (name == u"t") {
                inText = false;
            }
        } else if ((r.isCharacters() || r.isEntityReference()) && inText && !hidden && !open.isEmpty()) {
            open.last().text += m_walk.characters();
        }
    }
    return m_walk.failure().isEmpty();
}

// The notes of a part, by id.
bool readNotes(ZipArchive &zip, const QString &name, const Numbering &numbering, QHash<QString, Note> &notes, QString *reason)
{
    // The part is optional: without it there are no notes, which is no error.
    if (!zip.contains(name))
        return true;
    const std::optional<QByteArray> xml = zip.read(name);
    if (!xml) {
        *reason = zip.failure();
        return false;
    }
    XmlWalk walk(*xml);
    DocxText part(walk, numbering);
    QString id;
    // The second callback sets the id under which the first files each paragraph, so a note of
    // several paragraphs gathers under one key.
    if (!part.read([&](const QString &p) { notes[id].paragraphs.append(p); }, [&](const QString &noteId) { id = noteId; })) {
        *reason = walk.failure();
        return false;
    }
    return true;
}

} // namespace

std::optional<DocumentText> readDocx(const QByteArray &bytes, QString *reason)
{
    ZipArchive zip(bytes);
    if (!zip.isValid()) {
        *reason = zip.failure();
        return std::nullopt;
    }
    Numbering numbering;
    if (zip.contains(QStringLiteral("word/numbering.xml"))) {
        const std::optional<QByteArray> xml = zip.read(QStringLiteral("word/numbering.xml"));
        if (!xml) {
            *reason = zip.failure();
            return std::nullopt;
        }
        XmlWalk walk(*xml);
        if (!readNumbering(walk, numbering)) {
            *reason = walk.failure();
            return std::nullopt;
        }
    }
    if (zip.contains(QStringLiteral("word/styles.xml"))) {
        const std::optional<QByteArray> xml = zip.read(QStringLiteral("word/styles.xml"));
        if (!xml) {
            *reason = zip.failure();
            return std::nullopt;
        }
        XmlWalk walk(*xml);
        if (!readStyles(walk, numbering)) {
            *reason = walk.failure();
            return std::nullopt;
        }
    }
    // Headers and footers live in parts of their own (word/header1.xml…) and are not read:
    // like a PDF's running heads, they repeat on every page and are no text to translate.
    QHash<QString, Note> footnotes;
    QHash<QString, Note> endnotes;
    if (!readNotes(zip, QStringLiteral("word/footnotes.xml"), numbering, footnotes, reason) ||
        !readNotes(zip, QStringLiteral("word/endnotes.xml"), numbering, endnotes, reason))
        return std::nullopt;

    const std::optional<QByteArray> document = zip.read(QStringLiteral("word/document.xml"));
    if (!document) {
        *reason = zip.failure();
        return std::nullopt;
    }
    TextBuilder out;
    XmlWalk walk(*document);
    DocxText body(walk, numbering);
    if (!body.read([&](const QString &p) { out.addParagraph(p); })) {
        *reason = walk.failure();
        return std::nullopt;
    }
    // Notes in the order they are cited, each numbered as its citation.
    for (qsizetype i = 0; i < body.citations.size(); ++i) {
        const DocxText::Citation &c = body.citations.at(i);
        const QStringList paragraphs = (c.endnote ? endnotes : footnotes).value(c.id).paragraphs;
        QString mark = QLatin1Char('[') + QString::number(i + 1) + QStringLiteral("] ");
        for (const QString &p : paragraphs) {
            if (p.trimmed().isEmpty())
                continue;
            // The note's own number, drawn by the word processor, came before a space.
            qsizetype from = 0;
            while (!mark.isEmpty() && from < p.size() && p.at(from) == u' ')
                ++from;
            out.addNote(mark + p.sliced(from));
            mark.clear();
        }
        if (!mark.isEmpty())
            out.addNote(mark);
    }
    if (out.tooLong())
        return refusedAsTooLong(reason);
    return out.finish(Kind::Docx);
}

} // namespace sorvane::documents
