/*
 * Decides whether a clipboard's contents are the translation being waited for, and words the
 * refusal when they are not. judgeCopy gives the verdict for the automatic watch, copyRefusal
 * turns it into a status bar sentence, and pasteRefusal makes the shorter check for a paste by
 * hand. All are plain functions of their arguments, with no state kept between calls.
 */
#include "translation/CopiedText.h"

#include "cutting/BlockSpacing.h"

namespace sorvane::translation {

namespace {

constexpr qsizetype kLongestCopy = 1000000;
constexpr qsizetype kLengthFactor = 100;

QString noAnswer()
{
    return QStringLiteral("Le programme qui détient le presse-papiers ne répond pas : rien collé");
}

// Gives a view into the caller's text, without copying, so it lives no longer than that text. A
// text of blanks alone gives an empty view.
QStringView trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].isSpace())
        ++begin;
    while (end > begin && text[end - 1].isSpace())
        --end;
    return text.sliced(begin, end - begin);
}

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Steps over the line break at i, CR LF as one.
void skipLineBreak(QStringView text, qsizetype &i)
{
    // Only LF after CR is joined to it: "\n\r" counts as two breaks. The caller must be on a
    // break, as text[i] is read unchecked.
    const bool cr = text[i] == QLatin1Char('\r');
    ++i;
    if (cr && i < text.size() && text[i] == QLatin1Char('\n'))
        ++i;
}

} // namespace

qsizetype longestTranslation(qsizetype blockLength)
{
    // Comparing with the quotient keeps the product below the cap and from overflowing: 250
    // characters allow 25,000, 9,999 allow 999,900, and from 10,000 on it is 1,000,000.
    if (blockLength <= 0 || blockLength >= kLongestCopy / kLengthFactor)
        return kLongestCopy;
    return blockLength * kLengthFactor;
}

bool sameTranslation(QStringView copy, QStringView pasted)
{
    const QStringView a = trimmed(copy);
    const QStringView b = trimmed(pasted);
    // Two blank texts are the same; a blank one never equals one with content.
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && b.isEmpty();
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        // Each side moves by its own length of break, so "a\r\nb" and "a\nb" stay in step. A break
        // facing any other character falls to the comparison below and differs.
        if (isLineBreak(a[i]) && isLineBreak(b[j])) {
            skipLineBreak(a, i);
            skipLineBreak(b, j);
            continue;
        }
        if (a[i] != b[j])
            return false;
        ++i;
        ++j;
    }
    // Both must be used up, otherwise "ab" would match "abc".
    return i == a.size() && j == b.size();
}

CopyVerdict judgeCopy(const platform::ClipboardOffer &offer, QStringView lastBlock,
                      QStringView lastTranslation)
{
    // The order of the tests counts: without an answer the other fields say nothing, and a marked
    // block is recognised before its text is looked at.
    if (!offer.answered)
        return CopyVerdict::NoAnswer;
    if (offer.marked)
        return CopyVerdict::OurBlock;
    if (!offer.plainText)
        return CopyVerdict::NotText;
    if (offer.text.isEmpty())
        return CopyVerdict::Empty;
    // Before any comparison: a huge copy is refused at the cost of its length only.
    if (offer.text.size() > longestTranslation(lastBlock.size()))
        return CopyVerdict::TooLong;
    // Tested before the last translation, so a text equal to both is reported as an untranslated
    // block.
    if (!lastBlock.isEmpty() && cutting::sameTextAsBlock(offer.text, lastBlock))
        return CopyVerdict::Echo;
    if (!lastTranslation.isEmpty() && sameTranslation(offer.text, lastTranslation))
        return CopyVerdict::SameAgain;
    return CopyVerdict::Take;
}

QString copyRefusal(CopyVerdict verdict, qsizetype copyLength, qsizetype blockLength)
{
    switch (verdict) {
    case CopyVerdict::TooLong:
        return QStringLiteral("Copie de %1 caractères non collée : trop longue pour traduire le bloc "
                              "(%2 au plus)")
            .arg(copyLength)
            .arg(longestTranslation(blockLength));
    case CopyVerdict::Echo:
        return QStringLiteral("Bloc copié non traduit : pas collé, en attente de sa traduction");
    case CopyVerdict::SameAgain:
        return QStringLiteral("Traduction déjà collée, copiée de nouveau : pas collée (F6 pour la coller)");
    case CopyVerdict::NoAnswer:
        return noAnswer();
    // The quiet verdicts are listed instead of left to a default, so a compiler can warn when a
    // new verdict is not handled.
    case CopyVerdict::Take:
    case CopyVerdict::OurBlock:
    case CopyVerdict::NotText:
    case CopyVerdict::Empty:
        break;
    }
    return {};
}

QString pasteRefusal(const platform::ClipboardOffer &offer)
{
    if (!offer.answered)
        return noAnswer();
    // Its text is the source block itself, whichever instance captured it.
    if (offer.marked)
        return QStringLiteral("Bloc capturé par Sorvane, non traduit : pas collé (copiez sa traduction)");
    return {};
}

} // namespace sorvane::translation
