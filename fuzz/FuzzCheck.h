#pragma once

#include <QString>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>

// A broken property is a finding: print what broke and abort so libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)

namespace sorvane::fuzz {

// Bytes read as UTF-16 code units, so the text may hold any character, lone surrogates too.
inline QString utf16Text(const uint8_t *data, size_t size)
{
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, size_t(text.size()) * 2);
    return text;
}

inline bool hasLoneSurrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate()) {
            if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate())
                return true;
            ++i;
        } else if (text[i].isLowSurrogate()) {
            return true;
        }
    }
    return false;
}

/// Up to `max` UTF-16 code units of raw input, lone surrogates and all.
inline QString takeText(FuzzedDataProvider &in, size_t max)
{
    const std::string bytes = in.ConsumeRandomLengthString(max * 2);
    return utf16Text(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
}

} // namespace sorvane::fuzz
