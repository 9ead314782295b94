// The RTF reader: any bytes give a document (or "not rich text") within the reader's limits;
// a plain text wrapped as rich text reads back as that text.
#include "FuzzCheck.h"

#include "info/RtfReader.h"
#include "text/AnsiText.h"

using namespace sorvane;
namespace rtf = sorvane::info::rtf;

namespace {

// The bytes as a minimal document: specials escaped, other bytes as hexadecimal escapes when
// not printable, line feeds as paragraphs.
QByteArray wrapped(const QByteArray &plain)
{
    QByteArray out("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ");
    for (const char c : plain) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\par\n";
        } else if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += c;
        } else if (b < 0x20 || b >= 0x80) {
            out += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
        } else {
            out += c;
        }
    }
    return out + '}';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const std::optional<rtf::Document> doc = rtf::read(bytes);
    FUZZ_CHECK(doc.has_value() == rtf::looksLikeRtf(bytes));
    if (doc) {
        FUZZ_CHECK(doc->paragraphs.size() <= rtf::kMaxParagraphs);
        // Text comes from the input: never more characters than bytes (a \u word is one).
        FUZZ_CHECK(doc->plainText().size() <= bytes.size());
        for (const rtf::Paragraph &p : doc->paragraphs) {
            FUZZ_CHECK(qAbs(p.format.leftTwips) <= 31680 && p.format.spaceBeforeTwips >= 0);
            for (const rtf::Run &run : p.runs)
                FUZZ_CHECK(run.format.halfPoints > 0 && run.format.halfPoints <= 3276);
        }
    }

    // Plain text in gives that text (an empty last paragraph is none).
    QByteArray plain = bytes;
    plain.replace('\r', '\n');
    const rtf::Document mine = rtf::read(wrapped(plain)).value_or(rtf::Document{});
    QString expected = text::decodeWindows1252(plain);
    if (expected.endsWith(QLatin1Char('\n')))
        expected.chop(1);
    FUZZ_CHECK(mine.plainText() == expected);
    return 0;
}
