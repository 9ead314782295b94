#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The user's own words, added from the right-click menu: one word a line in UTF-8, in a file of
// the user's data folder. Read back as outside input: whatever the file holds, only words come
// out, and never more than the limits below.
namespace sorvane::spelling {

/// The file is read only up to this size.
inline constexpr qsizetype kUserWordsMaxBytes = 1024 * 1024;
inline constexpr qsizetype kUserWordsMax = 50000;
inline constexpr qsizetype kUserWordMaxLength = 100;

/// Whether a text can be one of the user's words: one to kUserWordMaxLength characters, no blank,
/// no control character, no lone surrogate.
bool isUserWord(QStringView word);

/// The words the file holds, in order, each once; lines that are no word are left out, and so is
/// everything past the limits.
QStringList decodeUserWords(QByteArrayView bytes);

/// The file for the words: those that can be words, each once, sorted, one a line.
QByteArray encodeUserWords(const QStringList &words);

} // namespace sorvane::spelling
