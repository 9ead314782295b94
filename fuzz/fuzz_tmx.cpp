// The translation memory reader: any bytes are read or refused without a crash; a document that
// reads comes back the same once its pairs are written and read again; any pairs written read
// back as xmlSafe() gives them; a document whose type declares an entity is never read, whatever
// the entity holds.
#include "FuzzCheck.h"

#include "review/TmxFormat.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace sorvane;
using namespace sorvane::review;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    if (in.ConsumeBool()) {
        const std::vector<uint8_t> raw = in.ConsumeRemainingBytes<uint8_t>();
        const QByteArray bytes(reinterpret_cast<const char *>(raw.data()), qsizetype(raw.size()));
        const TmxRead read = decodeTmx(bytes);
        FUZZ_CHECK(read.document.has_value() == read.problem.isEmpty());
        if (!read.document)
            return 0;
        const QList<SegmentPair> pairs = tmxPairs(*read.document, QStringLiteral("es"), QStringLiteral("fr"));
        FUZZ_CHECK(pairs.size() <= read.document->units.size());
        // What was read holds only what XML can hold: written again, it reads back the same.
        const TmxRead again =
            decodeTmx(encodeTmx(pairs, QStringLiteral("es"), QStringLiteral("fr"), QStringLiteral("1")));
        FUZZ_CHECK(again.document &&
                   tmxPairs(*again.document, QStringLiteral("es"), QStringLiteral("fr")) == pairs);
        return 0;
    }
    QList<SegmentPair> pairs;
    for (int i = in.ConsumeIntegralInRange(0, 4); i > 0; --i) {
        SegmentPair pair;
        pair.source = fuzz::takeText(in, 24);
        pair.target = fuzz::takeText(in, 24);
        pairs.append(pair);
    }
    const QString version = fuzz::takeText(in, 8);
    const TmxRead read = decodeTmx(encodeTmx(pairs, QStringLiteral("es"), QStringLiteral("fr"), version));
    FUZZ_CHECK(read.document);
    FUZZ_CHECK(read.document->units.size() == pairs.size());
    const QList<SegmentPair> back = tmxPairs(*read.document, QStringLiteral("es"), QStringLiteral("fr"));
    FUZZ_CHECK(back.size() == pairs.size());
    for (qsizetype i = 0; i < pairs.size(); ++i)
        FUZZ_CHECK(back[i].source == xmlSafe(pairs[i].source) && back[i].target == xmlSafe(pairs[i].target));

    QByteArray declared = encodeTmx(pairs, QStringLiteral("es"), QStringLiteral("fr"), version);
    const QByteArray value =
        xmlSafe(version).toUtf8().replace('&', "&#38;").replace('"', "&#34;").replace('%', "&#37;");
    declared.insert(declared.indexOf("<tmx"), "<!DOCTYPE tmx [<!ENTITY e \"" + value + "\">]>");
    FUZZ_CHECK(!decodeTmx(declared).document);
    return 0;
}
