#include "MainControls.h"
#include "MainFixture.h"
#include "book/BookKeeper.h"
#include "capture/CaptureWindow.h"
#include "journal/JournalFormat.h"
#include "journal/SessionJournal.h"
#include "journal/TerminationSignals.h"
#include "platform/SafeFile.h"
#include "text/DisplayBreaks.h"
#include "text/EditorText.h"
#include "text/Statistics.h"
#include "text/TextEditors.h"
#include "widgets/StatusPanels.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTextCursor>
#include <QTextBlock>
#include <QtTest>

#include <cstdio>
#include <optional>

using sorvane::testsupport::ui;
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace sorvane::journal;
namespace platform = sorvane::platform;
using Fixture = sorvane::testsupport::MainFixture;

namespace {

// What a session shows, as the editors give it out.
struct Shown
{
    QString source, result, blockSize, report;
    bool operator==(const Shown &) const = default;
};

Shown shownBy(TMain &m)
{
    return {ui(m).richEdBrut->wholeText(), ui(m).richEdTrad->wholeText(), ui(m).EdtNbrChars->text(),
            ui(m).StatusBarBrut->panelText(2)};
}

// What a restore must give back of a session: what it shows, with the block it holds open (on
// show, or captured and not answered) back at the head of the source.
Shown toComeBack(TMain &m)
{
    Shown shown = shownBy(m);
    shown.source.prepend(m.workspace().walk.openBlock());
    return shown;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray b64(const QString &text)
{
    return text.toUtf8().toBase64();
}

QString unb64(const QByteArray &bytes)
{
    return QString::fromUtf8(QByteArray::fromBase64(bytes));
}

QByteArray encodeShown(const Shown &s)
{
    return b64(s.source) + ' ' + b64(s.result) + ' ' + b64(s.blockSize) + ' ' + b64(s.report);
}

Shown decodeShown(const QByteArray &line)
{
    const QList<QByteArray> f = line.split(' ');
    if (f.size() < 4)
        return {};
    return {unb64(f[0]), unb64(f[1]), unb64(f[2]), unb64(f[3])};
}

// ---- The child: the program's main window with its journal, driven by lines on stdin --------

int runChild(const QString &folder)
{
    // The user's data folder (the documents' records) outlives the child when the test gives one.
    Fixture f(std::nullopt, qEnvironmentVariable("SORVANE_CHILD_DATA_HOME"));
    TMain &m = f.main;
    ui(m).CheckBoxCapture->setChecked(true); // captures show no box
    SessionJournal journal(m.workspace(), folder);
    const TerminationSignals signals(journal);
    if (!signals.installed() || !journal.start())
        return 2;
    // Unbuffered on the descriptor itself, so "stdin is readable" means a line is waiting; the
    // event loop runs meanwhile, as the program's does (timers, signals).
    QFile in;
    QFile out;
    if (!in.open(STDIN_FILENO, QIODevice::ReadOnly | QIODevice::Unbuffered) ||
        !out.open(stdout, QIODevice::WriteOnly))
        return 3;
    QSocketNotifier lineWaiting(STDIN_FILENO, QSocketNotifier::Read);
    // The capture window, shown without its modal loop so the child keeps reading commands.
    QPointer<TBoxCapture> window;
    QEventLoop idle;
    QObject::connect(&lineWaiting, &QSocketNotifier::activated, &idle, &QEventLoop::quit);
    const auto say = [&out](const QByteArray &line) {
        out.write(line + '\n');
        out.flush();
    };
    say("started " + journal.journalPath().toUtf8().toBase64());
    while (true) {
        idle.exec();
        const QByteArray line = in.readLine().trimmed();
        if (line.isEmpty())
            return 0;
        const QList<QByteArray> w = line.split(' ');
        const QByteArray command = w[0];
        if (command == "source") {
            ui(m).richEdBrut->setWholeText(unb64(w.value(1)));
        } else if (command == "type") {
            // Typed at the end of the result editor, key by key.
            ui(m).richEdTrad->moveCursor(QTextCursor::End);
            for (const QChar c : unb64(w.value(1)))
                QTest::sendKeyEvent(QTest::Click, ui(m).richEdTrad, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        } else if (command == "edit") {
            QTextDocument *doc =
                w.value(1) == "0" ? ui(m).richEdBrut->document() : ui(m).richEdTrad->document();
            const int last = doc->characterCount() - 1;
            const int from = qMin(w.value(2).toInt(), last);
            const int to = qMin(from + w.value(3).toInt(), last);
            QTextCursor cursor(doc);
            cursor.setPosition(from);
            cursor.setPosition(to, QTextCursor::KeepAnchor);
            cursor.insertText(unb64(w.value(4)));
        } else if (command == "capture") {
            ui(m).BtnCopy->click();
        } else if (command == "paste") {
            QGuiApplication::clipboard()->setText(unb64(w.value(1)));
            m.BtnPasteTradClick();
        } else if (command == "hold") {
            // Edits stay in memory until a sync: only a sync on a signal can save them.
            journal.setFlushDelay(24 * 3600 * 1000);
        } else if (command == "open") {
            // As the open button does once the file is chosen; a walk under way resumes (the
            // question's default answer).
            m.openDocumentFile(unb64(w.value(1)));
        } else if (command == "quit") {
            // The normal end: what the program does after its close.
            m.FormClose();
            journal.finish();
            return 0;
        } else if (command == "blocksize") {
            ui(m).EdtNbrChars->setText(QString::fromUtf8(w.value(1)));
        } else if (command == "window") {
            window = new TBoxCapture(m.workspace(), &m);
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->show();
        } else if (command == "wintype" && window) {
            // Typed at the end of the block on show.
            window->richEdCapture->moveCursor(QTextCursor::End);
            for (const QChar c : unb64(w.value(1)))
                QTest::sendKeyEvent(QTest::Click, window->richEdCapture, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        } else if (command == "accept" && window) {
            window->btnOKClick();
        } else if (command == "winclose" && window) {
            window->close();
        }
        QCoreApplication::processEvents();
        if (command == "sync") {
            journal.sync();
            say("state " + encodeShown(toComeBack(m)));
        } else if (command == "peek") {
            say("state " + encodeShown(toComeBack(m)));
        }
    }
}

// The parent's side of a child.
class Child
{
public:
    explicit Child(const QString &folder, const QString &dataHome = QString())
    {
        if (!dataHome.isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("SORVANE_CHILD_DATA_HOME"), dataHome);
            m_process.setProcessEnvironment(env);
        }
        m_process.setProgram(QCoreApplication::applicationFilePath());
        m_process.setArguments({QStringLiteral("--journal-child"), folder});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        const QByteArray first = reply();
        if (first.startsWith("started "))
            m_journal = QString::fromUtf8(QByteArray::fromBase64(first.mid(8)));
    }
    ~Child()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
    QString journalPath() const { return m_journal; }
    void send(const QByteArray &line) { m_process.write(line + '\n'); }
    QByteArray reply()
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(30000))
                return {};
        }
        return m_process.readLine().trimmed();
    }
    // The state once the journal holds every edit sent so far.
    Shown synced()
    {
        send("sync");
        const QByteArray line = reply();
        return decodeShown(line.mid(6));
    }
    // Sends a signal and waits for the child to end; whether it ended by that signal.
    bool endBySignal(int signal)
    {
        ::kill(pid_t(m_process.processId()), signal);
        return m_process.waitForFinished(30000) && m_process.exitStatus() == QProcess::CrashExit;
    }
    // Waits for a child told to quit.
    bool ended() { return m_process.waitForFinished(30000) && m_process.exitCode() == 0; }
    void killHard()
    {
        m_process.kill(); // SIGKILL: no handler, no clean-up runs
        m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
    QString m_journal;
};

// A random text of letters, accents, no-break spaces, breaks and sentence ends.
QString randomText(QRandomGenerator &random, int maxLength)
{
    static const QString pieces[] = {QStringLiteral("a"), QStringLiteral("é"),      QStringLiteral("."),
                                     QStringLiteral(" "), QStringLiteral("\u00A0"), QStringLiteral("\n"),
                                     QStringLiteral("€"), QStringLiteral("中"),     QStringLiteral("Œ")};
    QString text;
    const int n = int(random.bounded(maxLength + 1));
    for (int i = 0; i < n; ++i)
        text += pieces[random.bounded(int(std::size(pieces)))];
    return text;
}

SessionState sampleBase()
{
    SessionState s;
    s.texts[0] = QStringLiteral("Un.\u2029Deux\u00A0!");
    s.texts[1] = QStringLiteral("One.");
    s.blockSize = QStringLiteral("500");
    s.captureReport = QString();
    return s;
}

QList<Edit> sampleEdits()
{
    Edit cut;
    cut.editor = 0;
    cut.position = 0;
    cut.removed = 3;
    Edit paste;
    paste.editor = 1;
    paste.position = 4;
    paste.inserted = QStringLiteral(" Two\u2029€");
    Edit settings;
    settings.kind = Edit::Kind::Settings;
    settings.blockSize = QStringLiteral("12");
    settings.captureReport = QStringLiteral("3 caractères capturés");
    return {cut, paste, settings};
}

// The state after the base and the first n edits, written out by hand from the edits above.
SessionState after(int n)
{
    SessionState s = sampleBase();
    if (n >= 1) // the source's first three characters cut
        s.texts[0] = QStringLiteral("\u2029Deux\u00A0!");
    if (n >= 2) // a paste after the result's fourth character
        s.texts[1] = QStringLiteral("One. Two\u2029€");
    if (n >= 3) { // the settings record
        s.blockSize = QStringLiteral("12");
        s.captureReport = QStringLiteral("3 caractères capturés");
    }
    return s;
}

} // namespace

