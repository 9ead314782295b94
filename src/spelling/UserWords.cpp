/*
 * Converts between a list of words and the bytes that store it, with isUserWord() as the gate in
 * both directions. Reading keeps the order of the lines, while writing sorts, so a list read and
 * written again may come back in another order. Nothing is kept between calls.
 */
#include "spelling/UserWords.h"

#include <QSet>
#include <QStringDecoder>

#include <algorithm>

namespace sorvane::spelling {

bool isUserWord(QStringView word)
{
    // The length counts UTF-16 units, so a word of surrogate pairs reaches the limit of 100 at 50
    // characters.
    if (word.isEmpty() || word.size() > kUserWordMaxLength)
        return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word[i];
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            c == QChar::ReplacementCharacter || c.unicode() == 0xFEFF || c.isNonCharacter())
            return false;
        if (c.isHighSurrogate()) {
            if (i + 1 >= word.size() || !word[i + 1].isLowSurrogate())
                return false;
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

QStringList decodeUserWords(QByteArrayView bytes)
{
    QStringList words;
    QSet<QString> seen;
    const QByteArrayView kept = bytes.first(std::min(bytes.size(), kUserWordsMaxBytes));
    // A byte order mark that an editor may have put first.
    qsizetype from = kept.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (from < kept.size() && words.size() < kUserWordsMax) {
        qsizetype end = kept.indexOf('\n', from);
        if (end < 0)
            end = kept.size();
        QByteArrayView line = kept.sliced(from, end - from);
        from = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        // A line that is not UTF-8 is no word of ours.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The decoding runs when its result becomes a QString, so hasError() can be asked only
        // after this line.
        const QString word = decoder(line);
        if (decoder.hasError() || !isUserWord(word) || seen.contains(word))
            continue;
        seen.insert(word);
        words.append(word);
    }
    return words;
}

QByteArray encodeUserWords(const QStringList &words)
{
    QStringList kept;
    QSet<QString> seen;
    for (const QString &word : words) {
        if (isUserWord(word) && !seen.contains(word)) {
            seen.insert(word);
            kept.append(word);
        }
    }
    // Sorting comes before both limits, so what is dropped is the end of the sorted list, whatever
    // order the caller gave.
    std::sort(kept.begin(), kept.end());
    if (kept.size() > kUserWordsMax)
        kept.resize(kUserWordsMax);
    QByteArray bytes;
    for (const QString &word : std::as_const(kept)) {
        const QByteArray line = word.toUtf8() + '\n';
        // 1,048,576 bytes for 50,000 words is about 20 bytes a line, so longer words meet this
        // limit before the count.
        if (bytes.size() + line.size() > kUserWordsMaxBytes)
            break;
        bytes += line;
    }
    return bytes;
}

} // namespace sorvane::spelling
