#include "cutting/CaptureCycle.h"

#include "cutting/BlockSpacing.h"
#include "platform/Services.h"
#include "text/EditorText.h"
#include "text/TextEditors.h"
#include "widgets/StatusPanels.h"
#include "widgets/EditorLooks.h"
#include "workspace/Workspace.h"

#include <QFontComboBox>
#include <QLineEdit>
#include <QTextCursor>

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
    span.total = text::length(doc);
    span.head = text::head(doc, qMax<qsizetype>(span.settings.blockSize, 0));
    return span;
}

// Enough of the head to see that it is no longer the one a capture left.
constexpr qsizetype kHeadMark = 64;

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
    if (span.settings.blockSize < 1 || separatorPresent(span.head, span.total, span.settings))
        return true;
    inform(owner, refusalMessage(span.total, span.settings, Caller::PreCheck), title);
    return false;
}

void removeBlock(workspace::Workspace &ws, qsizetype n, const std::function<void()> &callerStep,
                 qsizetype removed)
{
    ws.setCaptureReport(capturedText(n));
    callerStep();
    ws.source->setFocus();
    text::removeHead(ws.source->document(), qMax(n, removed));
}

void appendTranslation(workspace::Workspace &ws, const QString &translation)
{
    text::RichEditor *editor = ws.result;
    QFont font = editor->font();
    if (ws.fontNameBox)
        font.setFamily(ws.fontNameBox->currentText());
    bool ok = false;
    const int points = ws.fontSizeField ? ws.fontSizeField->text().toInt(&ok) : 0;
    if (ok)
        font = widgets::withPointSize(font, points);
    editor->setFont(font);
    editor->pasteText(restoreBlockSpacing(ws.lastBlock, translation));
    editor->moveCursor(QTextCursor::End);
    editor->ensureCursorVisible();
}

void recordCapture(workspace::Workspace &ws, const QString &block, const QString &panelBefore)
{
    ws.captures.append({block, panelBefore, text::head(ws.source->document(), kHeadMark)});
    ++ws.blocksTaken;
    ws.notifyWalkChanged();
}

QString takeBackRefusal(const workspace::Workspace &ws)
{
    if (ws.captures.isEmpty())
        return QStringLiteral("Aucune capture à annuler");
    // The block goes back before what the capture left; an edit there would be mixed with it.
    if (text::head(ws.source->document(), kHeadMark) != ws.captures.last().headAfter)
        return QStringLiteral("Le début du texte a changé depuis la capture");
    return {};
}

bool takeBackCapture(workspace::Workspace &ws)
{
    if (!takeBackRefusal(ws).isEmpty())
        return false;
    const workspace::Workspace::Capture last = ws.captures.takeLast();
    QTextCursor cursor(ws.source->document());
    cursor.beginEditBlock();
    cursor.setPosition(0);
    cursor.insertText(text::toEditorText(last.block));
    cursor.endEditBlock();
    ws.setCaptureReport(last.panelBefore);
    ws.lastBlock = ws.captures.isEmpty() ? QString() : ws.captures.last().block;
    ws.blocksTaken = qMax<qsizetype>(0, ws.blocksTaken - 1);
    ws.source->setFocus();
    ws.source->moveCursor(QTextCursor::Start);
    ws.notifyWalkChanged();
    return true;
}

void newSourceText(workspace::Workspace &ws)
{
    ws.blocksTaken = 0;
    ws.captures.clear();
    ws.notifyWalkChanged();
}

bool confirmUntranslatedPaste(const workspace::Workspace &ws, QWidget *owner, const QString &text)
{
    if (ws.lastBlock.isEmpty() || !sameTextAsBlock(text, ws.lastBlock))
        return true;
    // Non first: the default button answers a hurried Enter.
    return platform::services().messageBox(
               owner,
               QStringLiteral("Le presse-papiers contient encore le bloc capturé, non traduit.\r\n\r\n"
                              "Le coller quand même ?"),
               QStringLiteral("Mode Trad"), platform::Icon::Warning, platform::Buttons::YesNo,
               1) == platform::Button::Yes;
}

} // namespace sorvane::cutting
