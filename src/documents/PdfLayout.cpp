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

struct Column
{
    double left = 0;
    double right = 0;
    int lines = 0;
};

// The edges of each of the library's blocks: those of its widest lines.
QHash<int, Column> blockColumns(const QList<PdfLine> &lines)
{
    QHash<int, Column> columns;
    for (const PdfLine &line : lines) {
        const auto it = columns.find(line.block);
        if (it == columns.end()) {
            columns.insert(line.block, Column{line.left, line.right, 1});
        } else {
            it->left = qMin(it->left, line.left);
            it->right = qMax(it->right, line.right);
            ++it->lines;
        }
    }
    return columns;
}

// A list's item: a bullet or a dash, or a number or a letter followed by "." or ")", then a blank.
bool opensListItem(const QString &text)
{
    static const QString bullets = QStringLiteral("\u2022\u25E6\u25AA\u2023\u25CF\u25CB\u25A0\u2013\u2014-*");
    if (text.isEmpty())
        return false;
    if (bullets.contains(text.front()))
        return text.size() == 1 || text.at(1).isSpace();
    qsizetype i = 0;
    while (i < text.size() && i < 4 && text.at(i).isLetterOrNumber())
        ++i;
    return i > 0 && i + 1 < text.size() && (text.at(i) == u'.' || text.at(i) == u')') &&
           text.at(i + 1).isSpace();
}

// Pieces of one line that the library read apart, set on the same line by a wide gap (a tab
// stop, a table's cells, a note's number), made one line again: a tab where the gap is wider
// than the line is high, a space where it is narrower.
QList<PdfLine> visualLines(const QList<PdfLine> &lines, double height)
{
    QList<PdfLine> joined;
    joined.reserve(lines.size());
    for (const PdfLine &line : lines) {
        if (!joined.isEmpty()) {
            PdfLine &row = joined.last();
            if (row.right > row.left && line.left >= row.right - height * 0.1 &&
                qAbs(line.bottom - row.bottom) < height * 0.25 && qAbs(line.top - row.top) < height * 0.5) {
                row.text = row.text.trimmed() + (line.left - row.right > height ? u'\t' : u' ') +
                           line.text.trimmed();
                row.right = qMax(row.right, line.right);
                row.top = qMin(row.top, line.top);
                row.bottom = qMax(row.bottom, line.bottom);
                continue;
            }
        }
        joined.append(line);
    }
    return joined;
}

// The marks of notes in the page's text: the numbers n of "[n]".
QSet<QString> noteMarks(const QList<PdfLine> &lines)
{
    QSet<QString> marks;
    for (const PdfLine &line : lines) {
        for (qsizetype open = line.text.indexOf(u'['); open >= 0; open = line.text.indexOf(u'[', open + 1)) {
            qsizetype close = open + 1;
            while (close < line.text.size() && close - open <= 3 && line.text.at(close).isDigit())
                ++close;
            if (close > open + 1 && close < line.text.size() && line.text.at(close) == u']')
                marks.insert(line.text.mid(open + 1, close - open - 1));
        }
    }
    return marks;
}

// The number that opens a note's line ("1 Vent…", "1. Vent…"), when it is one of the marks.
QString opensNote(const QString &text, const QSet<QString> &marks)
{
    qsizetype digits = 0;
    while (digits < text.size() && digits < 4 && text.at(digits).isDigit())
        ++digits;
    if (digits == 0 || digits == text.size() || text.at(digits).isLetterOrNumber())
        return QString();
    const QString number = text.left(digits);
    return marks.contains(number) ? number : QString();
}