Q_DECLARE_METATYPE(std::optional<SessionState>)

class TestJournal : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsDamagedJournals_data();
    void readsDamagedJournals();
    void builderFollowsEveryEdit();
    void restoreAfterKill_data();
    void restoreAfterKill();
    void damagedTailStillRestores_data();
    void damagedTailStillRestores();
    void refusedRestoreDiscardsTheJournal();
    void longSessionComesBackInTheBackground();
    void bookOverThreeSessions();
    void dismissedRestoreAsksAgain();
    void restoreKeepsTheSourceFormat_data();
    void restoreKeepsTheSourceFormat();
    void killDuringAWrite();
    void randomSessionsComeBack();
    void normalEndLeavesNothingAndAsksNothing();
    void twoInstancesNeverShare();
    void everyDeadSessionIsOffered_data();
    void everyDeadSessionIsOffered();
    void neverFollowsALink_data();
    void neverFollowsALink();
    void failedWritesAreToldOnceAndRetried();
    void unusableFolderIsTold_data();
    void unusableFolderIsTold();
    void signalsSyncBeforeTheEnd_data();
    void signalsSyncBeforeTheEnd();
    void writesInProportionToTheEdit();
    void displayBreaksNeverReachTheJournal();
    void compactionKeepsTheState();
    void largeSnapshotTakesTheEditsMadeMeanwhile_data();
    void largeSnapshotTakesTheEditsMadeMeanwhile();
};

void TestJournal::readsDamagedJournals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<std::optional<SessionState>>("expected");
    QByteArray whole = encodeBase(sampleBase());
    const qsizetype baseSize = whole.size();
    QList<qsizetype> ends;
    for (const Edit &edit : sampleEdits()) {
        whole += encodeEdit(edit);
        ends << whole.size();
    }
    const std::optional<SessionState> none;
    QTest::newRow("nominal: base and edits") << whole << std::optional(after(3));
    QTest::newRow("nominal: base alone") << whole.left(baseSize) << std::optional(after(0));
    QTest::newRow("torn: last record cut short, the ones before kept")
        << whole.left(ends[2] - 3) << std::optional(after(2));
    QTest::newRow("torn: a record header cut short") << whole.left(ends[0] + 4) << std::optional(after(1));
    QTest::newRow("damaged: base cut short") << whole.left(baseSize - 1) << none;
    QTest::newRow("damaged: mark alone") << whole.left(18) << none;
    QTest::newRow("damaged: empty file") << QByteArray() << none;
    QByteArray flippedBase = whole;
    flippedBase[baseSize - 10] = char(flippedBase[baseSize - 10] ^ 0x01);
    QTest::newRow("damaged: a flipped bit in the base") << flippedBase << none;
    QByteArray mark = whole;
    mark[0] = 'X';
    QTest::newRow("damaged: another file's mark") << mark << none;
    // What a power cut leaves after the last good record: the records before it are kept.
    QByteArray flippedEdit = whole;
    flippedEdit[ends[1] - 6] = char(flippedEdit[ends[1] - 6] ^ 0x40);
    QTest::newRow("tail: a flipped bit in an edit, the edits before kept")
        << flippedEdit << std::optional(after(1));
    QTest::newRow("tail: 16 zero bytes after the records")
        << whole + QByteArray(16, '\0') << std::optional(after(3));
    QTest::newRow("tail: 4 KB of zeros after the records")
        << whole + QByteArray(4096, '\0') << std::optional(after(3));
    QByteArray zeroedLast = whole;
    zeroedLast.replace(ends[1] + 9, ends[2] - ends[1] - 9, QByteArray(ends[2] - ends[1] - 9, '\0'));
    QTest::newRow("tail: the last record's bytes zeroed, its length intact")
        << zeroedLast << std::optional(after(2));
    QTest::newRow("tail: zeros after a record cut short")
        << whole.left(ends[2] - 3) + QByteArray(64, '\0') << std::optional(after(2));
    QTest::newRow("tail: zeros in place of the edits")
        << whole.left(baseSize) + QByteArray(ends[2] - baseSize, '\0') << std::optional(after(0));
    Edit beyond;
    beyond.editor = 1;
    beyond.position = 100;
    QTest::newRow("tail: an edit beyond the text, checksum right")
        << whole + encodeEdit(beyond) + encodeEdit(sampleEdits()[0]) << std::optional(after(3));
    Edit otherEditor;
    otherEditor.editor = 2;
    QTest::newRow("tail: an edit of an editor that does not exist")
        << whole + encodeEdit(otherEditor) << std::optional(after(3));
    QTest::newRow("damaged: an edit before any base")
        << encodeBase(sampleBase()).left(18) + encodeEdit(beyond) << none;
}

void TestJournal::readsDamagedJournals()
{
    QFETCH(QByteArray, bytes);
    QFETCH(std::optional<SessionState>, expected);
    const std::optional<SessionState> got = decode(bytes);
    QCOMPARE(got.has_value(), expected.has_value());
    if (expected)
        QVERIFY(*got == *expected);
}

