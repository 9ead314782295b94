/*
 * Counts wrapped lines by laying out each paragraph again in a private QTextLayout.
 * LineLayoutSetup::of() takes the font, text options and usable width from an editor, so it
 * belongs on the thread that owns the widget. countParagraphLines() then needs just that setup and
 * a copy of the text. The caller and the count share two atomics: one to cancel it, one to show
 * how far it has come.
 */
#include "text/LineCounter.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextLayout>

#include <climits>

namespace sorvane::text {

namespace {

LineLayoutSetup setupOf(const QTextDocument *doc, const QWidget *viewport)
{
    LineLayoutSetup setup;
    setup.font = doc->defaultFont();
    setup.option = doc->defaultTextOption();
    // As the plain-text layout does: the width it was given (the viewport's) less the margins on
    // both sides.
    const qreal width = viewport->width();
    // A width of 0 or less becomes INT_MAX, in effect unlimited, so nothing wraps. A width of 400
    // with a margin of 4 leaves 392.
    qreal available = width <= 0 ? qreal(INT_MAX) : width;
    available -= 2 * doc->documentMargin();
    if (setup.option.flags() & QTextOption::AddSpaceForLineAndParagraphSeparators)
        available -= QFontMetrics(setup.font).horizontalAdvance(QChar(0x21B5));
    setup.lineWidth = available;
    return setup;
}

} // namespace

LineLayoutSetup LineLayoutSetup::of(const QPlainTextEdit *editor)
{
    return setupOf(editor->document(), editor->viewport());
}

LineLayoutSetup LineLayoutSetup::of(const QTextEdit *editor)
{
    return setupOf(editor->document(), editor->viewport());
}

bool LineLayoutSetup::operator==(const LineLayoutSetup &other) const
{
    return font == other.font && lineWidth == other.lineWidth &&
           option.wrapMode() == other.option.wrapMode() && option.flags() == other.option.flags() &&
           option.tabStopDistance() == other.option.tabStopDistance() &&
           option.textDirection() == other.option.textDirection();
}

std::vector<int> countParagraphLines(const QString &text, const LineLayoutSetup &setup,
                                     const std::atomic<bool> &cancelled, std::atomic<int> *progress)
{
    std::vector<int> counts;
    QTextLayout layout(QString(), setup.font);
    layout.setTextOption(setup.option);
    // The same layout object serves every paragraph in turn, so caching the glyphs of one would
    // gain nothing.
    layout.setCacheEnabled(false);
    int sinceCheck = 0;
    bool stop = false;
    forEachParagraph(text, [&](qsizetype from, qsizetype to) {
        if (stop)
            return;
        // On the 256th paragraph counts holds 255 entries, and that is the progress stored.
        // Shorter texts never reach this check.
        if (++sinceCheck == 256) {
            sinceCheck = 0;
            if (progress)
                progress->store(int(counts.size()), std::memory_order_relaxed);
            if (cancelled.load(std::memory_order_relaxed)) {
                // forEachParagraph() cannot be left early, so the flag makes the remaining calls
                // return at once.
                stop = true;
                return;
            }
        }
        layout.setText(text.mid(from, to - from));
        layout.beginLayout();
        int lines = 0;
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(setup.lineWidth);
            ++lines;
        }
        layout.endLayout();
        // Keeps one entry per paragraph, at least 1 even if the layout yields no line.
        counts.push_back(qMax(1, lines));
    });
    // A finished count has at least one entry, because even an empty text is one paragraph, so an
    // empty result means cancelled.
    if (stop)
        return {};
    return counts;
}

} // namespace sorvane::text
