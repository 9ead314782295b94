// The user's word list: any bytes give only words, within the limits; the words read, written
// again, read back as the same words sorted; any list written reads back as its words.
#include "FuzzCheck.h"

#include "spelling/UserWords.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>

using namespace sorvane;
using namespace sorvane::spelling;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    if (in.ConsumeBool()) {
        const std::vector<uint8_t> raw = in.ConsumeRemainingBytes<uint8_t>();
        const QByteArray bytes(reinterpret_cast<const char *>(raw.data()), qsizetype(raw.size()));
        const QStringList words = decodeUserWords(bytes);
        FUZZ_CHECK(words.size() <= kUserWordsMax);
        for (const QString &word : words)
            FUZZ_CHECK(isUserWord(word));
        QStringList sorted = words;
        std::sort(sorted.begin(), sorted.end());
        FUZZ_CHECK(std::adjacent_find(sorted.cbegin(), sorted.cend()) == sorted.cend());
        FUZZ_CHECK(decodeUserWords(encodeUserWords(words)) == sorted);
        return 0;
    }
    QStringList words;
    for (int i = in.ConsumeIntegralInRange(0, 6); i > 0; --i)
        words << fuzz::takeText(in, 12);
    QStringList expected;
    for (const QString &word : std::as_const(words)) {
        if (isUserWord(word) && !expected.contains(word))
            expected << word;
    }
    std::sort(expected.begin(), expected.end());
    FUZZ_CHECK(decodeUserWords(encodeUserWords(words)) == expected);
    return 0;
}
