/*
 * Joins the cutter to the main window: it reads the settings and the start of the source text
 * afresh for each call, runs the cut and shows a box when there is no text or the cut is refused.
 * Cutting and removing are two steps. cutSourceText returns the block and leaves the document as
 * it is; removeBlock later takes the characters off, given the lengths from that outcome. The
 * document must not change between the two, since removal goes by count from the start and not by
 * content.
 */
#include "cutting/SourceCut.h"

#include "platform/Services.h"
#include "text/EditorText.h"
#include "text/TextEditors.h"
#include "widgets/StatusPanels.h"
#include "workspace/Workspace.h"

#include <QLineEdit>

namespace sorvane::cutting {

namespace {

// What one cut reads of the main window. Only the search span of the text is copied: a capture
// costs the same whatever the document's size.
struct SearchSpan
{
    CutSettings settings;
    qsizetype total = 0;
    QString head;
};

SearchSpan readSearchSpan(const workspace::Workspace &ws)
{
    SearchSpan span;
    span.settings = cutSettings(ws);
    const QTextDocument *doc = ws.source->document();
    // The full length travels beside the shortened head, so the cutter still knows how much text
    // there is beyond the span.
    span.total = text::length(doc);
    span.head = text::head(doc, qMax<qsizetype>(span.settings.blockSize, 0));
    return span;
}

void inform(QWidget *owner, const QString &text, const QString &title)
{
    platform::services().messageBox(owner, text, title, platform::Icon::Information, platform::Buttons::Ok);
}

} // namespace

CutSettings cutSettings(const workspace::Workspace &ws)
{
    CutSettings settings;
    bool ok = false;
    const int n = ws.blockSizeField->text().toInt(&ok);
    // A field that does not parse as an int, such as "12a", counts as size 0, which
    // separatorInSpan lets through without a box.
    settings.blockSize = ok ? n : 0;
    settings.blockSizeText = ws.blockSizeField->text();
    settings.unique = ws.mirror.separUnique;
    settings.uniqueSeparator = firstCharacter(ws.mirror.uniqueSeparator);
    settings.fallback = ws.mirror.fallbackCut;
    return settings;
}

CutOutcome cutSourceText(workspace::Workspace &ws, Caller caller, QWidget *owner, const QString &title)
{
    const SearchSpan span = readSearchSpan(ws);
    const CutResult result = cut(span.head, span.total, span.settings);
    switch (result.kind) {
    case CutKind::NoText:
        inform(owner, noTextMessage(), title);
        break;
    case CutKind::Refused:
        inform(owner, refusalMessage(span.total, span.settings, caller), title);
        break;
    case CutKind::Cut: {
        // The blanks at the end of the document are measured here because the head may stop short
        // of them. They can make `removed` larger than the block.
        const qsizetype blanks = text::trailingBlankLength(ws.source->document());
        const CutExtent extent = withBlankRest(result.length, span.total, blanks, span.settings.blockSize);
        return {CutKind::Cut, span.head.left(extent.blockLength), extent.removed};
    }
    case CutKind::Nothing:
        break;
    }
    return {result.kind, {}};
}

bool separatorInSpan(workspace::Workspace &ws, QWidget *owner, const QString &title)
{
    const SearchSpan span = readSearchSpan(ws);
    // The size is tested first, so a size below 1 passes without a search or a box.
    if (span.settings.blockSize < 1 || separatorPresent(span.head, span.total, span.settings))
        return true;
    inform(owner, refusalMessage(span.total, span.settings, Caller::PreCheck), title);
    return false;
}

void removeBlock(workspace::Workspace &ws, qsizetype n, const std::function<void()> &callerStep,
                 qsizetype removed)
{
    // The order matters to the caller: its step runs while the block is still at the head of the
    // source, and the text is taken off last.
    ws.setCaptureReport(capturedText(n));
    callerStep();
    ws.source->setFocus();
    // The larger count wins: n 500 with `removed` 503 takes 503 characters, and the default of 0
    // leaves n in force.
    text::removeHead(ws.source->document(), qMax(n, removed));
}

} // namespace sorvane::cutting
