// The DOCX reader. Any bytes are read or refused without a crash. And a document written here,
// its paragraphs cut into runs in random ways, with hidden runs, deleted changes, comments and
// pictures between them, reads back as exactly its paragraphs, the text boxes some of them
// anchor read right after them.
#include "DocumentFuzz.h"
#include "FuzzCheck.h"

#include "documents/ZippedReaders.h"

using namespace sorvane;

namespace {

// The pieces are cut at random offsets, so one may begin or end with a blank: "ab cd" cut after 3
// characters gives "ab " and "cd". Without xml:space="preserve" that blank would not be sure to
// survive.
QByteArray run(const QString &text)
{
    return "<w:r><w:t xml:space=\"preserve\">" + fuzz::escaped(text) + "</w:t></w:r>";
}

// Something between runs that is no text of the paragraph.
QByteArray noText(FuzzedDataProvider &in)
{
    // Each choice closes the elements it opens, so it fits between any two runs. The words in the
    // hidden run and the deletion appear nowhere in the expected text, so a reader that let them
    // through would fail the final comparison.
    switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0:
        return "<w:r><w:rPr><w:vanish/></w:rPr><w:t>cach\xC3\xA9</w:t></w:r>";
    case 1:
        return "<w:del w:id=\"1\" w:author=\"a\"><w:r><w:delText>supprim\xC3\xA9</w:delText></w:r></w:del>";
    case 2:
        return "<w:commentRangeStart w:id=\"0\"/><w:r><w:commentReference w:id=\"0\"/></w:r>";
    case 3:
        return "<w:r><w:drawing><wp:inline xmlns:wp=\"urn:x\"><wp:docPr id=\"1\" name=\"image\" descr=\"image\"/>"
               "</wp:inline></w:drawing></w:r>";
    case 4:
        return "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> PAGE </w:instrText></w:r>";
    default:
        return "<w:bookmarkStart w:id=\"3\" w:name=\"x\"/><w:bookmarkEnd w:id=\"3\"/>";
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    // The first choice takes all the remaining bytes as the file itself; the other spends them on
    // building a document.
    if (in.ConsumeBool()) {
        const std::vector<uint8_t> raw = in.ConsumeRemainingBytes<uint8_t>();
        QString reason;
        const auto read = documents::readDocx(QByteArray(reinterpret_cast<const char *>(raw.data()), qsizetype(raw.size())), &reason);
        FUZZ_CHECK(read.has_value() || !reason.isEmpty());
        return 0;
    }
    const QStringList paragraphs = fuzz::paragraphsFrom(in);
    QStringList expected;
    QByteArray body;
    for (const QString &p : paragraphs) {
        body += "<w:p>";
        // Added before its runs are written, so the boxes met inside the paragraph land after it
        // in the expected list.
        expected.append(p);
        qsizetype at = 0;
        while (at < p.size()) {
            // At least one character is taken, so the loop ends. Once the input runs out the
            // provider returns the low bound: one-character runs, each followed by a noText()
            // piece and a box.
            const qsizetype n = in.ConsumeIntegralInRange<qsizetype>(1, p.size() - at);
            body += run(p.mid(at, n));
            if (in.ConsumeIntegralInRange(0, 3) == 0)
                body += noText(in);
            if (in.ConsumeIntegralInRange(0, 5) == 0) {
                // The paragraph is already counted: the first one's boxes are "zone 1", then "zone
                // 2". No two boxes share a number, so a swapped or repeated one shows.
                const QString boxed = QStringLiteral("zone %1").arg(expected.size());
                body += "<w:r><w:drawing><wp:anchor xmlns:wp=\"urn:x\"><w:txbxContent><w:p>" + run(boxed) +
                        "</w:p></w:txbxContent></wp:anchor></w:drawing></w:r>";
                expected.append(boxed);
            }
            at += n;
        }
        body += "</w:p>";
        // Nothing is added to the expected list for this empty paragraph.
        if (in.ConsumeIntegralInRange(0, 4) == 0)
            body += "<w:p/>";
    }
    const QByteArray document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
        body + "<w:sectPr/></w:body></w:document>";
    const QByteArray docx = fuzz::zipped({{QStringLiteral("[Content_Types].xml"), "<Types/>", false},
                                          {QStringLiteral("word/document.xml"), document, false}});
    QString reason;
    const std::optional<documents::DocumentText> read = documents::readDocx(docx, &reason);
    FUZZ_CHECK(read.has_value());
    FUZZ_CHECK(read->text == fuzz::expectedText(expected));
    return 0;
}