// The state builder keeps a gap where the last edit was: over edits anywhere, of any size, in
// both texts, it gives what replacing in a plain string gives, and refuses what does not fit.
void TestJournal::builderFollowsEveryEdit()
{
    QRandomGenerator random(1216);
    for (int round = 0; round < 200; ++round) {
        SessionState plain;
        plain.texts[0] = randomText(random, 300);
        plain.texts[1] = randomText(random, 50);
        StateBuilder builder(plain);
        for (int i = 0; i < 60; ++i) {
            Edit edit;
            edit.editor = int(random.bounded(2));
            const QString &text = plain.texts[edit.editor];
            // Mostly at the head or the end, as captures and pastes are; sometimes past the end.
            switch (random.bounded(4)) {
            case 0:
                edit.position = 0;
                break;
            case 1:
                edit.position = text.size();
                break;
            default:
                edit.position = random.bounded(int(text.size()) + 3);
                break;
            }
            edit.removed = random.bounded(20);
            edit.inserted = randomText(random, random.bounded(3) == 0 ? 3000 : 30);
            // Now and then a new text in place of the whole one, handed over rather than copied.
            const bool whole = random.bounded(10) == 0;
            if (whole) {
                edit.position = 0;
                edit.removed = text.size();
            }
            const bool fits = edit.position <= text.size() && edit.removed <= text.size() - edit.position;
            const Edit made = edit;
            QCOMPARE(whole ? builder.apply(std::move(edit)) : builder.apply(edit), fits);
            if (fits)
                plain.texts[made.editor].replace(made.position, made.removed, made.inserted);
            QCOMPARE(builder.length(made.editor), plain.texts[made.editor].size());
        }
        QVERIFY2(builder.state() == plain, qPrintable(QStringLiteral("round %1").arg(round)));
        // The base written a part at a time is the base encoded whole, the records after it too;
        // one round's text is longer than a part.
        if (round % 3 == 0)
            builder.apply(
                Edit{Edit::Kind::OpenBlock, 0, 0, 0, QStringLiteral("Bloc ouvert."), {}, {}, {}, 0, 0});
        if (round % 4 == 1)
            builder.apply(
                Edit{Edit::Kind::RecordLink, 0, 0, 0, QStringLiteral("fiche-1"), {}, {}, {}, 7, 1234});
        if (round == 5) {
            Edit large;
            large.editor = 1;
            large.position = builder.length(1) / 2;
            large.inserted = randomText(random, 700000);
            QVERIFY(builder.apply(large));
        }
        QByteArray written;
        int parts = 0;
        QVERIFY(builder.writeBase([&written, &parts](QByteArrayView part) {
            written += part;
            ++parts;
            return true;
        }));
        QVERIFY(written == encodeBase(builder.state()));
        QVERIFY(decode(written).has_value());
        QVERIFY(*decode(written) == builder.state());
        if (round == 5)
            QVERIFY(parts > 1);
    }
}

void TestJournal::restoreAfterKill_data()
{
    QTest::addColumn<QByteArrayList>("commands");
    const QByteArray source =
        "source " + b64(QStringLiteral("Première phrase. Deuxième\u00A0! Troisième ?\r\nFin."));
    QTest::newRow("after typing") << QByteArrayList{source,
                                                    "type " + b64(QStringLiteral("Tapé à la main é."))};
    QTest::newRow("after a capture") << QByteArrayList{source, "blocksize 30", "capture"};
    QTest::newRow("after a paste") << QByteArrayList{
        source, "capture", "paste " + b64(QStringLiteral("First sentence.\r\nSecond"))};
    QTest::newRow("two captures, nothing pasted: the last block comes back")
        << QByteArrayList{source, "blocksize 20", "capture", "capture"};
    QTest::newRow("after an answer, the next capture waiting")
        << QByteArrayList{source, "blocksize 20", "capture", "paste " + b64(QStringLiteral("One.")), "capture"};
    QTest::newRow("in the capture window, the block edited")
        << QByteArrayList{source, "blocksize 30", "window", "wintype " + b64(QStringLiteral(" corrigé"))};
    QTest::newRow("in the capture window, after an acceptance")
        << QByteArrayList{source, "blocksize 20", "window", "wintype " + b64(QStringLiteral(" un")), "accept",
                          "wintype " + b64(QStringLiteral(" deux"))};
    QTest::newRow("the capture window closed")
        << QByteArrayList{source, "blocksize 20", "window", "accept", "wintype " + b64(QStringLiteral("x")),
                          "winclose"};
    QTest::newRow("after a whole walk and edits") << QByteArrayList{source,
                                                                    "blocksize 20",
                                                                    "capture",
                                                                    "paste " + b64(QStringLiteral("One.")),
                                                                    "capture",
                                                                    "paste " + b64(QStringLiteral(" Two!")),
                                                                    "edit 1 0 3 " + b64(QStringLiteral("Un")),
                                                                    "type " + b64(QStringLiteral(" fin"))};
}

void TestJournal::restoreAfterKill()
{
    QFETCH(QByteArrayList, commands);
    QTemporaryDir folder;
    Shown before;
    {
        Child child(folder.path());
        QVERIFY(!child.journalPath().isEmpty());
        for (const QByteArray &c : commands)
            child.send(c);
        before = child.synced();
        QVERIFY(!before.source.isEmpty() || !before.result.isEmpty());
        child.killHard();
    }
    Fixture f;
    f.services.answer(platform::Button::Yes);
    SessionJournal journal(f.main.workspace(), folder.path());
    QVERIFY(journal.start());
    QCOMPARE(f.services.boxes.size(), qsizetype(1));
    const platform::ScriptedServices::Box box = f.services.boxes.first();
    QCOMPARE(box.text, QStringLiteral("Sorvane ne s'est pas fermé normalement.\r\n\r\n"
                                      "Restaurer les textes de la dernière séance ?"));
    QCOMPARE(box.title, QStringLiteral("Restauration"));
    QCOMPARE(box.icon, platform::Icon::Question);
    QCOMPARE(box.buttons, platform::Buttons::YesNoOrLater);
    QCOMPARE(box.defaultButton, 0);
    QCOMPARE(shownBy(f.main).source, before.source);
    QCOMPARE(shownBy(f.main).result, before.result);
    QCOMPARE(shownBy(f.main).blockSize, before.blockSize);
    QCOMPARE(shownBy(f.main).report, before.report);
    // The statistics follow the restored texts.
    QTRY_COMPARE(ui(f.main).StatusBarBrut->panelText(1),
                 sorvane::text::characterCountText(before.source.size()));
    QTRY_COMPARE(ui(f.main).StatusBarTrad->panelText(1),
                 sorvane::text::characterCountText(before.result.size()));
    journal.finish();
}

void TestJournal::damagedTailStillRestores_data()
{
    QTest::addColumn<int>("zerosAppended");
    QTest::addColumn<bool>("lastRecordsZeroed");
    QTest::addColumn<bool>("typingKept");
    QTest::newRow("16 zero bytes after the records") << 16 << false << true;
    QTest::newRow("4 KB of zeros after the records") << 4096 << false << true;
    QTest::newRow("the typing's records zeroed, their lengths intact") << 0 << true << false;
}

void TestJournal::damagedTailStillRestores()
{
    // What a power cut can leave: the start still offers the session, with every record that
    // reads before the damage.
    QFETCH(int, zerosAppended);
    QFETCH(bool, lastRecordsZeroed);
    QFETCH(bool, typingKept);
    QTemporaryDir folder;
    const QString source = QStringLiteral("Une longue source. ").repeated(2000);
    QString path;
    Shown typed;
    QByteArray beforeTyping;
    {
        Child child(folder.path());
        path = child.journalPath();
        child.send("source " + b64(source));
        child.synced();
        beforeTyping = readFile(path);
        child.send("type " + b64(QStringLiteral("Traduit.")));
        typed = child.synced();
        child.killHard();
    }
    QByteArray bytes = readFile(path);
    QVERIFY(bytes.size() > beforeTyping.size() + 9 && bytes.startsWith(beforeTyping));
    if (lastRecordsZeroed) {
        const qsizetype from = beforeTyping.size() + 9; // past the first record's kind and length
        bytes.replace(from, bytes.size() - from, QByteArray(bytes.size() - from, '\0'));
    }
    bytes += QByteArray(zerosAppended, '\0');
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    Fixture f;
    f.services.answer(platform::Button::Yes);
    SessionJournal journal(f.main.workspace(), folder.path());
    QVERIFY(journal.start());
    QCOMPARE(f.services.boxes.size(), qsizetype(1));
    QCOMPARE(shownBy(f.main).source, source);
    QCOMPARE(shownBy(f.main).result, typingKept ? typed.result : QString());
    journal.finish();
}

