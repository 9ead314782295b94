/*
 * Puts translations into the result editor through one shared helper, paste, which sets the font,
 * restores the block's spacing and selects the inserted text. appendTranslation also settles the
 * waiting capture in the walk, while appendBlockTranslation leaves the walk to its caller.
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

// Gives the text as it went in; `place` selects it in the editor.
QString paste(workspace::Workspace &ws, const QString &block, const QString &translation, QTextCursor *place)
{
    text::ResultEditor *editor = ws.result;
    QFont font = editor->font();
    if (ws.fontNameBox)
        font.setFamily(ws.fontNameBox->currentText());
    bool ok = false;
    const int points = ws.fontSizeField ? ws.fontSizeField->text().toInt(&ok) : 0;
    // A size field that holds no whole number leaves the editor's size as it is.
    if (ok)
        font = widgets::withPointSize(font, points);
    editor->setFont(font);
    // Kept as received, before the spacing is restored, because the clipboard watch compares later
    // copies with it.
    ws.lastTranslation = translation;
    const QString text = cutting::restoreBlockSpacing(block, translation);
    // Read before the paste moves the caret.
    const int from = editor->textCursor().selectionStart();
    editor->pasteText(text);
    *place = editor->textCursor();
    // The anchor stays after the text and the position goes back to its start: a paste from 40 to
    // 52 selects those 12 characters.
    place->setPosition(from, QTextCursor::KeepAnchor);
    editor->moveCursor(QTextCursor::End);
    editor->ensureCursorVisible();
    return text;
}

} // namespace

QString appendTranslation(workspace::Workspace &ws, const QString &translation)
{
    // A late answer belongs to the oldest capture still waiting, not to the last one taken.
    const workspace::CaptureWalk::Step *awaited = ws.walk.awaited();
    QTextCursor place;
    const QString text = paste(ws, awaited ? awaited->block : ws.lastBlock, translation, &place);
    // Comes after the paste, whose final text and place it records.
    ws.walk.answer(text, place);
    return text;
}

QString appendBlockTranslation(workspace::Workspace &ws, const QString &block, const QString &translation,
                               QTextCursor *place)
{
    // paste writes through its pointer unconditionally, whereas the caller's may be null.
    QTextCursor where;
    const QString text = paste(ws, block, translation, &where);
    if (place)
        *place = where;
    return text;
}

bool confirmUntranslatedPaste(const workspace::Workspace &ws, QWidget *owner, const QString &text)
{
    // No question is asked when nothing was captured or the text differs from the block.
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
