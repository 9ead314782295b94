#pragma once

#include <QObject>
#include <QString>
#include <QStringView>
#include <QTextCursor>

#include <vector>

class QTextBlock;
class QTextDocument;

// A paragraph of several megabytes (a text pasted from a PDF or a web page) would be laid out
// whole at each keystroke. The editors hold such a paragraph as several display blocks: the
// breaks between them, display breaks, are no characters of the text. Its text, counts, blocks,
// journal and saved file are those of the one paragraph; only the screen shows a line ending
// early where a display block ends.
namespace sorvane::text {

/// Paragraphs longer than this are cut into display blocks of at most this many characters.
inline constexpr qsizetype kDisplayBlockLength = 8192;

/// Whether the break before this block is a display break: the block goes on with the paragraph
/// of the block before it.
bool continuesParagraph(const QTextBlock &block);
/// Whether the character at this position of the document is a display break.
bool isDisplayBreak(const QTextDocument *doc, int position);

/// A text with breaks as '\n' (the editors' form), with a '\n' put at each display break, and
/// the numbers of the blocks a document filled with it holds that continue a paragraph. Both
/// are the text as it was and empty when no paragraph is too long.
struct DisplayBlocks
{
    QString text;
    std::vector<int> continued;
};
DisplayBlocks cutIntoDisplayBlocks(QString editorText);

/// Marks the continuing blocks of a document just filled with DisplayBlocks::text, before
/// anything watches it; no undo step.
void markContinued(QTextDocument *doc, const std::vector<int> &continued);

/// Inserts a text at the cursor, in place of its selection: each break (CR LF, CR, LF or U+2029,
/// as the document reads them) a paragraph break, each paragraph of it longer than a display
/// block cut into several. The caller makes it one edit block. Every program's insertion into
/// an editor goes through here: a plain insertion of a break into a continuing block would make
/// the new block continue too.
void insertEditorText(QTextCursor &cursor, const QString &text);

/// Removes the cursor's selection, the break before it keeping its kind. The caller makes it
/// part of an edit block when more goes with it.
void removeSelection(QTextCursor &cursor);

/// Around a removal of the cursor's selection made through a cursor (never around Qt's own
/// handling of an event, which lays out inside): the break before the selection keeps its kind,
/// in the same undo step.
class KeptBreak
{
public:
    explicit KeptBreak(const QTextCursor &selection);
    ~KeptBreak();
    KeptBreak(const KeptBreak &) = delete;
    KeptBreak &operator=(const KeptBreak &) = delete;

private:
    QTextCursor m_place;
    bool m_continues = false;
    bool m_armed = false;
};

/// The positions of a document's display breaks (each the position of the block separator
/// before a continuing block), kept as the document changes, so its length and the journal's
/// positions follow in constant or logarithmic time whatever its size. The editor that holds the
/// document makes it before anything else watches the document.
class DisplayBreaks : public QObject
{
    Q_OBJECT
public:
    explicit DisplayBreaks(QTextDocument *doc);
    /// The document's, or none for a document no editor watches.
    static const DisplayBreaks *of(const QTextDocument *doc);

    int count() const { return int(m_positions.size()); }
    /// Display breaks at positions before this one.
    int before(int position) const;
    /// In the last change the document told: the display breaks it removed from its old range
    /// and those its new range holds.
    int lastRemoved() const { return m_lastRemoved; }
    int lastAdded() const { return m_lastAdded; }

private:
    void changed(int from, int removed, int added);
    void scan(int from, int to);

    QTextDocument *m_doc;
    std::vector<int> m_positions;
    int m_lastRemoved = 0;
    int m_lastAdded = 0;
};

/// Display breaks in the document: kept by its DisplayBreaks, else counted.
int displayBreakCount(const QTextDocument *doc);

} // namespace sorvane::text
