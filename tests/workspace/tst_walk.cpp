/*
 * Runs short scripts of events, such as "trad 3" or "back", against a capture walk and compares
 * what is left behind with the values of a table row. A fixture cuts a block off the head of a
 * source editor, then tells the walk about it; a second fixture also appends translations to a
 * result editor and hands over their places as cursors. One table checks counts, refusals, reports
 * and signals, the other the pairs of block and translation. A last test makes random edits and
 * holds the places against real selections. Events change shared editors, so their order within a
 * row matters.
 */
#include "text/EditSteps.h"
#include "text/EditorText.h"
#include "text/TextEditors.h"
#include "widgets/StatusPanels.h"
#include "workspace/CaptureWalk.h"
#include "workspace/Workspace.h"

#include <QSignalSpy>
#include <QTextCursor>
#include <QtTest>

using sorvane::workspace::CaptureWalk;
using Kind = CaptureWalk::Kind;

namespace {

// This text and the next are compared word for word with takeBackRefusal(), so a change of wording
// in the walk must be made here too.
const QString kNothing = QStringLiteral("Aucune capture à annuler");
const QString kChanged = QStringLiteral("Le début du texte a changé depuis la capture");
// The sentences are 3, 6, 7 and 8 characters long, counting the leading space. That is why "trad
// 3", "trad 6", "trad 7" in a row cut "Un.", " Deux." and " Trois.".
const QString kText = QStringLiteral("Un. Deux. Trois. Quatre.");

// Rows written with plain literals.
QStringList list(std::initializer_list<const char *> items)
{
    QStringList texts;
    for (const char *item : items)
        texts << QString::fromUtf8(item);
    return texts;
}

// A workspace with the two parts the walk reads: the source editor and its status bar.
struct Fixture
{
    // The editor and the status bar are declared before the workspace, which keeps plain pointers
    // to them: members are destroyed in reverse order, so both outlive it.
    sorvane::text::SourceEditor source;
    sorvane::widgets::StatusPanels status{{60, 60, 60, 60}};
    sorvane::workspace::Workspace ws;

    explicit Fixture(const QString &text)
    {
        ws.source = &source;
        ws.sourceStatus = &status;
        source.setWholeText(text);
        ws.setCaptureReport(QStringLiteral("début"));
    }

    // What a cut does before the walk hears of it: the block off the head, the report changed.
    void take(Kind kind, qsizetype n)
    {
        QTextDocument *doc = source.document();
        // The block is read before removeHead() drops it, and the old report before the new one
        // replaces it; the walk needs both to step back. "accept 3" on a fresh fixture hands over
        // "Un.", "début" and "[Un.]".
        const QString block = sorvane::text::head(doc, n);
        const QString before = ws.captureReport();
        ws.setCaptureReport(QStringLiteral("pris: ") + block);
        sorvane::text::removeHead(doc, n);
        // An acceptance leaves lastBlock alone, so rows can tell the last block captured from the
        // last one accepted.
        if (kind != Kind::Acceptance)
            ws.lastBlock = block;
        // A Mode Trad capture has no translation yet and passes an empty result; the other kinds
        // get the block in brackets, which makes it easy to recognise in the expected values.
        const QString result =
            kind == Kind::TradCapture ? QString() : QLatin1Char('[') + block + QLatin1Char(']');
        ws.walk.take(kind, block, before, result);
    }

