/*
 * Writes pairs of source and translated text as a TMX translation memory and reads such memories
 * back. Writing goes straight from the pairs to bytes, each text passing through xmlSafe first.
 * Reading takes two steps: decodeTmx turns the bytes into units with all their languages, or gives
 * a reason for refusing the whole file, and tmxPairs then picks a source and a target from each
 * unit. The limits on size, depth, units and languages are checked during reading, before the
 * document grows past them.
 */
#include "review/TmxFormat.h"

#include <QBuffer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace sorvane::review {

namespace {

// The xml prefix is bound to this namespace by the XML standard. Naming it makes the writer
// produce xml:lang, and the reader finds the attribute by namespace.
const QString kXmlNamespace = QStringLiteral("http://www.w3.org/XML/1998/namespace");

bool isXmlChar(char32_t c)
{
    // The ranges XML 1.0 allows: tab, line feed and carriage return are the only control
    // characters below a space, and surrogates, U+FFFE and U+FFFF are left out.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The formatting codes a segment may hold around its text: their content is the original
// document's markup, not text.
bool isCode(QStringView name)
{
    // The hi element is not in this list, so the text it highlights stays part of the segment.
    return name == u"bpt" || name == u"ept" || name == u"ph" || name == u"it" || name == u"ut";
}

QString languageOf(const QXmlStreamAttributes &attributes)
{
    // TMX 1.4 writes xml:lang; older files a plain lang.
    if (attributes.hasAttribute(kXmlNamespace, QStringLiteral("lang")))
        return attributes.value(kXmlNamespace, QStringLiteral("lang")).toString();
    // With neither attribute the language is empty, which sameLanguage() matches with nothing.
    return attributes.value(QStringLiteral("lang")).toString();
}

// A reader turns every CR LF and lone CR into LF: a carriage return is written as a reference,
// which it keeps.
void writeSegment(QXmlStreamWriter &xml, const QString &text)
{
    qsizetype from = 0;
    // A text "a", CR, LF, "b" is written as "a", the reference, then LF and "b". Without a CR the
    // loop does not run and the last line writes the whole text.
    for (qsizetype cr = text.indexOf(u'\r'); cr >= 0; cr = text.indexOf(u'\r', from)) {
        xml.writeCharacters(text.mid(from, cr - from));
        xml.writeEntityReference(QStringLiteral("#13"));
        from = cr + 1;
    }
    xml.writeCharacters(text.mid(from));
}

TmxRead refused(const QString &why)
{
    // No document means refusal; a successful read returns a document with an empty reason.
    return {std::nullopt, why};
}

} // namespace

QString xmlSafe(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The two halves of a character beyond U+FFFF are kept together, and the second is skipped
        // by the increment. Tested one by one, each half would be replaced.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        // A lone surrogate or a forbidden control character becomes U+FFFD, one for one, so the
        // text keeps its length and the writer gets nothing XML forbids.
        out += isXmlChar(c.unicode()) && !c.isSurrogate() ? c : QChar(QChar::ReplacementCharacter);
    }
    return out;
}