void TestJournal::refusedRestoreDiscardsTheJournal()
{
    QTemporaryDir folder;
    {
        Child child(folder.path());
        child.send("source " + b64(QStringLiteral("Un texte. Deux.")));
        child.synced();
        child.killHard();
    }
    {
        Fixture f;
        f.services.answer(platform::Button::No);
        SessionJournal journal(f.main.workspace(), folder.path());
        QVERIFY(journal.start());
        QCOMPARE(f.services.boxes.size(), qsizetype(1));
        QCOMPARE(ui(f.main).richEdBrut->textLength(), qsizetype(0));
        // Killed again without a change: the journal now holds this session's empty editors.
        journal.sync();
    }
    Fixture f;
    SessionJournal journal(f.main.workspace(), folder.path());
    QVERIFY(journal.start());
    QVERIFY(f.services.boxes.isEmpty());
    journal.finish();
}

// A long session comes back through documents built on workers: the window answers meanwhile,
// the journal holds the whole session from the start, and no edit is lost or doubled when the
// texts arrive.
void TestJournal::longSessionComesBackInTheBackground()
{
    QTemporaryDir folder;
    SessionState dead;
    dead.texts[0] = QStringLiteral("Une phrase du livre.\u2029").repeated(12000);
    dead.texts[1] = QStringLiteral("Une phrase traduite.\u2029").repeated(12000);
    dead.blockSize = QStringLiteral("500");
    dead.captureReport = QStringLiteral("21 caractères capturés");
    dead.openBlock = QStringLiteral("Le bloc ouvert.\r\n");
    {
        QFile file(QDir(folder.path()).filePath(QStringLiteral("session-1.journal")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(encodeBase(dead));
    }
    QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    SessionState back = dead;
    back.texts[0] = QStringLiteral("Le bloc ouvert.\u2029") + dead.texts[0];
    back.openBlock.clear();
    const auto onDisk = [](const SessionJournal &journal) { return decode(readFile(journal.journalPath())); };

    Fixture f;
    f.services.answer(platform::Button::Yes);
    // The source's document waits until the hold ends, so the journal is seen meanwhile.
    ui(f.main).richEdBrut->holdLoads(true);
    SessionJournal journal(f.main.workspace(), folder.path());
    QVERIFY(journal.start());
    QVERIFY(journal.restored());
    QVERIFY(ui(f.main).richEdTrad->isLoading() || ui(f.main).richEdTrad->textLength() > 0);
    QTRY_VERIFY(ui(f.main).richEdBrut->loadWaiting());
    // A settings record while the source is still away: the journal keeps the restored text.
    ui(f.main).EdtNbrChars->setText(QStringLiteral("400"));
    journal.sync();
    std::optional<SessionState> kept = onDisk(journal);
    QVERIFY(kept);
    QCOMPARE(kept->texts[0], back.texts[0]);
    QCOMPARE(kept->blockSize, QStringLiteral("400"));

    ui(f.main).richEdBrut->holdLoads(false);
    QTRY_VERIFY(!ui(f.main).richEdBrut->isLoading() && !ui(f.main).richEdTrad->isLoading());
    QCOMPARE(ui(f.main).richEdBrut->document()->toRawText(), back.texts[0]);
    QCOMPARE(ui(f.main).richEdTrad->document()->toRawText(), back.texts[1]);
    QCOMPARE(ui(f.main).StatusBarBrut->panelText(2), dead.captureReport);
    // Typed after the texts came: recorded once, at its place.
    ui(f.main).richEdTrad->moveCursor(QTextCursor::End);
    QTest::keyClicks(ui(f.main).richEdTrad, QStringLiteral("Fin"));
    journal.sync();
    kept = onDisk(journal);
    QVERIFY(kept);
    QCOMPARE(kept->texts[0], back.texts[0]);
    QCOMPARE(kept->texts[1], back.texts[1] + QStringLiteral("Fin"));
    journal.finish();
}

void TestJournal::dismissedRestoreAsksAgain()
{
    // Escape or the close box on the question decide nothing: the dead session's journal stays
    // as it was, the session runs with a journal of its own, and the next start asks again.
    QTemporaryDir folder;
    QString deadPath;
    Shown dead;
    {
        Child child(folder.path());
        deadPath = child.journalPath();
        child.send("source " + b64(QStringLiteral("Un texte. Deux.")));
        child.send("type " + b64(QStringLiteral("Traduit.")));
        dead = child.synced();
        child.killHard();
    }
    const QByteArray deadBytes = readFile(deadPath);
    {
        Fixture f;
        f.services.answer(platform::Button::Cancel);
        SessionJournal journal(f.main.workspace(), folder.path());
        QVERIFY(journal.start());
        QCOMPARE(f.services.boxes.size(), qsizetype(1));
        QCOMPARE(ui(f.main).richEdBrut->textLength(), qsizetype(0));
        QVERIFY(!journal.journalPath().isEmpty());
        QVERIFY(journal.journalPath() != deadPath);
        ui(f.main).richEdBrut->setWholeText(QStringLiteral("Autre chose."));
        journal.sync();
        QCOMPARE(readFile(deadPath), deadBytes);
        journal.finish();
    }
    QCOMPARE(readFile(deadPath), deadBytes);
    Fixture f;
    f.services.answer(platform::Button::Yes);
    SessionJournal journal(f.main.workspace(), folder.path());
    QVERIFY(journal.start());
    QCOMPARE(f.services.boxes.size(), qsizetype(1));
    QCOMPARE(shownBy(f.main).source, dead.source);
    QCOMPARE(shownBy(f.main).result, dead.result);
    journal.finish();
    // Restored and ended normally: nothing is left to offer.
    Fixture again;
    SessionJournal next(again.main.workspace(), folder.path());
    QVERIFY(next.start());
    QVERIFY(again.services.boxes.isEmpty());
    next.finish();
}

void TestJournal::restoreKeepsTheSourceFormat_data()
{
    using sorvane::text::Encoding;
    using sorvane::text::LineBreaks;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<int>("breaks");
    QTest::newRow("Windows-1252, CR LF") << QByteArray("Un \xE9t\xE9.\r\nDeux.\r\n") << int(Encoding::Windows1252)
                                         << int(LineBreaks::CrLf);
    QTest::newRow("UTF-8, LF") << QByteArray("Un \xC3\xA9t\xC3\xA9.\nDeux.\n") << int(Encoding::Utf8)
                               << int(LineBreaks::Lf);
    QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBFUn \xC3\xA9t\xC3\xA9.\r\nDeux.\r\n")
                                         << int(Encoding::Utf8WithBom) << int(LineBreaks::CrLf);
    // UTF-16 written out a code unit at a time, after its mark.
    const auto utf16 = [](bool little) {
        QByteArray bytes = little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (const QChar c : QStringLiteral("Un été.\r\nDeux.\r\n")) {
            const char low = char(c.unicode() & 0xFF);
            const char high = char(c.unicode() >> 8);
            bytes.append(little ? low : high).append(little ? high : low);
        }
        return bytes;
    };
    QTest::newRow("UTF-16LE") << utf16(true) << int(Encoding::Utf16Le) << int(LineBreaks::CrLf);
    QTest::newRow("UTF-16BE") << utf16(false) << int(Encoding::Utf16Be) << int(LineBreaks::CrLf);
}

void TestJournal::restoreKeepsTheSourceFormat()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(int, breaks);
    // A result saved after a restore still follows the document that was opened.
    QTemporaryDir folder;
    const QString document = QDir(folder.path()).filePath(QStringLiteral("livre.txt"));
    {
        QFile file(document);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    {
        // A session that ends without finishing its journal, as a crash would.
        Fixture f;
        SessionJournal journal(f.main.workspace(), QDir(folder.path()).filePath(QStringLiteral("journal")));
        QVERIFY(journal.start());
        f.services.answerFileDialog(document);
        f.main.btnOpenClick();
        QCOMPARE(ui(f.main).richEdBrut->wholeText().remove(QLatin1Char('\r')), QStringLiteral("Un été.\nDeux.\n"));
        journal.sync();
    }
    Fixture f;
    f.services.answer(platform::Button::Yes);
    SessionJournal journal(f.main.workspace(), QDir(folder.path()).filePath(QStringLiteral("journal")));
    QVERIFY(journal.start());
    const sorvane::text::FileFormat opened{sorvane::text::Encoding(encoding), sorvane::text::LineBreaks(breaks)};
    QVERIFY(f.main.workspace().sourceFormat == opened);
    journal.finish();
}

void TestJournal::killDuringAWrite()
{
    // A large edit is being written when the program dies: the journal gives back the state
    // before it or the one after it, never a mixture. Death may come after any byte of the
    // edit's record, so every length of the file the writer left is read back.
    QTemporaryDir folder;
    Shown pending;
    QByteArray beforeBytes;
    QByteArray afterBytes;
    {
        Child child(folder.path());
        child.send("source " + b64(QStringLiteral("Avant. ").repeated(1000)));
        child.synced();
        beforeBytes = readFile(child.journalPath());
        child.send("edit 0 0 0 " + b64(QStringLiteral("Ajout massif. ").repeated(300)));
        child.send("peek");
        pending = decodeShown(child.reply().mid(6));
        child.synced();
        afterBytes = readFile(child.journalPath());
        child.killHard();
    }
    // The edit is appended: what was on disk before stays a prefix of the file.
    QVERIFY(!beforeBytes.isEmpty());
    QVERIFY(afterBytes.size() > beforeBytes.size());
    QVERIFY(afterBytes.startsWith(beforeBytes));
    const std::optional<SessionState> before = decode(beforeBytes);
    const std::optional<SessionState> after = decode(afterBytes);
    QVERIFY(before && after);
    QCOMPARE(before->texts[0], QStringLiteral("Avant. ").repeated(1000));
    QCOMPARE(after->texts[0],
             QStringLiteral("Ajout massif. ").repeated(300) + QStringLiteral("Avant. ").repeated(1000));
    for (qsizetype length = beforeBytes.size(); length < afterBytes.size(); ++length) {
        const std::optional<SessionState> torn = decode(afterBytes.left(length));
        QVERIFY2(torn && *torn == *before, qPrintable(QStringLiteral("cut after %1 bytes").arg(length)));
    }

    // And the whole file is restored as the window showed it.
    Fixture f;
    f.services.answer(platform::Button::Yes);
    SessionJournal journal(f.main.workspace(), folder.path());
    QVERIFY(journal.start());
    QCOMPARE(shownBy(f.main).source, pending.source);
    journal.finish();
}

void TestJournal::randomSessionsComeBack()
{
    // A day of work killed at random moments: 10 here; SORVANE_KILL_ROUNDS asks for more.
    const int rounds = qEnvironmentVariableIntValue("SORVANE_KILL_ROUNDS") > 0
                           ? qEnvironmentVariableIntValue("SORVANE_KILL_ROUNDS")
                           : 10;
    QRandomGenerator random(20261216);
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir folder;
        Shown before;
        QString journalPath;
        {
            Child child(folder.path());
            journalPath = child.journalPath();
            child.send("source " + b64(randomText(random, 400)));
            const int steps = 5 + int(random.bounded(15));
            for (int i = 0; i < steps; ++i) {
                switch (random.bounded(6)) {
                case 0:
                    child.send("type " + b64(randomText(random, 10).remove(QLatin1Char('\n'))));
                    break;
                case 1:
                    child.send("capture");
                    break;
                case 2:
                    child.send("paste " + b64(randomText(random, 60)));
                    break;
                case 3:
                    child.send("edit " + QByteArray::number(random.bounded(2)) + ' ' +
                               QByteArray::number(random.bounded(300)) + ' ' +
                               QByteArray::number(random.bounded(20)) + ' ' + b64(randomText(random, 20)));
                    break;
                case 4:
                    child.send("blocksize " + QByteArray::number(5 + random.bounded(100)));
                    break;
                default: {
                    // A while in the capture window: edits, acceptances, and a close, or not.
                    child.send("window");
                    const int moves = 1 + int(random.bounded(4));
                    for (int k = 0; k < moves; ++k)
                        child.send(random.bounded(2) ? QByteArray("accept")
                                                     : "wintype " + b64(randomText(random, 8).remove(QLatin1Char('\n'))));
                    if (random.bounded(2) == 0)
                        i = steps; // killed with the window open
                    else
                        child.send("winclose");
                    break;
                }
                }
                if (random.bounded(3) == 0)
                    child.synced(); // some edits reach the disk in batches of their own
            }
            before = child.synced();
            child.killHard();
        }
        // Now and then the tail is damaged as a power cut leaves it: zeros after the last record.
        if (random.bounded(3) == 0) {
            QFile file(journalPath);
            QVERIFY(file.open(QIODevice::Append));
            file.write(QByteArray(int(1 + random.bounded(4096)), '\0'));
        }
        Fixture f;
        f.services.answer(platform::Button::Yes);
        SessionJournal journal(f.main.workspace(), folder.path());
        QVERIFY(journal.start());
        const bool anything = !before.source.isEmpty() || !before.result.isEmpty();
        QCOMPARE(f.services.boxes.size(), qsizetype(anything ? 1 : 0));
        if (anything)
            QVERIFY2(shownBy(f.main) == before, qPrintable(QStringLiteral("round %1").arg(round)));
        journal.finish();
    }
}

void TestJournal::normalEndLeavesNothingAndAsksNothing()
{
    QTemporaryDir parent;
    // A folder the journal makes itself, under a umask that would leave it open to all.
    const QString folder = QDir(parent.path()).filePath(QStringLiteral("sessions"));
    QString path;
    {
        Fixture f;
        SessionJournal journal(f.main.workspace(), folder);
        const mode_t previousMask = ::umask(0);
        const bool started = journal.start();
        ::umask(previousMask);
        QVERIFY(started);
        path = journal.journalPath();
        ui(f.main).richEdBrut->setWholeText(QStringLiteral("Un texte."));
        journal.sync();
        QVERIFY(QFile::exists(path));
        // The folder is the user's alone.
        struct stat st = {};
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0700));
        // And so is the journal, made while the umask let anyone read it.
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
        journal.finish();
        QVERIFY(!QFile::exists(path));
        // Not even an empty lock file stays.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
    Fixture f;
    SessionJournal journal(f.main.workspace(), folder);
    QVERIFY(journal.start());
    QVERIFY(f.services.boxes.isEmpty());
    journal.finish();
}

