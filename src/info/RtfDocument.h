#pragma once

#include "text/RtfReader.h"

#include <atomic>

class QTextDocument;

namespace sorvane::info {

namespace rtf = text::rtf;

/// Replaces the document's content by the rich text read. Properties the text leaves open
/// (automatic colour, unnamed font) keep the document's defaults. Stops early, leaving a part,
/// once `stop` is set.
void buildDocument(const rtf::Document &source, QTextDocument *target,
                   const std::atomic<bool> *stop = nullptr);

/// Loads the bytes as rich text when they are, else as plain text (UTF-8 or Windows-1252).
/// Returns whether they were rich text.
bool loadRichOrPlain(const QByteArray &bytes, QTextDocument *target);

} // namespace sorvane::info
