#include "text/EditorText.h"

#include "text/AnsiText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace sorvane::text {

namespace {

// The raw text of the fragments keeps no-break spaces (toPlainText would turn them into
// spaces); paragraph breaks are marked with U+2029. Walking the fragments, unlike moving a
// cursor, lays nothing out.
QString rangeText(const QTextDocument *doc, int from, int to)
{
    QString text;
    for (QTextBlock block = doc->findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        const int breakAt = block.position() + block.length() - 1;
        const int begin = qMax(from, block.position());
        const int end = qMin(to, breakAt);
        for (auto it = block.begin(); begin < end && !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int a = qMax(begin, fragment.position());
            const int b = qMin(end, fragment.position() + fragment.length());
            if (b > a)
                text += QStringView(fragment.text()).mid(a - fragment.position(), b - a);
        }
        if (to > breakAt && block.next().isValid())
            text += QChar::ParagraphSeparator;
    }
    return withCrLf(text);
}

} // namespace

QString range(const QTextDocument *doc, int from, int to)
{
    return to > from ? rangeText(doc, from, to) : QString();
}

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

bool endsWith(const QTextDocument *doc, QStringView text)
{
    const QString editor = toEditorText(text);
    // The last position holds the document's closing paragraph mark, which is no character.
    int p = doc->characterCount() - 2;
    for (qsizetype i = editor.size() - 1; i >= 0; --i, --p) {
        if (p < 0)
            return false;
        const QChar c = doc->characterAt(p);
        const QChar want = editor.at(i);
        const bool breaks = (c == QChar::ParagraphSeparator || c == QLatin1Char('\n')) &&
                            (want == QChar::ParagraphSeparator || want == QLatin1Char('\n'));
        if (c != want && !breaks)
            return false;
    }
    return true;
}

void removeTail(QTextDocument *doc, QStringView text)
{
    const int count = int(toEditorText(text).size());
    const int end = doc->characterCount() - 1;
    if (count <= 0 || count > end)
        return;
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    cursor.setPosition(end - count);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
}

qsizetype trailingBlankLength(const QTextDocument *doc)
{
    qsizetype blanks = 0;
    // The last position holds the document's closing paragraph mark, which is no character.
    for (int p = doc->characterCount() - 2; p >= 0; --p) {
        const QChar c = doc->characterAt(p);
        if (!c.isSpace())
            break;
        blanks += c == QChar::ParagraphSeparator ? 2 : 1;
    }
    return blanks;
}

void removeHead(QTextDocument *doc, qsizetype n)
{
    const int to = documentPosition(doc, n);
    if (to <= 0)
        return;
    QTextCursor cursor(doc);
    // Inside an edit block the cursor moves without laying out the paragraph it leaves.
    cursor.beginEditBlock();
    cursor.setPosition(0);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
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
