#include "cutting/CutPreview.h"

#include "cutting/PreviewReport.h"
#include "cutting/SourceCut.h"
#include "platform/Services.h"
#include "text/EditorText.h"
#include "text/TextEditors.h"
#include "widgets/BgrColor.h"
#include "widgets/Hints.h"
#include "widgets/StatusPanels.h"
#include "workspace/Workspace.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

namespace sorvane::cutting {

namespace {

// Index from 0 of the shown (wrapped) line that holds the caret.
int caretLine(const text::SourceEditor *editor)
{
    const QTextCursor cursor = editor->textCursor();
    const QTextBlock block = cursor.block();
    int line = block.firstLineNumber();
    if (const QTextLayout *layout = block.layout(); layout && layout->lineCount() > 0) {
        const QTextLine inBlock = layout->lineForTextPosition(cursor.positionInBlock());
        if (inBlock.isValid())
            line += inBlock.lineNumber();
    }
    return line;
}

// The editor's scroll bar counts shown lines. Each pass starts from the first line, so the
// caret's line ends at the top wherever the view was (as far as the text reaches below it).
void scrollPass(text::SourceEditor *editor, int caretPosition)
{
    QScrollBar *bar = editor->verticalScrollBar();
    bar->setValue(bar->minimum());
    editor->setFocus();
    if (caretPosition >= 0) {
        QTextCursor cursor(editor->document());
        cursor.setPosition(caretPosition);
        editor->setTextCursor(cursor);
    }
    bar->setValue(bar->value() + caretLine(editor));
}

// Document position after the first n characters, never inside a surrogate pair.
int caretPosition(const QTextDocument *doc, qsizetype n)
{
    int position = text::documentPosition(doc, n);
    if (position > 0 && position < doc->characterCount() - 1 &&
        doc->characterAt(position - 1).isHighSurrogate())
        ++position;
    return position;
}

} // namespace

void refreshPreviewHint(const workspace::Workspace &ws, QWidget *button)
{
    widgets::hints::setHintSettings(0, 50000, widgets::colorFromBgr(0x00FFFFF0));
    button->setToolTip(previewHint(ws.blockSizeField->text(), ws.mirror.separUnique,
                                   ws.mirror.uniqueSeparator, ws.mirror.fallbackCut));
}

void showCutPreview(workspace::Workspace &ws)
{
    text::SourceEditor *editor = ws.source;
    const QTextDocument *doc = editor->document();
    const qsizetype length = text::length(doc);
    if (length == 0) {
        platform::services().messageBox(ws.mainWindow, QStringLiteral("Il n'existe aucun texte à traiter."),
                                        QStringLiteral("Texte absent"), platform::Icon::Information,
                                        platform::Buttons::Ok);
        ws.setCaptureReport(QString());
        return;
    }
    const CutSettings settings = cutSettings(ws);
    const qsizetype n = settings.blockSize;

    // The second pass places no caret: the first one's placement may have scrolled the view.
    scrollPass(editor, caretPosition(doc, n));
    scrollPass(editor, -1);

    PreviewSeparators separators;
    separators.standard = ws.mirror.separsStd;
    separators.unique = ws.mirror.separUnique;
    separators.uniqueCaption = ws.mirror.uniqueSeparator;
    // One character past N keeps a surrogate pair whole when N falls on its first half.
    const QString head = text::head(doc, qMin(n, length) + 1);
    if (const std::optional<QString> report = previewReport(head, n, length, separators))
        ws.setCaptureReport(*report + fallbackNote(cut(head, length, settings), settings.fallback));
}

} // namespace sorvane::cutting