    // Runs one event; a step back notes what it gave.
    void run(const QString &event, QStringList &given)
    {
        const QString what = event.section(QLatin1Char(' '), 0, 0);
        // The argument is whatever follows the first space, further spaces included, and is empty
        // for a bare word such as "back".
        const QString arg = event.section(QLatin1Char(' '), 1);
        if (what == QLatin1String("trad"))
            take(Kind::TradCapture, arg.toInt());
        else if (what == QLatin1String("accept"))
            take(Kind::Acceptance, arg.toInt());
        else if (what == QLatin1String("engine"))
            take(Kind::Translation, arg.toInt());
        else if (what == QLatin1String("show"))
            ws.walk.setBlockOnShow(true);
        else if (what == QLatin1String("back"))
            given << (ws.walk.takeBack() ? QStringLiteral("taken") : QStringLiteral("refused"));
        else if (what == QLatin1String("backAccept")) {
            // The argument is a count of blocks taken earlier that must stay. With one acceptance
            // taken, "backAccept 1" gives "none"; with two, "backAccept 0" gives the second, noted
            // as block, result and earlier report.
            const auto step = ws.walk.takeBackAcceptance(arg.toInt());
            given << (step ? step->block + QLatin1Char('|') + step->resultText + QLatin1Char('|') +
                                 step->reportBefore
                           : QStringLiteral("none"));
        } else if (what == QLatin1String("reset"))
            ws.walk.reset();
        else if (what == QLatin1String("edit"))
            QTextCursor(source.document()).insertText(arg);
        else if (what == QLatin1String("unedit"))
            sorvane::text::removeHead(source.document(), arg.size());
        else if (what == QLatin1String("append")) {
            // A new cursor stands at position 0, which is what "edit" relies on to type at the
            // head; here it has to be moved to the end first.
            QTextCursor end(source.document());
            end.movePosition(QTextCursor::End);
            end.insertText(arg);
        } else
            QFAIL(qPrintable(QStringLiteral("unknown event ") + event));
    }
};

} // namespace

// Qt Test calls walk() and pairs() once for each row of the _data slot of the same name. The last
// slot has no such table and runs once.
class TestWalk : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void walk_data();
    void walk();
    void pairs_data();
    void pairs();
    void placesFollowEditsAsSelectionsDo();
};

