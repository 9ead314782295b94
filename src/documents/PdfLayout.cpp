#include "documents/PdfLayout.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace sorvane::documents {

namespace {

// The band at the top and bottom of a page where running heads and page numbers sit.
constexpr double kBand = 0.12;

bool inBand(const PdfLine &line, double height)
{
    return height > 0 && (line.bottom <= height * kBand || line.top >= height * (1 - kBand));
}

// A line's identity as a running head: its text with every digit alike, and its place.
QString headKey(const PdfLine &line)
{
    // A number of any length (page 9, page 10) reads as one mark.
    QString key;
    for (QChar c : line.text.simplified()) {
        if (!c.isDigit())
            key += c;
        else if (!key.endsWith(u'#'))
            key += u'#';
    }
    return key + QLatin1Char('@') + QString::number(qRound(line.top / 6));
}

bool endsSentence(const QString &text)
{
    static const QString ends = QStringLiteral(".!?:;\u00BB\"\u201D)");
    return !text.isEmpty() && ends.contains(text.back());
}

// A word cut at the line's end: a letter then a hyphen, the next line going on in lower case.
bool hyphenated(const QString &line, const QString &next)
{
    return line.size() >= 2 && (line.back() == u'-' || line.back() == QChar(0x00AD)) &&
           line.at(line.size() - 2).isLetter() && !next.isEmpty() && next.front().isLower();
}

void joinLine(QString &paragraph, const QString &line)
{
    if (paragraph.isEmpty()) {
        paragraph = line;
    } else if (hyphenated(paragraph, line)) {
        paragraph.chop(1);
        paragraph += line;
    } else {
        paragraph += u' ' + line;
    }
}

} // namespace

bool hasText(const QList<PdfPage> &pages)
{
    for (const PdfPage &page : pages) {
        for (const PdfLine &line : page.lines) {
            if (!line.text.trimmed().isEmpty())
                return true;
        }
    }
    return false;
}

DocumentText pdfText(const QList<PdfPage> &pages)
{
    // Running heads: the same text at the same place in the band of most pages.
    QSet<QString> heads;
    if (pages.size() >= 3) {
        QHash<QString, int> seen;
        for (const PdfPage &page : pages) {
            QSet<QString> onPage;
            for (const PdfLine &line : page.lines) {
                if (inBand(line, page.height))
                    onPage.insert(headKey(line));
            }
            for (const QString &key : onPage)
                ++seen[key];
        }
        for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
            if (it.value() * 2 > pages.size())
                heads.insert(it.key());
        }
    }

    TextBuilder out;
    QString paragraph;
    for (const PdfPage &page : pages) {
        QList<PdfLine> lines;
        for (const PdfLine &line : page.lines) {
            if (line.text.trimmed().isEmpty())
                continue;
            if (!heads.isEmpty() && inBand(line, page.height) && heads.contains(headKey(line)))
                continue;
            lines.append(line);
        }
        if (lines.isEmpty())
            continue;
        // The usual line height of the page measures the gaps.
        QList<double> heights;
        for (const PdfLine &line : lines)
            heights.append(line.bottom - line.top);
        std::sort(heights.begin(), heights.end());
        const double height = qMax(1.0, heights.at(heights.size() / 2));

        // A paragraph left open at the end of the page goes on when the next page goes on with it.
        if (!paragraph.isEmpty() && (endsSentence(paragraph) || !lines.first().text.front().isLower()) &&
            !hyphenated(paragraph, lines.first().text)) {
            out.addParagraph(paragraph);
            paragraph.clear();
        }
        // Whether the line just placed began a paragraph by being set in.
        bool setIn = false;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const PdfLine &line = lines.at(i);
            bool starts = false;
            bool indented = false;
            if (i > 0) {
                const PdfLine &before = lines.at(i - 1);
                const double gap = line.top - before.bottom;
                // A blank line's worth of gap, or a jump up (the next column), ends the paragraph.
                starts = gap > height * 0.8 || line.top < before.top - height * 0.5;
                // Paragraphs marked by their first line's indent alone: a line set in by about an
                // em or more (not a centred or far-off line), after a line that ends a sentence,
                // so a list's hanging indent does not cut its items. A set-in line under another
                // that began a paragraph the same way is one more one-line paragraph.
                const double shift = line.left - before.left;
                if (!starts && endsSentence(before.text.trimmed()) &&
                    ((shift >= height * 0.8 && shift <= height * 6) || (setIn && qAbs(shift) < height * 0.25)))
                    starts = indented = true;
            }
            if (starts) {
                out.addParagraph(paragraph);
                paragraph.clear();
            }
            setIn = indented;
            joinLine(paragraph, line.text.trimmed());
        }
        if (out.tooLong())
            break;
    }
    out.addParagraph(paragraph);
    return out.finish(Kind::Pdf, int(pages.size()));
}

} // namespace sorvane::documents
