// The clipboard on a real X server, owned by other processes: one that answers, one that
// offers a block marked by another Sorvane, one that never answers. The reads, the clipboard
// watch and the paste by hand (F6) in the real program.
#include "MainControls.h"
#include "MainFixture.h"
#include "app/MainWindow.h"
#include "platform/ClipboardReader.h"
#include "platform/Services.h"
#include "text/EditorText.h"
#include "text/TextEditors.h"
#include "translation/CopiedText.h"
#include "translation/Translator.h"
#include "workspace/Workspace.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <memory>

using sorvane::platform::ClipboardOffer;
using sorvane::testsupport::MainFixture;
using sorvane::testsupport::ui;
using sorvane::translation::CopyVerdict;

Q_DECLARE_METATYPE(CopyVerdict)

namespace {

// The watch gives a silent owner this long before it says so, and the test a margin on top.
constexpr int kNoAnswerWait = 8000;

const QString kOwnerProgram = QStringLiteral(SORVANE_CLIPBOARD_OWNER);

// The display the test runs on; DISPLAY itself names another one once the test has started.
QByteArray g_display;

// A clipboard owner in a process of its own (tests/support/ClipboardOwner.cpp), killed at the end.
class Owner
{
public:
    explicit Owner(const QStringList &arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(g_display));
        m_process.setProcessEnvironment(environment);
        m_process.start(kOwnerProgram, arguments);
        QElapsedTimer clock;
        clock.start();
        while (!m_out.contains("ready\n") && clock.elapsed() < 10000) {
            m_process.waitForReadyRead(100);
            m_out += m_process.readAllStandardOutput();
        }
    }
    ~Owner()
    {
        // SIGKILL ends a stopped process too.
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    Owner(const Owner &) = delete;
    Owner &operator=(const Owner &) = delete;

    bool ready() const { return m_out.contains("ready\n"); }
    /// The formats it was asked for so far, in order.
    QStringList asked()
    {
        m_out += m_process.readAllStandardOutput();
        QStringList formats;
        for (const QByteArray &line : m_out.split('\n')) {
            if (line.startsWith("asked "))
                formats.append(QString::fromUtf8(line.mid(6)));
        }
        return formats;
    }

private:
    QProcess m_process;
    QByteArray m_out;
};

// The longest time between two ticks of a 10 ms timer while it lives: how long the interface
// stood still.
class StallProbe
{
public:
    StallProbe()
    {
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_longest = qMax(m_longest, m_clock.restart()); });
        m_timer.start(10);
    }
    qint64 longestMs() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

QByteArray settings(bool watch)
{
    return QByteArray("[BLOCK]\r\nSize=20\r\n[PREFERENCES]\r\nModeTrad=1\r\nModeVadel=0\r\nSeparatorS=1\r\n"
                      "SeparatorU=0\r\nFullScreen=0\r\n[OPTIONS]\r\nCaptureAuto=0\r\nCollerAuto=") +
           (watch ? "1" : "0") + "\r\n";
}

QString resultText(TMain &m)
{
    return sorvane::text::wholeText(ui(m).richEdTrad->document());
}

// A main window whose first block is captured (no box) and on the clipboard, the watch armed.
void captureFirstBlock(MainFixture &f)
{
    ui(f.main).richEdBrut->setPlainText(
        sorvane::text::toEditorText(QStringLiteral("Uno dos tres.\r\n\r\nCuatro cinco.")));
    ui(f.main).CheckBoxCapture->setChecked(true);
    f.main.BtnCopyClick();
    QCOMPARE(f.main.workspace().lastBlock, QStringLiteral("Uno dos tres."));
    QVERIFY(QGuiApplication::clipboard()->ownsClipboard());
}

} // namespace

class TestClipboardOwners : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void reads_data();
    void reads();
    void watchGoesOnPastSilentAndMarkedOwners();
    void pasteByHandRefuses_data();
    void pasteByHandRefuses();
};

void TestClipboardOwners::initTestCase()
{
    // Without X the toolkit's clipboard would answer, and this test would prove nothing.
    QVERIFY(sorvane::platform::ClipboardReader::available());
    QVERIFY(QFileInfo(kOwnerProgram).isExecutable());
    // As after -display: the reader must take the toolkit's display, not DISPLAY's. Reading
    // DISPLAY it would find no server and fall back to the toolkit's clipboard, which waits on a
    // silent owner.
    g_display = qgetenv("DISPLAY");
    QVERIFY(!g_display.isEmpty());
    qputenv("DISPLAY", ":97");
}

// What a read gives, from the interface's thread within its time-out and from the reader's
// thread: both the same.
void TestClipboardOwners::reads_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("asked");

    const QString targets = QStringLiteral("TARGETS");
    const QString utf8 = QStringLiteral("UTF8_STRING");
    // Whether it holds text is told by its formats alone, then the read now fetches the text,
    // then the read in the reader's thread.
    const QStringList twice{targets, targets, utf8, targets, utf8};
    QTest::newRow("nominal: a text") << QStringList{QStringLiteral("Un deux trois.")} << true << false
                                     << QStringLiteral("Un deux trois.") << twice;
    QTest::newRow("nominal: accents, a no-break space and two lines")
        << QStringList{QStringLiteral("Déjà vu\u00A0!\nÇa va.")} << true << false
        << QStringLiteral("Déjà vu\u00A0!\nÇa va.") << twice;
    QTest::newRow("nominal: a text of 1.1 MB, sent in pieces")
        << QStringList{QStringLiteral("--times"), QStringLiteral("60000"),
                       QStringLiteral("Ligne à traduire.\n")}
        << true << false << QStringLiteral("Ligne à traduire.\n").repeated(60000) << twice;
    // The watch has no use for a marked block's text and never asks for it.
    QTest::newRow("robustness: another Sorvane's block, marked")
        << QStringList{QStringLiteral("--mark"), QStringLiteral("Otro bloque.")} << true << true
        << QStringLiteral("Otro bloque.") << QStringList{targets, targets, utf8, targets};
    QTest::newRow("robustness: an owner that never answers")
        << QStringList{QStringLiteral("--silent"), QStringLiteral("Silencio.")} << false << false << QString()
        << QStringList{};
}

