/*
 * Puts into words what stands at the block-size position and where the next cut will fall. The
 * hint is built from the size as typed, while the report works on a number and on the head of the
 * text. The report settles the position first, takes the whole character there, then compares it
 * with the separators in force. The fallback note is a separate suffix made from a cut result, and
 * the caller joins it to the report. Nothing is kept between calls.
 */
#include "cutting/PreviewReport.h"

#include "cutting/BlockCutter.h"

namespace sorvane::cutting {

namespace {

// The hint's line breaks are a line feed then a carriage return, in that order.
const QString kBreak = QStringLiteral("\n\r");

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The character at position `at` (from 1); a surrogate pair stays whole.
QString characterAt(QStringView head, qsizetype at)
{
    // `at` must lie between 1 and the head's size, since head[i] is read before any test;
    // previewReport clamps it. Either half of a pair gives the same result: with "a" and then a
    // pair, positions 2 and 3 both return the two units of the pair.
    const qsizetype i = at - 1;
    const QChar c = head[i];
    if (c.isHighSurrogate() && i + 1 < head.size() && head[i + 1].isLowSurrogate())
        return head.mid(i, 2).toString();
    if (c.isLowSurrogate() && i > 0 && head[i - 1].isHighSurrogate())
        return head.mid(i - 1, 2).toString();
    return QString(c);
}

bool isStandardSeparator(const QString &ch)
{
    return ch == QStringLiteral(".") || ch == QStringLiteral("?") || ch == QStringLiteral("!");
}

// A line break character is named, as a space is: raw, it would break the status panel's
// single line and push the closing quote out of sight.
QString shown(const QString &ch)
{
    if (ch == QStringLiteral("\r"))
        return QStringLiteral("retour chariot");
    if (ch == QStringLiteral("\n"))
        return QStringLiteral("saut de ligne");
    return ch;
}

QString ordinaryReport(const QString &number, const QString &ch)
{
    // A space is tested here rather than in shown() because its name also changes the article,
    // "une" instead of "un".
    if (ch == QStringLiteral(" "))
        return QStringLiteral("Ce caractère n° ") + number + QStringLiteral(" est une ") +
               quoted(QStringLiteral("espace"));
    return QStringLiteral("Ce caractère n° ") + number + QStringLiteral(" est un ") + quoted(shown(ch));
}

} // namespace

QString previewHint(const QString &blockSizeText, bool unique, const QString &uniqueCaption, bool fallback)
{
    // The typed text goes in unparsed, so the hint follows the field even while it holds no valid
    // number.
    const QString &b = blockSizeText;
    QString hint = QStringLiteral(" Visualiser la position du curseur après ces ") + b +
                   QStringLiteral(" caractères. ") + kBreak + kBreak;
    // The hint names the first character of the stored caption, the same one cutSettings hands to
    // the cutter.
    if (unique) {
        hint += QStringLiteral(" Le découpage sera effectué du haut de ce texte, en allant ") + kBreak +
                QStringLiteral(" vers le bas, jusqu'à la droite du premier séparateur ") +
                quoted(firstCharacter(uniqueCaption)) + QLatin1Char(' ') + kBreak +
                QStringLiteral(" rencontré entre ces ") + b + QStringLiteral(" caractères. ");
    } else {
        hint += QStringLiteral(" Notons qu'une espace est également un caractère.") + kBreak + kBreak +
                QStringLiteral(" Le découpage sera effectué du haut de ce texte, en allant ") + kBreak +
                QStringLiteral(" vers le bas, jusqu'à la droite du premier point de ") + kBreak +
                QStringLiteral(" séparation rencontré entre ces ") + b + QStringLiteral(" caractères. ");
    }
    if (fallback)
        hint += kBreak + kBreak + QStringLiteral(" Sans séparateur, au dernier saut de ligne, ") + kBreak +
                QStringLiteral(" sinon à la dernière espace. ");
    hint += kBreak + kBreak + QStringLiteral(" Ce caractère ") + b +
            QStringLiteral(" sera indiqué sous le texte, lors d'un clic ici. ");
    return hint;
}

std::optional<QString> previewReport(QStringView head, qsizetype n, qsizetype length,
                                     const PreviewSeparators &separators)
{
    // An empty string and no value differ for the caller: the first clears the panel, the second
    // leaves it alone. This test comes first, so a size below 1 clears the panel even when neither
    // separator choice is on.
    if (n < 1 || length < 1)
        return QString();
    if (!separators.standard && !separators.unique)
        return std::nullopt;
    // Beyond the text, the last character is the one described, under its own position.
    const bool remaining = n > length;
    // With n 10 and a text of 4 characters, position 4 is described. The caller may pass a head
    // one unit longer than needed, which n or length keeps out of the count; the head's own size
    // is the last bound, so that characterAt stays inside it.
    const qsizetype at = qMin(qMin(n, length), head.size());
    if (at < 1)
        return QString();
    const QString ch = characterAt(head, at);
    const QString number = QString::number(at);
    const QString character =
        remaining ? QStringLiteral("Ce caractère restant n° ") : QStringLiteral("Ce caractère n° ");

    // The standard separators take precedence: when both flags are set, the unique caption is not
    // looked at.
    if (separators.standard) {
        if (isStandardSeparator(ch))
            return character + number + QStringLiteral(" est un point de référence");
        return ordinaryReport(number, ch);
    }
    if (ch == separators.uniqueCaption)
        return character + number + QStringLiteral(" est votre séparateur ") +
               quoted(separators.uniqueCaption) + QStringLiteral(" de référence");
    return ordinaryReport(number, ch);
}

QString fallbackNote(const CutResult &next, bool fallback)
{
    if (!fallback)
        return {};
    // The length of the cut doubles as the position shown: a cut of 42 characters that ends on a
    // blank reads "coupe à l'espace n° 42".
    const QString at = QString::number(next.length);
    // A refusal must be caught before the next test, which drops the other results that cut
    // nothing.
    if (next.kind == CutKind::Refused)
        return QStringLiteral(" — capture refusée");
    if (next.kind != CutKind::Cut)
        return {};
    switch (next.end) {
    case CutEnd::LineBreak:
        return QStringLiteral(" — coupe au saut de ligne n° ") + at;
    case CutEnd::Blank:
        return QStringLiteral(" — coupe à l'espace n° ") + at;
    // A cut that ends on a separator needs no note, as the fallback played no part in it.
    case CutEnd::Separator:
        break;
    }
    return {};
}

} // namespace sorvane::cutting
