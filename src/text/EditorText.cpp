#include "text/EditorText.h"

#include "text/AnsiText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace sorvane::text {

namespace {

// selectedText keeps no-break spaces (toPlainText would turn them into spaces) and marks
// paragraph breaks with U+2029.
QString rangeText(const QTextDocument *doc, int from, int to)
{
    QTextCursor cursor(const_cast<QTextDocument *>(doc));
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    return withCrLf(cursor.selectedText());
}

} // namespace

qsizetype length(const QTextDocument *doc)
{
    // characterCount counts each paragraph break once, plus one after the last paragraph.
    return qsizetype(doc->characterCount() - 1) + qsizetype(doc->blockCount() - 1);
}

int documentPosition(const QTextDocument *doc, qsizetype n)
{
    if (n <= 0)
        return 0;
    qsizetype left = n;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const qsizetype textLength = block.length() - 1;
        if (left <= textLength)
            return block.position() + int(left);
        left -= textLength;
        if (!block.next().isValid())
            return block.position() + int(textLength);
        left -= 2; // CR LF
        if (left <= 0)
            return block.next().position();
    }
    return doc->characterCount() - 1;
}

QString head(const QTextDocument *doc, qsizetype n)
{
    if (n <= 0)
        return {};
    QString text = rangeText(doc, 0, documentPosition(doc, n));
    if (text.size() > n)
        text.truncate(n);
    return text;
}

void removeHead(QTextDocument *doc, qsizetype n)
{
    const int to = documentPosition(doc, n);
    if (to <= 0)
        return;
    QTextCursor cursor(doc);
    cursor.setPosition(0);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

QString wholeText(const QTextDocument *doc)
{
    return rangeText(doc, 0, doc->characterCount() - 1);
}

QString toEditorText(QStringView text)
{
    QString out = withCrLf(text);
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return out;
}

} // namespace sorvane::text
