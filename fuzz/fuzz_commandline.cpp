// The engine's command line: a line with no quote or backslash splits exactly at its blanks;
// no word of any line is ever empty unless quotes asked for it; joining the words back with
// single quotes and splitting again gives the same words.
#include "FuzzCheck.h"

#include "translation/EngineCommand.h"

#include <QRegularExpression>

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
    if (!words)
        return 0;
    FUZZ_CHECK(!words->isEmpty());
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
