/*
 * Each rule compares a block with its translation, or looks at the translation alone, by scanning
 * for something countable: numbers, sentence ends, paragraph breaks, open quotes. checkPair runs
 * them in an order that matters, stopping at a missing or copied translation and otherwise
 * gathering one bit per failed rule; reasonsOf turns those bits into the text shown. Nothing is
 * kept between calls, so a pair can be checked again whenever its translation changes.
 */
#include "review/PairChecks.h"

#include "cutting/BlockSpacing.h"

#include <algorithm>

namespace sorvane::review {

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n' || c == u'\u2029' || c == u'\u2028';
}

bool isBlank(QChar c)
{
    return c.isSpace();
}

// Spaces that may stand inside a number: no-break, narrow no-break, thin and figure spaces.
bool isNumberSpace(QChar c)
{
    return c == u'\u00A0' || c == u'\u202F' || c == u'\u2009' || c == u'\u2007';
}

// Unlike isNumberSpace, leaves out thin and figure spaces: before a French mark they count as
// wrong.
bool isNoBreakSpace(QChar c)
{
    return c == u'\u00A0' || c == u'\u202F';
}

bool isSentenceMark(QChar c)
{
    return c == u'.' || c == u'?' || c == u'!' || c == u'\u2026';
}

bool isClosing(QChar c)
{
    return c == u'»' || c == u'”' || c == u'’' || c == u'"' || c == u'\'' || c == u')' || c == u']' ||
           c == u'}';
}

qsizetype digitsFrom(QStringView text, qsizetype i)
{
    qsizetype end = i;
    while (end < text.size() && text[end].isDigit())
        ++end;
    return end - i;
}

QStringView trimmed(QStringView text)
{
    return text.trimmed();
}

} // namespace

bool translationMissing(QStringView block, QStringView translation)
{
    return !trimmed(block).isEmpty() && trimmed(translation).isEmpty();
}

qsizetype wordCount(QStringView text)
{
    qsizetype words = 0;
    bool inWord = false;
    bool counted = false;
    for (const QChar c : text) {
        if (isBlank(c)) {
            inWord = false;
            continue;
        }
        if (!inWord) {
            inWord = true;
            counted = false;
        }
        // A word counts at its first letter or digit, so a mark standing alone adds nothing: "Quoi
        // ? Non !" gives 2.
        if (!counted && c.isLetterOrNumber()) {
            ++words;
            counted = true;
        }
    }
    return words;
}

// Blocks of up to three words are let through, because names, figures and headings may rightly
// read the same in both languages.
bool leftUntranslated(QStringView block, QStringView translation)
{
    return wordCount(block) > 3 && cutting::sameTextAsBlock(translation, block);
}

QStringList numbersOf(QStringView text)
{
    QStringList numbers;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!text[i].isDigit()) {
            ++i;
            continue;
        }
        QString digits;
        qsizetype run = digitsFrom(text, i);
        digits += text.sliced(i, run);
        i += run;
        // The groups of one number: after a decimal mark or a space that can stand in a number,
        // and after a plain space only before a group of three (a thousands separator).
        while (i + 1 < text.size() && text[i + 1].isDigit()) {
            const QChar separator = text[i];
            const qsizetype next = digitsFrom(text, i + 1);
            // `run` is the length of the last group read. "12 345,50" joins 345 because 12 has at
            // most three digits and 345 exactly three, then 50 after the comma, giving "1234550".
            // In "2024 120" the first group has four digits, so two numbers come out.
            const bool joins = separator == u'.' || separator == u',' || isNumberSpace(separator) ||
                               (separator == u' ' && next == 3 && run <= 3);
            if (!joins)
                break;
            digits += text.sliced(i + 1, next);
            run = next;
            i += 1 + next;
        }
        // Stops one digit short of the end so that a zero survives: "007" gives "7", "000" gives
        // "0".
        qsizetype zeros = 0;
        while (zeros + 1 < digits.size() && digits[zeros] == u'0')
            ++zeros;
        numbers.append(digits.mid(zeros));
    }
    // The sort is by text, not by value; it only has to be the same on both sides, so that a
    // translation may reorder its numbers. Repeats are kept: a number used twice must come back
    // twice.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

