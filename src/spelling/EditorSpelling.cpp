/*
 * Draws wavy lines under the misspelt words an editor shows and offers corrections when its menu
 * is asked for. The layer's paint event calls EditorSpelling::paint, which walks the paragraphs of
 * the exposed area, asks Spelling for a verdict on each word and underlines the wrong ones. When
 * the time for a paint runs out, a timer repaints the layer, and the answers Spelling has kept by
 * then let the next pass go further. An event filter on the editor and its viewport keeps the
 * layer in place and turns menu requests into the suggestion menu. Only a chosen suggestion edits
 * the document.
 */
#include "spelling/EditorSpelling.h"

#include "platform/Services.h"
#include "spelling/Spelling.h"
#include "widgets/Icons.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <memory>

namespace sorvane::spelling {

namespace {

// The dictionary's time in one paint: a keystroke must leave the editor its own share of a frame.
constexpr qint64 kPaintBudgetNs = 4 * 1000 * 1000;
// More paragraphs than any screen shows: a bound on the walk whatever the document.
constexpr int kMostParagraphsInView = 2000;

// See-through, above the viewport: it draws the underlines and lets every event through to the
// editor below.
class UnderlineLayer : public QWidget
{
public:
    UnderlineLayer(EditorSpelling &owner, QWidget *parent) : QWidget(parent), m_owner(owner)
    {
        setObjectName(QStringLiteral("spellingLayer"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(QStringLiteral("Fautes d'orthographe soulignées"));
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The layer has the viewport's geometry, so the exposed rectangle is already in the
        // viewport coordinates that cursorAt and rectOf use.
        QPainter painter(this);
        m_owner.paint(painter, event->rect());
    }

private:
    EditorSpelling &m_owner;
};

// The line is a chain of arches 2 pixels wide, turned up and down by turns. The last one is cut
// short at `to`: from 10 to 15, the arches end at 12, 14 and 15. A quadratic curve reaches half
// the height of its control point, so the wave strays 0.75 pixel from `y`, not 1.5.
void drawWave(QPainter &painter, qreal from, qreal to, qreal y)
{
    constexpr qreal half = 2.0;
    constexpr qreal height = 1.5;
    QPainterPath path(QPointF(from, y));
    bool up = true;
    for (qreal x = from; x < to; x += half) {
        const qreal end = qMin(x + half, to);
        path.quadTo(QPointF((x + end) / 2, y + (up ? -height : height)), QPointF(end, y));
        up = !up;
    }
    painter.drawPath(path);
}

} // namespace

// This object and the layer are both children of the editor and are destroyed with it, so nobody
// else has to delete them.
EditorSpelling::EditorSpelling(Spelling &spelling, Access access, QMenu *menu)
    : QObject(access.editor), m_spelling(&spelling), m_access(std::move(access)), m_menu(menu)
{
    QAbstractScrollArea *editor = m_access.editor;
    m_layer = new UnderlineLayer(*this, editor);
    // Just above the viewport, below whatever else the editor shows over its text.
    m_layer->lower();
    // Each lower() sends its widget to the very bottom, so the viewport must go second; in the
    // other order it would cover the layer.
    editor->viewport()->lower();
    keepOverViewport();
    m_layer->show();
    m_viewport = editor->viewport();
    // Two filters are needed: the viewport receives the mouse's menu requests and its own moves
    // and resizes, the editor the menu key.
    editor->viewport()->installEventFilter(this);
    editor->installEventFilter(this);
    m_later = new QTimer(this);
    m_later->setSingleShot(true);
    // With no delay and a single shot, the repaint waits for the event loop's next turn, and
    // several starts before it make one repaint.
    m_later->setInterval(0);
    connect(m_later, &QTimer::timeout, m_layer, qOverload<>(&QWidget::update));
    connect(&spelling, &Spelling::changed, m_layer, qOverload<>(&QWidget::update));
    // A scroll moves the text under the layer.
    connect(editor->verticalScrollBar(), &QScrollBar::valueChanged, m_layer, qOverload<>(&QWidget::update));
    connect(editor->horizontalScrollBar(), &QScrollBar::valueChanged, m_layer, qOverload<>(&QWidget::update));
}

// The layer and the viewport have the same parent, so the geometry of one can be given to the
// other without conversion.
void EditorSpelling::keepOverViewport()
{
    m_layer->setGeometry(m_access.editor->viewport()->geometry());
}

// The walk goes by whole paragraphs: one that `area` merely touches has all its words checked,
// including those on lines outside it.
bool EditorSpelling::forEachMisspelt(const QRect &area, bool unhurried,
                                     const std::function<void(const QTextBlock &, const WordSpan &)> &found)
{
    // Nothing is pending when there is no dictionary to ask, so the walk counts as complete and
    // paint() does not start the timer.
    if (!m_spelling || !m_spelling->isReady())
        return true;
    // A point beyond the text gives the nearest position, so an area taller than a short document
    // still ends on its last paragraph.
    QTextBlock block = m_access.cursorAt(area.topLeft()).block();
    const QTextBlock last = m_access.cursorAt(area.bottomRight()).block();
    QElapsedTimer clock;
    clock.start();
    bool complete = true;
    for (int walked = 0; block.isValid() && walked < kMostParagraphsInView; block = block.next(), ++walked) {
        // A paragraph not laid out is not shown.
        const QTextLayout *layout = block.layout();
        if (block.isVisible() && layout && layout->lineCount() > 0) {
            const QString text = block.text();
            for (const WordSpan &span : checkableWords(text)) {
                // Once the time is spent the walk goes on without asking: words with a kept answer
                // are still reported, so their underlines do not flicker away, and only new words
                // are put off. The clock is read before each word, so one slow lookup can overrun
                // the budget but not a series of them.
                const bool ask = unhurried || clock.nsecsElapsed() < kPaintBudgetNs;
                const Spelling::Verdict verdict = m_spelling->verdict(text.mid(span.start, span.length), ask);
                if (verdict == Spelling::Verdict::Unknown)
                    complete = false;
                else if (verdict == Spelling::Verdict::Wrong)
                    found(block, span);
            }
        }
        if (block == last)
            break;
    }
    return complete;
}

QList<EditorSpelling::Misspelt> EditorSpelling::misspeltInView()
{
    QList<Misspelt> words;
    forEachMisspelt(m_access.editor->viewport()->rect(), true,
                    [&words](const QTextBlock &block, const WordSpan &span) {
                        // Spans count from the start of their paragraph, Misspelt from the start
                        // of the document: a word at 5 in a paragraph at 120 is at 125.
                        words.append({block.position() + int(span.start), int(span.length),
                                      block.text().mid(span.start, span.length)});
                    });
    return words;
}

void EditorSpelling::paint(QPainter &painter, const QRect &area)
{
    if (!m_spelling || !m_spelling->isReady())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0xE0, 0x10, 0x10));
    pen.setWidthF(1.0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const bool complete =
        forEachMisspelt(area, false, [this, &painter](const QTextBlock &block, const WordSpan &span) {
            drawUnderline(painter, block, span);
        });
    // The words left unasked are asked on the next turn, and drawn then.
    if (!complete)
        m_later->start();
}

// Expects a paragraph with at least one line laid out, which forEachMisspelt checks before it
// reports a word.
void EditorSpelling::drawUnderline(QPainter &painter, const QTextBlock &block, const WordSpan &span)
{
    const QTextLayout *layout = block.layout();
    const int from = int(span.start);
    const int to = int(span.start + span.length);
    const QTextLine first = layout->lineForTextPosition(from);
    // `to` is one past the word and may already belong to the next line, so the last character is
    // looked up instead: a word at 10 of length 6 ends on character 15.
    const QTextLine end = layout->lineForTextPosition(to - 1);
    if (!first.isValid() || !end.isValid())
        return;
    QTextCursor cursor(m_access.document());
    // A word broken over lines is underlined on each.
    for (int n = first.lineNumber(); n <= end.lineNumber(); ++n) {
        const QTextLine line = layout->lineAt(n);
        // The word is clipped to this line. For a word from 10 to 16 on lines that break at 13,
        // the first pass draws 10 to 13 and the second 13 to 16.
        const int start = qMax(from, line.textStart());
        const int stop = qMin(to, line.textStart() + line.textLength());
        if (stop <= start)
            continue;
        cursor.setPosition(block.position() + start);
        // The cursor's rectangle gives the place in the viewport, scrolling and margins included;
        // the layout's own x values serve only for the width, as a difference.
        const QRect place = m_access.rectOf(cursor);
        const qreal left = place.left();
        const qreal right = left + (line.cursorToX(stop) - line.cursorToX(start));
        // Two pixels under the baseline, but at least 1.5 above the bottom of the line, which
        // leaves room for the wave and its pen. With a top of 100, an ascent of 13 and a height of
        // 16, the choice is between 115 and 114.5, and 114.5 is taken.
        const qreal y = qMin(place.top() + line.ascent() + 2.0, place.top() + line.height() - 1.5);
        drawWave(painter, left, right, y);
    }
}

// Returns true only when the suggestion menu was shown, which keeps the editor from opening its
// own menu as well; every other event goes on its way.
bool EditorSpelling::eventFilter(QObject *watched, QEvent *event)
{
    // Compared by address only: an editor being destroyed still sends events, and is no longer
    // an editor to call.
    if (watched == m_viewport) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
            m_layer->setGeometry(static_cast<QWidget *>(watched)->geometry());
        if (event->type() == QEvent::ContextMenu) {
            const auto *menuEvent = static_cast<QContextMenuEvent *>(event);
            if (offerSuggestions(menuEvent->pos(), menuEvent->globalPos()))
                return true;
        }
    } else if (watched == m_access.editor && event->type() == QEvent::ContextMenu) {
        // The menu key: the word at the caret.
        const auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        if (menuEvent->reason() == QContextMenuEvent::Keyboard) {
            // The caret's rectangle is in viewport coordinates, as offerSuggestions expects, and
            // its centre falls within the caret's line.
            const QPoint pos = m_access.rectOf(m_access.caret()).center();
            if (offerSuggestions(pos, m_access.editor->viewport()->mapToGlobal(pos)))
                return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool EditorSpelling::offerSuggestions(const QPoint &pos, const QPoint &global)
{
    if (!m_spelling || !m_spelling->isReady())
        return false;
    const QTextCursor cursor = m_access.cursorAt(pos);
    const QTextBlock block = cursor.block();
    const QString text = block.text();
    const WordSpan span = checkableWordAt(text, cursor.position() - block.position());
    if (span.length == 0)
        return false;
    const QString word = text.mid(span.start, span.length);
    // The verdict is asked for here whatever the time it takes, so a word that paint() has put off
    // gets its suggestions too.
    if (m_spelling->verdict(word) != Spelling::Verdict::Wrong)
        return false;
    const int position = block.position() + int(span.start);

    // A standard menu is made for this one use and deleted on return; the editor's own menu is
    // only borrowed, so `standard` stays empty for it.
    std::unique_ptr<QMenu> standard;
    QPointer<QMenu> menu = m_menu;
    if (!menu) {
        standard.reset(m_access.standardMenu());
        menu = standard.get();
    }
    QList<QAction *> added;
    const auto add = [&menu, &added](const QString &caption, const char *name) {
        auto *action = new QAction(caption, menu);
        action->setObjectName(QString::fromLatin1(name));
        added.append(action);
        return action;
    };
    // exec() runs an event loop of its own, during which the editor, this object or the menu may
    // be destroyed. The guarded pointers tell afterwards what is left.
    const QPointer<EditorSpelling> self(this);
    const QStringList suggestions = m_spelling->suggestions(word);
    for (const QString &suggestion : suggestions) {
        QAction *action = add(suggestion, "itemSuggestion");
        QFont bold = action->font();
        bold.setBold(true);
        action->setFont(bold);
        // The position and the words are captured by value; replaceWord checks them against the
        // text as it then is.
        connect(action, &QAction::triggered, this,
                [this, position, word, suggestion] { replaceWord(position, word, suggestion); });
    }
    if (suggestions.isEmpty())
        add(QStringLiteral("(aucune suggestion)"), "itemSansSuggestion")->setEnabled(false);
    QAction *keep = add(QStringLiteral("Ajouter au dictionnaire"), "itemAjouterDictionnaire");
    keep->setIcon(widgets::icon(QStringLiteral("spelling-add")));
    connect(keep, &QAction::triggered, this, [this, word] {
        QString why;
        if (m_spelling && !m_spelling->addWord(word, &why))
            platform::services().messageBox(m_access.editor->window(),
                                            QStringLiteral("Le mot « %1 » n'a pu être ajouté au dictionnaire "
                                                           "personnel : %2.")
                                                .arg(word, why),
                                            QStringLiteral("Orthographe"), platform::Icon::Warning,
                                            platform::Buttons::Ok);
    });
    QAction *ignore = add(QStringLiteral("Ignorer"), "itemIgnorer");
    ignore->setIcon(widgets::icon(QStringLiteral("spelling-ignore")));
    connect(ignore, &QAction::triggered, this, [this, word] {
        if (m_spelling)
            m_spelling->ignoreWord(word);
    });
    add(QString(), "itemSeparateurOrthographe")->setSeparator(true);
    // The entries go before the menu's first action, the separator last among them. For an empty
    // menu value(0) is null, and insertActions then appends.
    menu->insertActions(menu->actions().value(0), added);
    menu->exec(global);
    // The menu is the editor's own: it goes back as it was. The window may have gone meanwhile.
    if (self && menu && !standard) {
        for (QAction *action : std::as_const(added)) {
            menu->removeAction(action);
            delete action;
        }
    }
    // True even when the user closed the menu without choosing: the request has been served.
    return true;
}

// Replaces the word only if it still stands at `position`, a place in the whole document noted
// before the menu opened.
void EditorSpelling::replaceWord(int position, const QString &word, const QString &replacement)
{
    QTextDocument *doc = m_access.document();
    if (!doc)
        return;
    QTextCursor cursor(doc);
    cursor.setPosition(position);
    cursor.setPosition(position + int(word.size()), QTextCursor::KeepAnchor);
    // The text may have changed while the menu was open.
    if (cursor.selectedText() != word)
        return;
    // The edit block makes the removal of the selected word and the insertion a single undo step.
    cursor.beginEditBlock();
    cursor.insertText(replacement);
    cursor.endEditBlock();
}

} // namespace sorvane::spelling
