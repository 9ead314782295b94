// The session journal reader: any bytes read without a crash; a journal restores exactly what
// was written, and, damaged after some record, exactly the state that record left.
#include "FuzzCheck.h"

#include "journal/JournalFormat.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <vector>

using namespace sorvane;
using namespace sorvane::journal;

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

    // The expected states come from a plain model of the edits, not from the decoder's apply().
    SessionState state;
    state.texts[0] = fuzz::takeText(in, 64);
    state.texts[1] = fuzz::takeText(in, 64);
    state.blockSize = fuzz::takeText(in, 4);
    state.captureReport = fuzz::takeText(in, 8);
    state.sourceFormat = fuzz::takeText(in, 4);
    QByteArray bytes = encodeBase(state);
    std::vector<SessionState> states{state};
    std::vector<qsizetype> ends{bytes.size()};
    const int count = in.ConsumeIntegralInRange(0, 12);
    for (int i = 0; i < count; ++i) {
        Edit edit;
        const int kind = in.ConsumeIntegralInRange(0, 6);
        if (kind == 0) {
            edit.kind = Edit::Kind::OpenBlock;
            edit.inserted = fuzz::takeText(in, 16);
            state.openBlock = edit.inserted;
        } else if (kind == 1) {
            edit.kind = Edit::Kind::Settings;
            edit.blockSize = fuzz::takeText(in, 4);
            edit.captureReport = fuzz::takeText(in, 8);
            edit.sourceFormat = fuzz::takeText(in, 4);
            state.blockSize = edit.blockSize;
            state.captureReport = edit.captureReport;
            state.sourceFormat = edit.sourceFormat;
        } else {
            edit.editor = in.ConsumeIntegralInRange(0, 1);
            QString &text = state.texts[edit.editor];
            edit.position = in.ConsumeIntegralInRange<qint64>(0, text.size());
            edit.removed = in.ConsumeIntegralInRange<qint64>(0, text.size() - edit.position);
            edit.inserted = fuzz::takeText(in, 16);
            text = text.left(edit.position) + edit.inserted + text.mid(edit.position + edit.removed);
        }
        bytes += encodeEdit(edit);
        states.push_back(state);
        ends.push_back(bytes.size());
    }
    const std::optional<SessionState> whole = journal::decode(bytes);
    FUZZ_CHECK(whole && *whole == state);

    // Damage from byte `from` on, as a power cut or a bad sector leaves it: the file cut there,
    // perhaps followed by zeros or ones, or one byte changed, or a run of bytes zeroed in place.
    QByteArray damaged;
    qsizetype from = 0;
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
        from = in.ConsumeIntegralInRange<qsizetype>(0, bytes.size());
        damaged = bytes.left(from);
        break;
    case 1:
        from = in.ConsumeIntegralInRange<qsizetype>(0, bytes.size());
        damaged = bytes.left(from) +
                  QByteArray(in.ConsumeIntegralInRange(1, 4096), in.ConsumeBool() ? '\0' : '\xFF');
        // Filler equal to the bytes it stands for changes nothing: the damage starts at the
        // first byte that differs.
        while (from < bytes.size() && from < damaged.size() && damaged[from] == bytes[from])
            ++from;
        break;
    case 2:
        from = in.ConsumeIntegralInRange<qsizetype>(0, bytes.size() - 1);
        damaged = bytes;
        damaged[from] = char(damaged[from] ^ in.ConsumeIntegralInRange<int>(1, 255));
        break;
    default: {
        from = in.ConsumeIntegralInRange<qsizetype>(0, bytes.size() - 1);
        const qsizetype n = in.ConsumeIntegralInRange<qsizetype>(1, bytes.size() - from);
        damaged = bytes;
        damaged.replace(from, n, QByteArray(n, '\0'));
        // Zeros over zeros change nothing: the damage starts at the first byte that differs.
        while (from < bytes.size() && damaged[from] == bytes[from])
            ++from;
        break;
    }
    }
    const std::optional<SessionState> got = journal::decode(damaged);
    if (from >= ends[0]) {
        // Every record that ends before the damage is kept, and nothing after it.
        size_t k = 0;
        while (k + 1 < ends.size() && ends[k + 1] <= from)
            ++k;
        FUZZ_CHECK(got && *got == states[k]);
    } else if (got) {
        bool written = false;
        for (const SessionState &s : states)
            written = written || *got == s;
        FUZZ_CHECK(written);
    }
    return 0;
}