void TestJournal::twoInstancesNeverShare()
{
    QTemporaryDir folder;
    Child first(folder.path());
    first.send("source " + b64(QStringLiteral("Le texte du premier.")));
    first.synced();
    {
        Fixture f;
        SessionJournal second(f.main.workspace(), folder.path());
        QVERIFY(second.start());
        // Neither offered nor removed: the first one is alive.
        QVERIFY(f.services.boxes.isEmpty());
        QVERIFY(second.journalPath() != first.journalPath());
        second.finish();
    }
    QVERIFY(QFile::exists(first.journalPath()));
    QCOMPARE(first.synced().source, QStringLiteral("Le texte du premier."));
}

void TestJournal::everyDeadSessionIsOffered_data()
{
    QTest::addColumn<QList<int>>("answers");       // platform::Button, one per question
    QTest::addColumn<QString>("restored");         // the source the session starts with
    QTest::addColumn<QStringList>("nextRestores"); // what the next start offers, in its order
    const QString older = QStringLiteral("Ancienne séance.");
    const QString newer = QStringLiteral("Séance récente.");
    const int yes = int(platform::Button::Yes);
    const int no = int(platform::Button::No);
    const int later = int(platform::Button::Cancel);
    QTest::newRow("nominal: Oui to the newest, the older one waits for the next start")
        << QList<int>{yes} << newer << QStringList{older};
    QTest::newRow("nominal: Non to the newest, Oui to the older")
        << QList<int>{no, yes} << older << QStringList();
    QTest::newRow("nominal: Non to both") << QList<int>{no, no} << QString() << QStringList();
    QTest::newRow("robustness: Escape to both, both offered again")
        << QList<int>{later, later} << QString() << QStringList{newer, older};
    QTest::newRow("robustness: Escape to the newest, Non to the older")
        << QList<int>{later, no} << QString() << QStringList{newer};
}

