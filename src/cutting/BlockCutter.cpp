#include "cutting/BlockCutter.h"

namespace sorvane::cutting {

namespace {

// Position (counted from 1) of the end of the last line break within the search span, or 0.
// A CR LF pair counts only whole.
qsizetype lastBreak(QStringView head, qsizetype totalLength, qsizetype span)
{
    for (qsizetype i = span; i >= 1; --i) {
        const QChar c = head[i - 1];
        if (c == QLatin1Char('\n'))
            return i;
        if (c != QLatin1Char('\r'))
            continue;
        if (i < head.size() ? head[i] != QLatin1Char('\n') : i >= totalLength)
            return i; // a lone carriage return
        // the pair's line feed lies beyond the span or is not known: no cut inside the pair
    }
    return 0;
}

// Position (counted from 1) of the last blank within the search span, or 0.
qsizetype lastBlank(QStringView head, qsizetype span)
{
    for (qsizetype i = span; i >= 1; --i) {
        const QChar c = head[i - 1];
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            return i;
    }
    return 0;
}

// Position (counted from 1) of the last separator within the search span, or 0.
qsizetype lastSeparator(QStringView head, qsizetype totalLength, const CutSettings &settings)
{
    const qsizetype span = qMin(qMin(settings.blockSize, totalLength), head.size());
    if (settings.unique) {
        const QString sep = firstCharacter(settings.uniqueSeparator);
        if (sep.isEmpty())
            return 0; // an empty separator never occurs
        for (qsizetype i = span; i >= sep.size(); --i) {
            if (head.mid(i - sep.size(), sep.size()) != sep)
                continue;
            // A lone high surrogate as separator matches the first half of a pair: the cut
            // would part it. Past the head, what follows is unknown, so no cut there either.
            if (head[i - 1].isHighSurrogate() &&
                (i < head.size() ? head[i].isLowSurrogate() : i < totalLength))
                continue;
            if (sep != QStringLiteral("\r"))
                return i;
            // A carriage return chosen as separator: the cut takes the line feed that follows it
            // too, so no capture ever parts the pair (and loses half of it). A pair that does not
            // fit whole in the span is no cut point.
            if (i < head.size() && head[i] == QLatin1Char('\n')) {
                if (i + 1 <= span)
                    return i + 1;
                continue;
            }
            if (i == head.size() && i < totalLength)
                continue; // what follows is unknown: the editors' CR always has its LF
            return i;
        }
        return 0;
    }
    for (qsizetype i = span; i >= 1; --i) {
        const QChar c = head[i - 1];
        if (c == QLatin1Char('.') || c == QLatin1Char('?') || c == QLatin1Char('!'))
            return i;
    }
    return 0;
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

QString firstCharacter(QStringView text)
{
    if (text.isEmpty())
        return {};
    if (text.size() >= 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate())
        return text.left(2).toString();
    return text.left(1).toString();
}

namespace {

// The cut point: the last separator, else with the fallback on the last line break or blank.
CutResult cutPoint(QStringView head, qsizetype totalLength, const CutSettings &settings)
{
    const qsizetype n = lastSeparator(head, totalLength, settings);
    if (n > 0)
        return {CutKind::Cut, n, CutEnd::Separator};
    if (settings.fallback) {
        const qsizetype span = qMin(qMin(settings.blockSize, totalLength), head.size());
        if (const qsizetype br = lastBreak(head, totalLength, span); br > 0)
            return {CutKind::Cut, br, CutEnd::LineBreak};
        if (const qsizetype blank = lastBlank(head, span); blank > 0)
            return {CutKind::Cut, blank, CutEnd::Blank};
    }
    return {CutKind::Refused, 0};
}

} // namespace

CutResult cut(QStringView head, qsizetype totalLength, const CutSettings &settings)
{
    if (totalLength <= 0)
        return {CutKind::NoText, 0};
    if (settings.blockSize < 1)
        return {CutKind::Nothing, 0};
    return cutPoint(head, totalLength, settings);
}

bool separatorPresent(QStringView head, qsizetype totalLength, const CutSettings &settings)
{
    return cutPoint(head, totalLength, settings).kind == CutKind::Cut;
}

qsizetype walkStep(QStringView rest, qsizetype left, const CutSettings &settings, qsizetype minimumLength,
                   qsizetype trailingBlanks)
{
    // Only blanks left: the walk is over, as the last capture took them along.
    if (left <= 0 || left < minimumLength || left <= trailingBlanks)
        return 0;
    const CutResult r = cut(rest.left(qMin(left, qMax<qsizetype>(settings.blockSize, 0))), left, settings);
    if (r.kind == CutKind::Refused)
        return -1;
    if (r.kind != CutKind::Cut)
        return 0;
    // A capture that leaves only blanks behind removes them with its block.
    return left - trailingBlanks <= r.length ? left : r.length;
}

qsizetype trailingBlanks(QStringView text)
{
    qsizetype blanks = 0;
    while (blanks < text.size() && text.at(text.size() - 1 - blanks).isSpace())
        ++blanks;
    return blanks;
}

BlockCount countBlocks(QStringView text, const CutSettings &settings, qsizetype minimumLength)
{
    BlockCount count;
    qsizetype at = 0;
    const qsizetype blanks = trailingBlanks(text);
    for (;;) {
        const qsizetype step = walkStep(text.mid(at), text.size() - at, settings, minimumLength, blanks);
        if (step < 0)
            count.stopAt = at;
        if (step <= 0)
            break;
        ++count.blocks;
        at += step;
    }
    return count;
}

CutExtent withBlankRest(qsizetype cutLength, qsizetype totalLength, qsizetype trailingBlanks,
                        qsizetype blockSize)
{
    if (totalLength - trailingBlanks > cutLength)
        return {cutLength, cutLength};
    if (totalLength <= blockSize)
        return {totalLength, totalLength};
    return {cutLength, totalLength};
}

QString refusalMessage(qsizetype totalLength, const CutSettings &settings, Caller caller)
{
    const QString separator = firstCharacter(settings.uniqueSeparator);
    if (totalLength < settings.blockSize) {
        QString text = QStringLiteral("Le nombre de caractères dans le texte est de ") +
                       QString::number(totalLength) + QStringLiteral(", donc inférieur aux ") +
                       settings.blockSizeText +
                       QStringLiteral(" caractères paramétrés, et il n'existe plus aucun séparateur ");
        if (settings.unique)
            text += quoted(separator) + QLatin1Char(' ');
        return text + QStringLiteral("de référence.");
    }
    if (settings.unique)
        return QStringLiteral("Dans le texte délimité par ") + settings.blockSizeText +
               QStringLiteral(" caractères, n'existe plus aucun séparateur ") + quoted(separator) +
               QStringLiteral(" de référence.");
    if (caller == Caller::ModeVadel)
        return QStringLiteral("Dans le texte délimité par ") + QString::number(settings.blockSize) +
               QStringLiteral(" caractères, n'existe plus aucun ") + quoted(QStringLiteral("point")) +
               QStringLiteral(" de référence.");
    return QStringLiteral("Dans le texte délimité par ") + settings.blockSizeText +
           QStringLiteral(" caractères, n'existe plus aucun séparateur de référence.");
}

QString noTextMessage()
{
    return QStringLiteral("Aucun texte n'est contenu afin d'être traité.");
}

QString capturedText(qsizetype n)
{
    return QString::number(n) + QStringLiteral(" caractères capturés");
}

} // namespace sorvane::cutting
