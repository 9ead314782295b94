// Text moved by drag within an editor, on a real X server: Qt's drag runs its own loop there,
// driven by the mouse as a user drives it. A paragraph longer than a display block is shown as
// several blocks; a move across their joins must move the text alone. In the result, the
// translations' places must follow the move, its undo and its redo.
#include "text/DisplayBreaks.h"
#include "text/EditorText.h"
#include "text/TextEditors.h"
#include "workspace/BlockPairs.h"

#include <QTextBlock>
#include <QTimer>
#include <QtTest>

using sorvane::text::SourceEditor;

class TestDragMove : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void moveAcrossDisplayBreaks_data();
    void moveAcrossDisplayBreaks();
    void moveInTheResultKeepsPlaces();
};

namespace {

// The editor's text as a model holds it: each break one '\n'.
QString asModel(QString crlf)
{
    return crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Presses on `from`, moves past the drag distance and lets go on `to`: Qt's drag loop runs
// inside the move that starts it, so the rest of the gesture comes from timers.
void dragAndDrop(QWidget *viewport, QPoint from, QPoint to)
{
    QTimer::singleShot(150, viewport, [viewport, to] {
        QTest::mouseMove(viewport, to);
        QTimer::singleShot(150, viewport,
                           [viewport, to] { QTest::mouseRelease(viewport, Qt::LeftButton, {}, to); });
    });
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    const int step = QApplication::startDragDistance() + 5;
    QTest::mouseMove(viewport, from + QPoint(step, 0));
    QTest::mouseMove(viewport, from + QPoint(2 * step, 0));
}

} // namespace

void TestDragMove::moveAcrossDisplayBreaks_data()
{
    // Offsets from the first display break (the first character of the block that continues a
    // paragraph): the selection, the place pressed in it, and where it is dropped.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("press");
    QTest::addColumn<int>("drop");
    QTest::newRow("across a break, dropped before it") << -30 << 40 << 20 << -300;
    QTest::newRow("across a break, dropped after it") << -40 << 30 << -20 << 320;
    QTest::newRow("before a break, dropped after it") << -200 << -150 << -170 << 250;
    QTest::newRow("after a break, dropped before it") << 150 << 200 << 170 << -250;
}

void TestDragMove::moveAcrossDisplayBreaks()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, press);
    QFETCH(int, drop);

    QWidget window;
    window.resize(700, 320);
    auto *editor = new SourceEditor(&window);
    editor->setGeometry(3, 3, 668, 281);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    editor->setFocus();

    QString paragraph;
    while (paragraph.size() < 20000)
        paragraph += QStringLiteral("Une phrase\u00A0; assez longue. ");
    const QString text = QStringLiteral("Début.\r\n") + paragraph + QStringLiteral("\r\nFin du texte.");
    editor->setWholeText(text);
    QTextDocument *doc = editor->document();
    QVERIFY(sorvane::text::displayBreakCount(doc) > 0);
    int join = -1;
    for (QTextBlock block = doc->begin().next(); block.isValid() && join < 0; block = block.next()) {
        if (sorvane::text::continuesParagraph(block))
            join = block.position();
    }
    QVERIFY(join > 0);

    // The break in the middle of the view, the selection around it.
    QTextCursor caret(doc);
    caret.setPosition(join);
    editor->setTextCursor(caret);
    editor->centerCursor();
    QTextCursor selection(doc);
    selection.setPosition(join + from);
    selection.setPosition(join + to, QTextCursor::KeepAnchor);
    editor->setTextCursor(selection);
    QCoreApplication::processEvents();

    const auto pointAt = [editor, doc](int position) {
        QTextCursor at(doc);
        at.setPosition(position);
        return editor->cursorRect(at).center();
    };
    const QPoint pressPoint = pointAt(join + press);
    const QPoint dropPoint = pointAt(join + drop);
    QVERIFY(editor->viewport()->rect().contains(pressPoint));
    QVERIFY(editor->viewport()->rect().contains(dropPoint));

    // What the move must give: the selected text, display breaks left out, taken out and put
    // back where the drop lands.
    QCOMPARE(editor->wholeText(), text);
    QString model = asModel(text);
    const int start = sorvane::text::textPosition(doc, join + from);
    const int end = sorvane::text::textPosition(doc, join + to);
    const int target = sorvane::text::textPosition(doc, editor->cursorForPosition(dropPoint).position());
    const QString moved = model.mid(start, end - start);
    model.remove(start, end - start);
    model.insert(target > start ? target - moved.size() : target, moved);

    dragAndDrop(editor->viewport(), pressPoint, dropPoint);

    // The drop may come back from the X server after the drag's loop.
    QTRY_COMPARE(asModel(editor->wholeText()), model);
    QCOMPARE(editor->wholeText().count(QStringLiteral("\r\n")), 2);

    // One undo step, as any move: the text comes back as it was.
    editor->undo();
    QCOMPARE(editor->wholeText(), text);
}

void TestDragMove::moveInTheResultKeepsPlaces()
{
    QWidget window;
    window.resize(700, 320);
    auto *editor = new sorvane::text::ResultEditor(&window);
    editor->setGeometry(3, 3, 668, 281);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    editor->setFocus();

    // Four translations, one a line; the first is dragged below the last.
    sorvane::workspace::BlockPairs pairs;
    const QStringList translations = {
        QStringLiteral("Premier bloc traduit.\r\n"), QStringLiteral("Deuxième bloc traduit.\r\n"),
        QStringLiteral("Troisième bloc traduit.\r\n"), QStringLiteral("Quatrième bloc traduit.\r\n")};
    for (const QString &translation : translations) {
        QTextCursor end(editor->document());
        end.movePosition(QTextCursor::End);
        const int from = end.position();
        QTextCursor place = editor->insertAsOneUndoStep(end, translation);
        place.setPosition(from, QTextCursor::KeepAnchor);
        pairs.add(QStringLiteral("Bloc."), translation, true, place);
    }
    const QString text = editor->wholeText();
    const auto placesHold = [&pairs, &translations](const QList<int> &kept) {
        for (const int i : kept) {
            if (pairs.translationOf(i) != translations.at(i))
                return false;
        }
        return true;
    };
    QVERIFY(placesHold({0, 1, 2, 3}));

    QTextDocument *doc = editor->document();
    const auto pointAt = [editor, doc](int position) {
        QTextCursor at(doc);
        at.setPosition(position);
        return editor->cursorRect(at).center();
    };
    QTextCursor first(doc);
    first.setPosition(0);
    first.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    editor->setTextCursor(first);
    QCoreApplication::processEvents();
    const int end = doc->characterCount() - 1;
    dragAndDrop(editor->viewport(), pointAt(5), pointAt(end));

    const QString firstLine = translations.at(0).chopped(2);
    const QString moved = text.mid(firstLine.size()) + firstLine;
    QTRY_COMPARE(editor->wholeText(), moved);
    // The translations the first left behind are still read where they now stand.
    QVERIFY(placesHold({1, 2, 3}));

    editor->undo();
    QCOMPARE(editor->wholeText(), text);
    QVERIFY(placesHold({1, 2, 3}));
    editor->redo();
    QCOMPARE(editor->wholeText(), moved);
    QVERIFY(placesHold({1, 2, 3}));
}

QTEST_MAIN(TestDragMove)
#include "tst_dragmove.moc"
