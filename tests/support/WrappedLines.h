#pragma once

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPlainTextEdit>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextOption>

namespace sorvane::testsupport {

// The lines `text` (paragraphs ended by CR LF, LF or CR) takes when laid out by a fresh rich-text
// document in `font`, wrapped at `width` pixels: an oracle that shares nothing with the
// editors' own counting. An empty last paragraph is no line, as in the line panel.
inline int wrappedLines(const QString &text, const QFont &font, qreal width)
{
    QTextDocument doc;
    doc.setDefaultFont(font);
    doc.setDocumentMargin(0);
    QTextOption option = doc.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc.setDefaultTextOption(option);
    doc.setTextWidth(width);
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    doc.setPlainText(plain);
    doc.documentLayout()->documentSize(); // lays the whole document out
    int lines = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        lines += qMax(1, block.layout()->lineCount());
    if (doc.lastBlock().length() <= 1)
        --lines;
    return qMax(0, lines);
}

// The same for the width a plain-text editor wraps at: its viewport less its margins.
inline int wrappedLines(const QString &text, const QPlainTextEdit &editor)
{
    const qreal margin = editor.document()->documentMargin();
    return wrappedLines(text, editor.font(), editor.viewport()->width() - 2 * margin);
}

// The same for the width a rich editor gives its document, less the margins.
inline int wrappedLines(const QString &text, const QTextEdit &editor)
{
    const qreal margin = editor.document()->documentMargin();
    return wrappedLines(text, editor.font(), editor.viewport()->width() - 2 * margin);
}

} // namespace sorvane::testsupport
