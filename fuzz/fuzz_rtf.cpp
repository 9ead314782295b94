// The RTF reader. Any bytes give a document exactly when they begin as one, within the reader's
// limits. And a plain text written as rich text in many random ways (groups, formatting,
// destinations, hidden text, escapes of every kind, fonts of other character sets, deep
// nesting, a byte-order mark, an escape cut by the end, table cells, notes and list labels)
// reads back as that text, its notes and its labels: the expectation comes from the text,
// never from the reader.
#include "FuzzCheck.h"

#include "text/RtfReader.h"
#include "text/AnsiText.h"

#include <QStringDecoder>

#include <iterator>

using namespace sorvane;
namespace rtf = sorvane::text::rtf;

namespace {

// Whether the bytes begin as a document: an optional UTF-8 byte-order mark, blanks, "{\rtf".
bool beginsAsDocument(const QByteArray &bytes)
{
    qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < bytes.size() && QByteArrayView(" \t\r\n").contains(bytes.at(i)))
        ++i;
    return bytes.mid(i).startsWith("{\\rtf");
}

// A small generator of choices, fed by the fuzzer's bytes.
class Choices
{
public:
    explicit Choices(QByteArrayView bytes) : m_bytes(bytes) {}
    int below(int n)
    {
        const int value = m_pos < m_bytes.size() ? static_cast<unsigned char>(m_bytes[m_pos]) : 0;
        ++m_pos;
        return value % n;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

QByteArray hex(unsigned b, bool upper)
{
    QByteArray h = QByteArray::number(b, 16).rightJustified(2, '0');
    return "\\'" + (upper ? h.toUpper() : h);
}

// \u with its replacement character, in one of the forms writers use.
QByteArray unicode(char16_t code, Choices &choose)
{
    const int value = code > 32767 ? int(code) - 65536 : int(code);
    switch (choose.below(3)) {
    case 0:
        return "\\u" + QByteArray::number(value) + " ?";
    case 1:
        return "\\u" + QByteArray::number(value) + "\\'3f";
    default:
        // Two replacement characters in a group of its own.
        return "{\\uc2\\u" + QByteArray::number(value) + " ?\\'3f}";
    }
}

// Formatting that changes no character of the text.
QByteArray formatting(Choices &choose)
{
    static const char *const words[] = {"\\b ",      "\\b0 ",         "\\i ",        "\\ul ",
                                        "\\ulnone ", "\\fs28 ",       "\\cf1 ",      "\\cb2 ",
                                        "\\qc ",     "\\li360 ",      "\\fi-360 ",   "\\zzinconnu42 ",
                                        "\\strike ", "\\highlight1 ", "\\lang1036 ", "\\v0 "};
    return words[choose.below(int(std::size(words)))];
}

struct Written
{
    QByteArray rtf;
    QString text;
    QStringList notes; ///< the notes' paragraphs
    QString labels;    ///< the list labels, one after the other
    int marks = 0;     ///< the notes numbered at their marks
};

// A group whose content is never the body's text: a note's goes to the notes.
QByteArray notText(Choices &choose, Written &out)
{
    switch (choose.below(6)) {
    case 0:
        return "{\\v cach\\'e9\\u233 ? {\\b gras}\\tab fin}";
    case 1:
        return "{\\*\\zzdestination texte {imbrique} \\par suite}";
    case 2:
        return "{\\*\\fldinst HYPERLINK \"https://example.com\"}";
    case 3:
        return "{\\info{\\title Titre}{\\author Auteur}}";
    case 4:
        return "{\\pict\\bin6 {}\\\\\"x}";
    default:
        out.notes << QStringLiteral("note ") << QStringLiteral("en bas");
        return "{\\footnote note \\par en bas}";
    }
}

// The plain bytes (Windows-1252, line feeds as paragraphs) as a document.
Written written(const QByteArray &plain, Choices &choose)
{
    Written out;
    if (choose.below(4) == 0)
        out.rtf += "\xEF\xBB\xBF";
    if (choose.below(4) == 0)
        out.rtf += "\r\n ";
    out.rtf += "{\\rtf1\\ansi";
    if (choose.below(2))
        out.rtf += "\\ansicpg1252";
    out.rtf +=
        "\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\froman\\fcharset204 Times Cyr;}"
        "{\\f2\\fcharset161 Arial Greek;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\n";

    // Fonts of other character sets: their bytes under 0x80 are ASCII as in Windows-1252, and a
    // byte of Cyrillic text reads as that page says.
    int depth = 0;
    int font = 0;
    QList<int> fonts; // the font of each open group
    QStringDecoder cyrillic("windows-1251");

    for (qsizetype i = 0; i < plain.size(); ++i) {
        // Between characters: groups, formatting and things that are not text.
        switch (choose.below(12)) {
        case 0:
            if (depth < 40) {
                out.rtf += '{';
                fonts.append(font);
                ++depth;
                if (choose.below(2)) {
                    font = choose.below(3);
                    out.rtf += "\\f" + QByteArray::number(font) + ' ';
                }
            }
            break;
        case 1:
            if (depth > 0) {
                out.rtf += '}';
                --depth;
                font = fonts.takeLast();
            }
            break;
        case 2:
            out.rtf += formatting(choose);
            break;
        case 3:
            out.rtf += notText(choose, out);
            break;
        case 4:
            out.rtf += choose.below(2) ? "\r\n" : "\n";
            break;
        case 5:
            if (choose.below(8) == 0) {
                // Past the depth bound: the text is kept, formatting there ends with its group.
                const bool word = choose.below(2);
                out.rtf += QByteArray(300, '{') + "{\\v cache}{\\*\\zz x}\\b " +
                           (word ? QByteArray("profond") : QByteArray("{\\uc0\\u233}")) +
                           QByteArray(300, '}');
                out.text += word ? QStringLiteral("profond") : QStringLiteral("\u00E9");
            }
            break;
        case 6:
            if (choose.below(4) == 0) {
                // A note numbered at its mark, in the text and in the note.
                const QString mark = QStringLiteral("[%1]").arg(++out.marks);
                out.rtf += "{\\super \\chftn}{\\*\\footnote \\chftn  Note \\u233\\'e9crite.}";
                out.text += mark;
                out.notes << mark + QStringLiteral(" Note \u00E9crite.");
            } else if (choose.below(4) == 0) {
                // A list item's label: never the paragraph's text.
                out.rtf += "{\\listtext\\pard\\plain \\u8226\\'95\\tab}";
                out.labels += QStringLiteral("\u2022\t");
            }
            break;
        default:
            break;
        }

        const char c = plain.at(i);
        const auto b = static_cast<unsigned char>(c);
        const QString expected = text::decodeWindows1252(QByteArray(1, c));
        if (c == '\n') {
            static const char *const breaks[] = {"\\par ", "\\par\r\n", "\\\n", "\\sect ", "\\cell "};
            out.rtf += breaks[choose.below(5)];
        } else if (font == 1 && b >= 0x80) {
            // In the Cyrillic font, a byte escape is Cyrillic; else the character by number.
            if (choose.below(2)) {
                out.rtf += hex(b, choose.below(2));
                out.text += cyrillic.decode(QByteArray(1, c));
                continue;
            }
            out.rtf += unicode(expected.at(0).unicode(), choose);
        } else if (font == 2 && b >= 0x80) {
            out.rtf += unicode(expected.at(0).unicode(), choose);
        } else if (c == '\\' || c == '{' || c == '}') {
            out.rtf += choose.below(2) ? QByteArray("\\") + c : hex(b, false);
        } else if (c == '\t') {
            static const char *const tabs[] = {"\t", "\\tab ", "\\'09"};
            out.rtf += tabs[choose.below(3)];
        } else if (b == 0xA0 && choose.below(2)) {
            out.rtf += "\\~";
        } else if (b == 0xAD && choose.below(2)) {
            out.rtf += "\\-";
        } else if (b >= 0x91 && b <= 0x97 && choose.below(2)) {
            static const char *const named[] = {"\\lquote ", "\\rquote ", "\\ldblquote ", "\\rdblquote ",
                                                "\\bullet ", "\\endash ", "\\emdash "};
            out.rtf += named[b - 0x91];
        } else if (b < 0x20 || b >= 0x80 || choose.below(8) == 0) {
            switch (choose.below(3)) {
            case 0:
                out.rtf += hex(b, choose.below(2));
                break;
            default:
                out.rtf += unicode(expected.at(0).unicode(), choose);
                break;
            }
        } else {
            out.rtf += c;
        }
        out.text += expected;
    }
    while (depth-- > 0)
        out.rtf += '}';
    // An empty last paragraph is none.
    if (out.text.endsWith(QLatin1Char('\n')))
        out.text.chop(1);
    switch (choose.below(4)) {
    case 0:
        // Cut by the end: an escape without its digits gives no character.
        out.rtf += choose.below(2) ? "\\'e" : "\\u23";
        break;
    case 1:
        out.rtf += "} apr\xE8s la fin";
        break;
    default:
        out.rtf += '}';
        break;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const std::optional<rtf::Document> doc = rtf::read(bytes);
    FUZZ_CHECK(doc.has_value() == beginsAsDocument(bytes));
    if (doc) {
        FUZZ_CHECK(doc->paragraphs.size() <= rtf::kMaxParagraphs);
        for (const rtf::Paragraph &p : doc->paragraphs) {
            FUZZ_CHECK(qAbs(p.format.leftTwips) <= 31680 && p.format.spaceBeforeTwips >= 0);
            for (const rtf::Run &run : p.runs)
                FUZZ_CHECK(run.format.halfPoints > 0 && run.format.halfPoints <= 3276);
        }
    }

    // The first half of the input chooses how to write the second half as rich text.
    const qsizetype half = bytes.size() / 2;
    Choices choose(QByteArrayView(bytes).first(half));
    QByteArray plain = bytes.mid(half);
    plain.replace('\r', '\n');
    const Written document = written(plain, choose);
    const std::optional<rtf::Document> read = rtf::read(document.rtf);
    FUZZ_CHECK(read.has_value());
    FUZZ_CHECK(read->plainText() == document.text);
    QStringList notes;
    for (const rtf::Paragraph &p : read->notes)
        notes << p.text();
    FUZZ_CHECK(notes == document.notes);
    QString labels;
    for (const rtf::Paragraph &p : read->paragraphs)
        labels += p.label;
    FUZZ_CHECK(labels == document.labels);
    return 0;
}
