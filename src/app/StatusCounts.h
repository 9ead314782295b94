#pragma once

namespace sorvane::workspace {
class Workspace;
} // namespace sorvane::workspace

// The editors' counts in their status bars and the word count's box.
namespace sorvane::app {

/// The panels' captions, shown until the first count.
void showPanelCaptions(workspace::Workspace &ws);

/// The source editor's lines and characters; "…" for the lines while a large text is counted.
void showSourceCounts(workspace::Workspace &ws);

/// The result editor's lines and characters.
void showResultCounts(workspace::Workspace &ws);
/// Its lines only: a count that ends in the background changes no other figure, and leaves the
/// saved-file message where it stands.
void showResultLineCount(workspace::Workspace &ws);

/// Compterlesmots1Click: both editors' words in a box, unless a document is loading.
void showWordCounts(workspace::Workspace &ws);

} // namespace sorvane::app
