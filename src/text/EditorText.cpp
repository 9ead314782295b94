#include "text/EditorText.h"

#include "text/AnsiText.h"
#include "text/DisplayBreaks.h"
#include "text/LineCounter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace sorvane::text {

namespace {

// Gives the memory of a text's characters back to the system, the text keeping its size: what
// was there is never read again. Whole pages inside the range only.
void giveBack([[maybe_unused]] const QChar *from, [[maybe_unused]] const QChar *to)
{
#ifdef Q_OS_LINUX
    static const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t first = (uintptr_t(from) + page - 1) & ~(page - 1);
    const uintptr_t last = uintptr_t(to) & ~(page - 1);
    if (last > first)
        madvise(reinterpret_cast<void *>(first), last - first, MADV_DONTNEED);
#endif
}

} // namespace

void fillDocument(QTextDocument *doc, QString text, qsizetype piece)
{
    if (text.size() <= 2 * piece || !text.isDetached()) {
        doc->setPlainText(text);
        return;
    }
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    const QChar *chars = text.constData();
    qsizetype from = 0;
    while (from < text.size()) {
        // A piece ends after a paragraph break, a CR LF whole.
        qsizetype to = std::min(text.size(), from + piece);
        while (to < text.size() && !(isParagraphBreak(chars[to - 1].unicode()) &&
                                     !(chars[to - 1] == QLatin1Char('\r') && chars[to] == QLatin1Char('\n'))))
            ++to;
        cursor.insertText(QString(chars + from, to - from));
        giveBack(chars + from, chars + to);
        from = to;
    }
    cursor.endEditBlock();
    doc->setUndoRedoEnabled(undo);
    doc->setModified(false);
}

QString rawTextBetween(const QTextDocument *doc, int from, int to)
{
    // The raw text of the fragments keeps no-break spaces (toPlainText would turn them into
    // spaces). Walking the fragments, unlike moving a cursor, lays nothing out.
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
        if (to > breakAt && block.next().isValid() && !continuesParagraph(block.next()))
            text += QChar::ParagraphSeparator;
    }
    return text;
}

QString textBetween(const QTextDocument *doc, int from, int to)
{
    return withCrLf(rawTextBetween(doc, from, to));
}

qsizetype length(const QTextDocument *doc)
{
    // characterCount counts each block separator once, plus one after the last paragraph; a
    // display break is no character.
    return qsizetype(doc->characterCount() - 1) + qsizetype(doc->blockCount() - 1) -
           2 * qsizetype(displayBreakCount(doc));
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
        if (continuesParagraph(block.next()))
            continue;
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
    QString text = textBetween(doc, 0, documentPosition(doc, n));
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
        QChar c = doc->characterAt(p);
        while (c == QChar::ParagraphSeparator && isDisplayBreak(doc, p) && p > 0)
            c = doc->characterAt(--p);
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
    qsizetype count = toEditorText(text).size();
    const int end = doc->characterCount() - 1;
    if (count <= 0 || count > end)
        return;
    // As many characters of the text back from the end, display breaks passed over.
    int from = end;
    while (count > 0 && from > 0) {
        --from;
        if (!(doc->characterAt(from) == QChar::ParagraphSeparator && isDisplayBreak(doc, from)))
            --count;
    }
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    cursor.setPosition(from);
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
        if (c == QChar::ParagraphSeparator)
            blanks += isDisplayBreak(doc, p) ? 0 : 2;
        else
            ++blanks;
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
    removeSelection(cursor);
    cursor.endEditBlock();
}

QString wholeText(const QTextDocument *doc)
{
    return textBetween(doc, 0, doc->characterCount() - 1);
}

int textPosition(const QTextDocument *doc, int position)
{
    const DisplayBreaks *breaks = DisplayBreaks::of(doc);
    return position - (breaks ? breaks->before(position) : 0);
}

QString toEditorText(QStringView text)
{
    return withBreaksAs(text, QLatin1StringView("\n"));
}

} // namespace sorvane::text