void TestWalk::walk_data()
{
    // The values streamed into a row must follow this order and these types, and walk() fetches
    // them by these names. A new column therefore means touching the rows and the fetches as well.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("source");  // the source text at the end
    QTest::addColumn<QString>("counts");  // taken: all, Mode Trad, acceptances, engine
    QTest::addColumn<QString>("refusal"); // of Mode Trad's step back
    QTest::addColumn<QString>("lastBlock");
    QTest::addColumn<QString>("report");
    QTest::addColumn<bool>("onShow");
    QTest::addColumn<int>("changes");       // signals
    QTest::addColumn<QStringList>("given"); // what each step back gave

    // Padding that pushes an appended character far from the head: after "trad 3", 21 characters
    // of kText and 80 of these stand before the Y.
    const QString z80(80, QLatin1Char('z'));

    // Columns: text, events; then source, counts, refusal, lastBlock, report, onShow, changes, given.
    // clang-format off
    QTest::newRow("nominal: nothing taken")
        << kText << list({})
        << kText << "0 0 0 0" << kNothing << "" << "début" << false << 0 << list({});
    QTest::newRow("nominal: a Mode Trad capture counts and can be taken back")
        << kText << list({"trad 3"})
        << " Deux. Trois. Quatre." << "1 1 0 0" << "" << "Un." << "pris: Un." << false << 1 << list({});
    QTest::newRow("nominal: the step back puts the last block back as it was cut")
        << kText << list({"trad 3", "trad 6", "back"})
        << " Deux. Trois. Quatre." << "1 1 0 0" << "" << "Un." << "pris: Un." << false << 3
        << list({"taken"});
    // The second step back must also restore the report and lastBlock of the start, "début" and
    // empty, and not just the source text.
    QTest::newRow("nominal: back to the start, nothing left to take back")
        << kText << list({"trad 3", "trad 6", "back", "back"})
        << kText << "0 0 0 0" << kNothing << "" << "début" << false << 4 << list({"taken", "taken"});
    QTest::newRow("nominal: taken back then taken again")
        << kText << list({"trad 3", "back", "trad 3"})
        << " Deux. Trois. Quatre." << "1 1 0 0" << "" << "Un." << "pris: Un." << false << 3
        << list({"taken"});
    QTest::newRow("robustness: nothing to take back")
        << kText << list({"back"})
        << kText << "0 0 0 0" << kNothing << "" << "début" << false << 0 << list({"refused"});
    // One change is expected: the capture signals, while the edit and the refused step do not. The
    // X stays in the source because a refusal touches nothing.
    QTest::newRow("robustness: an edit at the head stops the step back")
        << kText << list({"trad 3", "edit X", "back"})
        << "X Deux. Trois. Quatre." << "1 1 0 0" << kChanged << "Un." << "pris: Un." << false << 1
        << list({"refused"});
    // The head is judged as it stands when the step back is asked for. An edit that has since gone
    // leaves no trace, so the step succeeds.
    QTest::newRow("nominal: the edit taken off, the step back works again")
        << kText << list({"trad 3", "edit X", "unedit X", "back"})
        << kText << "0 0 0 0" << kNothing << "" << "début" << false << 2 << list({"taken"});
    QTest::newRow("nominal: an edit beyond the head leaves the step back")
        << kText + z80 << list({"trad 3", "append Y", "back"})
        << kText + z80 + QLatin1Char('Y') << "0 0 0 0" << kNothing << "" << "début" << false << 2
        << list({"taken"});
    QTest::newRow("nominal: an engine translation is taken back like a capture")
        << kText << list({"engine 3", "engine 6", "back"})
        << " Deux. Trois. Quatre." << "1 0 0 1" << "" << "Un." << "pris: Un." << false << 3
        << list({"taken"});
    // Two signals are expected, one for "show" and one for the acceptance. Taking the block off
    // show is part of the acceptance and adds none.
    QTest::newRow("nominal: an acceptance counts and takes the block off show")
        << kText << list({"show", "accept 3"})
        << " Deux. Trois. Quatre." << "1 0 1 0" << kNothing << "" << "pris: Un." << false << 2 << list({});
    // The walk does not put the block back into the source or restore the report here: " Deux."
    // stays cut and the report still names it. The caller gets block, result and earlier report in
    // the returned step instead.
    QTest::newRow("nominal: the window takes its last acceptance back, on show again")
        << kText << list({"show", "accept 3", "show", "accept 6", "backAccept 0"})
        << " Trois. Quatre." << "1 0 1 0" << kNothing << "" << "pris:  Deux." << true << 5
        << list({" Deux.|[ Deux.]|pris: Un."});
    QTest::newRow("robustness: the window keeps what was taken before it opened")
        << kText << list({"show", "accept 3", "backAccept 1"})
        << " Deux. Trois. Quatre." << "1 0 1 0" << kNothing << "" << "pris: Un." << false << 2
        << list({"none"});
    QTest::newRow("robustness: the window never takes back a Mode Trad capture")
        << kText << list({"trad 3", "backAccept 0"})
        << " Deux. Trois. Quatre." << "1 1 0 0" << "" << "Un." << "pris: Un." << false << 1 << list({"none"});
    // Compare the row with a lone acceptance, which is refused with kNothing: here a capture lies
    // beneath the acceptance, and the refusal is kChanged.
    QTest::newRow("robustness: Mode Trad's step back stops at an acceptance")
        << kText << list({"trad 3", "show", "accept 6", "back"})
        << " Trois. Quatre." << "2 1 1 0" << kChanged << "Un." << "pris:  Deux." << false << 3
        << list({"refused"});
    // After " Trois." goes back, lastBlock falls to "Un.", passing over the accepted " Deux.",
    // while the report returns to the one the acceptance left.
    QTest::newRow("nominal: behind an acceptance, the last block is the last one captured")
        << kText << list({"trad 3", "show", "accept 6", "trad 7", "back"})
        << " Trois. Quatre." << "2 1 1 0" << kChanged << "Un." << "pris:  Deux." << false << 5
        << list({"taken"});
    // reset() clears the counts and signals once, but leaves the source, lastBlock and the report
    // as they were.
    QTest::newRow("nominal: a new text starts the walk again")
        << kText << list({"trad 3", "show", "accept 6", "reset"})
        << " Trois. Quatre." << "0 0 0 0" << kNothing << "Un." << "pris:  Deux." << false << 4 << list({});
    QTest::newRow("edge: a block put on show twice signals once")
        << kText << list({"show", "show"})
        << kText << "0 0 0 0" << kNothing << "" << "début" << true << 1 << list({});
    // clang-format on
}

