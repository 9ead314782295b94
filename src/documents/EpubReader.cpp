// EPUB books: the package named by META-INF/container.xml, its chapters in the order of its
// spine, each chapter's XHTML walked as a web page is read.
#include "documents/NoteMarks.h"
#include "documents/ZipArchive.h"
#include "documents/ZippedReaders.h"

#include <QHash>
#include <QList>
#include <QUrl>

namespace sorvane::documents {

namespace {

const QString kContainer = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:container");
const QString kOpf = QStringLiteral("http://www.idpf.org/2007/opf");
// Chapters may bind any prefix to this namespace, so epub:type is looked up by namespace and not
// by the text "epub:".
const QString kOps = QStringLiteral("http://www.idpf.org/2007/ops");

// Whether a tag bounds a paragraph: the text gathered so far is closed both when it opens and when
// it ends. Names are compared exactly, in lower case as XHTML writes them. Table cells count too,
// so each becomes a paragraph of its own.
bool isBlock(QStringView name)
{
    static const char16_t *const blocks[] = {u"p",  u"h1", u"h2", u"h3", u"h4",         u"h5",      u"h6",
                                             u"li", u"dt", u"dd", u"td", u"th",         u"caption", u"div",
                                             u"pre", u"blockquote", u"figcaption", u"address", u"section",
                                             u"article", u"header", u"footer", u"tr",   u"table",   u"ul",
                                             u"ol",  u"dl",  u"hr", u"body"};
    for (const char16_t *b : blocks) {
        if (name == QStringView(b))
            return true;
    }
    return false;
}

// Looks at the element's own attributes alone; a rule in a stylesheet is not seen. Blanks are
// dropped from the style first, so "display: none" matches as "display:none" does.
bool isHidden(const QXmlStreamReader &r)
{
    const QXmlStreamAttributes a = r.attributes();
    if (a.hasAttribute(QStringLiteral("hidden")))
        return true;
    QString style = a.value(QStringLiteral("style")).toString();
    style.remove(u' ');
    return style.contains(QStringLiteral("display:none"), Qt::CaseInsensitive);
}

// One chapter's paragraphs. Footnotes (asides marked as notes) go to the notes.
class Chapter
{
public:
    Chapter(XmlWalk &walk, TextBuilder &out) : m_walk(walk), m_out(out) {}
    bool read();

private:
    // Closes the paragraph being gathered. A mark still open is ended first, or its text would
    // land in the next paragraph. The note depth at this moment decides where the text goes, so
    // callers flush before they change m_note.
    void flush()
    {
        if (m_mark != Mark::None)
            endMark();
        if (m_note > 0)
            m_out.addNote(m_text);
        else
            m_out.addParagraph(m_text);
        m_text.clear();
    }
    void append(const QString &text) { appendFolded(m_text, text); }

    struct List
    {
        bool ordered = false;
        int next = 1;
    };
    XmlWalk &m_walk;
    TextBuilder &m_out;
    // A note's mark: a link to the note in the text, or the link back that opens the note.
    enum class Mark
    {
        None,
        Reference,
        Backlink
    };
    void endMark();

