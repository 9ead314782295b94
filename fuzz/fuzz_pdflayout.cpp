// The PDF layout: any lines are made into paragraphs without a crash. And paragraphs laid out
// as lines of words on pages, a blank line's gap between paragraphs or room at the end of their
// last line, a running head and a page number on every page, read back as exactly those
// paragraphs.
#include "FuzzCheck.h"

#include "documents/PdfLayout.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace sorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    if (in.ConsumeBool()) {
        QList<documents::PdfPage> pages(in.ConsumeIntegralInRange(0, 6));
        for (documents::PdfPage &page : pages) {
            page.height = in.ConsumeFloatingPointInRange(0.0, 2000.0);
            const int lines = in.ConsumeIntegralInRange(0, 20);
            for (int i = 0; i < lines; ++i) {
                const std::string text = in.ConsumeRandomLengthString(30);
                const double top = in.ConsumeFloatingPointInRange(-100.0, 2000.0);
                page.lines.append({QString::fromLatin1(text.data(), qsizetype(text.size())), 0, top,
                                   top + in.ConsumeFloatingPointInRange(0.0, 40.0)});
            }
        }
        const documents::DocumentText text = documents::pdfText(pages);
        FUZZ_CHECK(text.pages == pages.size());
        return 0;
    }
    // Words of letters, none ending a line with a hyphen; each paragraph starts a sentence.
    // Letters 6 points wide; a line breaks where the next word would pass 40 letters, or
    // anywhere before. Paragraphs are set apart by a blank line's gap, or by nothing when the
    // last line stops clearly short on its page, with room for the next paragraph's first word.
    QList<QStringList> paragraphLines;
    QStringList paragraphs;
    const int count = in.ConsumeIntegralInRange(1, 20);
    for (int p = 0; p < count; ++p) {
        const int words = in.ConsumeIntegralInRange(1, 30);
        QStringList all;
        QStringList lines;
        QString line;
        for (int w = 0; w < words; ++w) {
            QString word;
            const int letters = in.ConsumeIntegralInRange(1, 9);
            for (int l = 0; l < letters; ++l)
                word += QChar(u'a' + in.ConsumeIntegralInRange(0, 25));
            if (w == 0)
                word[0] = word[0].toUpper();
            if (w == words - 1)
                word += u'.';
            all.append(word);
            if (!line.isEmpty() &&
                (line.size() + 1 + word.size() > 40 || in.ConsumeIntegralInRange(0, 4) == 0))
                lines.append(std::exchange(line, QString()));
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
        lines.append(line);
        paragraphLines.append(lines);
        paragraphs.append(all.join(u' '));
    }
    // A new page when one is full (a line set back at the top of the same page would be the
    // next column), and three at least, so the running head is on most pages.
    QList<documents::PdfPage> pages(1);
    double top = 100;
    double pageRight = 0;
    const auto width = [](const QString &text) { return 6.0 * double(text.size()); };
    for (qsizetype p = 0; p < paragraphLines.size(); ++p) {
        for (const QString &line : paragraphLines.at(p)) {
            if (top > 700) {
                pages.append(documents::PdfPage());
                top = 100;
                pageRight = 0;
            }
            const double right = 72 + width(line);
            pages.last().lines.append({line, 72, top, top + 12, right, width(line.section(u' ', 0, 0))});
            pageRight = qMax(pageRight, right);
            top += 14;
        }
        if (p + 1 < paragraphLines.size()) {
            const double next = width(paragraphLines.at(p + 1).first().section(u' ', 0, 0));
            // Room for the next word, the line short of three quarters of the column.
            const double right = pages.last().lines.last().right;
            const bool room = right + next + 6 <= pageRight && right - 72 < (pageRight - 72) * 0.75;
            if (!room || in.ConsumeBool())
                top += 20; // a blank line's gap
        }
    }
    while (pages.size() < 3)
        pages.append(documents::PdfPage());
    for (qsizetype n = 0; n < pages.size(); ++n) {
        pages[n].height = 842;
        pages[n].lines.prepend({QStringLiteral("Titre courant"), 72, 30, 40});
        pages[n].lines.append({QString::number(n + 1), 300, 800, 810});
    }
    FUZZ_CHECK(documents::pdfText(pages).text == paragraphs.join(QStringLiteral("\n\n")));
    return 0;
}
