/*
 * Carries one block from the source editor to the result editor. A cut reads the settings and the
 * start of the source text afresh, and hands back the block or explains a refusal in a box. The
 * source text stays untouched until removeBlock takes the block off its head. On the way back,
 * confirmUntranslatedPaste and appendTranslation both compare against lastBlock, so it must still
 * hold the block the text answers.
 */
#include "cutting/CaptureCycle.h"

#include "cutting/BlockSpacing.h"
#include "platform/Services.h"
#include "text/EditorText.h"
#include "text/TextEditors.h"
#include "widgets/StatusPanels.h"
#include "workspace/Workspace.h"

#include <QFontComboBox>
#include <QLineEdit>

namespace sorvane::cutting {

namespace {

// What one cut reads of the main window. Only the search span of the text is copied: a capture
// costs the same whatever the document's size.
struct SearchSpan
{
    CutSettings settings;
    // Length of the whole text, not of head: it tells the cutter whether anything follows the last
    // character copied.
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
    // Input that is no whole number, such as "12a" or an empty field, becomes 0, and a non-empty
    // text then gives Nothing, without a message.
    settings.blockSize = ok ? n : 0;
    // Kept as typed: "0500" cuts at 500 but can be quoted as "0500".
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
    case CutKind::Cut:
        return {CutKind::Cut, span.head.left(result.length)};
    case CutKind::Nothing:
        break;
    }
    return {result.kind, {}};
}

bool separatorInSpan(workspace::Workspace &ws, QWidget *owner, const QString &title)
{
    const SearchSpan span = readSearchSpan(ws);
    // The size test comes first because separatorPresent does not make it: a size of 0 would
    // search nothing and bring up a refusal.
    if (span.settings.blockSize < 1 || separatorPresent(span.head, span.total, span.settings))
        return true;
    inform(owner, refusalMessage(span.total, span.settings, Caller::PreCheck), title);
    return false;
}

void removeBlock(workspace::Workspace &ws, qsizetype n, const std::function<void()> &callerStep)
{
    ws.sourceStatus->setPanelText(2, capturedText(n));
    callerStep();
    ws.source->setFocus();
    // Last, since this edit makes BlockCounter count again, at once on a short text, and that
    // count must see what callerStep changed.
    text::removeHead(ws.source->document(), n);
}

void appendTranslation(workspace::Workspace &ws, const QString &translation)
{
    text::RichEditor *editor = ws.result;
    QFont font = editor->font();
    if (ws.fontNameBox)
        font.setFamily(ws.fontNameBox->currentText());
    bool ok = false;
    const int points = ws.fontSizeField ? ws.fontSizeField->text().toInt(&ok) : 0;
    // A missing, unreadable or non-positive size keeps the editor's current one.
    if (ok && points > 0)
        font.setPointSize(points);
    editor->setFont(font);
    // With "\r\nOui. " as the last block, "Yes." goes in as "\r\nYes. ".
    editor->pasteText(restoreBlockSpacing(ws.lastBlock, translation));
    editor->moveCursor(QTextCursor::End);
    editor->ensureCursorVisible();
}

bool confirmUntranslatedPaste(const workspace::Workspace &ws, QWidget *owner, const QString &text)
{
    // Without the empty test, a text of blanks alone would match an empty block and raise the
    // question.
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
