// The cutter against a slow reference cut written here from the rule alone: a block never
// exceeds N, ends on a separator (a carriage return chosen as the separator takes its line
// feed), is the longest such head, never parts CR LF or a surrogate pair. The cut preview names
// the character at any position of any text.
#include "FuzzCheck.h"

#include <algorithm>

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
    static const char16_t interesting[] = {u'.', u'?',   u'!',   u'\r',  u'\n',  u'a',   u' ',
                                           u'#', 0xD83D, 0xDE00, 0xD800, 0xDC00, 0x2029, 0x00E9};
    if (in.ConsumeBool())
        return QChar(interesting[in.ConsumeIntegralInRange<size_t>(0, std::size(interesting) - 1)]);
    return QChar(in.ConsumeIntegral<char16_t>());
}

// The reference cut: the last cut point in the first N characters, found by trying every
// position. With a short head, a point whose next character the cutter cannot see (a CR
// separator's line feed, a high surrogate's low half) is no cut point. 0: no cut.
qsizetype referenceCut(QStringView rest, qsizetype headSize, const cutting::CutSettings &s)
{
    qsizetype last = 0;
    for (qsizetype p = 1; p <= qMin(s.blockSize, rest.size()); ++p) {
        const bool unseenNext = p == headSize && p < rest.size() && s.unique &&
                                ((rest[p - 1] == QLatin1Char('\r') &&
                                  cutting::firstCharacter(s.uniqueSeparator) == QStringLiteral("\r")) ||
                                 rest[p - 1].isHighSurrogate());
        if (!unseenNext && isCutPoint(rest, p, s))
            last = p;
    }
    return last;
}

// What the preview must say of the character at position n, as the user reads it.
QString expectedReport(QStringView text, qsizetype n, const cutting::PreviewSeparators &separators)
{
    const qsizetype at = qMin(n, text.size());
    QString ch(text[at - 1]);
    if (ch[0].isHighSurrogate() && at < text.size() && text[at].isLowSurrogate())
        ch += text[at];
    else if (ch[0].isLowSurrogate() && at >= 2 && text[at - 2].isHighSurrogate())
        ch.prepend(text[at - 2]);
    const QString number = QString::number(at);
    const QString which =
        n > text.size() ? QStringLiteral("Ce caractère restant n° ") : QStringLiteral("Ce caractère n° ");
    if (separators.standard && (ch == u"." || ch == u"?" || ch == u"!"))
        return which + number + QStringLiteral(" est un point de référence");
    if (!separators.standard && ch == separators.uniqueCaption)
        return which + number + QStringLiteral(" est votre séparateur \"") + ch +
               QStringLiteral("\" de référence");
    if (ch == u" ")
        return QStringLiteral("Ce caractère n° ") + number + QStringLiteral(" est une \"espace\"");
    const QString name = ch == u"\r"   ? QStringLiteral("retour chariot")
                         : ch == u"\n" ? QStringLiteral("saut de ligne")
                                       : ch;
    return QStringLiteral("Ce caractère n° ") + number + QStringLiteral(" est un \"") + name +
           QLatin1Char('"');
}

// The fallback cut: never over N, after a line break or blank only when the head held no
// separator, never inside CR LF; the block counter gives what the walk gives.
void checkFallback(const QString &text, cutting::CutSettings s, bool shortHead)
{
    s.fallback = true;
    cutting::CutSettings strict = s;
    strict.fallback = false;
    QString rest = text;
    qsizetype blocks = 0;
    qsizetype stopAt = -1;
    // The capture takes the blanks that end the text along with the block before them, and
    // takes no block of them alone.
    const auto allBlank = [](QStringView part) {
        return std::all_of(part.begin(), part.end(), [](QChar c) { return c.isSpace(); });
    };
    while (!rest.isEmpty() && s.blockSize >= 1 && blocks < 10000) {
        if (allBlank(rest))
            break;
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
        // A separator in the head always wins; the cut says what it ended on.
        FUZZ_CHECK((plain.kind == cutting::CutKind::Cut) == (r.end == cutting::CutEnd::Separator));
        const QChar last = rest[r.length - 1];
        if (r.end == cutting::CutEnd::Separator)
            FUZZ_CHECK(plain.length == r.length);
        else if (r.end == cutting::CutEnd::LineBreak)
            FUZZ_CHECK(last == QLatin1Char('\n') || last == QLatin1Char('\r'));
        else
            FUZZ_CHECK((last == QLatin1Char(' ') || last == QLatin1Char('\t')) &&
                       !head.first(r.length).contains(QLatin1Char('\n')));
        FUZZ_CHECK(!(r.length < rest.size() && rest[r.length - 1] == QLatin1Char('\r') &&
                     rest[r.length] == QLatin1Char('\n')));
        rest = allBlank(QStringView(rest).sliced(r.length)) ? QString() : rest.sliced(r.length);
        ++blocks;
    }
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
        if (n < 1 || text.isEmpty())
            FUZZ_CHECK(report->isEmpty());
        else
            FUZZ_CHECK(*report == expectedReport(text, n, separators));
    }
    FUZZ_CHECK(!cutting::previewHint(s.blockSizeText, s.unique, s.uniqueSeparator).isEmpty());

    // Cut block after block, as the captures do.
    QString rest = text;
    for (int blocks = 0; blocks < 10000; ++blocks) {
        // The callers pass at least N characters; sometimes exactly N, sometimes all.
        const QStringView head = shortHead
                                     ? QStringView(rest).first(qBound<qsizetype>(0, s.blockSize, rest.size()))
                                     : QStringView(rest);
        const cutting::CutResult r = cutting::cut(head, rest.size(), s);
        const qsizetype expected = referenceCut(rest, head.size(), s);
        FUZZ_CHECK(cutting::separatorPresent(head, rest.size(), s) == (expected > 0));
        if (rest.isEmpty()) {
            FUZZ_CHECK(r.kind == cutting::CutKind::NoText);
            break;
        }
        if (s.blockSize < 1) {
            FUZZ_CHECK(r.kind == cutting::CutKind::Nothing);
            break;
        }
        if (expected == 0) {
            FUZZ_CHECK(r.kind == cutting::CutKind::Refused);
            FUZZ_CHECK(!cutting::refusalMessage(rest.size(), s, cutting::Caller::ModeTrad).isEmpty());
            break;
        }
        if (std::getenv("FUZZ_DEBUG")) {
            std::fprintf(stderr,
                         "N=%lld unique=%d shortHead=%d cut=%lld reference=%lld sep=", (long long)s.blockSize,
                         s.unique, shortHead, (long long)r.length, (long long)expected);
            for (const QChar c : s.uniqueSeparator)
                std::fprintf(stderr, "%04x ", c.unicode());
            std::fprintf(stderr, "\nrest=");
            for (const QChar c : rest)
                std::fprintf(stderr, "%04x ", c.unicode());
            std::fprintf(stderr, "\n");
        }
        FUZZ_CHECK(r.kind == cutting::CutKind::Cut);
        FUZZ_CHECK(r.length == expected);
        rest = rest.sliced(r.length);
    }
    checkFallback(text, s, shortHead);
    return 0;
}
