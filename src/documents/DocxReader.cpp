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

// Finding a paragraph's levels takes two lookups: nums["7"] may give "3", and abstracts["3"] then
// holds the levels. Several numIds may lead to the same abstract list.
struct Numbering
{
    QHash<QString, QHash<int, Level>> abstracts; // abstractNumId → levels
    QHash<QString, QString> nums;                // numId → abstractNumId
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
    // Held by reference, as is the numbering: both must outlive this object.
    XmlWalk &m_walk;
    const Numbering &m_numbering;
    // Kept from one paragraph to the next, so a list interrupted by plain text goes on counting,
    // and numIds sharing an abstract list share its counts. The body and each notes part have
    // their own DocxText and so start afresh.
    QHash<QString, QList<int>> m_counts; // per abstract list, the count at each level
};

// Works as a state machine over the tokens. Text is gathered from a paragraph's start and
// delivered at its end, when its list properties are known as well. noteStart runs before the
// paragraphs of its note, so the caller knows where to file them; left empty, note elements get no
// special treatment. On false, the paragraphs delivered so far are already with the caller.
bool DocxText::read(const std::function<void(const QString &)> &paragraph,
                    const std::function<void(const QString &)> &noteStart)
{
    QString text;
    bool inParagraph = false;
    bool inRun = false;
    bool inRunProperties = false;
    bool hidden = false;
    bool inText = false;
    QString numId;
    int level = 0;
    while (m_walk.next()) {
        QXmlStreamReader &r = m_walk.reader();
        if (r.isStartElement()) {
            const QStringView name = r.name();
            // Alternate content offers the same thing twice, as a choice and as a fallback;
            // reading both would double the text.
            if (r.namespaceUri() == kMc && name == u"Fallback") {
                if (!m_walk.skipElement())
                    break;
                continue;
            }
            if (r.namespaceUri() != kW)
                continue;
            if (name == u"p") {
                inParagraph = true;
                text.clear();
                numId.clear();
                level = 0;
            } else if (name == u"r") {
                inRun = true;
                hidden = false;
            } else if (name == u"rPr") {
                // Run properties also occur inside paragraph properties, where they describe the
                // paragraph mark. Tying the flag to inRun keeps a hidden mark from hiding the
                // text.
                inRunProperties = inRun;
            } else if (name == u"vanish" && inRunProperties) {
                const QString v = wValue(r);
                // The bare element means hidden; only an explicit 0, false or off turns it back.
                hidden = v.isEmpty() || (v != u"0" && v != u"false" && v != u"off");
            } else if (name == u"t" && inRun) {
                inText = true;
            } else if (name == u"tab" && inRun) {
                // Outside a run the same element defines a tab stop, hence the inRun test above.
                if (!hidden)
                    text += u'\t';
            } else if ((name == u"br" || name == u"cr") && inRun) {
                if (!hidden)
                    text += u' ';
            } else if (name == u"noBreakHyphen" && inRun) {
                if (!hidden)
                    text += QChar(0x2011);
            } else if (name == u"numId" && inParagraph && !inRun) {
                numId = wValue(r);
            } else if (name == u"ilvl" && inParagraph && !inRun) {
                // The counts have nine slots, so the level is held to 0 to 8 before it serves as
                // an index.
                level = qBound(0, wValue(r).toInt(), 8);
            } else if (name == u"footnoteReference" || name == u"endnoteReference") {
                // Appended before the number is taken, so the first citation reads [1]. readDocx()
                // numbers the notes from this same order.
                citations.append({name == u"endnoteReference", r.attributes().value(kW, QStringLiteral("id")).toString()});
                text += QLatin1Char('[') + QString::number(citations.size()) + QLatin1Char(']');
            } else if ((name == u"footnote" || name == u"endnote") && noteStart) {
                const QString type = r.attributes().value(kW, QStringLiteral("type")).toString();
                if (!type.isEmpty() && type != u"normal") {
                    // Separators drawn above the notes: no text.
                    if (!m_walk.skipElement())
                        break;
                    continue;
                }
                noteStart(r.attributes().value(kW, QStringLiteral("id")).toString());
            } else if (name == u"del" || name == u"moveFrom" || name == u"drawing" || name == u"pict" ||
                       name == u"object" || name == u"instrText" || name == u"delText" ||
                       name == u"commentReference") {
                // Deleted changes, pictures and their text boxes, field codes: not shown as text.
                if (!m_walk.skipElement())
                    break;
            }
        } else if (r.isEndElement() && r.namespaceUri() == kW) {
            const QStringView name = r.name();
            if (name == u"p" && inParagraph) {
                inParagraph = false;
                QString prefix;
                // numId 0 means no list; an id the numbering part does not define is treated
                // alike.
                if (!numId.isEmpty() && numId != u"0" && m_numbering.nums.contains(numId)) {
                    const QString abstract = m_numbering.nums.value(numId);
                    const QHash<int, Level> levels = m_numbering.abstracts.value(abstract);
                    QList<int> &counts = m_counts[abstract];
                    if (counts.size() < 9)
                        counts.resize(9);
                    const Level own = levels.value(level);
                    // A count of 0 marks a level with no item since its last reset. With counts 2
                    // and 0, a paragraph at level 1 makes them 2 and 1, so "%1.%2." reads "2.1.";
                    // the next one at level 0 makes them 3 and 0, and the sublevel starts over.
                    counts[level] = counts[level] == 0 ? own.start : counts[level] + 1;
                    for (int deeper = level + 1; deeper < 9; ++deeper)
                        counts[deeper] = 0;
                    if (own.format == u"bullet") {
                        // Private-use characters have a shape only in the symbol font the list
                        // calls for, so in plain text an ordinary bullet replaces them.
                        const bool privateUse =
                            own.text.isEmpty() || (own.text.at(0).unicode() >= 0xE000 && own.text.at(0).unicode() <= 0xF8FF);
                        prefix = privateUse ? QStringLiteral("\u2022") : own.text;
                    } else {
                        prefix = own.text;
                        for (int l = 0; l <= level; ++l) {
                            // An upper level without an item yet shows its start value: a list
                            // that opens at level 1 can read "1.1.".
                            const int count = counts[l] == 0 ? levels.value(l).start : counts[l];
                            prefix.replace(QLatin1Char('%') + QString::number(l + 1), numberText(count, levels.value(l).format));
                        }
                    }
                    if (!prefix.isEmpty())
                        prefix += u' ';
                }
                paragraph(prefix + text);
            } else if (name == u"r") {
                inRun = false;
                hidden = false;
            } else if (name == u"rPr") {
                inRunProperties = false;
            } else if (name == u"t") {
                inText = false;
            }
        } else if ((r.isCharacters() || r.isEntityReference()) && inText && !hidden) {
            // Only characters inside w:t count, so line breaks and indentation between elements
            // stay out of the text.
            text += m_walk.characters();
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

// Numbering comes first because labels are built as paragraphs end. The notes are gathered by id
// before the body is walked, but added only after it, once the citations give their order.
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
        // A note cited twice is given twice, once under each number, and one that is never cited
        // is left out.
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
            // Only the first paragraph with text carries the number. A mark still set after the
            // loop means the note had no text or its id was unknown; it is then added alone, so
            // that a citation [3] still finds its [3].
            mark.clear();
        }
        if (!mark.isEmpty())
            out.addNote(mark);
    }
    // Checked after the notes, since their characters count towards the limit too.
    if (out.tooLong()) {
        *reason = QStringLiteral("Son texte est trop long pour l'éditeur.");
        return std::nullopt;
    }
    return out.finish(Kind::Docx);
}

} // namespace sorvane::documents