void TestWalk::walk()
{
    QFETCH(QString, text);
    QFETCH(QStringList, events);
    QFETCH(QString, source);
    QFETCH(QString, counts);
    QFETCH(QString, refusal);
    QFETCH(QString, lastBlock);
    QFETCH(QString, report);
    QFETCH(bool, onShow);
    QFETCH(int, changes);
    QFETCH(QStringList, given);

    Fixture f(text);
    // The spy is attached after the fixture is built, so the setting up of text and report is not
    // counted among the changes.
    QSignalSpy spy(&f.ws.walk, &CaptureWalk::changed);
    QStringList gave;
    for (const QString &event : std::as_const(events)) {
        f.run(event, gave);
        // QFAIL inside run() returns from run() alone. Without this check an unknown event would
        // let the rest of the script go on.
        if (QTest::currentTestFailed())
            return;
    }
    const CaptureWalk &walk = f.ws.walk;
    QCOMPARE(f.source.wholeText(), source);
    // Four counts share one cell: "2 1 1 0" means two taken in all, one Mode Trad capture, one
    // acceptance and no engine translation.
    QCOMPARE(QStringLiteral("%1 %2 %3 %4")
                 .arg(walk.taken())
                 .arg(walk.taken(Kind::TradCapture))
                 .arg(walk.taken(Kind::Acceptance))
                 .arg(walk.taken(Kind::Translation)),
             counts);
    // An empty refusal means that Mode Trad can step back now.
    QCOMPARE(walk.takeBackRefusal(), refusal);
    QCOMPARE(f.ws.lastBlock, lastBlock);
    QCOMPARE(f.ws.captureReport(), report);
    QCOMPARE(walk.blockOnShow(), onShow);
    QCOMPARE(spy.count(), changes);
    QCOMPARE(gave, given);
}

namespace {

// The walk with a result editor: translations go to its end, each with its place.
struct PairFixture : Fixture
{
    sorvane::text::ResultEditor result;

    explicit PairFixture(const QString &text) : Fixture(text) { ws.result = &result; }

    QTextCursor append(const QString &text)
    {
        QTextCursor end(result.document());
        end.movePosition(QTextCursor::End);
        // The start is noted before the insertion, then the returned cursor is stretched back to
        // it with its anchor kept. Appending "[ Deux]" after "[Un.]" gives a selection over
        // positions 5 to 12, which is the place the walk is told of.
        const int from = end.position();
        QTextCursor place = result.insertAsOneUndoStep(end, text);
        place.setPosition(from, QTextCursor::KeepAnchor);
        return place;
    }

    void takeWith(Kind kind, qsizetype n, bool keepAwaited = false)
    {
        QTextDocument *doc = source.document();
        const QString block = sorvane::text::head(doc, n);
        sorvane::text::removeHead(doc, n);
        const QString translated =
            kind == Kind::TradCapture ? QString() : QLatin1Char('[') + block + QLatin1Char(']');
        // A Mode Trad capture passes a null cursor, as nothing stands in the result for it yet; a
        // later "paste" brings the text and its place through answer(). With keepAwaited, earlier
        // captures go on waiting too.
        const QTextCursor place = translated.isEmpty() ? QTextCursor() : append(translated);
        ws.walk.take(kind, block, QString(), translated, keepAwaited, place);
    }

    void run(const QString &event)
    {
        // This overload hides the base one, so scripts for pairs have their own words and do not
        // note what a step back gave.
        const QString what = event.section(QLatin1Char(' '), 0, 0);
        const QString arg = event.section(QLatin1Char(' '), 1);
        if (what == QLatin1String("trad"))
            takeWith(Kind::TradCapture, arg.toInt());
        else if (what == QLatin1String("tradkeep"))
            takeWith(Kind::TradCapture, arg.toInt(), true);
        else if (what == QLatin1String("accept"))
            takeWith(Kind::Acceptance, arg.toInt());
        else if (what == QLatin1String("engine"))
            takeWith(Kind::Translation, arg.toInt());
        else if (what == QLatin1String("paste"))
            ws.walk.answer(arg, append(arg));
        else if (what == QLatin1String("show"))
            ws.walk.setBlockOnShow(true);
        else if (what == QLatin1String("back"))
            ws.walk.takeBack();
        else if (what == QLatin1String("backAccept"))
            ws.walk.takeBackAcceptance(0);
        else if (what == QLatin1String("reset"))
            ws.walk.reset();
        else if (what == QLatin1String("type")) {
            // "type 3 x": x typed at the result's position 3
            QTextCursor at(result.document());
            at.setPosition(arg.section(QLatin1Char(' '), 0, 0).toInt());
            at.insertText(arg.section(QLatin1Char(' '), 1));
        } else if (what == QLatin1String("edit")) {
            // "edit 3 7 x": the result's characters 3 to 7 give way to x, as typed over them
            QTextCursor range(result.document());
            range.setPosition(arg.section(QLatin1Char(' '), 0, 0).toInt());
            range.setPosition(arg.section(QLatin1Char(' '), 1, 1).toInt(), QTextCursor::KeepAnchor);
            // The text may be empty: "edit 3 7 " with its closing space ends in an empty third
            // part, and inserting that over the selection simply removes it.
            range.insertText(arg.section(QLatin1Char(' '), 2));
        } else if (what == QLatin1String("bold")) {
            // "bold 2 8": a change of format only
            QTextCursor range(result.document());
            range.setPosition(arg.section(QLatin1Char(' '), 0, 0).toInt());
            range.setPosition(arg.section(QLatin1Char(' '), 1, 1).toInt(), QTextCursor::KeepAnchor);
            QTextCharFormat bold;
            bold.setFontWeight(QFont::Bold);
            range.mergeCharFormat(bold);
        } else if (what == QLatin1String("saveclear")) {
            // The order matters. Settling stores the translations as they read now, edits
            // included; once the result is cleared the places are empty and the text could no
            // longer be read from them.
            ws.pairs.settleTranslations();
            result.clear();
        } else
            QFAIL(qPrintable(QStringLiteral("unknown event ") + event));
    }

