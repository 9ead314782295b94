#pragma once

#include "settings/BlockSizeField.h"

#include <QString>
#include <QStringView>

namespace sorvane::cutting {

// What the cutter reads from the main window at each call.
struct CutSettings
{
    qsizetype blockSize = settings::kDefaultBlockSize;        // N
    QString blockSizeText = settings::defaultBlockSizeText(); // quoted unchanged in refusals
    bool unique = false;                                      // the unique separator replaces . ? !
    QString uniqueSeparator; // first character of the stored separator; may be empty
    bool fallback = false;   // with no separator in the span, cut after its last line break, else blank

    friend bool operator==(const CutSettings &, const CutSettings &) = default;
};

enum class CutKind
{
    Cut,     // a block of `length` characters
    Refused, // no separator in the search span
    NoText,  // the source text is empty
    Nothing  // N below 1: no cut, no message
};

// What a cut ends on.
enum class CutEnd
{
    Separator,
    LineBreak, // the fallback, with no separator in the span
    Blank      // the fallback, with neither separator nor line break in the span
};

struct CutResult
{
    CutKind kind = CutKind::Nothing;
    qsizetype length = 0;
    CutEnd end = CutEnd::Separator;
};

enum class Caller
{
    ModeTrad, // the Mode Trad capture
    PreCheck, // the test before the capture window opens
    ModeVadel // the capture window's cut
};

/// The first character of a stored unique separator (a surrogate pair stays whole).
QString firstCharacter(QStringView text);

/// The cut. `head` is the start of the source text, at least its first N characters (or all of
/// it when shorter); `totalLength` is the length L of the whole text. The block is the longest
/// head of at most N characters that ends with a separator. With the fallback on and no
/// separator in the span, it is the longest that ends with a line break, else with a blank.
CutResult cut(QStringView head, qsizetype totalLength, const CutSettings &settings);

/// The capture button refuses texts shorter than this before any cut.
constexpr qsizetype kShortestCapture = 10;

// What successive captures will make of a text.
struct BlockCount
{
    qsizetype blocks = 0;  // blocks cut before the walk ends
    qsizetype stopAt = -1; // offset of the head that will be refused, or -1 when none is
};

/// Runs the cut from the head of the text, block after block, as successive captures do: each
/// cut sees the first N characters of what is left. The walk ends when fewer than
/// `minimumLength` characters are left (the capture button refuses them before any cut), when
/// N is below 1, at a refusal, or where only blanks are left (a capture that leaves only blanks
/// takes them along).
BlockCount countBlocks(QStringView text, const CutSettings &settings, qsizetype minimumLength);

/// One step of that walk. `rest` begins where the walk stands and holds at least the first N
/// characters of what is left (all of it when shorter); `left` is how many are left, the last
/// `trailingBlanks` of them blanks (spaces, tabs, line breaks) that end the text. Returns the
/// length of the block cut there (all that is left when only blanks would follow it), 0 when
/// the walk ends without a refusal, -1 at a refusal.
qsizetype walkStep(QStringView rest, qsizetype left, const CutSettings &settings, qsizetype minimumLength,
                   qsizetype trailingBlanks = 0);

/// How many blanks (spaces, tabs, line breaks) end the text.
qsizetype trailingBlanks(QStringView text);

/// Whether a separator (or, with the fallback on, a line break or blank) occurs in the search span.
bool separatorPresent(QStringView head, qsizetype totalLength, const CutSettings &settings);

/// What a cut takes at the end of a walk. When everything after the cut of cutLength is blanks
/// and line breaks (trailingBlanks counts the blanks that end the text), the walk must end as on
/// an empty text: the block takes them along when it stays within N, otherwise they are cleared
/// with it. Otherwise the cut takes its block alone.
struct CutExtent
{
    qsizetype blockLength = 0; // what the block holds
    qsizetype removed = 0;     // what leaves the source text (the block and any blank rest)
};
CutExtent withBlankRest(qsizetype cutLength, qsizetype totalLength, qsizetype trailingBlanks,
                        qsizetype blockSize);

/// The refusal text the caller shows.
QString refusalMessage(qsizetype totalLength, const CutSettings &settings, Caller caller);

/// Shown by the Mode Trad capture and the capture window when the source text is empty.
QString noTextMessage();

/// Status text after a cut of n characters.
QString capturedText(qsizetype n);

} // namespace sorvane::cutting
