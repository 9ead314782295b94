/*
 * Fills a dialog with a framed panel, a read-only memo and an OK button, all placed by fixed
 * coordinates. The text goes from the resource through resourceText, which decodes it, to
 * setMemoText, which lays it out and turns lines with a leading space into bold centred headings.
 * buildTextWindow drives both and returns the widgets, which Qt's parent links keep alive as long
 * as the dialog.
 */
#include "info/TextWindow.h"

#include "info/Maker.h"
#include "platform/DesignFont.h"
#include "widgets/FramedPlacement.h"
#include "widgets/OkButton.h"

#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace sorvane::info {

QString resourceText(const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return withMakerAddresses(QString::fromUtf8(file.readAll()));
}

namespace {

// The pass over the blocks changes formats and deletes characters inside a block, but removes no
// block, so block.next() stays valid throughout.
void setMemoText(QTextEdit *memo, const QString &text)
{
    memo->setPlainText(text);
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
        if (!block.text().startsWith(QLatin1Char(' ')))
            continue;
        QTextCursor cursor(block);
        QTextBlockFormat format = block.blockFormat();
        format.setAlignment(Qt::AlignHCenter);
        cursor.setBlockFormat(format);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        // Bold needs a selection over the line; it stops before the paragraph break.
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(bold);
        // A fresh cursor with no selection: deleteChar on the old one would remove the whole
        // selected heading.
        cursor = QTextCursor(block);
        // The marking space goes; the heading is centred by its format.
        while (cursor.block().text().startsWith(QLatin1Char(' ')))
            cursor.deleteChar();
    }
    memo->moveCursor(QTextCursor::Start);
}

} // namespace

TextWindowParts buildTextWindow(QDialog *dialog, int width, const QString &resource, const QString &caption)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    // The children have no layout, so the size is fixed. With a width of 400 the panel is 384 wide
    // and ends at y 228, and the button stands at x 159, from y 236 to 266.
    dialog->setFixedSize(width, 274);
    widgets::placeWhenFramed(dialog);

    TextWindowParts parts;
    parts.panel = new QFrame(dialog);
    parts.panel->setObjectName(QStringLiteral("Panel1"));
    parts.panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    parts.panel->setLineWidth(2);
    parts.panel->setAutoFillBackground(true);
    {
        QPalette palette = parts.panel->palette();
        palette.setColor(QPalette::Window, QColor(0xDF, 0xDF, 0xE3));
        parts.panel->setPalette(palette);
    }
    parts.panel->setGeometry(8, 8, width - 16, 220);

    parts.memo = new QTextEdit(parts.panel);
    parts.memo->setObjectName(QStringLiteral("Memo1"));
    // The dialog's title must be set before this call, or the memo gets an empty accessible name.
    parts.memo->setAccessibleName(dialog->windowTitle());
    parts.memo->setReadOnly(true);
    parts.memo->setFrameStyle(QFrame::NoFrame);
    parts.memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    parts.memo->setLineWrapMode(QTextEdit::WidgetWidth);
    {
        QFont font;
        font.setFamilies({sorvane::platform::designFont(), QStringLiteral("DejaVu Sans")});
        font.setPointSize(8);
        parts.memo->setFont(font);
        QPalette palette = parts.memo->palette();
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Text, Qt::black);
        parts.memo->setPalette(palette);
    }
    parts.memo->setGeometry(8, 8, width - 32, 204);
    setMemoText(parts.memo, resourceText(resource));

    parts.button = widgets::okButton(caption, dialog);
    parts.button->setObjectName(QStringLiteral("Bouton1"));
    parts.button->setGeometry((width - 81) / 2, 236, 81, 30);
    // The memo is read-only: Enter reaches the dialog and presses the default button.
    parts.button->setFocus();
    return parts;
}

} // namespace sorvane::info
