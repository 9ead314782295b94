#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// What makes a block's translation suspect, each a rule of its own. The rules read the block as
// it was cut and the translation as the result holds it, line breaks as CR LF.
namespace sorvane::review {

enum class Check : int
{
    Missing,      // no translation, or an empty one
    Untranslated, // the block itself, for a block of more than three words
    Numbers,      // not the same numbers
    LostSentence, // fewer sentence ends than the block
    Length,       // far shorter or longer than the block
    Paragraphs,   // not the same paragraph breaks
    Pairing,      // quotes or brackets opened and closed otherwise than in the block
    Spacing,      // a double space, a space before a comma, a missing no-break space in French
};
inline constexpr int kCheckCount = 8;

/// One bit per check, `1 << int(check)`.
using CheckFlags = quint16;
constexpr CheckFlags flagOf(Check check)
{
    return CheckFlags(1u << int(check));
}

struct CheckLimits
{
    /// The translation's length over the block's, in percent.
    int ratioMin = 50;
    int ratioMax = 200;
    /// The translation is French: its typography is checked.
    bool frenchTarget = true;
};

/// Blocks shorter than this (blanks aside) are too short for their length to tell anything.
inline constexpr qsizetype kShortestMeasuredBlock = 20;

bool translationMissing(QStringView block, QStringView translation);
bool leftUntranslated(QStringView block, QStringView translation);
bool numbersDiffer(QStringView block, QStringView translation);
bool sentenceLost(QStringView block, QStringView translation);
bool lengthOutOfBounds(QStringView block, QStringView translation, int ratioMin, int ratioMax);
bool paragraphsDiffer(QStringView block, QStringView translation);
bool pairingDiffers(QStringView block, QStringView translation);
bool spacingWrong(QStringView translation, bool french);

/// The numbers of a text, each as its digits alone without leading zeros ("1,5" and "1.5" give
/// "15", "10 000" gives "10000"), sorted: two texts have the same numbers when these are equal.
QStringList numbersOf(QStringView text);
/// Words: runs of characters between blanks that hold a letter or a digit.
qsizetype wordCount(QStringView text);
/// Sentence ends: a run of . ? ! … followed, past closing quotes and brackets, by a blank or the end.
qsizetype sentenceEnds(QStringView text);
/// Paragraph breaks: runs of line breaks (blank lines and blanks between them count once).
qsizetype paragraphBreaks(QStringView text);

/// Every check at once. A blank block is never suspect; a translation missing or left as its
/// block says that alone, the other rules telling nothing more then. `answered`: a translation
/// came for the block.
CheckFlags checkPair(QStringView block, QStringView translation, bool answered, const CheckLimits &limits);

/// The short French reason shown for a check: "Phrase perdue ?", "Nombres différents"…
QString reasonOf(Check check);
/// The reasons of all the flags, in the checks' order, joined by ", ".
QString reasonsOf(CheckFlags flags);

} // namespace sorvane::review
