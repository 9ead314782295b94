#pragma once

#include "spelling/WordScan.h"

#include <QObject>
#include <QPointer>
#include <QTextCursor>

#include <functional>

class QAbstractScrollArea;
class QMenu;
class QPainter;
class QTextBlock;
class QTextDocument;
class QTimer;
class QWidget;

namespace sorvane::spelling {

class Spelling;

// One editor's spelling: a see-through layer above its viewport draws a red wavy line under
// each misspelt word of the paragraphs in view, and a right click on such a word offers the
// dictionary's suggestions. Only what the editor shows is checked, within a few milliseconds per
// paint; words not yet asked are asked on the next turns of the event loop. Nothing is written
// into the document.
class EditorSpelling : public QObject
{
    Q_OBJECT
public:
    /// What the attachment needs of an editor; QTextEdit and QPlainTextEdit both have it.
    struct Access
    {
        QAbstractScrollArea *editor = nullptr;
        std::function<QTextDocument *()> document;
        std::function<QTextCursor(const QPoint &)> cursorAt; // viewport coordinates
        std::function<QRect(const QTextCursor &)> rectOf;    // viewport coordinates
        std::function<QTextCursor()> caret;
        std::function<QMenu *()> standardMenu;
    };
    template <typename Editor> static Access accessTo(Editor *editor)
    {
        return {editor,
                [editor] { return editor->document(); },
                [editor](const QPoint &p) { return editor->cursorForPosition(p); },
                [editor](const QTextCursor &c) { return editor->cursorRect(c); },
                [editor] { return editor->textCursor(); },
                [editor] { return editor->createStandardContextMenu(); }};
    }

    /// Parented to the editor. `menu`: the editor's own right-click menu, or none for its standard one.
    EditorSpelling(Spelling &spelling, Access access, QMenu *menu);

    /// A misspelt word of the document: its first position and its length.
    struct Misspelt
    {
        int position = 0;
        int length = 0;
        QString word;
    };
    /// The misspelt words of the paragraphs in view, every word asked (the tests' view of the
    /// underlines).
    QList<Misspelt> misspeltInView();

    /// Draws the underlines of `area` (viewport coordinates). Words not asked yet are asked while
    /// the time allows, the rest on a later turn.
    void paint(QPainter &painter, const QRect &area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Calls `found` for each misspelt word of the paragraphs that `area` shows; false when some
    /// words were left unasked for lack of time (none left with `unhurried`).
    bool forEachMisspelt(const QRect &area, bool unhurried,
                         const std::function<void(const QTextBlock &, const WordSpan &)> &found);
    void drawUnderline(QPainter &painter, const QTextBlock &block, const WordSpan &span);
    /// The right-click menu over a misspelt word at `pos` (viewport coordinates); false when
    /// there is none there and the editor's menu shows as usual.
    bool offerSuggestions(const QPoint &pos, const QPoint &global);
    void replaceWord(int position, const QString &word, const QString &replacement);
    void keepOverViewport();

    QPointer<Spelling> m_spelling;
    Access m_access;
    QPointer<QMenu> m_menu;
    QWidget *m_layer = nullptr;
    const QObject *m_viewport = nullptr;
    QTimer *m_later = nullptr;
};

} // namespace sorvane::spelling
