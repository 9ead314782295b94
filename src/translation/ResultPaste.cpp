/*
 * Puts a translation into the result editor and keeps the workspace's record in step. Both append
 * functions share one paste routine; they differ in the block whose spacing is restored and in
 * whether the capture walk is given an answer. The check made before a paste only compares and
 * asks, and changes nothing in the workspace.
 */
#include "translation/ResultPaste.h"

#include "cutting/BlockSpacing.h"
#include "platform/Services.h"
#include "text/TextEditors.h"
#include "widgets/EditorLooks.h"
#include "workspace/Workspace.h"

#include <QFontComboBox>
#include <QLineEdit>
#include <QTextCursor>

namespace sorvane::translation {

namespace {

QString paste(workspace::Workspace &ws, const QString &block, const QString &translation)
{
    text::RichEditor *editor = ws.result;
    QFont font = editor->font();
    if (ws.fontNameBox)
        font.setFamily(ws.fontNameBox->currentText());
    bool ok = false;
    // Without a size field, or with text that is no whole number, ok stays false and the editor
    // keeps its present size.
    const int points = ws.fontSizeField ? ws.fontSizeField->text().toInt(&ok) : 0;
    if (ok)
        font = widgets::withPointSize(font, points);
    editor->setFont(font);
    // Kept as received, before the spacing is restored: the clipboard watch passes it to judgeCopy
    // with later copies.
    ws.lastTranslation = translation;
    const QString text = cutting::restoreBlockSpacing(block, translation);
    editor->pasteText(text);
    editor->moveCursor(QTextCursor::End);
    editor->ensureCursorVisible();
    return text;
}

} // namespace

QString appendTranslation(workspace::Workspace &ws, const QString &translation)
{
    // A late answer belongs to the oldest capture still waiting, not to the last one taken.
    const workspace::CaptureWalk::Step *awaited = ws.walk.awaited();
    const QString text = paste(ws, awaited ? awaited->block : ws.lastBlock, translation);
    ws.walk.answer(text);
    return text;
}

QString appendBlockTranslation(workspace::Workspace &ws, const QString &block, const QString &translation)
{
    // The walk is not answered here; Translator records the block itself with walk.take once this
    // returns.
    return paste(ws, block, translation);
}

bool confirmUntranslatedPaste(const workspace::Workspace &ws, QWidget *owner, const QString &text)
{
    // With no captured block there is nothing to compare, so the paste goes ahead unasked.
    if (ws.lastBlock.isEmpty() || !cutting::sameTextAsBlock(text, ws.lastBlock))
        return true;
    // Non first: the default button answers a hurried Enter.
    return platform::services().messageBox(
               owner,
               QStringLiteral("Le presse-papiers contient encore le bloc capturé, non traduit.\r\n\r\n"
                              "Le coller quand même ?"),
               QStringLiteral("Mode Trad"), platform::Icon::Warning, platform::Buttons::YesNo,
               1) == platform::Button::Yes;
}

} // namespace sorvane::translation
