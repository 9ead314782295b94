// The cutter: a block never exceeds N, ends on a separator (a carriage return chosen as the
// separator takes its line feed), is the longest such head, never parts CR LF or a surrogate
// pair; the blocks and what remains give the text back. The cut preview describes any
// position of any text.
#include "FuzzCheck.h"

#include "cutting/BlockCutter.h"
#include "cutting/PreviewReport.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace sorvane;

namespace {

// Whether a block of `p` characters of `text` may end there, by the rule alone.
bool isCutPoint(QStringView text, qsizetype p, const cutting::CutSettings &s)
{
    if (p < 1 || p > text.size())
        return false;
    // The editors' texts never part these pairs; neither may a cut.
    if (p < text.size() && text[p - 1] == QLatin1Char('\r') && text[p] == QLatin1Char('\n'))
        return false;
    if (p < text.size() && text[p - 1].isHighSurrogate() && text[p].isLowSurrogate())
        return false;
    if (!s.unique) {
        const QChar c = text[p - 1];
        return c == QLatin1Char('.') || c == QLatin1Char('?') || c == QLatin1Char('!');
    }
    const QString sep = cutting::firstCharacter(s.uniqueSeparator);
    if (sep.isEmpty())
        return false;
    if (sep == QStringLiteral("\r"))
        return text[p - 1] == QLatin1Char('\r') ||
               (p >= 2 && text[p - 1] == QLatin1Char('\n') && text[p - 2] == QLatin1Char('\r'));
    return p >= sep.size() && text.sliced(p - sep.size(), sep.size()) == sep;
}

QChar fuzzedChar(FuzzedDataProvider &in)
{
    // Mostly the characters that matter to the cutter, sometimes any code unit.
    static const char16_t interesting[] = {u'.', u'?', u'!', u'\r', u'\n', u'a', u' ', u'#',
                                           0xD83D, 0xDE00, 0xD800, 0xDC00, 0x2029, 0x00E9};
    if (in.ConsumeBool())
        return QChar(interesting[in.ConsumeIntegralInRange<size_t>(0, std::size(interesting) - 1)]);
    return QChar(in.ConsumeIntegral<char16_t>());
}

// The fallback cut: never over N, after a line break or blank only when the head held no
// separator, never inside CR LF, nothing lost; the block counter gives what the walk gives.
void checkFallback(const QString &text, cutting::CutSettings s, bool shortHead)
{
    s.fallback = true;
    cutting::CutSettings strict = s;
    strict.fallback = false;
    QString rest = text;
    QString joined;
    qsizetype blocks = 0;
    qsizetype stopAt = -1;
    while (!rest.isEmpty() && s.blockSize >= 1 && blocks < 10000) {
        const QStringView head =
            shortHead ? QStringView(rest).first(qMin(s.blockSize, rest.size())) : QStringView(rest);
        const cutting::CutResult r = cutting::cut(head, rest.size(), s);
        const cutting::CutResult plain = cutting::cut(head, rest.size(), strict);
        if (r.kind == cutting::CutKind::Refused) {
            FUZZ_CHECK(plain.kind == cutting::CutKind::Refused);
            stopAt = text.size() - rest.size();
            break;
        }
        FUZZ_CHECK(r.kind == cutting::CutKind::Cut);
        FUZZ_CHECK(r.length >= 1 && r.length <= qMin(s.blockSize, rest.size()));
        if (plain.kind == cutting::CutKind::Cut) {
            FUZZ_CHECK(plain.length == r.length); // a separator in the head always wins
        } else {
            const QChar last = rest[r.length - 1];
            FUZZ_CHECK(last == QLatin1Char('\n') || last == QLatin1Char('\r') || last == QLatin1Char(' ') ||
                       last == QLatin1Char('\t'));
        }
        FUZZ_CHECK(!(r.length < rest.size() && rest[r.length - 1] == QLatin1Char('\r') &&
                     rest[r.length] == QLatin1Char('\n')));
        joined += rest.first(r.length);
        rest = rest.sliced(r.length);
        ++blocks;
    }
    FUZZ_CHECK(joined + rest == text);
    if (shortHead && blocks < 10000) {
        // The counter walks with heads of N characters, as the captures do.
        const cutting::BlockCount count = cutting::countBlocks(text, s, 0);
        FUZZ_CHECK(count.blocks == blocks);
        FUZZ_CHECK(count.stopAt == stopAt);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    cutting::CutSettings s;
    s.blockSize = in.ConsumeIntegralInRange<qsizetype>(-2, 300);
    s.blockSizeText = QString::number(s.blockSize);
    s.unique = in.ConsumeBool();
    const int separatorLength = in.ConsumeIntegralInRange<int>(0, 3);
    for (int i = 0; i < separatorLength; ++i)
        s.uniqueSeparator += fuzzedChar(in);
    const bool shortHead = in.ConsumeBool();
    QString text;
    while (in.remaining_bytes() > 0 && text.size() < 2000)
        text += fuzzedChar(in);

    // The preview describes any position.
    const cutting::PreviewSeparators separators{!s.unique, s.unique, s.uniqueSeparator};
    for (const qsizetype n : {qsizetype(1), s.blockSize, text.size(), text.size() + 1}) {
        const std::optional<QString> report = cutting::previewReport(text, n, text.size(), separators);
        FUZZ_CHECK(report.has_value());
        FUZZ_CHECK(report->isEmpty() == (n < 1 || text.isEmpty()));
    }
    FUZZ_CHECK(!cutting::previewHint(s.blockSizeText, s.unique, s.uniqueSeparator).isEmpty());

    // Cut block after block, as the captures do.
    QString rest = text;
    QString joined;
    for (int blocks = 0; blocks < 10000; ++blocks) {
        // The callers pass at least N characters; sometimes exactly N, sometimes all.
        const QStringView head = shortHead ? QStringView(rest).first(qBound<qsizetype>(0, s.blockSize, rest.size()))
                                           : QStringView(rest);
        const cutting::CutResult r = cutting::cut(head, rest.size(), s);
        FUZZ_CHECK(cutting::separatorPresent(head, rest.size(), s) == (r.kind == cutting::CutKind::Cut));
        if (rest.isEmpty()) {
            FUZZ_CHECK(r.kind == cutting::CutKind::NoText);
            break;
        }
        if (s.blockSize < 1) {
            FUZZ_CHECK(r.kind == cutting::CutKind::Nothing);
            break;
        }
        const qsizetype span = qMin(s.blockSize, rest.size());
        // A CR (or a high surrogate) at the end of a short head may have its LF (its low half)
        // just beyond: that point is unknown.
        auto knownCutPoint = [&](qsizetype p) {
            if (shortHead && p == head.size() && p < rest.size() && s.unique &&
                ((rest[p - 1] == QLatin1Char('\r') &&
                  cutting::firstCharacter(s.uniqueSeparator) == QStringLiteral("\r")) ||
                 rest[p - 1].isHighSurrogate()))
                return false;
            return isCutPoint(rest, p, s);
        };
        if (r.kind == cutting::CutKind::Refused) {
            for (qsizetype p = 1; p <= span; ++p)
                FUZZ_CHECK(!knownCutPoint(p));
            FUZZ_CHECK(!cutting::refusalMessage(rest.size(), s, cutting::Caller::ModeTrad).isEmpty());
            break;
        }
        if (std::getenv("FUZZ_DEBUG")) {
            std::fprintf(stderr, "N=%lld unique=%d shortHead=%d cut=%lld sep=", (long long)s.blockSize, s.unique,
                         shortHead, (long long)r.length);
            for (const QChar c : s.uniqueSeparator)
                std::fprintf(stderr, "%04x ", c.unicode());
            std::fprintf(stderr, "\nrest=");
            for (const QChar c : rest)
                std::fprintf(stderr, "%04x ", c.unicode());
            std::fprintf(stderr, "\n");
        }
        FUZZ_CHECK(r.kind == cutting::CutKind::Cut);
        FUZZ_CHECK(r.length >= 1 && r.length <= span);
        FUZZ_CHECK(isCutPoint(rest, r.length, s));
        for (qsizetype p = r.length + 1; p <= span; ++p)
            FUZZ_CHECK(!knownCutPoint(p));
        joined += rest.first(r.length);
        rest = rest.sliced(r.length);
    }
    FUZZ_CHECK(joined + rest == text);
    checkFallback(text, s, shortHead);
    return 0;
}
