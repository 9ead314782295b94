#include "documents/PdfReader.h"

#include "documents/PdfLayout.h"

// The library's own text classes: they give each line of the page with its words and places as
// they lie in the library's memory. Its Qt binding copies every word into an object of its own
// (a string, a box for each letter, a map of which word follows which) and then frees them,
// which made a long document take nearly half as long again as the library's page text alone.
#include <ErrorCodes.h>
#include <GlobalParams.h>
#include <PDFDoc.h>
#include <Page.h>
#include <Stream.h>
#include <TextOutputDev.h>

#include <mutex>

namespace sorvane::documents {

namespace {

void quiet(ErrorCategory, Goffset, const char *) {}

// The library's settings live as long as the process; its messages about damaged files are
// not ours to print.
void startLibrary()
{
    static GlobalParamsIniter initer(quiet);
    static std::once_flag once;
    // Set again in case another user of the library started it first.
    std::call_once(once, [] { setErrorCallback(quiet); });
}

// A word's letters: code points past Unicode are dropped, as the library's own text drops them;
// so is a NUL, and a lone surrogate reads as the replacement character.
void appendWord(QString &text, const TextWord &word)
{
    for (int i = 0; i < word.getLength(); ++i) {
        const Unicode u = *word.getChar(i);
        if (u == 0 || u > 0x10FFFF)
            continue;
        if (u >= 0xD800 && u <= 0xDFFF)
            text += QChar(QChar::ReplacementCharacter);
        else if (u < 0x10000)
            text += QChar(char16_t(u));
        else {
            const QChar pair[2] = {QChar(QChar::highSurrogate(u)), QChar(QChar::lowSurrogate(u))};
            text.append(pair, 2);
        }
    }
}

// A note's mark set above the line in a smaller size: a number of one to three digits.
bool raisedMark(const TextWord &word, double size, double baseline)
{
    if (word.getLength() < 1 || word.getLength() > 3 || word.getFontSize() > size * 0.8 ||
        word.getBaseline() > baseline - size * 0.15)
        return false;
    for (int i = 0; i < word.getLength(); ++i) {
        const Unicode u = *word.getChar(i);
        if (u < '0' || u > '9')
            return false;
    }
    return true;
}

// The page's lines in the library's reading order (flow by flow, block by block), each word with
// a space where the library saw one, a note's mark as "[1]".
QList<PdfLine> pageLines(const TextFlow *flows)
{
    QList<PdfLine> lines;
    // Each line is built in one buffer and kept in a string of its exact size.
    QString text;
    int flowIndex = 0;
    int blockIndex = 0;
    for (const TextFlow *flow = flows; flow; flow = flow->getNext(), ++flowIndex) {
        for (const TextBlock *block = flow->getBlocks(); block; block = block->getNext(), ++blockIndex) {
            for (const TextLine *line = block->getLines(); line; line = line->getNext()) {
                const TextWord *word = line->getWords();
                if (!word)
                    continue;
                // The line's own size and baseline: those of its largest letters.
                double size = 0;
                double baseline = 0;
                for (const TextWord *w = word; w; w = w->getNext()) {
                    if (w->getFontSize() > size) {
                        size = w->getFontSize();
                        baseline = w->getBaseline();
                    }
                }
                double left = 0, top = 0, right = 0, bottom = 0;
                word->getBBox(&left, &top, &right, &bottom);
                PdfLine kept{QString(), left, top, bottom, right, right - left, blockIndex, flowIndex};
                text.truncate(0);
                double previousRight = 0;
                for (bool first = true; word; word = word->getNext(), first = false) {
                    double wordLeft = 0, wordTop = 0, wordRight = 0, wordBottom = 0;
                    word->getBBox(&wordLeft, &wordTop, &wordRight, &wordBottom);
                    // The library may say no space follows a word set apart from the next by a gap.
                    if (!first && !text.endsWith(u' ') &&
                        wordLeft - previousRight > (wordBottom - wordTop) * 0.1)
                        text += u' ';
                    const bool mark = !first && raisedMark(*word, size, baseline);
                    if (mark)
                        text += u'[';
                    appendWord(text, *word);
                    if (mark)
                        text += u']';
                    if (word->hasSpaceAfter())
                        text += u' ';
                    kept.top = qMin(kept.top, wordTop);
                    kept.bottom = qMax(kept.bottom, wordBottom);
                    kept.right = qMax(kept.right, wordRight);
                    previousRight = wordRight;
                }
                kept.text = QString(text.constData(), text.size());
                lines.append(std::move(kept));
            }
        }
    }
    return lines;
}

// The page's height as it is shown: a page turned a quarter has its width for height.
double shownHeight(Page &page)
{
    const int rotation = page.getRotate();
    return rotation == 90 || rotation == 270 ? page.getCropWidth() : page.getCropHeight();
}

} // namespace

std::optional<DocumentText> readPdf(const QByteArray &bytes, QString *reason, const PagesRead &pagesRead)
{
    startLibrary();
    // The stream reads the bytes in place; the document owns the stream, the caller the bytes.
    PDFDoc doc(new MemStream(bytes.constData(), 0, bytes.size(), Object(objNull)));
    if (!doc.isOk()) {
        if (doc.getErrorCode() == errEncrypted)
            *reason = QStringLiteral("Le PDF est protégé par un mot de passe : il ne peut pas être lu.");
        else
            *reason = damagedReason(QStringLiteral("PDF illisible"));
        return std::nullopt;
    }
    const int count = doc.getNumPages();
    if (count > kMaxPdfPages) {
        *reason = QStringLiteral("Le PDF a %1 pages ; au-delà de %2, il n'est pas lu.")
                      .arg(count)
                      .arg(kMaxPdfPages);
        return std::nullopt;
    }
    if (count <= 0) {
        *reason = damagedReason(QStringLiteral("le PDF n'a aucune page"));
        return std::nullopt;
    }
    QList<PdfPage> pages;
    pages.reserve(count);
    qsizetype characters = 0;
    for (int i = 0; i < count; ++i) {
        PdfPage page;
        if (Page *p = doc.getPage(i + 1)) {
            page.height = shownHeight(*p);
            // Upright, at the library's own scale (points), the whole page with its cropped-off
            // parts, as the library's word list reads it.
            TextOutputDev device(nullptr, false, 0, false, false);
            doc.displayPageSlice(&device, i + 1, 72, 72, 0, false, false, false, -1, -1, -1, -1);
            page.lines = pageLines(device.getFlows());
        }
        for (const PdfLine &line : page.lines)
            characters += line.text.size() + 1;
        if (characters > kMaxTextCharacters)
            return refusedAsTooLong(reason);
        pages.append(std::move(page));
        if (pagesRead)
            pagesRead(i + 1, count);
    }
    if (!hasText(pages)) {
        *reason = QStringLiteral("Le PDF ne contient pas de texte (c'est sans doute une image numérisée) : "
                                 "il faut d'abord le passer à la reconnaissance de caractères.");
        return std::nullopt;
    }
    return pdfText(pages);
}

} // namespace sorvane::documents
