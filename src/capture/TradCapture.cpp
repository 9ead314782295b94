/*
 * Moves text between the source editor, the clipboard and the result editor, one block at a time.
 * A capture cuts a block, records it in the workspace's walk and arms the translator's clipboard
 * watch. A paste then answers the step the walk is awaiting, from the translation memory if it
 * knows the block, otherwise from the clipboard. Stepping back also goes through the walk, which
 * holds the state these functions share.
 */
#include "capture/TradCapture.h"

#include "cutting/SourceCut.h"
#include "platform/Services.h"
#include "text/TextEditors.h"
#include "translation/CopiedText.h"
#include "translation/ResultPaste.h"
#include "translation/Translator.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QTextCursor>

namespace sorvane::capture {

namespace {

const QString kTitle = QStringLiteral("Mode Trad");

// What the capture box shows of a block: enough to recognise it, never a box taller than the
// screen with its OK button out of reach. The clipboard gets the whole block.
constexpr qsizetype kShownInBox = 1500;

QString shownInBox(const QString &block)
{
    // A block of exactly 1500 characters is shown whole; one of 1600 shows its first 1500 and the
    // four-character mark, 1504 in all.
    if (block.size() <= kShownInBox)
        return block;
    return block.left(kShownInBox) + QStringLiteral(" […]");
}

} // namespace

void captureNextBlock(workspace::Workspace &ws, translation::Translator &translator, QWidget *owner,
                      bool showBlock, bool keepEarlierWaiting)
{
    using namespace sorvane::cutting;
    const CutOutcome outcome = cutSourceText(ws, Caller::ModeTrad, owner, kTitle);
    // Any other outcome ends here, with the last block, the clipboard and the walk not touched by
    // this function.
    if (outcome.kind != CutKind::Cut)
        return;
    ws.lastBlock = outcome.block;
    // Read before removeBlock runs, so the walk's step keeps the report as it stood before this
    // capture.
    const QString panelBefore = ws.captureReport();
    removeBlock(
        ws, ws.lastBlock.size(),
        [&ws, owner, showBlock] {
            if (showBlock)
                platform::services().messageBox(owner, shownInBox(ws.lastBlock), capturedText(ws.lastBlock.size()),
                                                platform::Icon::None, platform::Buttons::Ok);
            platform::services().setClipboardText(ws.lastBlock);
        },
        outcome.removed);
    ws.walk.take(workspace::CaptureWalk::Kind::TradCapture, ws.lastBlock, panelBefore, {}, keepEarlierWaiting);
    translator.armClipboardWatch();
    // The lookup only adds a hint to the report; pasteTranslation looks the block up again when it
    // does the paste.
    if (ws.memory.lookup(ws.lastBlock))
        ws.setCaptureReport(ws.captureReport() + QStringLiteral(" : traduction en mémoire, F6 la colle"));
}

void pasteTranslation(workspace::Workspace &ws, QWidget *owner)
{
    // A block the translation memory holds takes the memory's translation at once.
    if (const workspace::CaptureWalk::Step *awaited = ws.walk.awaited()) {
        if (const std::optional<QString> remembered = ws.memory.lookup(awaited->block)) {
            // Copied out before the append, so that nothing is read through the walk's pointer
            // afterwards.
            const qsizetype pair = awaited->pair;
            translation::appendTranslation(ws, *remembered);
            ws.pairs.setFromMemory(pair);
            ws.setCaptureReport(QStringLiteral("Traduction de la mémoire collée"));
            return;
        }
    }
    const platform::ClipboardOffer offer = platform::services().clipboardOffer();
    const QString refusal = translation::pasteRefusal(offer);
    // A refusal shows only in the capture report, while an empty clipboard opens a box.
    if (!refusal.isEmpty()) {
        ws.setCaptureReport(refusal);
        return;
    }
    const QString clipboard = offer.text;
    if (clipboard.isEmpty()) {
        platform::services().messageBox(owner, QStringLiteral("Le contenu de votre Presse-Papiers est vide."),
                                        kTitle, platform::Icon::Information, platform::Buttons::Ok);
        return;
    }
    if (!translation::confirmUntranslatedPaste(ws, owner, clipboard))
        return;
    translation::appendTranslation(ws, clipboard);
}

void takeBackCapture(workspace::Workspace &ws)
{
    // When nothing was put back, focus and caret stay where they are.
    if (!ws.walk.takeBack())
        return;
    ws.source->setFocus();
    ws.source->moveCursor(QTextCursor::Start);
}

void showTakeBack(const workspace::Workspace &ws, QAction &entry)
{
    // An empty refusal means the step back is possible; otherwise its text becomes the disabled
    // entry's tooltip.
    const QString refusal = ws.walk.takeBackRefusal();
    entry.setEnabled(refusal.isEmpty());
    entry.setToolTip(refusal.isEmpty() ? QStringLiteral(" Remettre le dernier bloc capturé en tête du texte ")
                                       : QLatin1Char(' ') + refusal + QLatin1Char(' '));
}

} // namespace sorvane::capture
