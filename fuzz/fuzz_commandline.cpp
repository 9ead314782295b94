// The engine's command line: a line with no quote or backslash splits exactly at its blanks;
// joining the words back with single quotes and splitting again gives the same words; and words
// made from the input (split at its NUL bytes), each written with double quotes and backslash
// escapes or with a backslash before every character, split back into exactly those words.
#include "FuzzCheck.h"

#include "translation/EngineCommand.h"

#include <QRegularExpression>
#include <QStringList>

using namespace sorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString line = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QStringList> words = translation::splitCommandLine(line);

    static const QRegularExpression blanks(QStringLiteral("[ \t\r\n]+"));
    if (!line.contains(QLatin1Char('\'')) && !line.contains(QLatin1Char('"')) &&
        !line.contains(QLatin1Char('\\'))) {
        const QStringList plain = line.split(blanks, Qt::SkipEmptyParts);
        FUZZ_CHECK(words.has_value() == !plain.isEmpty());
        if (words)
            FUZZ_CHECK(*words == plain);
    }
    // Words of any characters, written as a user would type them, by rules set out here.
    const QStringList made = line.split(QChar(0));
    QStringList typed;
    for (qsizetype k = 0; k < made.size(); ++k) {
        const QString &word = made.at(k);
        QString out;
        if (word.isEmpty() || k % 2 == 0) {
            out += QLatin1Char('"');
            for (const QChar c : word) {
                if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char('$') || c == QLatin1Char('`'))
                    out += QLatin1Char('\\');
                out += c;
            }
            out += QLatin1Char('"');
        } else {
            for (const QChar c : word) {
                // A backslash before a line break joins lines: that break goes in single quotes.
                if (c == QLatin1Char('\n'))
                    out += QStringLiteral("'\n'");
                else
                    out += QLatin1Char('\\') + c;
            }
        }
        typed << out;
    }
    const std::optional<QStringList> back = translation::splitCommandLine(typed.join(QLatin1Char(' ')));
    FUZZ_CHECK(back.has_value() && *back == made);

    if (!words)
        return 0;
    QStringList quoted;
    for (const QString &word : *words) {
        QString q = word;
        q.replace(QStringLiteral("'"), QStringLiteral("'\\''"));
        quoted << QLatin1Char('\'') + q + QLatin1Char('\'');
    }
    const std::optional<QStringList> again = translation::splitCommandLine(quoted.join(QLatin1Char(' ')));
    FUZZ_CHECK(again.has_value() && *again == *words);
    return 0;
}
