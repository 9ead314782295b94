// An engine's output: what is taken as text holds no NUL, is within the cap, and is exactly
// the bytes given (less a leading byte-order mark); what is refused is over the cap, holds a
// NUL, or is not UTF-8.
#include "FuzzCheck.h"

#include "translation/EngineOutput.h"

using namespace sorvane;

namespace {

// Well-formed UTF-8 by the table of Unicode's chapter 3: no overlong forms, no surrogates,
// nothing past U+10FFFF, no sequence cut short.
bool wellFormed(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        int more = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            if (c == 0xE0)
                low = 0xA0;
            if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0)
                low = 0x90;
            if (c == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (i + more >= n)
            return false;
        if (p[i + 1] < low || p[i + 1] > high)
            return false;
        for (int k = 2; k <= more; ++k) {
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return false;
        }
        i += more + 1;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qint64 cap = size == 0 ? 1 : qint64(data[0]) * 4;
    const translation::EngineOutput out = translation::readEngineOutput(bytes, cap);
    const bool utf8 = wellFormed(bytes);
    switch (out.kind) {
    case translation::OutputKind::Text: {
        FUZZ_CHECK(bytes.size() <= cap && !bytes.contains('\0') && utf8);
        QByteArray expected = bytes;
        if (expected.startsWith("\xEF\xBB\xBF"))
            expected.remove(0, 3);
        FUZZ_CHECK(out.text.toUtf8() == expected);
        break;
    }
    case translation::OutputKind::TooLong:
        FUZZ_CHECK(bytes.size() > cap);
        break;
    case translation::OutputKind::NotText:
        FUZZ_CHECK(bytes.size() <= cap && (bytes.contains('\0') || !utf8));
        break;
    }
    return 0;
}
