/*
 * Finds the words to check by splitting a text twice: checkableWords() cuts it at blanks and drops
 * the chunks that are addresses, then scanChunk() picks the words out of each remaining chunk.
 * Spans count from the start of the whole text, in rising order, and two of them never touch.
 * checkableWordAt() relies on that order to stop early.
 */
#include "spelling/WordScan.h"

namespace sorvane::spelling {

namespace {

// Marks count as letters so that an accent written as a separate combining character does not
// split its word.
bool isWordLetter(QChar c)
{
    return c.isLetter() || c.isMark();
}

// Joins two letters into one word: the apostrophes of elisions, the hyphens of compounds.
bool isJoiner(QChar c)
{
    return c == u'\'' || c == u'\u2019' || c == u'-' || c == u'\u2011';
}

bool isBlank(QChar c)
{
    return c.isSpace();
}

// A web or mail address is no sentence: none of its parts is checked.
bool isAddress(QStringView chunk)
{
    return chunk.contains(u"://") || chunk.contains(u'@') || chunk.startsWith(u"www.", Qt::CaseInsensitive);
}

bool allCapitals(QStringView word)
{
    bool letters = false;
    for (const QChar c : word) {
        if (c.isLetter()) {
            if (!c.isUpper())
                return false;
            letters = true;
        }
    }
    return letters;
}

// A joiner counts only between two letters: "dit-" gives "dit", and "avant--garde" gives "avant"
// and "garde".
void scanChunk(QStringView text, qsizetype from, qsizetype to, QList<WordSpan> &out)
{
    qsizetype i = from;
    while (i < to) {
        if (!isWordLetter(text[i])) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < to) {
            if (isWordLetter(text[end])) {
                ++end;
            } else if (isJoiner(text[end]) && end + 1 < to && isWordLetter(text[end + 1])) {
                end += 2;
            } else {
                break;
            }
        }
        // Only the direct neighbours count: in "H2O" both letters touch the 2, but "mot-2" still
        // gives "mot".
        const bool touchesDigit = (i > from && text[i - 1].isDigit()) || (end < to && text[end].isDigit());
        const QStringView word = text.sliced(i, end - i);
        if (!touchesDigit && word.size() >= 2 && !allCapitals(word))
            out.append({i, end - i});
        i = end;
    }
}

} // namespace

QList<WordSpan> checkableWords(QStringView text)
{
    QList<WordSpan> words;
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size) {
        while (i < size && isBlank(text[i]))
            ++i;
        qsizetype end = i;
        while (end < size && !isBlank(text[end]))
            ++end;
        if (end > i && !isAddress(text.sliced(i, end - i)))
            scanChunk(text, i, end, words);
        i = end;
    }
    return words;
}

WordSpan checkableWordAt(QStringView text, qsizetype at)
{
    for (const WordSpan &span : checkableWords(text)) {
        // In "le mot", place 2 gives "le" and place 3 gives "mot".
        if (at >= span.start && at <= span.start + span.length)
            return span;
        if (span.start > at)
            break;
    }
    return {};
}

} // namespace sorvane::spelling
