// A document's record and its summary: any bytes read without a crash; a record that reads says
// the same again once written whole; a record written with its appended changes reads back as
// the model of those changes, and cut short inside its last record, as it was before it.
#include "FuzzCheck.h"

#include "book/DocumentRecord.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <limits>

using namespace sorvane;
using namespace sorvane::book;

namespace {

PairRecord takePair(FuzzedDataProvider &in)
{
    PairRecord p;
    p.block = fuzz::takeText(in, 16);
    // Both ends are drawn independently over the whole non-negative range, so last may be below
    // first; the round trip must keep the numbers as they are.
    p.first = in.ConsumeIntegralInRange<qint64>(0, std::numeric_limits<qint64>::max());
    p.last = in.ConsumeIntegralInRange<qint64>(0, std::numeric_limits<qint64>::max());
    p.translation = fuzz::takeText(in, 16);
    p.answered = in.ConsumeBool();
    return p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    if (in.ConsumeBool()) {
        const std::vector<uint8_t> raw = in.ConsumeRemainingBytes<uint8_t>();
        const QByteArray bytes(reinterpret_cast<const char *>(raw.data()), qsizetype(raw.size()));
        const DecodedRecord decoded = decodeRecord(bytes);
        // A record comes back exactly when no problem is reported.
        FUZZ_CHECK(decoded.record.has_value() == (decoded.problem == RecordProblem::None));
        if (decoded.record) {
            // The bytes read may have had a torn tail, but the record written whole again must
            // not.
            const DecodedRecord again = decodeRecord(encodeRecord(*decoded.record));
            FUZZ_CHECK(again.record && *again.record == *decoded.record && !again.tornTail);
        }
        // Comparing with the optional itself also fails the check when the second decoding gives
        // nothing.
        if (const std::optional<RecordSummary> summary = decodeSummary(bytes))
            FUZZ_CHECK(decodeSummary(encodeSummary(*summary)) == summary);
        return 0;
    }

    DocumentRecord model;
    model.path = fuzz::takeText(in, 8);
    model.fingerprint = fuzz::takeText(in, 8);
    model.documentLength = in.ConsumeIntegralInRange<qint64>(0, std::numeric_limits<qint64>::max());
    model.position = in.ConsumeIntegralInRange<qint64>(0, std::numeric_limits<qint64>::max());
    model.nextText = fuzz::takeText(in, 8);
    for (int i = in.ConsumeIntegralInRange(0, 3); i > 0; --i)
        model.pairs.append(takePair(in));
    // From here each change is made twice, to the model and as bytes appended after the whole
    // record, so the two must stay in step.
    QByteArray bytes = encodeRecord(model);
    DocumentRecord before = model;
    qsizetype lastStart = bytes.size();
    for (int i = in.ConsumeIntegralInRange(0, 8); i > 0; --i) {
        // Taken before the switch touches the model: this is the state a reader must fall back to
        // if the coming record is cut.
        before = model;
        lastStart = bytes.size();
        switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0: {
            const PairRecord p = takePair(in);
            model.pairs.append(p);
            bytes += encodePair(p);
            break;
        }
        case 1:
            // Without pairs the range below would be 0 to -1, which the provider aborts on.
            // Nothing is appended then, so lastStart stays equal to the size.
            if (!model.pairs.isEmpty()) {
                const qint64 at = in.ConsumeIntegralInRange<qint64>(0, model.pairs.size() - 1);
                model.pairs[at].translation = fuzz::takeText(in, 8);
                // encodeAnswer is given no flag, so reading an answer must itself mark the pair
                // answered.
                model.pairs[at].answered = true;
                bytes += encodeAnswer(at, model.pairs[at].translation);
            }
            break;
        case 2: {
            // keep may equal the number of pairs: that cut drops nothing but still appends a
            // record.
            const qint64 keep = in.ConsumeIntegralInRange<qint64>(0, model.pairs.size());
            model.pairs.resize(keep);
            bytes += encodeCut(keep);
            break;
        }
        default:
            model.position = in.ConsumeIntegralInRange<qint64>(0, std::numeric_limits<qint64>::max());
            model.nextText = fuzz::takeText(in, 8);
            model.updated = in.ConsumeIntegralInRange<qint64>(0, std::numeric_limits<qint64>::max());
            bytes += encodeProgress(model.position, model.nextText, model.updated);
            break;
        }
    }
    const DecodedRecord whole = decodeRecord(bytes);
    FUZZ_CHECK(whole.record && *whole.record == model && !whole.tornTail);
    // The cut keeps at least one byte of the last record and loses at least one: with lastStart
    // 100 and size 110 it falls in 101 to 109. At 100 the tail would not be torn. When the last
    // round appended nothing, or there was no round, the test is skipped.
    if (bytes.size() > lastStart + 1) {
        const qsizetype cut = in.ConsumeIntegralInRange<qsizetype>(lastStart + 1, bytes.size() - 1);
        const DecodedRecord torn = decodeRecord(bytes.left(cut));
        FUZZ_CHECK(torn.record && *torn.record == before && torn.tornTail);
    }
    return 0;
}
