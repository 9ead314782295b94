// The PDF reader, through its library. Any bytes are read or refused without a crash. And a
// PDF written here, paragraphs of words set line by line with a blank line's gap between them,
// reads back as exactly those paragraphs.
#include "FuzzCheck.h"

#include "documents/PdfReader.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace sorvane;

namespace {

// A one-page PDF of lines (nullopt: a gap), in the standard Helvetica.
QByteArray pdfOf(const QList<std::optional<QByteArray>> &lines)
{
    QByteArray content = "BT /F1 12 Tf 14 TL 72 780 Td\n";
    for (const std::optional<QByteArray> &line : lines)
        content += line ? "(" + *line + ") Tj T*\n" : QByteArray("T*\n");
    content += "ET\n";
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream"};
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    if (in.ConsumeBool()) {
        const std::vector<uint8_t> raw = in.ConsumeRemainingBytes<uint8_t>();
        QString reason;
        const auto read = documents::readPdf(QByteArray(reinterpret_cast<const char *>(raw.data()), qsizetype(raw.size())), &reason);
        FUZZ_CHECK(read.has_value() || !reason.isEmpty());
        return 0;
    }
    QStringList paragraphs;
    QList<std::optional<QByteArray>> lines;
    // At most 52 lines, 14 points apart from 780 down: all on the page.
    const int count = in.ConsumeIntegralInRange(1, 4);
    for (int p = 0; p < count; ++p) {
        QStringList words;
        QByteArray line;
        const int n = in.ConsumeIntegralInRange(1, 12);
        for (int w = 0; w < n; ++w) {
            QByteArray word;
            const int letters = in.ConsumeIntegralInRange(1, 9);
            for (int l = 0; l < letters; ++l)
                word += char('a' + in.ConsumeIntegralInRange(0, 25));
            if (w == 0)
                word[0] = char(word[0] - 'a' + 'A');
            if (w == n - 1)
                word += '.';
            words.append(QString::fromLatin1(word));
            // Lines stay within the page's width.
            if (line.size() + word.size() > 40) {
                lines.append(line);
                line.clear();
            }
            line += (line.isEmpty() ? QByteArray() : QByteArray(" ")) + word;
            if (w < n - 1 && in.ConsumeIntegralInRange(0, 4) == 0) {
                lines.append(line);
                line.clear();
            }
        }
        lines.append(line);
        lines.append(std::nullopt);
        paragraphs.append(words.join(u' '));
    }
    QString reason;
    const QByteArray pdf = pdfOf(lines);
    // FUZZ_DEBUG=file keeps the PDF of a finding, to look at with other tools.
    if (const char *keep = std::getenv("FUZZ_DEBUG")) {
        if (FILE *out = std::fopen(keep, "wb")) {
            std::fwrite(pdf.constData(), 1, size_t(pdf.size()), out);
            std::fclose(out);
        }
    }
    const std::optional<documents::DocumentText> read = documents::readPdf(pdf, &reason);
    FUZZ_CHECK(read.has_value());
    FUZZ_CHECK(read->text == paragraphs.join(QStringLiteral("\n\n")));
    return 0;
}
