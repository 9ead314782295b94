// The session journal reader: any bytes read without a crash; a journal restores exactly what
// was written, or, cut short or damaged, the state after some of its records or nothing.
#include "FuzzCheck.h"

#include "journal/JournalFormat.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <vector>

using namespace sorvane;
using namespace sorvane::journal;

namespace {

QString takeText(FuzzedDataProvider &in, size_t max)
{
    const std::string bytes = in.ConsumeRandomLengthString(max * 2);
    return fuzz::utf16Text(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    if (in.ConsumeBool()) {
        // Outside bytes: whatever they restore is a journal that says so again.
        const std::vector<uint8_t> raw = in.ConsumeRemainingBytes<uint8_t>();
        const QByteArray bytes(reinterpret_cast<const char *>(raw.data()), qsizetype(raw.size()));
        const std::optional<SessionState> state = journal::decode(bytes);
        if (state) {
            const std::optional<SessionState> again = journal::decode(encodeBase(*state));
            FUZZ_CHECK(again && *again == *state);
        }
        return 0;
    }

    SessionState state;
    state.texts[0] = takeText(in, 64);
    state.texts[1] = takeText(in, 64);
    state.blockSize = takeText(in, 4);
    state.captureReport = takeText(in, 8);
    QByteArray bytes = encodeBase(state);
    std::vector<SessionState> states{state};
    std::vector<qsizetype> ends{bytes.size()};
    const int count = in.ConsumeIntegralInRange(0, 12);
    for (int i = 0; i < count; ++i) {
        Edit edit;
        if (in.ConsumeIntegralInRange(0, 5) == 0) {
            edit.kind = Edit::Kind::Settings;
            edit.blockSize = takeText(in, 4);
            edit.captureReport = takeText(in, 8);
        } else {
            edit.editor = in.ConsumeIntegralInRange(0, 1);
            const qsizetype size = state.texts[edit.editor].size();
            edit.position = in.ConsumeIntegralInRange<qint64>(0, size);
            edit.removed = in.ConsumeIntegralInRange<qint64>(0, size - edit.position);
            edit.inserted = takeText(in, 16);
        }
        FUZZ_CHECK(apply(state, edit));
        bytes += encodeEdit(edit);
        states.push_back(state);
        ends.push_back(bytes.size());
    }
    const std::optional<SessionState> whole = journal::decode(bytes);
    FUZZ_CHECK(whole && *whole == state);

    // Cut short, and perhaps one byte changed: a state that was written, or nothing.
    const qsizetype cut = in.ConsumeIntegralInRange<qsizetype>(0, bytes.size());
    QByteArray damaged = bytes.left(cut);
    if (!damaged.isEmpty() && in.ConsumeBool()) {
        const qsizetype at = in.ConsumeIntegralInRange<qsizetype>(0, damaged.size() - 1);
        damaged[at] = char(damaged[at] ^ in.ConsumeIntegralInRange<int>(1, 255));
    }
    const std::optional<SessionState> got = journal::decode(damaged);
    if (got) {
        bool written = false;
        for (const SessionState &s : states)
            written = written || *got == s;
        FUZZ_CHECK(written);
    }
    if (damaged == bytes.left(cut)) {
        // Cut alone: every complete record before the cut is kept.
        if (cut >= ends[0]) {
            size_t k = 0;
            while (k + 1 < ends.size() && ends[k + 1] <= cut)
                ++k;
            FUZZ_CHECK(got && *got == states[k]);
        }
    }
    return 0;
}