QByteArray encodeTmx(const QList<SegmentPair> &pairs, const QString &sourceLanguage,
                     const QString &targetLanguage, const QString &toolVersion)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("tmx"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.4"));
    // Attributes written after an empty element still belong to it, up to the next element.
    xml.writeEmptyElement(QStringLiteral("header"));
    xml.writeAttribute(QStringLiteral("creationtool"), QStringLiteral("Sorvane"));
    xml.writeAttribute(QStringLiteral("creationtoolversion"), xmlSafe(toolVersion));
    xml.writeAttribute(QStringLiteral("segtype"), QStringLiteral("block"));
    xml.writeAttribute(QStringLiteral("o-tmf"), QStringLiteral("Sorvane"));
    // The notes and properties of a memory are in the language of the program's interface.
    xml.writeAttribute(QStringLiteral("adminlang"), QStringLiteral("fr"));
    xml.writeAttribute(QStringLiteral("srclang"), xmlSafe(sourceLanguage));
    xml.writeAttribute(QStringLiteral("datatype"), QStringLiteral("plaintext"));
    xml.writeStartElement(QStringLiteral("body"));
    for (const SegmentPair &pair : pairs) {
        xml.writeStartElement(QStringLiteral("tu"));
        // The source is written first, which suits tmxPairs(): it falls back on the first variant
        // when no language matches.
        for (const auto &[language, text] :
             {std::pair{sourceLanguage, pair.source}, std::pair{targetLanguage, pair.target}}) {
            xml.writeStartElement(QStringLiteral("tuv"));
            xml.writeAttribute(kXmlNamespace, QStringLiteral("lang"), xmlSafe(language));
            // Written whole on its line: the blanks around a segment are part of it.
            xml.setAutoFormatting(false);
            xml.writeStartElement(QStringLiteral("seg"));
            writeSegment(xml, xmlSafe(text));
            xml.writeEndElement();
            xml.writeEndElement();
            // Line breaks and indents resume between the variants and units, where blanks carry no
            // meaning.
            xml.setAutoFormatting(true);
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

TmxRead decodeTmx(QByteArrayView bytes)
{
    // Checked before the parser gets the bytes, so a file that is too big costs no parsing.
    if (bytes.size() > kTmxMaxBytes)
        return refused(QStringLiteral("le fichier dépasse %1 Mo").arg(kTmxMaxBytes / (1024 * 1024)));
    QXmlStreamReader xml(bytes.toByteArray());
    xml.setNamespaceProcessing(true);
    TmxDocument document;
    int depth = 0;
    bool inBody = false;
    bool sawRoot = false;
    // These point into the lists of the document. That holds because a list grows only when a new
    // unit or variant opens, and the pointer is then set again to the new last entry.
    TmxUnit *unit = nullptr;
    TmxVariant *variant = nullptr;
    // Inside a segment: the depth of the segment, and of the code being skipped (0 for none).
    int segmentDepth = 0;
    int codeDepth = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            // A document type of its own could declare entities: none is ever expanded.
            if (!xml.entityDeclarations().isEmpty() || !xml.notationDeclarations().isEmpty() ||
                xml.text().contains(u'['))
                return refused(
                    QStringLiteral("le fichier déclare un type de document à lui, qui n'est pas lu"));
            break;
        case QXmlStreamReader::EntityReference:
            // The entities built into XML and the numbered references arrive as plain characters,
            // so this case is met by undeclared names.
            return refused(QStringLiteral("le fichier fait appel à une entité inconnue"));
        case QXmlStreamReader::StartElement: {
            // The root has depth 1. Names below count only at their expected depth, so a tu lying
            // elsewhere in the file is passed over.
            if (++depth > kTmxMaxDepth)
                return refused(QStringLiteral("les éléments du fichier sont imbriqués trop profondément"));
            const QStringView name = xml.name();
            if (depth == 1) {
                if (name != u"tmx")
                    return refused(QStringLiteral("ce n'est pas une mémoire de traduction TMX"));
                sawRoot = true;
            } else if (depth == 2 && name == u"header") {
                document.sourceLanguage = xml.attributes().value(QStringLiteral("srclang")).toString();
                document.adminLanguage = xml.attributes().value(QStringLiteral("adminlang")).toString();
            } else if (depth == 2 && name == u"body") {
                inBody = true;
            } else if (depth == 3 && inBody && name == u"tu") {
                // Tested before the unit is added: a file with exactly the limit is accepted, one
                // more is refused.
                if (document.units.size() >= kTmxMaxUnits)
                    return refused(QStringLiteral("le fichier compte plus de %1 unités").arg(kTmxMaxUnits));
                document.units.append(TmxUnit{});
                unit = &document.units.last();
            } else if (depth == 4 && unit && name == u"tuv") {
                if (unit->variants.size() >= kTmxMaxVariants)
                    return refused(QStringLiteral("une unité du fichier compte trop de langues"));
                unit->variants.append(TmxVariant{languageOf(xml.attributes()), QString()});
                variant = &unit->variants.last();
            } else if (depth == 5 && variant && name == u"seg") {
                segmentDepth = depth;
            } else if (segmentDepth > 0 && codeDepth == 0 && isCode(name)) {
                // The outermost code is the one noted; elements nested in it change nothing, and
                // the skipping lasts until that code closes.
                codeDepth = depth;
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            // The marks are compared before the depth goes down, since a closing element has the
            // depth its opening had. Depth is at least 1 here, so a mark at rest on 0 never
            // matches.
            if (depth == codeDepth)
                codeDepth = 0;
            if (depth == segmentDepth)
                segmentDepth = 0;
            if (depth == 4)
                variant = nullptr;
            if (depth == 3)
                unit = nullptr;
            if (depth == 2)
                inBody = false;
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (segmentDepth > 0 && codeDepth == 0 && variant)
                variant->text += xml.text();
            break;
        default:
            break;
        }
    }
    // An error also ends the loop, so it is looked for here. A file cut short ends in an error
    // too, and the units already read are dropped with it.
    if (xml.hasError())
        return refused(QStringLiteral("le fichier n'est pas un XML correct (ligne %1 : %2)")
                           .arg(xml.lineNumber())
                           .arg(xml.errorString()));
    if (!sawRoot)
        return refused(QStringLiteral("ce n'est pas une mémoire de traduction TMX"));
    return {std::move(document), QString()};
}

bool sameLanguage(const QString &language, const QString &wanted)
{
    // An unknown language matches nothing, not even another unknown one.
    if (language.isEmpty() || wanted.isEmpty())
        return false;
    const auto base = [](const QString &code) {
        // The part before the first hyphen or underscore: "fr" for "fr-CA", "en" for "en_US".
        return code.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
    };
    if (language.compare(wanted, Qt::CaseInsensitive) == 0)
        return true;
    // Two codes with the same base match when at least one names no region: "fr" matches "fr-CA",
    // but "fr-FR" does not match "fr-CA".
    const bool regionless = base(language).size() == language.size() || base(wanted).size() == wanted.size();
    return regionless && base(language).compare(base(wanted), Qt::CaseInsensitive) == 0;
}

QList<SegmentPair> tmxPairs(const TmxDocument &document, const QString &sourceLanguage,
                            const QString &targetLanguage)
{
    QList<SegmentPair> pairs;
    for (const TmxUnit &unit : document.units) {
        // Gives the first variant in the language, passing over the one at `other`, so that one
        // variant cannot be both source and target.
        const auto find = [&unit](const QString &language, qsizetype other) -> qsizetype {
            for (qsizetype i = 0; i < unit.variants.size(); ++i) {
                if (i != other && sameLanguage(unit.variants[i].language, language))
                    return i;
            }
            return -1;
        };
        qsizetype source = find(sourceLanguage, -1);
        // The wanted language comes first, then the one the file's header names, then simply the
        // first variant.
        if (source < 0)
            source = find(document.sourceLanguage, -1);
        if (source < 0 && !unit.variants.isEmpty())
            source = 0;
        qsizetype target = find(targetLanguage, source);
        // When no variant has the target language, the first one that is not the source is taken:
        // with "de" and "en" in the unit, asking for "en" to "it" pairs "en" with "de".
        for (qsizetype i = 0; target < 0 && i < unit.variants.size(); ++i) {
            if (i != source)
                target = i;
        }
        // A unit with fewer than two variants gives no pair, so the result can be shorter than the
        // list of units.
        if (source < 0 || target < 0)
            continue;
        pairs.append({unit.variants[source].text, unit.variants[target].text});
    }
    return pairs;
}

} // namespace sorvane::review
