// The version file reader and the version-number rule: any text reads; values are trimmed
// single lines; the first section and the first key win; the number of "a.b.c" keeps the order
// of the versions.
#include "FuzzCheck.h"

#include "text/AnsiText.h"
#include "update/VersionFile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <limits>
#include <tuple>

using namespace sorvane;

namespace {

bool isTrimmed(const QString &v)
{
    return v.isEmpty() || (v.front().unicode() > 0x20 && v.back().unicode() > 0x20);
}

// The reference rule for a whole number: a sign, then digits only, within 32 bits.
std::optional<qint32> referenceWholeNumber(const QString &t)
{
    QString digits = t;
    bool negative = false;
    if (digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-'))) {
        negative = digits.front() == QLatin1Char('-');
        digits.remove(0, 1);
    }
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
        digits.remove(0, 1);
    if (digits.size() > 10)
        return std::nullopt;
    const qint64 value = (negative ? -1 : 1) * digits.toLongLong();
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const qint32 offered = in.ConsumeIntegral<qint32>();
    const int major = in.ConsumeIntegralInRange<int>(0, 99);
    const int minor = in.ConsumeIntegralInRange<int>(0, 999);
    const int patch = in.ConsumeIntegralInRange<int>(0, 999);
    const int major2 = in.ConsumeIntegralInRange<int>(0, 99);
    const int minor2 = in.ConsumeIntegralInRange<int>(0, 999);
    const int patch2 = in.ConsumeIntegralInRange<int>(0, 999);
    const std::string word = in.ConsumeRandomLengthString(24);
    const std::string rest = in.ConsumeRemainingBytesAsString();
    const QString file = text::decode(QByteArray(rest.data(), qsizetype(rest.size()))).text;

    // Any text reads; what it holds is trimmed and on one line.
    const update::VersionFile any(file);
    for (const QString &key : {QStringLiteral("dispo"), QStringLiteral("url")}) {
        const QString v = any.text(u"version", key);
        FUZZ_CHECK(isTrimmed(v) && !v.contains(QLatin1Char('\r')) && !v.contains(QLatin1Char('\n')));
    }
    for (int line = 1; line <= 8; ++line)
        FUZZ_CHECK(isTrimmed(any.infoLine(line)));
    FUZZ_CHECK(any.dispo() == referenceWholeNumber(any.text(u"version", u"dispo")).value_or(0));

    // A first section and a first key win over whatever follows.
    const update::VersionFile first(QStringLiteral(" [ Version ]\r\n DISPO = ") + QString::number(offered) +
                                    QStringLiteral(" \n[info]\nline1=\"x\"\n") + file);
    FUZZ_CHECK(first.dispo() == offered);
    FUZZ_CHECK(first.infoLine(1) == QStringLiteral("\"x\""));

    // Whole numbers follow the reference rule.
    const QString wordText = QString::fromLatin1(word.data(), qsizetype(word.size()));
    FUZZ_CHECK(update::parseWholeNumber(wordText) == referenceWholeNumber(wordText));
    FUZZ_CHECK(update::parseWholeNumber(QString::number(offered)) == offered);

    // Version numbers: any text gives a number or nothing; "a.b.c" gives a*10^6 + b*10^3 + c,
    // so newer versions have larger numbers.
    (void)update::versionNumber(wordText);
    (void)update::versionNumber(file);
    const auto number = [](int a, int b, int c) {
        return update::versionNumber(QStringLiteral(" %1.%2.%3").arg(a).arg(b).arg(c));
    };
    const std::optional<qint32> v1 = number(major, minor, patch);
    const std::optional<qint32> v2 = number(major2, minor2, patch2);
    FUZZ_CHECK(v1 == major * 1000000 + minor * 1000 + patch);
    FUZZ_CHECK(v2.has_value());
    FUZZ_CHECK((std::tie(major, minor, patch) < std::tie(major2, minor2, patch2)) == (*v1 < *v2));
    return 0;
}