// Takes the footnotes out of the page's lines and gives them as "[1] Their text.": in the lower
// half of the page, set smaller than the page's text, each opened by the number of a mark the
// page's text holds, going on over the small lines that follow it.
QStringList takeNotes(QList<PdfLine> &lines, double pageHeight, double height)
{
    QStringList notes;
    if (pageHeight <= 0)
        return notes;
    const QSet<QString> marks = noteMarks(lines);
    if (marks.isEmpty())
        return notes;
    QList<PdfLine> body;
    bool inNote = false;
    for (const PdfLine &line : lines) {
        const QString text = line.text.trimmed();
        const bool small = line.bottom - line.top < height * 0.95 && line.top > pageHeight / 2;
        const QString number = small ? opensNote(text, marks) : QString();
        if (!number.isEmpty()) {
            qsizetype from = number.size();
            while (from < text.size() &&
                   (text.at(from).isSpace() || text.at(from) == u'.' || text.at(from) == u')'))
                ++from;
            notes.append(QLatin1Char('[') + number + QStringLiteral("] ") + text.mid(from));
            inNote = true;
        } else if (inNote && small) {
            joinLine(notes.last(), text);
        } else {
            inNote = false;
            body.append(line);
        }
    }
    lines = body;
    return notes;
}

// Whether the line was ended where its column had room for the next line's first word: ended on
// purpose, what follows starts a paragraph, unless it goes on in lower case (a line broken inside
// the paragraph). So that text wrapped by its count of letters rather than by their widths does
// not cut its paragraphs, the line must also stop short of two thirds of the column, or of three
// quarters when it ends a sentence or a list's item follows.
bool endedOnPurpose(const PdfLine &line, const Column &column, const PdfLine &next, double height)
{
    const double left = qMin(column.left, line.left);
    const double right = qMax(column.right, line.right);
    if (line.right <= line.left || next.firstWord <= 0 || next.text.front().isLower() ||
        line.right + next.firstWord + height * 0.5 > right)
        return false;
    const double share = endsSentence(line.text.trimmed()) || opensListItem(next.text) ? 0.75 : 2.0 / 3;
    return line.right - left < (right - left) * share;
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
    // The last line of the page before, its column and the height of its lines.
    PdfLine last;
    Column lastColumn;
    double lastHeight = 1;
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

        const QHash<int, Column> columns = blockColumns(lines);
        lines = visualLines(lines, height);
        for (const QString &note : takeNotes(lines, page.height, height))
            out.addNote(note);
        if (lines.isEmpty())
            continue;

        // A paragraph left open at the end of the page goes on when the next page goes on with it:
        // in lower case without a sentence's end, or with a capital after a line that ran to its
        // column's end without ending a sentence (a name that starts the page). Where the
        // column's end is not known (no right edges, a block of one line), a capital closes it.
        const PdfLine &first = lines.first();
        if (!paragraph.isEmpty() && !hyphenated(paragraph, first.text)) {
            const bool ends = endsSentence(paragraph);
            const bool lower = first.text.front().isLower();
            bool closes = ends || !lower;
            if (!ends && !lower && last.right > last.left && lastColumn.lines > 1)
                closes = endedOnPurpose(last, lastColumn, first, lastHeight);
            if (closes) {
                out.addParagraph(paragraph);
                paragraph.clear();
            }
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
                // A blank line's worth of gap, a jump up (the next column), or text the library
                // does not see running on from the line before, ends the paragraph.
                starts =
                    gap > height * 0.8 || line.top < before.top - height * 0.5 || line.flow != before.flow;
                if (!starts && endedOnPurpose(before, columns.value(before.block), line, height))
                    starts = true;
                // Paragraphs marked by their first line's indent alone: a line set in by about an
                // em or more (not a centred or far-off line), after a line that ends a sentence,
                // so a list's hanging indent does not cut its items. A set-in line under another
                // that began a paragraph the same way is one more one-line paragraph.
                const double shift = line.left - before.left;
                if (endsSentence(before.text.trimmed()) && ((shift >= height * 0.8 && shift <= height * 6) ||
                                                            (setIn && qAbs(shift) < height * 0.25)))
                    starts = indented = true;
            }
            if (starts) {
                out.addParagraph(paragraph);
                paragraph.clear();
            }
            setIn = indented;
            joinLine(paragraph, line.text.trimmed());
        }
        last = lines.last();
        lastColumn = columns.value(last.block);
        lastHeight = height;
        if (out.tooLong())
            break;
    }
    out.addParagraph(paragraph);
    return out.finish(Kind::Pdf, int(pages.size()));
}

} // namespace sorvane::documents