bool numbersDiffer(QStringView block, QStringView translation)
{
    return numbersOf(block) != numbersOf(translation);
}

qsizetype sentenceEnds(QStringView text)
{
    qsizetype ends = 0;
    // A run of marks with no word before it since the last end ends nothing ("?!", " ... ").
    bool words = false;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isSentenceMark(text[i])) {
            words = words || text[i].isLetterOrNumber();
            ++i;
            continue;
        }
        while (i < text.size() && isSentenceMark(text[i]))
            ++i;
        qsizetype j = i;
        while (j < text.size() && isClosing(text[j]))
            ++j;
        // In "3.14" the point is followed by a digit, so nothing ends and `words` stays set for
        // the mark that does end the sentence. After "Stop!" in quotes, the closing quote is
        // passed over first and the blank behind it makes the end count.
        if (words && (j == text.size() || isBlank(text[j]))) {
            ++ends;
            words = false;
        }
        i = j;
    }
    return ends;
}

// Only a loss is flagged: a translation may split one sentence into two.
bool sentenceLost(QStringView block, QStringView translation)
{
    return sentenceEnds(translation) < sentenceEnds(block);
}

bool lengthOutOfBounds(QStringView block, QStringView translation, int ratioMin, int ratioMax)
{
    const qsizetype b = trimmed(block).size();
    const qsizetype t = trimmed(translation).size();
    // An empty translation is left to the missing check. The minimum length also keeps the
    // division below from a zero divisor.
    if (b < kShortestMeasuredBlock || t == 0)
        return false;
    // Whole percents, rounded down: a block of 40 characters translated in 90 gives 225, outside
    // the default 50 to 200, while 80 gives 200 and still passes.
    const qint64 ratio = qint64(t) * 100 / b;
    return ratio < ratioMin || ratio > ratioMax;
}

qsizetype paragraphBreaks(QStringView text)
{
    qsizetype breaks = 0;
    bool inRun = false;
    for (const QChar c : text) {
        if (isLineBreak(c)) {
            if (!inRun)
                ++breaks;
            inRun = true;
        } else if (!isBlank(c)) {
            // Blanks leave the run open, so CR LF, a space and CR LF again make one break; only a
            // visible character closes it.
            inRun = false;
        }
    }
    return breaks;
}

bool paragraphsDiffer(QStringView block, QStringView translation)
{
    return paragraphBreaks(block) != paragraphBreaks(translation);
}

namespace {

// How many more openings than closings of each kind: quotes of any style together, since a
// translation may change their style; round, square and curly brackets; the straight double
// quote by its count's parity.
struct Pairing
{
    int quotes = 0;
    int round = 0;
    int square = 0;
    int curly = 0;
    int straight = 0;

    friend bool operator==(const Pairing &, const Pairing &) = default;
};

// Net counts only, whatever the order: « a » and “a” both give 0 quotes, and "a" flips `straight`
// twice, back to 0, so a change of style compares equal. A lone « gives 1. Single quotes are not
// counted, as an apostrophe is the same character.
Pairing pairingOf(QStringView text)
{
    Pairing p;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'«':
        case u'“':
        case u'„':
            ++p.quotes;
            break;
        case u'»':
        case u'”':
            --p.quotes;
            break;
        case u'(':
            ++p.round;
            break;
        case u')':
            --p.round;
            break;
        case u'[':
            ++p.square;
            break;
        case u']':
            --p.square;
            break;
        case u'{':
            ++p.curly;
            break;
        case u'}':
            --p.curly;
            break;
        case u'"':
            p.straight ^= 1;
            break;
        default:
            break;
        }
    }
    return p;
}

} // namespace

bool pairingDiffers(QStringView block, QStringView translation)
{
    // A block cut inside a quotation holds only one of its marks: the translation must too.
    return !(pairingOf(block) == pairingOf(translation));
}