    QString m_text;
    QList<List> m_lists;
    // A depth and not a flag: a footnote can sit inside a section itself marked as footnotes, and
    // the text stays a note's until the outermost one closes.
    int m_note = 0;
    Mark m_mark = Mark::None;
    qsizetype m_markDepth = 0; ///< open elements with the mark's link
    // Held apart from m_text until the link ends, since only its whole text tells a mark from
    // words.
    QString m_markText;
};

// The mark reads "[1]" as in every kind; the link back that opens a note is followed by a space.
void Chapter::endMark()
{
    // A reference reading " 1 " gives "[1]", and a link back reading "1" gives "[1] ". A link back
    // reading "Back to text" is twelve characters, too long for a mark, so it is appended as
    // ordinary text, as is a link holding only blanks.
    const QString mark = m_markText.simplified();
    if (mark.isEmpty() || (m_mark == Mark::Backlink && !isBacklinkMark(mark)))
        append(m_markText);
    else
        m_text += bracketedMark(mark) + (m_mark == Mark::Backlink ? QStringLiteral(" ") : QString());
    m_mark = Mark::None;
    m_markText.clear();
}

// Returns false only when the walk failed. A text grown too long also returns true, so the caller
// must ask the builder about that itself.
bool Chapter::read()
{
    bool inBody = false;
    QList<bool> noteElements; // for each open element, whether it opened a note
    while (m_walk.next()) {
        QXmlStreamReader &r = m_walk.reader();
        if (r.isStartElement()) {
            const QStringView name = r.name();
            // Let through although the body is not open yet, or the whole chapter would be
            // skipped. It still adds its entry, because each end tag seen below takes one off.
            if (name == u"html") {
                noteElements.append(false);
                continue;
            }
            if (name == u"body")
                inBody = true;
            if (!inBody || name == u"script" || name == u"style" || name == u"head" || name == u"svg" ||
                name == u"math" || isHidden(r)) {
                // No entry is added for a skipped element: the list stays in step only if its end
                // tag never reaches this loop.
                if (!m_walk.skipElement())
                    break;
                continue;
            }
            const QXmlStreamAttributes attributes = r.attributes();
            const NoteAttributes marks{
                attributes.value(QStringLiteral("id")), attributes.value(kOps, QStringLiteral("type")),
                attributes.value(QStringLiteral("role")), attributes.value(QStringLiteral("class"))};
            const bool note = holdsNote(marks);
            // Before the depth changes, so that the text preceding a note goes where it belongs. A
            // note on an inline element cuts the paragraph as a block does.
            if (isBlock(name) || note)
                flush();
            noteElements.append(note);
            if (note)
                ++m_note;
            if (name == u"br") {
                m_text += u' ';
            } else if (name == u"ul" || name == u"ol") {
                // A start that is absent, unreadable or below one counts from 1.
                const int start = r.attributes().value(QStringLiteral("start")).toInt();
                m_lists.append({name == u"ol", start > 0 ? start : 1});
            } else if (name == u"li" && !m_lists.isEmpty()) {
                // The flush above has emptied m_text, so the label opens the item. A list with
                // start="3" labels its items "3. ", "4. " and so on.
                List &list = m_lists.last();
                m_text = list.ordered ? QString::number(list.next++) + QStringLiteral(". ") : QStringLiteral("\u2022 ");
            } else if (name == u"img") {
                // Pictures are left out, their descriptions too.
            } else if (name == u"a" && m_mark == Mark::None) {
                // A reference is known by its attributes alone. A link back must also come before
                // any text of the note, so a later link inside the note stays plain text.
                if (refersToNote(marks))
                    m_mark = Mark::Reference;
                else if (m_note > 0 && m_text.trimmed().isEmpty() &&
                         linksBack(attributes.value(QStringLiteral("href"))))
                    m_mark = Mark::Backlink;
                // The link's own entry is already counted. In html, body, p, a the depth is 4; a
                // sup inside the link closes at 5 and leaves the mark open, and the link itself
                // closes at 4.
                m_markDepth = noteElements.size();
            }
        } else if (r.isEndElement()) {
            const QStringView name = r.name();
            if (name == u"body")
                inBody = false;
            // Compared before the entry is taken off below; afterwards the size would be one short
            // of the depth noted at the start tag.
            if (m_mark != Mark::None && noteElements.size() == m_markDepth)
                endMark();
            // Flushed while the depth still counts this note, so its last text goes to the notes.
            if (!noteElements.isEmpty() && noteElements.takeLast())
                flush(), --m_note;
            if (isBlock(name))
                flush();
            if ((name == u"ul" || name == u"ol") && !m_lists.isEmpty())
                m_lists.removeLast();
            if (name == u"td" || name == u"th")
                flush();
        } else if ((r.isCharacters() || r.isEntityReference()) && inBody) {
            if (m_mark != Mark::None)
                m_markText += m_walk.characters();
            else
                append(m_walk.characters());
        }
        if (m_out.tooLong())
            return true;
    }
    flush();
    return m_walk.failure().isEmpty();
}

// The archive path of a manifest link, taken relative to the package file. With base
// "OEBPS/content.opf", "text/ch%201.xhtml#p2" loses its fragment, is decoded, and gives
// "OEBPS/text/ch 1.xhtml". The path is encoded again before it is resolved, so a "?" or "#" in a
// file name is not read as a query or a fragment.
QString resolved(const QString &base, const QString &href)
{
    const QString path = QUrl::fromPercentEncoding(href.section(u'#', 0, 0).toUtf8());
    const QUrl url = QUrl(QStringLiteral("file:///") + base).resolved(QUrl::fromEncoded(QUrl::toPercentEncoding(path, "/")));
    return url.path().mid(1);
}

} // namespace

// Each step needs the one before: the container names the package, the package lists the chapters,
// and the chapters fill one builder. On failure the reason is written through the pointer, which
// must not be null.
std::optional<DocumentText> readEpub(const QByteArray &bytes, QString *reason)
{
    ZipArchive zip(bytes);
    if (!zip.isValid()) {
        *reason = zip.failure();
        return std::nullopt;
    }
    const std::optional<QByteArray> container = zip.read(QStringLiteral("META-INF/container.xml"));
    if (!container) {
        *reason = zip.failure();
        return std::nullopt;
    }
    QString package;
    {
        XmlWalk walk(*container);
        // The first rootfile with a path wins; later ones are not looked at.
        while (walk.next() && package.isEmpty()) {
            if (walk.isStart(kContainer, u"rootfile"))
                package = walk.reader().attributes().value(QStringLiteral("full-path")).toString();
        }
        if (!walk.failure().isEmpty()) {
            *reason = walk.failure();
            return std::nullopt;
        }
    }
    if (package.isEmpty()) {
        *reason = damagedReason(QStringLiteral("le livre ne nomme pas son contenu"));
        return std::nullopt;
    }
    const std::optional<QByteArray> opf = zip.read(package);
    if (!opf) {
        *reason = zip.failure();
        return std::nullopt;
    }
    // Gathered in full before any chapter is opened, so the order of items and itemrefs does not
    // matter. When an id is repeated, the last item stands.
    QHash<QString, QString> manifest;
    QStringList spine;
    {
        XmlWalk walk(*opf);
        while (walk.next()) {
            const QXmlStreamAttributes a = walk.reader().attributes();
            if (walk.isStart(kOpf, u"item"))
                manifest.insert(a.value(QStringLiteral("id")).toString(), a.value(QStringLiteral("href")).toString());
            else if (walk.isStart(kOpf, u"itemref"))
                spine.append(a.value(QStringLiteral("idref")).toString());
        }
        if (!walk.failure().isEmpty()) {
            *reason = walk.failure();
            return std::nullopt;
        }
    }
    TextBuilder out;
    for (const QString &id : spine) {
        // A spine entry the manifest does not know is passed over, whereas a listed chapter that
        // cannot be read fails the whole book.
        if (!manifest.contains(id))
            continue;
        const QString path = resolved(package, manifest.value(id));
        const std::optional<QByteArray> xhtml = zip.read(path);
        if (!xhtml) {
            *reason = zip.failure();
            return std::nullopt;
        }
        XmlWalk walk(*xhtml);
        // A new Chapter for each file, so no open list, note or mark carries over; only the
        // builder is shared.
        if (!Chapter(walk, out).read()) {
            *reason = walk.failure();
            return std::nullopt;
        }
        if (out.tooLong())
            break;
    }
    if (out.tooLong())
        return refusedAsTooLong(reason);
    return out.finish(Kind::Epub);
}

} // namespace sorvane::documents