    QStringList shown() const
    {
        QStringList out;
        const auto &list = ws.pairs.list();
        // Writes a pair as "4-8  Deux => [ Deux]", the numbers being the first and last character
        // taken, counted from 1. The three texts go into a single arg() call, so a percent sign in
        // a block is not mistaken for a placeholder.
        for (qsizetype i = 0; i < list.size(); ++i)
            out << QStringLiteral("%1-%2 %3 => %4%5")
                       .arg(list[i].first)
                       .arg(list[i].last)
                       .arg(list[i].block, ws.pairs.translationOf(i),
                            list[i].answered ? QString() : QStringLiteral(" (waiting)"));
        return out;
    }
};

} // namespace

void TestWalk::pairs_data()
{
    // headAt is the number of source characters taken so far, equal to the last number of the
    // newest pair: 3 after "trad 3", 8 after a further "trad 5".
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("pairs");
    QTest::addColumn<int>("headAt");
    QTest::addColumn<QString>("result");

    QTest::newRow("nominal: a capture, then its paste")
        << kText << list({"trad 3", "paste One."}) << list({"1-3 Un. => One."}) << 3 << "One.";
    QTest::newRow("nominal: a capture waits for its translation")
        << kText << list({"trad 3"}) << list({"1-3 Un. =>  (waiting)"}) << 3 << "";
    QTest::newRow("nominal: an acceptance and an engine's translation come with theirs")
        << kText << list({"show", "accept 3", "engine 5"})
        << list({"1-3 Un. => [Un.]", "4-8  Deux => [ Deux]"}) << 8 << "[Un.][ Deux]";
    // "tradkeep" is what leaves "Un." waiting. With a plain "trad 5", as in the next row, the
    // first pair would stay unanswered and the paste would go to the second.
    QTest::newRow("rule: pastes answer the captures still waiting, oldest first")
        << kText << list({"trad 3", "tradkeep 5", "paste A", "paste B"})
        << list({"1-3 Un. => A", "4-8  Deux => B"}) << 8 << "AB";
    QTest::newRow("rule: a capture stops the earlier ones waiting; their pairs stay unanswered")
        << kText << list({"trad 3", "trad 5", "paste B"}) << list({"1-3 Un. =>  (waiting)", "4-8  Deux => B"})
        << 8 << "B";
    QTest::newRow("rule: a translation pasted twice answers once; the second copy belongs to no pair")
        << kText << list({"trad 3", "paste A", "paste A"}) << list({"1-3 Un. => A"}) << 3 << "AA";
    QTest::newRow("rule: a paste with no block before it belongs to no pair")
        << kText << list({"paste A", "trad 3", "paste B"}) << list({"1-3 Un. => B"}) << 3 << "AB";
    QTest::newRow("rule: a block taken back takes its pair; taken again, a new pair in its place")
        << kText << list({"trad 3", "paste A", "trad 5", "back", "trad 5", "paste C"})
        << list({"1-3 Un. => A", "4-8  Deux => C"}) << 8 << "AC";
    QTest::newRow("rule: the capture window's step back takes its pair")
        << kText << list({"show", "accept 3", "show", "accept 5", "backAccept"}) << list({"1-3 Un. => [Un.]"})
        << 3 << "[Un.][ Deux]"; // the window itself takes the text out of the result
    QTest::newRow("rule: a new text forgets the pairs")
        << kText << list({"trad 3", "paste A", "reset"}) << QStringList() << 0 << "A";
    // The block is cut as "Un." plus a carriage return and a line feed, five characters, although
    // the editor itself holds one paragraph break.
    QTest::newRow("place: a line break counts two")
        << QStringLiteral("Un.\nDeux.") << list({"trad 5", "paste A"}) << list({"1-5 Un.\r\n => A"}) << 5
        << "A";
    QTest::newRow("place: an edit inside a translation is part of it")
        << kText << list({"show", "accept 3", "type 2 x"}) << list({"1-3 Un. => [Uxn.]"}) << 3 << "[Uxn.]";
    // The x lands just after the closing bracket and the y just before the opening one, so the
    // place moves from 0-5 to 1-6 without growing.
    QTest::newRow("place: text typed at a translation's end or before it is not")
        << kText << list({"show", "accept 3", "type 5 x", "type 0 y"}) << list({"1-3 Un. => [Un.]"}) << 3
        << "y[Un.]x";
    QTest::newRow("place: the next translation stays out of the one before")
        << kText << list({"trad 3", "paste A", "trad 5", "paste B"})
        << list({"1-3 Un. => A", "4-8  Deux => B"}) << 8 << "AB";
    QTest::newRow("place: a translation typed over whole becomes the text typed")
        << kText << list({"show", "accept 3", "edit 0 5 Z"}) << list({"1-3 Un. => Z"}) << 3 << "Z";
    // Characters 3 to 7 are the end of the first translation, ".]", and the start of the second,
    // "[ ". Both places shrink and meet at position 3.
    QTest::newRow("place: text removed across two translations leaves each its own part")
        << kText << list({"show", "accept 3", "show", "accept 5", "edit 3 7 "})
        << list({"1-3 Un. => [Un", "4-8  Deux => Deux]"}) << 8 << "[UnDeux]";
    // A format change reports characters as removed and added again with the text unchanged.
    // Treated as a replacement, it would disturb both places, since 2 to 8 crosses their border.
    QTest::newRow("place: a change of format moves no translation")
        << kText << list({"show", "accept 3", "show", "accept 5", "bold 2 8"})
        << list({"1-3 Un. => [Un.]", "4-8  Deux => [ Deux]"}) << 8 << "[Un.][ Deux]";
    QTest::newRow("place: a result saved and emptied keeps the translations as saved")
        << kText << list({"show", "accept 3", "type 2 x", "saveclear"}) << list({"1-3 Un. => [Uxn.]"}) << 3
        << "";
}