void TestJournal::everyDeadSessionIsOffered()
{
    // Two windows were open when the power went: one start offers both, newest first, each
    // with a question of its own, whatever slot the new session takes.
    QFETCH(QList<int>, answers);
    QFETCH(QString, restored);
    QFETCH(QStringList, nextRestores);
    QTemporaryDir folder;
    QString olderPath;
    {
        Child first(folder.path());
        Child second(folder.path());
        first.send("source " + b64(QStringLiteral("Ancienne séance.")));
        second.send("source " + b64(QStringLiteral("Séance récente.")));
        QCOMPARE(first.synced().source, QStringLiteral("Ancienne séance."));
        QCOMPARE(second.synced().source, QStringLiteral("Séance récente."));
        olderPath = first.journalPath();
        first.killHard();
        second.killHard();
    }
    // The older one was last written an hour before.
    {
        QFile older(olderPath);
        QVERIFY(older.open(QIODevice::ReadWrite));
        QVERIFY(older.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                  QFileDevice::FileModificationTime));
    }
    {
        Fixture f;
        for (const int answer : answers)
            f.services.answer(platform::Button(answer));
        SessionJournal journal(f.main.workspace(), folder.path());
        QVERIFY(journal.start());
        QCOMPARE(f.services.boxes.size(), answers.size());
        QCOMPARE(shownBy(f.main).source, restored);
        ui(f.main).richEdTrad->setWholeText(QStringLiteral("Travail de cette séance."));
        journal.sync();
        journal.finish();
    }
    // What was neither restored nor given up is offered again: Escape to every question
    // keeps them all, then Oui to the first takes the newest.
    {
        Fixture f;
        for (qsizetype k = 0; k < nextRestores.size(); ++k)
            f.services.answer(platform::Button::Cancel);
        SessionJournal journal(f.main.workspace(), folder.path());
        QVERIFY(journal.start());
        QCOMPARE(f.services.boxes.size(), nextRestores.size());
        journal.finish();
    }
    if (nextRestores.isEmpty())
        return;
    Fixture f;
    f.services.answer(platform::Button::Yes);
    SessionJournal journal(f.main.workspace(), folder.path());
    QVERIFY(journal.start());
    QCOMPARE(f.services.boxes.size(), qsizetype(1));
    QCOMPARE(shownBy(f.main).source, nextRestores.first());
    journal.finish();
}

void TestJournal::neverFollowsALink_data()
{
    QTest::addColumn<QByteArray>("target"); // what the link names, before the session
    QTest::addColumn<bool>("exists");
    QTest::newRow("robustness: a link to the user's document") << QByteArray("Mon document.\n") << true;
    SessionState dead;
    dead.texts[0] = QStringLiteral("Un texte qui n'est pas de cette séance.");
    QTest::newRow("robustness: a link to another journal") << encodeBase(dead) << true;
    QTest::newRow("robustness: a link to nothing yet") << QByteArray() << false;
}

// A disk that fills up: the first failed write says so once, the journal keeps trying, and once
// space is back it holds the whole session again without any new edit.
void TestJournal::failedWritesAreToldOnceAndRetried()
{
    QTemporaryDir folder;
    Fixture f;
    SessionJournal journal(f.main.workspace(), folder.path());
    QVERIFY(journal.start());
    ui(f.main).richEdBrut->setWholeText(QStringLiteral("Une phrase."));
    journal.sync();
    QTRY_VERIFY(QFileInfo(journal.journalPath()).size() > 0);

    // A file size limit fails the journal's writes as a full disk does, for this process only.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before = {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit tight = before;
    tight.rlim_cur = rlim_t(QFileInfo(journal.journalPath()).size() + 4096);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    const auto lift = qScopeGuard([&before] { ::setrlimit(RLIMIT_FSIZE, &before); });

    ui(f.main).richEdTrad->setWholeText(QStringLiteral("Une longue traduction. ").repeated(20000));
    journal.sync();
    QTRY_COMPARE(f.services.boxes.size(), qsizetype(1));
    const platform::ScriptedServices::Box box = f.services.boxes.first();
    QCOMPARE(box.title, QStringLiteral("Journal de la séance"));
    QCOMPARE(box.icon, platform::Icon::Warning);
    QVERIFY2(box.text.startsWith(QStringLiteral("La protection de vos textes contre un arrêt brutal est "
                                                "suspendue : le fichier dépasse la taille permise.")),
             qPrintable(box.text));
    QVERIFY(box.text.contains(QDir::toNativeSeparators(folder.path())));
    // More edits while it fails: nothing more is said.
    QTest::keyClicks(ui(f.main).richEdTrad, QStringLiteral("abc"));
    journal.sync();
    QTest::qWait(300);
    QCOMPARE(f.services.boxes.size(), qsizetype(1));

    // Space comes back; with no edit at all, the journal catches up by itself.
    ::setrlimit(RLIMIT_FSIZE, &before);
    const auto onDisk = [&journal]() -> std::optional<SessionState> {
        return decode(readFile(journal.journalPath()));
    };
    QTRY_VERIFY_WITH_TIMEOUT(onDisk() && onDisk()->texts[1].size() > 400000, 15000);
    QCOMPARE(onDisk()->texts[1].replace(QChar::ParagraphSeparator, QStringLiteral("\r\n")),
             ui(f.main).richEdTrad->wholeText());
    QCOMPARE(f.services.boxes.size(), qsizetype(1));
    journal.finish();
}

void TestJournal::unusableFolderIsTold_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("robustness: a link") << QStringLiteral("link") << QStringLiteral("le dossier est un lien symbolique");
    QTest::newRow("robustness: a file") << QStringLiteral("file") << QStringLiteral("ce n'est pas un dossier");
}

