#include "text/DisplayBreaks.h"

#include "text/LineCounter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace sorvane::text {

namespace {

// Set on the block format of a block that continues the paragraph before it. A block format
// is part of the text's undo history, so undo and redo bring the display breaks back with it.
constexpr int kContinues = QTextFormat::UserProperty + 0x5d;

QTextBlockFormat continuingFormat()
{
    QTextBlockFormat format;
    format.setProperty(kContinues, true);
    return format;
}

// Where the display blocks of the paragraph text[from, to) end (positions in text), each after
// a space in the second half of its span when there is one, never inside a surrogate pair.
template <typename F> void forEachCut(QStringView text, qsizetype from, qsizetype to, F &&f)
{
    qsizetype start = from;
    while (to - start > kDisplayBlockLength) {
        const qsizetype end = start + kDisplayBlockLength;
        qsizetype at = end;
        for (qsizetype q = end; q > start + kDisplayBlockLength / 2; --q) {
            if (text[q - 1].isSpace()) {
                at = q;
                break;
            }
        }
        if (at == end && text[at - 1].isHighSurrogate())
            --at;
        f(at);
        start = at;
    }
}

bool hasLongParagraph(QStringView text)
{
    bool found = false;
    forEachParagraph(text, [&found](qsizetype from, qsizetype to) { found = found || to - from > kDisplayBlockLength; });
    return found;
}

} // namespace

bool continuesParagraph(const QTextBlock &block)
{
    return block.isValid() && block.blockFormat().boolProperty(kContinues);
}

bool isDisplayBreak(const QTextDocument *doc, int position)
{
    if (position < 0 || doc->characterAt(position) != QChar::ParagraphSeparator)
        return false;
    const QTextBlock next = doc->findBlock(position + 1);
    return next.position() == position + 1 && continuesParagraph(next);
}

DisplayBlocks cutIntoDisplayBlocks(QString editorText)
{
    DisplayBlocks out;
    if (!hasLongParagraph(editorText)) {
        out.text = std::move(editorText);
        return out;
    }
    const QStringView text(editorText);
    out.text.reserve(text.size() + text.size() / kDisplayBlockLength + 1);
    qsizetype copied = 0;
    int block = 0;
    forEachParagraph(text, [&](qsizetype from, qsizetype to) {
        forEachCut(text, from, to, [&](qsizetype at) {
            out.text.append(text.sliced(copied, at - copied));
            out.text += QLatin1Char('\n');
            copied = at;
            out.continued.push_back(++block);
        });
        // The paragraph's own break starts the next block.
        ++block;
    });
    out.text.append(text.sliced(copied));
    return out;
}

void markContinued(QTextDocument *doc, const std::vector<int> &continued)
{
    if (continued.empty())
        return;
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    for (const int number : continued) {
        cursor.setPosition(doc->findBlockByNumber(number).position());
        cursor.setBlockFormat(continuingFormat());
    }
    cursor.endEditBlock();
    doc->setUndoRedoEnabled(undo);
}

void removeSelection(QTextCursor &cursor)
{
    const KeptBreak kept(cursor);
    cursor.removeSelectedText();
}

KeptBreak::KeptBreak(const QTextCursor &selection)
{
    // Qt gives a removal that starts at a block's start, and spans a break, the format of the
    // last block it spans: the break before it would take that block's kind.
    const int start = selection.selectionStart();
    QTextDocument *doc = selection.document();
    if (!doc || !selection.hasSelection() || displayBreakCount(doc) == 0)
        return;
    const QTextBlock block = doc->findBlock(start);
    if (block.position() != start)
        return;
    // The first block continues nothing, whatever format it is given.
    m_continues = start > 0 && continuesParagraph(block);
    m_place = QTextCursor(doc);
    m_place.setPosition(start);
    m_place.setKeepPositionOnInsert(true);
    // The removal and its repair are one undo step.
    m_place.beginEditBlock();
    m_armed = true;
}

KeptBreak::~KeptBreak()
{
    if (!m_armed)
        return;
    const QTextBlock block = m_place.document()->findBlock(m_place.position());
    if (block.position() == m_place.position() && continuesParagraph(block) != m_continues) {
        QTextCursor repair(block);
        repair.setBlockFormat(m_continues ? continuingFormat() : QTextBlockFormat());
    }
    m_place.endEditBlock();
}

