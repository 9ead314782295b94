// The ODT reader. Any bytes are read or refused without a crash. And a document written here,
// its paragraphs cut into spans, each space written as ODF keeps spaces, with annotations,
// hidden text and tracked deletions between them, reads back as exactly its paragraphs.
#include "DocumentFuzz.h"
#include "FuzzCheck.h"

#include "documents/ZippedReaders.h"

using namespace sorvane;

namespace {

// ODF folds blanks in its XML: a space that counts is written as text:s.
QByteArray span(const QString &text)
{
    QByteArray out = "<text:span>";
    for (QChar c : text)
        out += c == u' ' ? QByteArray("<text:s/>") : fuzz::escaped(QString(c));
    return out + "</text:span>";
}

QByteArray noText(FuzzedDataProvider &in)
{
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return "<office:annotation><text:p>commentaire</text:p></office:annotation>";
    case 1:
        return "<text:hidden-text text:string-value=\"x\">cach\xC3\xA9</text:hidden-text>";
    case 2:
        return "<text:change text:change-id=\"c1\"/>";
    default:
        return "<text:bookmark text:name=\"b\"/>";
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    if (in.ConsumeBool()) {
        const std::vector<uint8_t> raw = in.ConsumeRemainingBytes<uint8_t>();
        QString reason;
        const auto read = documents::readOdt(QByteArray(reinterpret_cast<const char *>(raw.data()), qsizetype(raw.size())), &reason);
        FUZZ_CHECK(read.has_value() || !reason.isEmpty());
        return 0;
    }
    const QStringList paragraphs = fuzz::paragraphsFrom(in);
    QByteArray body = "<text:tracked-changes><text:changed-region text:id=\"c1\"><text:deletion>"
                      "<text:p>supprim\xC3\xA9</text:p></text:deletion></text:changed-region></text:tracked-changes>";
    for (const QString &p : paragraphs) {
        const bool heading = in.ConsumeBool();
        body += heading ? "<text:h>" : "<text:p>";
        qsizetype at = 0;
        while (at < p.size()) {
            const qsizetype n = in.ConsumeIntegralInRange<qsizetype>(1, p.size() - at);
            body += span(p.mid(at, n));
            if (in.ConsumeIntegralInRange(0, 3) == 0)
                body += noText(in);
            at += n;
        }
        body += heading ? "</text:h>" : "</text:p>";
    }
    const QByteArray content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:text>" +
        body + "</office:text></office:body></office:document-content>";
    const QByteArray odt = fuzz::zipped({{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text", true},
                                         {QStringLiteral("content.xml"), content, false}});
    QString reason;
    const std::optional<documents::DocumentText> read = documents::readOdt(odt, &reason);
    FUZZ_CHECK(read.has_value());
    FUZZ_CHECK(read->text == fuzz::expectedText(paragraphs));
    return 0;
}
