#pragma once

#include "info/RtfReader.h"

class QTextDocument;

namespace sorvane::info {

/// Replaces the document's content by the rich text read. Properties the text leaves open
/// (automatic colour, unnamed font) keep the document's defaults.
void buildDocument(const rtf::Document &source, QTextDocument *target);

/// Loads the bytes as rich text when they are, else as plain text (UTF-8 or Windows-1252).
/// Returns whether they were rich text.
bool loadRichOrPlain(const QByteArray &bytes, QTextDocument *target);

} // namespace sorvane::info
