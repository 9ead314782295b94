/*
 * Bounds and decodes an engine's raw answer, size first, so an oversized one is never decoded.
 */
#include "translation/EngineOutput.h"

#include <QStringDecoder>

namespace sorvane::translation {

qint64 outputCap(qint64 blockBytes)
{
    // An empty block counts as one byte, giving 100.
    return 100 * qMax<qint64>(blockBytes, 1);
}

EngineOutput readEngineOutput(const QByteArray &bytes, qint64 cap)
{
    if (bytes.size() > cap)
        return {OutputKind::TooLong, {}};
    if (bytes.contains('\0'))
        return {OutputKind::NotText, {}};
    // Stateless makes a character cut off at the end an error instead of awaiting more bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return {OutputKind::NotText, {}};
    return {OutputKind::Text, text};
}

} // namespace sorvane::translation