bool spacingWrong(QStringView text, bool french)
{
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar before = text[i - 1];
        // Two spaces between words; a line's indent or its end are the layout's business.
        if (c == u' ' && before == u' ') {
            // Widens to the whole run of spaces, from text[from] up to but not including text[to].
            // The run is wrong only with text on both sides of it in the same line.
            qsizetype from = i - 1;
            while (from > 0 && text[from - 1] == u' ')
                --from;
            qsizetype to = i;
            while (to < text.size() && text[to] == u' ')
                ++to;
            if (from > 0 && !isLineBreak(text[from - 1]) && to < text.size() && !isLineBreak(text[to]))
                return true;
            i = to;
            continue;
        }
        if (c == u',' && (before == u' ' || isNoBreakSpace(before)))
            return true;
        if (!french)
            continue;
        // From here the mark must follow a no-break space: "Quoi?" and "Quoi ?" with a plain space
        // both reach the final return, unless an exception below applies.
        if (c != u';' && c != u':' && c != u'!' && c != u'?' && c != u'»')
            continue;
        if (isNoBreakSpace(before) || isLineBreak(before))
            continue;
        // "?!", "!!!": the marks of one ending stand together.
        if ((c == u'!' || c == u'?') && (before == u'!' || before == u'?'))
            continue;
        // Hours and ratios ("10:30"), and addresses ("https://").
        if (c == u':' && before.isDigit() && i + 1 < text.size() && text[i + 1].isDigit())
            continue;
        if (c == u':' && text.sliced(i + 1).startsWith(u"//"))
            continue;
        return true;
    }
    return false;
}

// The early returns keep one cause from showing up as several: an empty translation would also
// differ in its numbers, sentences and paragraphs.
CheckFlags checkPair(QStringView block, QStringView translation, bool answered, const CheckLimits &limits)
{
    if (trimmed(block).isEmpty())
        return 0;
    if (!answered || translationMissing(block, translation))
        return flagOf(Check::Missing);
    if (leftUntranslated(block, translation))
        return flagOf(Check::Untranslated);
    CheckFlags flags = 0;
    if (numbersDiffer(block, translation))
        flags |= flagOf(Check::Numbers);
    if (sentenceLost(block, translation))
        flags |= flagOf(Check::LostSentence);
    if (lengthOutOfBounds(block, translation, limits.ratioMin, limits.ratioMax))
        flags |= flagOf(Check::Length);
    if (paragraphsDiffer(block, translation))
        flags |= flagOf(Check::Paragraphs);
    if (pairingDiffers(block, translation))
        flags |= flagOf(Check::Pairing);
    if (spacingWrong(translation, limits.frenchTarget))
        flags |= flagOf(Check::Spacing);
    return flags;
}

QString reasonOf(Check check)
{
    switch (check) {
    case Check::Missing:
        return QStringLiteral("Traduction manquante");
    case Check::Untranslated:
        return QStringLiteral("Non traduit");
    case Check::Numbers:
        return QStringLiteral("Nombres différents");
    case Check::LostSentence:
        return QStringLiteral("Phrase perdue ?");
    case Check::Length:
        return QStringLiteral("Longueur anormale");
    case Check::Paragraphs:
        return QStringLiteral("Paragraphes différents");
    case Check::Pairing:
        return QStringLiteral("Guillemets ou parenthèses");
    case Check::Spacing:
        return QStringLiteral("Espaces");
    }
    return {};
}

// Walks the bits from the lowest, so Numbers (4) with Length (16) gives "Nombres différents,
// Longueur anormale"; no flags give an empty string. A new check is listed only once kCheckCount
// covers it.
QString reasonsOf(CheckFlags flags)
{
    QStringList reasons;
    for (int i = 0; i < kCheckCount; ++i) {
        if (flags & flagOf(Check(i)))
            reasons << reasonOf(Check(i));
    }
    return reasons.join(QStringLiteral(", "));
}

} // namespace sorvane::review
