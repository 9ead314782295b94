/*
 * Turns counts the caller supplies into French status and message texts, and counts words in one
 * pass over a text; nothing is kept between calls.
 */
#include "text/Statistics.h"

namespace sorvane::text {

QString lineCountText(qsizetype lines)
{
    // A negative count gets the bare label too, so no minus sign is ever shown.
    if (lines <= 0)
        return QStringLiteral("Nombre de lignes");
    if (lines == 1)
        return QStringLiteral("Une ligne");
    return QString::number(lines) + QStringLiteral(" lignes");
}

QString characterCountText(qsizetype characters)
{
    if (characters <= 0)
        return QStringLiteral("Nombre de caractères");
    if (characters == 1)
        return QStringLiteral("Un caractère");
    return QString::number(characters) + QStringLiteral(" caractères");
}

qsizetype countWords(QStringView text)
{
    qsizetype words = 0;
    bool inWord = false;
    for (QChar c : text) {
        if (c.unicode() == 0)
            break;
        // Tabs and line breaks do not separate words: "a\nb c" counts as 2.
        const bool space = c == QLatin1Char(' ');
        if (!space && !inWord)
            ++words;
        inWord = !space;
    }
    return words;
}

QString wordCountMessage(qsizetype upperWords, qsizetype lowerWords)
{
    // French keeps the singular for zero: 0 and 1 give " mot ", 2 gives " mots ".
    const auto noun = [](qsizetype n) { return n < 2 ? QStringLiteral(" mot ") : QStringLiteral(" mots "); };
    return QStringLiteral("Il existe ") + QString::number(upperWords) + noun(upperWords) +
           QStringLiteral("dans l'éditeur du haut. \r\n\r\nEt ") + QString::number(lowerWords) +
           noun(lowerWords) + QStringLiteral("dans l'éditeur du bas. ");
}

} // namespace sorvane::text
