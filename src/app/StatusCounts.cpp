/*
 * Turns what the two editors report about their texts into status panel captions, and their word
 * totals into a box. Line counts come as optionals, so those panels can show a pending text, while
 * lengths are read directly. No figure is kept here: a caller has to call again when a text, a
 * load or a count moves on.
 */
#include "app/StatusCounts.h"

#include "app/DocumentCommands.h"
#include "platform/Services.h"
#include "text/Statistics.h"
#include "text/TextEditors.h"
#include "widgets/StatusPanels.h"
#include "workspace/Workspace.h"

namespace sorvane::app {

using workspace::Workspace;

// The counts are later written to these same panels, so a second call would hide them until the
// next count.
void showPanelCaptions(Workspace &ws)
{
    ws.sourceStatus->setPanelText(Workspace::SourceLines, QStringLiteral("Nombre de lignes"));
    ws.sourceStatus->setPanelText(Workspace::SourceCharacters, QStringLiteral("Nombre de caractères"));
    ws.sourceStatus->setPanelText(Workspace::CaptureReport, QStringLiteral("Nombre de caractères capturés"));
    ws.resultStatus->setPanelText(Workspace::ResultLines, QStringLiteral("Nombre de lignes"));
    ws.resultStatus->setPanelText(Workspace::ResultCharacters, QStringLiteral("Nombre de caractères"));
}

void showSourceCounts(Workspace &ws)
{
    // A large text is counted in the background: "…" until the count is known. While a document
    // loads, the panel shows how far the load got.
    const std::optional<int> lines = ws.source->isLoading() ? std::nullopt : ws.source->knownLineCount();
    // A load comes first: knownLineCount() is not even asked then, and loadProgress() is shown.
    // Otherwise a known count is shown, or failing that countProgress().
    ws.sourceStatus->setPanelText(Workspace::SourceLines,
                                  lines ? text::lineCountText(*lines)
                                  : ws.source->isLoading() ? pendingLineCountText(ws.source->loadProgress())
                                                           : pendingLineCountText(ws.source->countProgress()));
    ws.sourceStatus->setPanelText(Workspace::SourceCharacters,
                                  text::characterCountText(ws.source->textLength()));
}

void showResultLineCount(Workspace &ws)
{
    // A large result is counted in the background: "…" until the count is known.
    const std::optional<int> lines = ws.result->knownLineCount();
    // The pending text gets a fixed 0 here, so unlike the source's it does not move with the
    // count.
    ws.resultStatus->setPanelText(Workspace::ResultLines,
                                  lines ? text::lineCountText(*lines) : pendingLineCountText(0));
}

void showResultCounts(Workspace &ws)
{
    showResultLineCount(ws);
    ws.resultStatus->setPanelText(Workspace::ResultCharacters,
                                  text::characterCountText(ws.result->textLength()));
}

void showWordCounts(Workspace &ws)
{
    // Leaves before either text is read or a box is opened.
    if (refusedWhileLoading(ws))
        return;
    const qsizetype upper = text::countWords(ws.source->wholeText());
    const qsizetype lower = text::countWords(ws.result->wholeText());
    platform::services().messageBox(ws.mainWindow, text::wordCountMessage(upper, lower),
                                    QStringLiteral("Nombre de mots"), platform::Icon::Information,
                                    platform::Buttons::Ok);
}

} // namespace sorvane::app