void insertEditorText(QTextCursor &cursor, const QString &text)
{
    if (cursor.hasSelection())
        removeSelection(cursor);
    // Qt's own insertion gives a new block the format of the one it splits: right unless that
    // one continues a paragraph, or the text itself holds a paragraph too long. It reads every
    // kind of break as the editors do, so a large paste goes in without a converted copy.
    if (!continuesParagraph(cursor.block()) && !hasLongParagraph(text)) {
        cursor.insertText(text);
        return;
    }
    const QStringView editorText(text);
    const QTextCharFormat chars = cursor.charFormat();
    const QTextBlockFormat continuing = continuingFormat();
    bool first = true;
    forEachParagraph(editorText, [&](qsizetype from, qsizetype to) {
        if (!first)
            cursor.insertBlock(QTextBlockFormat(), chars);
        first = false;
        qsizetype start = from;
        forEachCut(editorText, from, to, [&](qsizetype at) {
            cursor.insertText(editorText.sliced(start, at - start).toString(), chars);
            cursor.insertBlock(continuing, chars);
            start = at;
        });
        if (to > start)
            cursor.insertText(editorText.sliced(start, to - start).toString(), chars);
    });
}

DisplayBreaks::DisplayBreaks(QTextDocument *doc) : QObject(doc), m_doc(doc)
{
    setObjectName(QStringLiteral("displayBreaks"));
    scan(0, doc->characterCount());
    connect(doc, &QTextDocument::contentsChange, this, &DisplayBreaks::changed);
}

const DisplayBreaks *DisplayBreaks::of(const QTextDocument *doc)
{
    return doc ? doc->findChild<DisplayBreaks *>(QStringLiteral("displayBreaks"), Qt::FindDirectChildrenOnly)
               : nullptr;
}

int DisplayBreaks::before(int position) const
{
    return int(std::lower_bound(m_positions.begin(), m_positions.end(), position) - m_positions.begin());
}

void DisplayBreaks::changed(int from, int removed, int added)
{
    // The old range's breaks are gone, the later ones move by the change's size, and the new
    // range is looked at: a separator before it is as it was, no block format changing but with
    // the text it starts (markContinued marks only documents no one watches yet).
    const auto first = std::lower_bound(m_positions.begin(), m_positions.end(), from);
    const auto last = std::lower_bound(first, m_positions.end(), from + removed);
    m_lastRemoved = int(last - first);
    const auto kept = m_positions.erase(first, last);
    for (auto it = kept; it != m_positions.end(); ++it)
        *it += added - removed;
    scan(from, from + added);
    m_lastAdded = int(std::lower_bound(m_positions.begin(), m_positions.end(), from + added) -
                      std::lower_bound(m_positions.begin(), m_positions.end(), from));
}

void DisplayBreaks::scan(int from, int to)
{
    // Separators in [from, to): the blocks that start in [from + 1, to + 1).
    const auto begin = std::lower_bound(m_positions.begin(), m_positions.end(), from);
    const auto end = std::lower_bound(begin, m_positions.end(), to);
    const auto at = m_positions.erase(begin, end);
    std::vector<int> found;
    QTextBlock block = m_doc->findBlock(qMax(0, from + 1));
    if (block.isValid() && block.position() < from + 1)
        block = block.next();
    // Positions follow from the lengths, and a block format is looked into once: a large paste
    // brings thousands of blocks that share one.
    int position = block.isValid() ? block.position() : 0;
    int lastFormat = -1;
    bool continues = false;
    for (; block.isValid() && position - 1 < to; position += block.length(), block = block.next()) {
        if (block.blockFormatIndex() != lastFormat) {
            lastFormat = block.blockFormatIndex();
            continues = continuesParagraph(block);
        }
        if (position > 0 && continues)
            found.push_back(position - 1);
    }
    m_positions.insert(at, found.begin(), found.end());
}

int displayBreakCount(const QTextDocument *doc)
{
    if (const DisplayBreaks *breaks = DisplayBreaks::of(doc))
        return breaks->count();
    int count = 0;
    for (QTextBlock block = doc->begin().next(); block.isValid(); block = block.next())
        count += continuesParagraph(block) ? 1 : 0;
    return count;
}

} // namespace sorvane::text
