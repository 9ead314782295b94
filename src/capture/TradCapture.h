#pragma once

class QAction;
class QWidget;

namespace sorvane::workspace {
class Workspace;
}
namespace sorvane::translation {
class Translator;
}

// Mode Trad's side of the capture: the capture button, the paste button and the step back.
namespace sorvane::capture {

/// Takes the next block off the source text onto the clipboard, shown in a box owned by
/// `owner` when `showBlock`; the clipboard watch then waits for its translation. With
/// `keepEarlierWaiting`, the answers of earlier captures are still awaited too.
void captureNextBlock(workspace::Workspace &ws, translation::Translator &translator, QWidget *owner,
                      bool showBlock, bool keepEarlierWaiting = false);

/// Appends the clipboard's text to the result editor, unless it is empty or still the block
/// just captured and the user keeps it out.
void pasteTranslation(workspace::Workspace &ws, QWidget *owner);

/// Puts the last captured block back at the head of the source text, when it can.
void takeBackCapture(workspace::Workspace &ws);

/// The step back's entry: enabled when there is a capture to take back, and why not otherwise.
void showTakeBack(const workspace::Workspace &ws, QAction &entry);

} // namespace sorvane::capture