void TestClipboardOwners::reads()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, answered);
    QFETCH(bool, marked);
    QFETCH(QString, text);
    QFETCH(QStringList, asked);
    Owner owner(arguments);
    QVERIFY(owner.ready());

    QCOMPARE(sorvane::platform::services().clipboardHoldsText(), answered);
    const ClipboardOffer now = sorvane::platform::services().clipboardOffer();
    QCOMPARE(now.answered, answered);
    QCOMPARE(now.marked, marked);
    QCOMPARE(now.plainText, answered);
    QCOMPARE(now.text, text);

    std::optional<ClipboardOffer> later;
    QObject context;
    sorvane::platform::services().readClipboardOffer(
        &context, [&later](const ClipboardOffer &offer) { later = offer; });
    QTRY_VERIFY_WITH_TIMEOUT(later.has_value(), kNoAnswerWait);
    QCOMPARE(later->answered, answered);
    QCOMPARE(later->marked, marked);
    QCOMPARE(later->text, marked ? QString() : text);
    QTRY_COMPARE(owner.asked(), asked);
}

// The watch after a capture: an owner that never answers is reported and the watch stays armed,
// another Sorvane's block is refused from its list of formats alone, and the real copy that
// follows is taken. The interface's longest stand-still meanwhile is printed.
void TestClipboardOwners::watchGoesOnPastSilentAndMarkedOwners()
{
    MainFixture f(settings(true));
    captureFirstBlock(f);
    QVERIFY(f.main.translator().clipboardWatchArmed());
    QList<CopyVerdict> verdicts;
    QObject::connect(&f.main.translator(), &sorvane::translation::Translator::clipboardJudged, &f.main,
                     [&verdicts](CopyVerdict verdict) { verdicts.append(verdict); });
    StallProbe probe;

    {
        Owner silent({QStringLiteral("--silent"), QStringLiteral("Silencio.")});
        QVERIFY(silent.ready());
        QTRY_COMPARE_WITH_TIMEOUT(verdicts, QList<CopyVerdict>{CopyVerdict::NoAnswer}, kNoAnswerWait);
        QCOMPARE(f.panel(2),
                 QStringLiteral("Le programme qui détient le presse-papiers ne répond pas : rien collé"));
        QVERIFY(f.main.translator().clipboardWatchArmed());

        Owner marked({QStringLiteral("--mark"), QStringLiteral("Otro documento, otro bloque.")});
        QVERIFY(marked.ready());
        QTRY_COMPARE_WITH_TIMEOUT(
            verdicts, (QList<CopyVerdict>{CopyVerdict::NoAnswer, CopyVerdict::OurBlock}), kNoAnswerWait);
        QCOMPARE(marked.asked(), QStringList{QStringLiteral("TARGETS")});
        QVERIFY(f.main.translator().clipboardWatchArmed());
        QCOMPARE(resultText(f.main), QString());

        Owner answer({QStringLiteral("Un deux trois.")});
        QVERIFY(answer.ready());
        QTRY_COMPARE_WITH_TIMEOUT(resultText(f.main), QStringLiteral("Un deux trois."), kNoAnswerWait);
        QCOMPARE(verdicts.last(), CopyVerdict::Take);
        // Read once: one change, one read, never started again for nothing.
        QTRY_COMPARE(answer.asked(), (QStringList{QStringLiteral("TARGETS"), QStringLiteral("UTF8_STRING")}));
        QVERIFY(!f.main.translator().clipboardWatchArmed());
    }
    qInfo("longest stand-still of the interface: %lld ms", probe.longestMs());
}

// F6 in the main window, the clipboard held by another process: a marked block and a silent owner
// are refused in the status bar, a translation is pasted.
void TestClipboardOwners::pasteByHandRefuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("status");

    QTest::newRow("nominal: a translation")
        << QStringList{QStringLiteral("Un deux trois.")} << QStringLiteral("Un deux trois.") << QString();
    QTest::newRow("robustness: another Sorvane's block")
        << QStringList{QStringLiteral("--mark"), QStringLiteral("Otro bloque.")} << QString()
        << QStringLiteral("Bloc capturé par Sorvane, non traduit : pas collé (copiez sa traduction)");
    QTest::newRow("robustness: an owner that never answers")
        << QStringList{QStringLiteral("--silent"), QStringLiteral("Silencio.")} << QString()
        << QStringLiteral("Le programme qui détient le presse-papiers ne répond pas : rien collé");
}

void TestClipboardOwners::pasteByHandRefuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, result);
    QFETCH(QString, status);
    // The watch is off: only the key pastes.
    MainFixture f(settings(false));
    captureFirstBlock(f);
    Owner owner(arguments);
    QVERIFY(owner.ready());
    QTRY_VERIFY(!QGuiApplication::clipboard()->ownsClipboard());
    QTest::keyClick(ui(f.main).richEdBrut, Qt::Key_F6);
    QCOMPARE(resultText(f.main), result);
    if (!status.isEmpty())
        QCOMPARE(f.panel(2), status);
    QVERIFY(f.services.boxes.isEmpty());
}

QTEST_MAIN(TestClipboardOwners)
#include "tst_clipboardowners.moc"