void TestWalk::pairs()
{
    QFETCH(QString, text);
    QFETCH(QStringList, events);
    QFETCH(QStringList, pairs);
    QFETCH(int, headAt);
    QFETCH(QString, result);

    PairFixture f(text);
    for (const QString &event : std::as_const(events)) {
        f.run(event);
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(f.shown(), pairs);
    QCOMPARE(f.ws.pairs.headAt(), qint64(headAt));
    QCOMPARE(f.result.wholeText(), result);
}

void TestWalk::placesFollowEditsAsSelectionsDo()
{
    // Each pair's place against a real selection made the same way, over random edits: typing,
    // removals and replacements anywhere, line breaks among them, text moved as a drag moves it,
    // and edits undone and redone. A selection sees each part of a step; the places must too.
    PairFixture f(QStringLiteral("Un. Deux. Trois. Quatre. Cinq. Six. Sept. Huit. Neuf. Dix."));
    QTextDocument *doc = f.result.document();
    QList<QTextCursor> selections;
    // Nine lengths for the first nine sentences, 53 characters in all; " Dix." stays in the
    // source. With brackets the result starts at 71 characters.
    for (const int n : {3, 6, 7, 8, 6, 5, 6, 6, 6}) {
        f.takeWith(Kind::Acceptance, n);
        QTextCursor selection(doc);
        const qsizetype i = f.ws.pairs.size() - 1;
        const int length = int(sorvane::text::toEditorText(f.ws.pairs.list().at(i).translation).size());
        // The translation just appended ends the document, and characterCount() includes the final
        // paragraph mark, hence the minus one. For "[Un.]" the count is 6, so the selection runs
        // from 0 to 5.
        selection.setPosition(doc->characterCount() - 1 - length);
        selection.setPosition(doc->characterCount() - 1, QTextCursor::KeepAnchor);
        // The position, at the end, now stays put when text is inserted there, while the anchor at
        // the start moves on. Text typed at either edge is thus left outside, and so is the next
        // translation appended.
        selection.setKeepPositionOnInsert(true);
        selections.append(selection);
    }
    // Without SEED the value is 0 and the sequence is the same on every run; setting it tries
    // another one, and a failure can be repeated with the same value.
    QRandomGenerator random(quint32(qEnvironmentVariableIntValue("SEED") + 7));
    const QStringList inserts = {QStringLiteral("x"), QStringLiteral("ab\ncd"), QStringLiteral("\n"),
                                 QStringLiteral("\u00A0;"), QString()};
    int moves = 0;
    int replays = 0;
    for (int step = 0; step < 600; ++step) {
        const int end = doc->characterCount() - 1;
        const int a = int(random.bounded(end + 1));
        // The range covers 1 to 12 characters, cut short at the end of the text. It is empty when
        // a is already at the end.
        const int b = std::min(end, a + 1 + int(random.bounded(12)));
        const int kind = int(random.bounded(10));
        QString what;
        if (kind < 5) {
            what = QStringLiteral("edit");
            QString text = inserts.at(int(random.bounded(inserts.size())));
            // A text of the very length it replaces is taken as a change of format.
            if (text.size() == b - a)
                text += QLatin1Char('y');
            QTextCursor edit(doc);
            edit.setPosition(a);
            edit.setPosition(b, QTextCursor::KeepAnchor);
            if (text.isEmpty())
                edit.removeSelectedText();
            else
                edit.insertText(text);
        } else if (kind < 8) {
            // Dropped before or after the dragged text, never onto it: that moves nothing.
            const int outside = a + (end - b);
            if (a == b || outside <= 0)
                continue;
            const int drop = int(random.bounded(outside));
            const int at = drop < a ? drop : b + 1 + (drop - a);
            what = QStringLiteral("move %1-%2 to %3").arg(a).arg(b).arg(at);
            QTextCursor dragged(doc);
            dragged.setPosition(a);
            dragged.setPosition(b, QTextCursor::KeepAnchor);
            const QString moved = dragged.selectedText();
            // The drop point is counted with the dragged text still in place, and the cursor for
            // the copy is made inside the call, when the drop happens.
            const bool done = sorvane::text::moveAsOneUndoStep(dragged, [doc, at, &moved] {
                QTextCursor copy(doc);
                copy.setPosition(at);
                copy.insertText(moved);
            });
            QVERIFY(done);
            ++moves;
        } else if (kind == 8 && doc->isUndoAvailable()) {
            what = QStringLiteral("undo");
            doc->undo();
            ++replays;
        } else if (kind == 9 && doc->isRedoAvailable()) {
            what = QStringLiteral("redo");
            doc->redo();
            ++replays;
        } else {
            continue;
        }
        for (qsizetype i = 0; i < selections.size(); ++i) {
            const QTextCursor &s = selections.at(int(i));
            // A selection whose text has been removed whole is empty and has nothing to compare.
            // The pair is then expected to fall back on its stored translation.
            const QString expected = s.hasSelection()
                                         ? sorvane::text::textBetween(doc, s.selectionStart(), s.selectionEnd())
                                         : f.ws.pairs.list().at(i).translation;
            QVERIFY2(f.ws.pairs.translationOf(i) == expected,
                     qPrintable(QStringLiteral("step %1 (%2), pair %3: %4 / %5")
                                    .arg(step)
                                    .arg(what)
                                    .arg(i)
                                    .arg(f.ws.pairs.translationOf(i), expected)));
        }
        if (doc->characterCount() > 400)
            break;
    }
    // The loop skips steps that cannot be made and may stop early on a long text. These two checks
    // keep a run with few moves or replays from passing unnoticed.
    QVERIFY(moves > 20);
    QVERIFY(replays > 20);
    // Kept small; the places are gone with the text, as a selection's would be.
    doc->clear();
    for (qsizetype i = 0; i < selections.size(); ++i)
        QCOMPARE(f.ws.pairs.translationOf(i), f.ws.pairs.list().at(i).translation);
}

// Supplies main() with the application object the editors need. The include after it brings in the
// meta-object code, required because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestWalk)
#include "tst_walk.moc"
