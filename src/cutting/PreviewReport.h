#pragma once

#include "cutting/BlockCutter.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace sorvane::cutting {

// What the cut preview reads of the settings mirror.
struct PreviewSeparators
{
    bool standard = true;  // . ? ! are the separators
    bool unique = false;   // the unique separator is in force
    QString uniqueCaption; // the unique separator as stored, compared whole
};

/// The long hint of the preview button for the block-size text as typed. Its variant follows
/// the unique-separator choice.
QString previewHint(const QString &blockSizeText, bool unique, const QString &uniqueCaption,
                    bool fallback = false);

/// The status text for the character at position n (from 1) of a text of `length` characters.
/// `head` holds at least the first min(n, length) characters, line breaks as CR LF. When n is beyond the
/// text, the last character is described as the one that remains. No value: the panel keeps
/// its text (neither separator choice ticked). An empty text: the panel is emptied (n below 1
/// names no character).
std::optional<QString> previewReport(QStringView head, qsizetype n, qsizetype length,
                                     const PreviewSeparators &separators);

/// With the fallback cut on, what the next cut (`next`, over the same head) will end on when
/// the span holds no separator, to follow the report. Empty when a separator ends it, or with
/// the fallback off.
QString fallbackNote(const CutResult &next, bool fallback);

} // namespace sorvane::cutting
