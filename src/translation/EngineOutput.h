#pragma once

#include <QByteArray>
#include <QString>

namespace sorvane::translation {

enum class OutputKind
{
    Text,    // valid UTF-8 without a NUL byte
    NotText, // invalid UTF-8, or a NUL byte
    TooLong  // over the cap
};

struct EngineOutput
{
    OutputKind kind = OutputKind::Text;
    QString text;
};

/// The most bytes an engine may answer for a block of `blockBytes` UTF-8 bytes: 100 times it.
qint64 outputCap(qint64 blockBytes);

/// An engine's standard output read as text: UTF-8 only (a byte-order mark is dropped), never
/// a NUL byte, never over `cap` bytes.
EngineOutput readEngineOutput(const QByteArray &bytes, qint64 cap);

} // namespace sorvane::translation
