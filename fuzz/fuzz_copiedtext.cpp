// The clipboard watch's rules on any copied text: each verdict agrees with a model that builds
// the compared texts outright (blanks removed, ends trimmed, line breaks made alike) instead of
// walking them, and only the refusals that look like answers get a status text.
#include "FuzzCheck.h"

#include "cutting/BlockSpacing.h"
#include "translation/CopiedText.h"

#include <QStringList>

using namespace sorvane;
using translation::CopyVerdict;

namespace {

QString withoutBlanks(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (!c.isSpace())
            out += c;
    }
    return out;
}

QString oneLineBreak(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.trimmed();
}

CopyVerdict modelVerdict(const platform::ClipboardOffer &offer, const QString &block, const QString &pasted)
{
    if (offer.marked)
        return CopyVerdict::OurBlock;
    if (!offer.plainText)
        return CopyVerdict::NotText;
    if (offer.text.isEmpty())
        return CopyVerdict::Empty;
    const qsizetype longest = block.isEmpty() ? 1000000 : qMin<qsizetype>(100 * block.size(), 1000000);
    if (offer.text.size() > longest)
        return CopyVerdict::TooLong;
    if (!block.isEmpty() && withoutBlanks(offer.text) == withoutBlanks(block))
        return CopyVerdict::Echo;
    if (!pasted.isEmpty() && oneLineBreak(offer.text) == oneLineBreak(pasted))
        return CopyVerdict::SameAgain;
    return CopyVerdict::Take;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte: the mark and text/plain; the rest, as UTF-16, the copy, the block and the
    // last translation, split at NUL characters.
    const bool marked = data[0] & 1;
    const bool plainText = data[0] & 2;
    const QStringList parts = fuzz::utf16Text(data + 1, size - 1).split(QChar(0));
    const QString copy = parts.value(0);
    const QString block = parts.value(1);
    const QString pasted = parts.value(2);

    FUZZ_CHECK(cutting::sameTextAsBlock(copy, block) == (withoutBlanks(copy) == withoutBlanks(block)));
    FUZZ_CHECK(translation::sameTranslation(copy, pasted) == (oneLineBreak(copy) == oneLineBreak(pasted)));
    FUZZ_CHECK(translation::sameTranslation(copy, pasted) == translation::sameTranslation(pasted, copy));

    const platform::ClipboardOffer offer{marked, plainText, plainText ? copy : QString()};
    const CopyVerdict verdict = translation::judgeCopy(offer, block, pasted);
    FUZZ_CHECK(verdict == modelVerdict(offer, block, pasted));
    const bool told =
        verdict == CopyVerdict::TooLong || verdict == CopyVerdict::Echo || verdict == CopyVerdict::SameAgain;
    FUZZ_CHECK(translation::copyRefusal(verdict, offer.text.size(), block.size()).isEmpty() == !told);
    return 0;
}
