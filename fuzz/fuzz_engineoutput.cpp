// An engine's output: what is taken as text holds no NUL, is within the cap, and is exactly
// the bytes given (less a leading byte-order mark); what is refused is over the cap, holds a
// NUL, or is not UTF-8.
#include "FuzzCheck.h"

#include "translation/EngineOutput.h"

#include <QStringDecoder>

using namespace sorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qint64 cap = size == 0 ? 1 : qint64(data[0]) * 4;
    const translation::EngineOutput out = translation::readEngineOutput(bytes, cap);
    QStringDecoder check(QStringDecoder::Utf8);
    (void)check.decode(bytes);
    const bool utf8 = !check.hasError();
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
