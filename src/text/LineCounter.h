#pragma once

#include <QFont>
#include <QString>
#include <QTextOption>

#include <atomic>
#include <vector>

class QPlainTextEdit;
class QTextEdit;

namespace sorvane::text {

// Counts the wrapped lines of every paragraph the way a plain-text editor lays them out, from a
// copy of its text, so the count can run away from the user-interface thread.
struct LineLayoutSetup
{
    QFont font;
    QTextOption option;
    /// Width a line may take; 0 or less: no limit.
    qreal lineWidth = 0;

    /// The editor's current font, text options and width, as its document layout uses them.
    static LineLayoutSetup of(const QPlainTextEdit *editor);
    /// The same for a rich-text editor that wraps at its width.
    static LineLayoutSetup of(const QTextEdit *editor);
    bool operator==(const LineLayoutSetup &other) const;
};

/// Whether a document ends a paragraph at this character: CR, LF and the paragraph separator
/// (CR LF is one break), and the two frame marks a document also breaks at.
inline bool isParagraphBreak(char16_t c)
{
    return c == u'\r' || c == u'\n' || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1;
}

/// Calls f(from, to) for each paragraph of a text as a document takes it (isParagraphBreak).
template <typename F> void forEachParagraph(QStringView text, F &&f)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (isParagraphBreak(c)) {
            f(start, i);
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    f(start, text.size());
}

/// Lines of each paragraph of the text (at least one each). Empty when cancelled. progress, when
/// given, follows the number of paragraphs counted so far.
std::vector<int> countParagraphLines(const QString &text, const LineLayoutSetup &setup,
                                     const std::atomic<bool> &cancelled,
                                     std::atomic<int> *progress = nullptr);

} // namespace sorvane::text
