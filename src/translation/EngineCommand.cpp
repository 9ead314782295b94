/*
 * Builds the word list in one left-to-right pass, holding the word in progress and a flag for
 * whether one has begun. Quotes and backslashes only add to that word; an unquoted blank or the
 * end of the line closes it, so touching pieces join: a"b c"'d' gives the one word ab cd. An
 * unclosed quote drops the words already collected.
 */
#include "translation/EngineCommand.h"

namespace sorvane::translation {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r');
}

} // namespace

std::optional<QStringList> splitCommandLine(const QString &line)
{
    QStringList words;
    QString word;
    bool inWord = false; // a pair of empty quotes still makes a word
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        const QChar c = line[i];
        if (isBlank(c)) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
            ++i;
            continue;
        }
        // A backslash before a line break joins the lines and makes no word by itself.
        if (c == QLatin1Char('\\') && i + 1 < n && line[i + 1] == QLatin1Char('\n')) {
            i += 2;
            continue;
        }
        inWord = true;
        if (c == QLatin1Char('\'')) {
            const qsizetype end = line.indexOf(QLatin1Char('\''), i + 1);
            if (end < 0)
                return std::nullopt;
            // The length leaves out both quotes: for 'ab' at i = 0, end is 3 and two characters
            // are taken from index 1.
            word += QStringView(line).sliced(i + 1, end - i - 1);
            i = end + 1;
        } else if (c == QLatin1Char('"')) {
            ++i;
            for (;;) {
                if (i >= n)
                    return std::nullopt;
                const QChar d = line[i];
                if (d == QLatin1Char('"')) {
                    ++i;
                    break;
                }
                // A backslash as the very last character falls through as plain text, and the next
                // turn then finds the quote unclosed.
                if (d == QLatin1Char('\\') && i + 1 < n) {
                    const QChar e = line[i + 1];
                    if (e == QLatin1Char('"') || e == QLatin1Char('\\') || e == QLatin1Char('$') ||
                        e == QLatin1Char('`')) {
                        word += e;
                        i += 2;
                        continue;
                    }
                    if (e == QLatin1Char('\n')) {
                        i += 2;
                        continue;
                    }
                }
                // A backslash before any other character stays: "a\b" keeps all three characters,
                // while a\b without quotes gives ab.
                word += d;
                ++i;
            }
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < n) {
                word += line[i + 1];
                i += 2;
            } else {
                word += c;
                ++i;
            }
        } else {
            word += c;
            ++i;
        }
    }
    if (inWord)
        words.append(word);
    // A returned list has at least one word, though that word may be empty, as for a line holding
    // only ''.
    if (words.isEmpty())
        return std::nullopt;
    return words;
}

} // namespace sorvane::translation