void TestJournal::unusableFolderIsTold()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir parent;
    const QString path = QDir(parent.path()).filePath(QStringLiteral("journal"));
    if (kind == QStringLiteral("link")) {
        QVERIFY(QDir().mkdir(QDir(parent.path()).filePath(QStringLiteral("elsewhere"))));
        QVERIFY(QFile::link(QDir(parent.path()).filePath(QStringLiteral("elsewhere")), path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    Fixture f;
    SessionJournal journal(f.main.workspace(), path);
    QVERIFY(!journal.start());
    QCOMPARE(f.services.boxes.size(), qsizetype(1));
    QCOMPARE(f.services.boxes.first().text,
             QStringLiteral("La protection de vos textes contre un arrêt brutal est désactivée pour cette "
                            "séance : %1.\r\n\r\nDossier du journal : %2")
                 .arg(reason, QDir::toNativeSeparators(path)));
}

void TestJournal::neverFollowsALink()
{
    // Someone put links where the journal and its fresh copy go: the session neither reads
    // through them nor writes through them, and its journal is a file of its own.
    QFETCH(QByteArray, target);
    QFETCH(bool, exists);
    QTemporaryDir home;
    const QDir dir(home.path());
    const QString folder = dir.filePath(QStringLiteral("journal"));
    QVERIFY(platform::ensurePrivateFolder(folder));
    const QString document = dir.filePath(QStringLiteral("Documents.txt"));
    if (exists) {
        QFile file(document);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(target);
    }
    const QString journalName = QDir(folder).filePath(QStringLiteral("session-1.journal"));
    QVERIFY(QFile::link(document, journalName));
    QVERIFY(QFile::link(document, journalName + QStringLiteral(".new")));
    {
        Fixture f;
        f.services.answer(platform::Button::Yes);
        SessionJournal journal(f.main.workspace(), folder);
        QVERIFY(journal.start());
        QCOMPARE(journal.journalPath(), journalName);
        QVERIFY(f.services.boxes.isEmpty());
        QCOMPARE(ui(f.main).richEdBrut->textLength(), qsizetype(0));
        ui(f.main).richEdBrut->setWholeText(QStringLiteral("Le texte de la séance."));
        journal.sync();
        ui(f.main).richEdTrad->setWholeText(QStringLiteral("Traduit."));
        journal.sync();
        QCOMPARE(QFileInfo::exists(document), exists);
        if (exists)
            QCOMPARE(readFile(document), target);
        // The journal is a private file of its own now, and holds this session.
        struct stat st = {};
        QCOMPARE(::lstat(QFile::encodeName(journalName).constData(), &st), 0);
        QVERIFY(S_ISREG(st.st_mode));
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
        const std::optional<SessionState> state = decode(readFile(journalName));
        QVERIFY(state);
        QCOMPARE(state->texts[1], QStringLiteral("Traduit."));
        journal.finish();
    }
    QCOMPARE(QFileInfo::exists(document), exists);
    if (exists)
        QCOMPARE(readFile(document), target);
}

void TestJournal::signalsSyncBeforeTheEnd_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM: a logout") << int(SIGTERM);
    QTest::newRow("SIGHUP: the terminal closed") << int(SIGHUP);
    QTest::newRow("SIGINT: Ctrl+C in the terminal") << int(SIGINT);
}

void TestJournal::signalsSyncBeforeTheEnd()
{
    // Edits still waiting to be written when the signal comes reach the journal, and the
    // journal stays to be offered as after a crash.
    QFETCH(int, signal);
    QTemporaryDir folder;
    Shown shown;
    {
        Child child(folder.path());
        QVERIFY(!child.journalPath().isEmpty());
        child.send("source " + b64(QStringLiteral("Le début. La suite.")));
        child.synced();
        child.send("hold");
        child.send("type " + b64(QStringLiteral("Écrit juste avant la fin.")));
        child.send("edit 0 0 3 " + b64(QStringLiteral("Au")));
        child.send("peek");
        shown = decodeShown(child.reply().mid(6));
        QCOMPARE(shown.result, QStringLiteral("Écrit juste avant la fin."));
        QVERIFY(child.endBySignal(signal));
    }
    Fixture f;
    f.services.answer(platform::Button::Yes);
    SessionJournal journal(f.main.workspace(), folder.path());
    QVERIFY(journal.start());
    QCOMPARE(f.services.boxes.size(), qsizetype(1));
    QCOMPARE(shownBy(f.main).source, shown.source);
    QCOMPARE(shownBy(f.main).result, shown.result);
    journal.finish();
}

void TestJournal::writesInProportionToTheEdit()
{
    QTemporaryDir folder;
    Fixture f;
    TMain &m = f.main;
    ui(m).CheckBoxCapture->setChecked(true);
    SessionJournal journal(m.workspace(), folder.path());
    QVERIFY(journal.start());
    ui(m).richEdBrut->setWholeText(QStringLiteral("Une phrase de taille moyenne. ").repeated(20000));
    ui(m).EdtNbrChars->setText(QStringLiteral("500"));
    journal.sync();
    const qint64 start = QFileInfo(journal.journalPath()).size();
    QVERIFY(start > 1000000);

    ui(m).richEdTrad->moveCursor(QTextCursor::End);
    QTest::keyClicks(ui(m).richEdTrad, QStringLiteral("x"));
    journal.sync();
    const qint64 typed = QFileInfo(journal.journalPath()).size() - start;
    QVERIFY2(typed > 0 && typed < 200, qPrintable(QString::number(typed)));

    ui(m).BtnCopy->click();
    journal.sync();
    // The removal from the source, and the block it took, held open until its answer comes.
    const qint64 captured = QFileInfo(journal.journalPath()).size() - start - typed;
    QVERIFY2(captured > 0 && captured < 400 + 2 * 500, qPrintable(QString::number(captured)));
    journal.finish();
}

void TestJournal::displayBreaksNeverReachTheJournal()
{
    // A source of one paragraph many display blocks long, edited by keys right at its display
    // breaks: the journal holds the text as it is, each break one U+2029 and no display break,
    // and a session restored from it gives that text back.
    QTemporaryDir folder;
    SessionState written;
    {
        Fixture f;
        TMain &m = f.main;
        SessionJournal journal(m.workspace(), folder.path());
        QVERIFY(journal.start());
        auto *source = ui(m).richEdBrut;
        source->setWholeText(QStringLiteral("Titre.\r\n") + QStringLiteral("Une phrase sans fin, ").repeated(3000) +
                             QStringLiteral("\r\nFin."));
        QTextDocument *doc = source->document();
        QVERIFY(sorvane::text::displayBreakCount(doc) > 3);
        journal.sync();
        const qint64 before = QFileInfo(journal.journalPath()).size();
        source->setFocus();
        int round = 0;
        for (QTextBlock block = doc->begin().next(); block.isValid() && round < 12; block = block.next()) {
            if (!sorvane::text::continuesParagraph(block))
                continue;
            QTextCursor at(doc);
            at.setPosition(block.position());
            source->setTextCursor(at);
            const Qt::Key keys[] = {Qt::Key_Backspace, Qt::Key_X, Qt::Key_Return, Qt::Key_Delete};
            QTest::keyClick(source, keys[round % 4]);
            if (round % 3 == 2) {
                // A selection from a block's start into the next paragraph, removed.
                QTextCursor selection = source->textCursor();
                selection.setPosition(source->textCursor().block().position());
                selection.setPosition(qMin(doc->characterCount() - 1, selection.position() + 9000),
                                      QTextCursor::KeepAnchor);
                source->setTextCursor(selection);
                QTest::keyClick(source, Qt::Key_Delete);
            }
            ++round;
            block = source->textCursor().block();
        }
        journal.sync();
        // Each key an edit of the paragraph it changed: none made the journal write the whole
        // text (126 KB) again.
        const qint64 grown = QFileInfo(journal.journalPath()).size() - before;
        QVERIFY2(grown < 40000, qPrintable(QString::number(grown)));
        const std::optional<SessionState> state = decode(readFile(journal.journalPath()));
        QVERIFY(state);
        QString expected = source->wholeText();
        expected.replace(QStringLiteral("\r\n"), QString(QChar::ParagraphSeparator));
        QCOMPARE(state->texts[0], expected);
        written = *state;
        journal.finish();
    }
    // Restored as the session it was.
    QFile file(QDir(folder.path()).filePath(QStringLiteral("session-1.journal")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(encodeBase(written));
    file.close();
    Fixture f;
    f.services.answer(platform::Button::Yes);
    SessionJournal journal(f.main.workspace(), folder.path());
    QVERIFY(journal.start());
    QVERIFY(journal.restored());
    QTRY_VERIFY(!ui(f.main).richEdBrut->isLoading());
    QString restored = ui(f.main).richEdBrut->wholeText();
    restored.replace(QStringLiteral("\r\n"), QString(QChar::ParagraphSeparator));
    QCOMPARE(restored, written.texts[0]);
    journal.finish();
}

void TestJournal::compactionKeepsTheState()
{
    // Edits heavier than the compaction bound: the journal is rewritten from a snapshot, and
    // still describes exactly what the editors hold.
    QTemporaryDir folder;
    Fixture f;
    TMain &m = f.main;
    SessionJournal journal(m.workspace(), folder.path());
    QVERIFY(journal.start());
    ui(m).richEdTrad->setWholeText(QStringLiteral("Résultat\u00A0!\r\n"));
    const QString big = QStringLiteral("Une phrase.\r\n").repeated(400000); // 10 MB of UTF-16
    ui(m).richEdBrut->setWholeText(big);
    journal.sync();
    const qint64 afterBig = QFileInfo(journal.journalPath()).size();
    // Compacted: one snapshot, not the empty base followed by the whole text as an edit.
    QVERIFY2(afterBig < qint64(big.size()) * 2 + 4096, qPrintable(QString::number(afterBig)));
    ui(m).richEdBrut->moveCursor(QTextCursor::End);
    QTest::keyClicks(ui(m).richEdBrut, QStringLiteral("fin"));
    journal.sync();
    const platform::ReadResult read = platform::readRegularFile(journal.journalPath(), kMaxJournalBytes);
    QVERIFY(read.bytes);
    const std::optional<SessionState> state = decode(*read.bytes);
    QVERIFY(state);
    QCOMPARE(state->texts[0].size(), qsizetype(ui(m).richEdBrut->document()->characterCount() - 1));
    QCOMPARE(state->texts[0], ui(m).richEdBrut->document()->toRawText());
    QCOMPARE(state->texts[1], ui(m).richEdTrad->document()->toRawText());
    journal.finish();
}

void TestJournal::largeSnapshotTakesTheEditsMadeMeanwhile_data()
{
    QTest::addColumn<QString>("big");
    QTest::newRow("short paragraphs")
        << QStringLiteral("Une phrase\u00A0; assez longue.\r\n").repeated(120000);
    // Each paragraph several display blocks long: the copy and the edits pass display breaks.
    QTest::newRow("paragraphs longer than a display block")
        << (QStringLiteral("Une phrase sans fin, ").repeated(1500) + QStringLiteral("\r\n")).repeated(110);
}

void TestJournal::largeSnapshotTakesTheEditsMadeMeanwhile()
{
    // A large text loaded in the background is copied for the journal a slice at a time; keys
    // pressed between the slices, anywhere in it, must all be in the journal once it is synced,
    // as must edits of the other editor.
    QFETCH(QString, big);
    QTemporaryDir folder;
    Fixture f;
    TMain &m = f.main;
    SessionJournal journal(m.workspace(), folder.path());
    journal.setFlushDelay(0);
    // One slice a turn: the keys below fall between slices.
    journal.setSliceTime(0);
    QVERIFY(journal.start());
    auto *source = ui(m).richEdBrut;
    auto *result = ui(m).richEdTrad;
    source->loadInBackground([big] { return std::optional<QString>(big); }, nullptr);
    QTRY_VERIFY(!source->isLoading());
    QTextDocument *doc = source->document();
    QRandomGenerator random(77);
    source->setFocus();
    const Qt::Key keys[] = {Qt::Key_X, Qt::Key_Backspace, Qt::Key_Return, Qt::Key_Delete, Qt::Key_Y};
    for (int edit = 0; edit < 16; ++edit) {
        QCoreApplication::processEvents();
        QTextCursor at(doc);
        at.setPosition(int(random.bounded(doc->characterCount() - 1)));
        source->setTextCursor(at);
        QTest::keyClick(source, keys[edit % 5]);
        QTest::keyClick(source, keys[(edit + 2) % 5]);
        if (edit % 4 == 0)
            result->pasteText(QStringLiteral("Traduit %1.\r\n").arg(edit));
        if (edit == 6) {
            // A selection from near the start to near the end removed: across wherever the copy
            // stands.
            QTextCursor across(doc);
            across.setPosition(40);
            across.setPosition(doc->characterCount() - 40, QTextCursor::KeepAnchor);
            source->setTextCursor(across);
            QTest::keyClick(source, Qt::Key_Delete);
            // Large again, for the copy that starts over.
            source->insertAsOneUndoStep(source->textCursor(), big);
        }
    }
    journal.sync();
    const platform::ReadResult read = platform::readRegularFile(journal.journalPath(), kMaxJournalBytes);
    QVERIFY(read.bytes);
    const std::optional<SessionState> state = decode(*read.bytes);
    QVERIFY(state);
    // The journal's text leaves the display breaks out.
    QVERIFY(state->texts[0] == sorvane::text::rawTextBetween(doc, 0, doc->characterCount() - 1));
    QCOMPARE(state->texts[1], result->document()->toRawText());
    journal.finish();
}

void TestJournal::bookOverThreeSessions()
{
    // A document walked over three sessions: a normal quit after the first, a kill after the
    // second. The third gets the second back from the journal, its pairs with it, and its result
    // ends up holding every block's translation once, in order.
    QTemporaryDir journals;
    QTemporaryDir data;
    QTemporaryDir docs;
    const QString path = docs.filePath(QStringLiteral("livre.txt"));
    QString book;
    for (int i = 1; i <= 8; ++i)
        book += QStringLiteral("Phrase numéro %1 ok. ").arg(i);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(book.toUtf8());
    }
    const auto translate = [](Child &child, int i) {
        child.send("capture");
        child.send("paste " + b64(QStringLiteral("T%1.").arg(i)));
    };
    {
        Child first(journals.path(), data.path());
        first.send("blocksize 20");
        first.send("open " + b64(path));
        translate(first, 1);
        translate(first, 2);
        QVERIFY(first.synced().result.endsWith(QStringLiteral("T2.")));
        first.send("quit");
        QVERIFY(first.ended());
    }
    Shown second;
    {
        Child child(journals.path(), data.path());
        child.send("blocksize 20");
        child.send("open " + b64(path));
        translate(child, 3);
        translate(child, 4);
        second = child.synced();
        child.killHard();
    }
    QVERIFY(second.source.startsWith(QStringLiteral(" Phrase numéro 5 ok.")));
    QVERIFY(second.result.startsWith(QStringLiteral("T1.")) && second.result.endsWith(QStringLiteral("T4.")));

    {
        Fixture f(std::nullopt, data.path());
        f.services.answer(platform::Button::Yes);
        SessionJournal journal(f.main.workspace(), journals.path());
        QVERIFY(journal.start());
        QCOMPARE(shownBy(f.main).result, second.result);
        const sorvane::workspace::BlockPairs &pairs = f.main.workspace().pairs;
        QTRY_COMPARE(pairs.size(), qsizetype(4));
        QVERIFY(!pairs.recordId().isEmpty());
        QCOMPARE(pairs.headAt(), qint64(19 + 3 * 20));
        ui(f.main).CheckBoxCapture->setChecked(true);
        for (int i = 5; i <= 6; ++i) {
            f.main.BtnCopyClick();
            QGuiApplication::clipboard()->setText(QStringLiteral("T%1.").arg(i));
            f.main.BtnPasteTradClick();
        }
        QCOMPARE(pairs.size(), qsizetype(6));
        QVERIFY(pairs.list().at(5).translation.contains(QStringLiteral("T6.")));
        const QString result = shownBy(f.main).result;
        qsizetype at = -1;
        for (int i = 1; i <= 6; ++i) {
            const QString t = QStringLiteral("T%1.").arg(i);
            QCOMPARE(result.count(t), qsizetype(1));
            QVERIFY(result.indexOf(t) > at);
            at = result.indexOf(t);
        }
        f.main.bookKeeper().sync();
        journal.finish();
    }

    // Another day: the document says how far the three sessions went.
    Fixture later(std::nullopt, data.path());
    later.services.answer(platform::Button::Yes);
    later.main.openDocumentFile(path);
    QTRY_VERIFY(!later.services.boxes.isEmpty());
    QVERIFY2(later.services.boxes.first().text.startsWith(
                 QStringLiteral("Vous avez déjà traduit 6 blocs de ce document (jusqu'au caractère 119)")),
             qPrintable(later.services.boxes.first().text));
    QTRY_VERIFY(ui(later.main).richEdBrut->wholeText().startsWith(QStringLiteral(" Phrase numéro 7 ok.")));
}

int main(int argc, char *argv[])
{
    // Every file the test or its children write stays in a temporary home.
    std::optional<QTemporaryDir> home;
    if (!qEnvironmentVariableIsSet("SORVANE_TEST_HOME")) {
        home.emplace();
        qputenv("SORVANE_TEST_HOME", home->path().toLocal8Bit());
        for (const char *name :
             {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            const QString path = QDir(home->path()).filePath(QString::fromLatin1(name));
            QDir().mkpath(path);
            QFile::setPermissions(path,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            qputenv(name, path.toLocal8Bit());
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvane"));
    if (argc == 3 && qstrcmp(argv[1], "--journal-child") == 0)
        return runChild(QString::fromLocal8Bit(argv[2]));
    TestJournal test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_journal.moc"
