// The EPUB reader. Any bytes are read or refused without a crash. And a book written here, its
// paragraphs spread over chapters named in a spine that is not the manifest's order, with
// inline markup, hidden text and scripts between words, reads back as its paragraphs (blanks
// folded as a web page folds them).
#include "DocumentFuzz.h"
#include "FuzzCheck.h"

#include "documents/ZippedReaders.h"

using namespace sorvane;

namespace {

QByteArray inline_(FuzzedDataProvider &in)
{
    // These land between two pieces of a paragraph, even inside a word, so they must add neither
    // text nor a blank. The script holds a p element of its own, which must not start a paragraph,
    // and the picture's alt text does not count as text.
    switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0:
        return "<span style=\"display:none\">cach\xC3\xA9</span>";
    case 1:
        return "<script>var x = \"<p>non</p>\";</script>";
    case 2:
        return "<!-- commentaire -->";
    case 3:
        return "<img src=\"a.png\" alt=\"image\"/>";
    default:
        return "<em></em>";
    }
}

// Only runs of the plain space are folded: "a   b" becomes "a b", and a run at either end keeps
// one space. Since the whole paragraph is folded, blanks that meet across a cut must merge too: "a
// " followed by a bold " b" reads "a b".
QString folded(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c == u' ' && out.endsWith(u' '))
            continue;
        out += c;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    if (in.ConsumeBool()) {
        const std::vector<uint8_t> raw = in.ConsumeRemainingBytes<uint8_t>();
        QString reason;
        const auto read = documents::readEpub(QByteArray(reinterpret_cast<const char *>(raw.data()), qsizetype(raw.size())), &reason);
        FUZZ_CHECK(read.has_value() || !reason.isEmpty());
        return 0;
    }
    const QStringList paragraphs = fuzz::paragraphsFrom(in);
    QStringList expected;
    // The list starts with one chapter, so last() is valid from the first paragraph on. If that
    // paragraph opens a new chapter, c0 stays empty and must add nothing to the text.
    QList<QByteArray> chapters{QByteArray()};
    for (const QString &p : paragraphs) {
        if (in.ConsumeIntegralInRange(0, 3) == 0)
            chapters.append(QByteArray());
        // The reference is taken after the append, which may move the list's elements, and nothing
        // is appended while it is in use.
        QByteArray &chapter = chapters.last();
        chapter += "<p>";
        qsizetype at = 0;
        while (at < p.size()) {
            const qsizetype n = in.ConsumeIntegralInRange<qsizetype>(1, p.size() - at);
            const QByteArray words = fuzz::escaped(p.mid(at, n));
            chapter += in.ConsumeBool() ? "<b>" + words + "</b>" : words;
            if (in.ConsumeIntegralInRange(0, 3) == 0)
                chapter += inline_(in);
            at += n;
        }
        chapter += "</p>";
        expected.append(folded(p));
    }
    // The mimetype entry comes first, as the EPUB container format requires. The container file
    // then gives the path of the package, OPS/book.opf, which must match the member added last.
    QList<documents::ZipMember> members{
        {QStringLiteral("mimetype"), "application/epub+zip", true},
        {QStringLiteral("META-INF/container.xml"),
         "<?xml version=\"1.0\"?><container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">"
         "<rootfiles><rootfile full-path=\"OPS/book.opf\" media-type=\"application/oebps-package+xml\"/></rootfiles></container>",
         false}};
    QByteArray manifest;
    QByteArray spine;
    // The manifest runs backwards and the spine forwards: three chapters are listed c2, c1, c0 but
    // read c0, c1, c2. A reader that followed the manifest would return the chapters reversed.
    for (qsizetype i = chapters.size() - 1; i >= 0; --i)
        manifest += "<item id=\"c" + QByteArray::number(i) + "\" href=\"text/c" + QByteArray::number(i) +
                    ".xhtml\" media-type=\"application/xhtml+xml\"/>";
    for (qsizetype i = 0; i < chapters.size(); ++i) {
        spine += "<itemref idref=\"c" + QByteArray::number(i) + "\"/>";
        // The manifest's href is relative to the package's folder, so text/c0.xhtml there is the
        // member OPS/text/c0.xhtml here. The title in the head is not part of the expected text.
        members.append({QStringLiteral("OPS/text/c%1.xhtml").arg(i),
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title>"
                        "</head><body>" + chapters.at(i) + "</body></html>",
                        false});
    }
    members.append({QStringLiteral("OPS/book.opf"),
                    "<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\"><manifest>" +
                        manifest + "</manifest><spine>" + spine + "</spine></package>",
                    false});
    QString reason;
    const std::optional<documents::DocumentText> read = documents::readEpub(fuzz::zipped(members), &reason);
    FUZZ_CHECK(read.has_value());
    // The expected list is flat and knows nothing of chapters, so a chapter boundary must read
    // like the boundary between two paragraphs of one chapter.
    FUZZ_CHECK(read->text == fuzz::expectedText(expected));
    return 0;
}
