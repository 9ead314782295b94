#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The session journal on disk: a base snapshot of what the editors hold, followed by the edits
// made since, each record with its own checksum. Appending an edit costs in proportion to the
// edit; a crash while appending leaves the records before it readable.
namespace sorvane::journal {

/// What the journal keeps of a session. Texts are the editors' documents as Qt holds them: one
/// U+2029 per paragraph break, so positions are document positions.
struct SessionState
{
    QString texts[2]; // the source editor's, then the result editor's
    QString blockSize;
    QString captureReport;
    QString sourceFormat; // how the source's file was written, as the session names it; empty for none
    // A block taken off the source and in neither editor yet (on show in the capture window, or
    // captured and not yet answered): it goes back at the head of the source.
    QString openBlock;
    // The document record the session's pairs were kept in (empty for none), how many of its
    // pairs the session had, and where in the document the source's head stood.
    QString recordId;
    qint64 recordPairs = 0;
    qint64 recordHead = 0;
    bool operator==(const SessionState &other) const
    {
        return texts[0] == other.texts[0] && texts[1] == other.texts[1] && blockSize == other.blockSize &&
               captureReport == other.captureReport && sourceFormat == other.sourceFormat &&
               openBlock == other.openBlock && recordId == other.recordId && recordPairs == other.recordPairs &&
               recordHead == other.recordHead;
    }
    bool isEmpty() const { return texts[0].isEmpty() && texts[1].isEmpty() && openBlock.isEmpty(); }
};

/// One change to the state: `removed` characters of an editor's text at `position` replaced by
/// `inserted`; or, as a setting record, the block size, the capture report and the source format;
/// or the open block, as `inserted`; or the document record's link, its id as `inserted`.
struct Edit
{
    enum class Kind
    {
        Replace,
        Settings,
        OpenBlock,
        RecordLink
    };
    Kind kind = Kind::Replace;
    int editor = 0;
    qint64 position = 0;
    qint64 removed = 0;
    QString inserted;
    QString blockSize;
    QString captureReport;
    QString sourceFormat;
    qint64 recordPairs = 0;
    qint64 recordHead = 0;
};

/// Largest journal the reader takes: the two texts of a session over the largest file the
/// program opens (1 GB, up to as many characters, two bytes each in the journal), with the edits
/// written before the journal is rewritten. A journal the program wrote always comes back.
inline constexpr qint64 kMaxJournalBytes = qint64(4) * 1024 * 1024 * 1024 + qint64(128) * 1024 * 1024;

/// The start of a journal: its mark and the base snapshot.
QByteArray encodeBase(const SessionState &state);
/// One record appended after the base.
QByteArray encodeEdit(const Edit &edit);

/// Applies an edit; false, the state untouched, when it does not fit the state.
bool apply(SessionState &state, const Edit &edit);

/// A state that takes edits one after another in time proportional to each edit, however long
/// the texts: a session's captures remove from the head of the source and its pastes add at the
/// end of the result, thousands of times over. Each text keeps a gap where it was last edited.
class StateBuilder
{
public:
    explicit StateBuilder(SessionState state = {});
    /// As apply(): false, and nothing changed, when the edit does not fit.
    bool apply(const Edit &edit);
    /// The same; a text put in place of the whole text is taken, not copied.
    bool apply(Edit &&edit);
    /// The state so far.
    SessionState state() const;
    /// The length of an editor's text so far.
    qsizetype length(int editor) const { return m_texts[editor].size(); }
    /// The bytes encodeBase gives for the state so far, handed to `write` a part at a time: the
    /// texts are never copied whole. False as soon as write gives false.
    bool writeBase(const std::function<bool(QByteArrayView)> &write) const;

private:
    struct GapText
    {
        QString buffer;
        qsizetype gapFrom = 0;
        qsizetype gapTo = 0;
        qsizetype size() const { return buffer.size() - (gapTo - gapFrom); }
        void moveGap(qsizetype position);
        void replace(qsizetype position, qsizetype removed, const QString &inserted);
        void replaceWhole(QString text);
        QString text() const;
    };
    GapText m_texts[2];
    SessionState m_rest; // the state's other fields; its texts stay empty
};

/// The state a journal's bytes describe: its base with every edit that follows, up to the first
/// record that does not read (cut short, a wrong checksum, zeros, an edit that does not fit):
/// that record and all after it are left out. A wrong mark, a base that does not read or a size
/// beyond kMaxJournalBytes gives none.
std::optional<SessionState> decode(const QByteArray &bytes);

} // namespace sorvane::journal
