// The information windows: the about box and its figures, the help window and its rich-text
// reader, the licence and credits windows.
#include "Modal.h"
#include "info/InfoWindows.h"
#include "info/Maker.h"
#include "info/RtfDocument.h"
#include "text/RtfReader.h"
#include "info/SystemFigures.h"
#include "info/AboutBox.h"
#include "info/CreditsWindow.h"
#include "info/HelpWindow.h"
#include "info/LicenceWindow.h"
#include "platform/Paths.h"
#include "platform/ScriptedServices.h"
#include "widgets/LinkLabel.h"
#include "widgets/ShadowLabel.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QThreadPool>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <sys/stat.h>

namespace info = sorvane::info;
namespace rtf = sorvane::text::rtf;
namespace platform = sorvane::platform;
using sorvane::testsupport::whenModal;

namespace {

// The source folder is joined to the path at compile time as adjacent string literals, so the
// tests find their fixtures from any build folder as long as the source tree is still there.
const QString kFixtures = QStringLiteral(SORVANE_SOURCE_DIR "/tests/info/fixtures");
const QString kDocumentation = QStringLiteral(SORVANE_SOURCE_DIR "/resources/Documentation.rtf");

// A file that cannot be opened gives an empty array and no error here. The failure then shows
// further on: an empty array is not RTF, so rtf::read yields no document and the calling test
// stops there.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The built document of the bytes.
std::unique_ptr<QTextDocument> built(const QByteArray &bytes)
{
    auto document = std::make_unique<QTextDocument>();
    // The result, which tells RTF from plain text, is dropped: the callers judge the document by
    // its content.
    info::loadRichOrPlain(bytes, document.get());
    return document;
}

// The character format and block of the first fragment holding the needle.
struct Found
{
    // Tells a run with default formats from no match at all, since the two formats below would
    // look alike in both cases.
    bool found = false;
    QTextCharFormat chars;
    QTextBlockFormat block;
};

// Walks the blocks in document order and, within each, the fragments, which are runs of one
// character format. The needle must lie within a single run: words that straddle a change of
// format are not found. The match is case-sensitive, so "Normal" and " normal" pick different runs
// of the same fixture.
Found find(const QTextDocument &document, const QString &needle)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.text().contains(needle))
                return {true, fragment.charFormat(), block.blockFormat()};
        }
    }
    return {};
}

// Text compared with the reference reader's text output, which writes each character as the
// low byte of its code point and nothing for the characters it does not print: the same
// reduction on both sides, then blanks collapsed.
QString comparable(const QString &text)
{
    // Worked cases: U+20AC keeps 0xAC, U+0153 keeps 0x53 and so becomes 'S', and U+2019 keeps
    // 0x19, which is dropped as a control code. The result is only good for comparison with text
    // reduced in the same way.
    QString out;
    bool blank = false;
    for (const QChar c : text) {
        if (c == QChar(0x00AD) || c == QChar(0x00A0))
            continue; // optional hyphen and no-break space: the reference prints \- and \~ as nothing
        // Line and paragraph separators count as blanks, so a document's raw text and the
        // reference's line-by-line text agree wherever the lines are broken.
        const bool space = c.isSpace() || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
        const ushort low = space ? ushort(' ') : ushort(c.unicode() & 0xFF);
        // The test is on the reduced byte, not on the character: U+0120 is a letter, but its low
        // byte is 0x20, and the reference's output would show a blank there.
        if (low == ' ' || low == '\t') {
            blank = true;
            continue;
        }
        // Dropped characters leave a pending blank pending. In "a", space, U+2013, space, "b" the
        // dash reduces to 0x13 and goes, and the two spaces around it still collapse into one.
        if (low < 0x20 || low == 0x7F || low == 0xA0 || low == 0xAD)
            continue;
        // A blank is written only once a visible character follows it, so runs shrink to one space
        // and blanks at the start and the end disappear.
        if (blank && !out.isEmpty())
            out += QLatin1Char(' ');
        blank = false;
        out += QChar(low);
    }
    return out;
}

// The reference reader's plain text of the file, without its header and comment lines.
QString referenceText(const QString &path, QString *error)
{
    // The program is looked up in PATH. On failure the function fills the error and returns an
    // empty string; on success it leaves the error as it was, so the caller must pass an empty one
    // and test it before using the text.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (program.isEmpty()) {
        *error = QStringLiteral("unrtf is missing: run scripts/install-deps.sh --tests");
        return {};
    }
    QProcess process;
    // The working folder is the temporary one, so a file the tool might write beside its output
    // does not land in the folder the tests were started from.
    process.setWorkingDirectory(QDir::tempPath());
    // The arguments go as a list without a shell, so a path with spaces stays one argument.
    process.start(program, {QStringLiteral("--nopict"), QStringLiteral("--text"), path});
    // This is also false when the program could not be started. After a timeout, the destructor of
    // QProcess kills the child on return.
    if (!process.waitForFinished(60000)) {
        *error = QStringLiteral("unrtf did not finish");
        return {};
    }
    // The output is split as bytes and decoded as Latin-1, which turns each byte into the code
    // point of the same value. That is the form comparable() reduces the document's own text to.
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    QStringList body;
    // Nothing is kept until the dashed line that closes the header. If the line never comes, the
    // body stays empty and the comparison fails, because the caller has checked that its own text
    // is not empty.
    bool inBody = false;
    for (const QByteArray &line : lines) {
        if (!inBody) {
            inBody = line == "-----------------";
            continue;
        }
        // Comment lines can also stand in the middle of the body, so they are filtered line by
        // line and not only in the header.
        if (!line.startsWith("###"))
            body << QString::fromLatin1(line);
    }
    return body.join(QLatin1Char('\n'));
}

// Waits for the help window's background reading to end.
bool loaded(QWidget *modal)
{
    // For a modal window of another class the cast gives null, and the function answers false at
    // once instead of waiting.
    auto *window = qobject_cast<TInfos *>(modal);
    // qWaitFor keeps processing events while it polls, which the window needs to learn that its
    // reading has ended. A plain sleep would hold that up. The wait ends with false after 20
    // seconds.
    return window && QTest::qWaitFor([window] { return !window->isLoading(); }, 20000);
}

// The check macros return from the function they stand in, which is why this one returns void. A
// failed check marks the current test as failed but leaves only this helper, not its caller.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // QFile buffers what is written; the file is closed, and the bytes handed to the system, when
    // the local object goes out of scope. The callers can therefore open the window right after
    // the call.
    QCOMPARE(file.write(bytes), bytes.size());
}

struct WindowCase
{
    std::function<void(QWidget *)> show;
    const char *caption;
};

} // namespace

// QtTest runs each private slot as a test. A slot ending in _data is called first and fills the
// table, then init, the test and cleanup run once for each row. The _data slots thus run outside
// init and cleanup and must not use m_services.
class TestInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    // Figures and their formats.
    void koFormat_data();
    void koFormat();
    void percentFormat();
    void bytesField_data();
    void bytesField();
    void usedShare_data();
    void usedShare();
    void driveLines();
    void meminfo_data();
    void meminfo();
    void cpuinfo_data();
    void cpuinfo();
    void machineFiguresArePlausible();

    // The about box.
    void aboutBoxShowsTheProduct();
    void aboutBoxShowsTheMachine();
    void aboutBoxGroupsDigitsAsTheUserDoes_data();
    void aboutBoxGroupsDigitsAsTheUserDoes();
    // It is a slot like the tests so that a child program can be asked for it by name on its
    // command line.
    void printAboutFigures();
    void linksLightUpAndOpen_data();
    void linksLightUpAndOpen();

    // The rich-text reader.
    void rtfFormatting_data();
    void rtfFormatting();
    void rtfText_data();
    void rtfText();
    void rtfMalformed_data();
    void rtfMalformed();
    void notRtfIsPlainText();
    void agreesWithReference_data();
    void agreesWithReference();

    // The help window.
    void helpShowsTheShippedDocument();
    void helpWithoutDocumentSaysSoAndStaysEmpty();
    void helpShowsPlainTextWhenNotRtf();
    void helpForgetsTypedText();
    void helpLeavesTheCurrentFolder();
    void helpReadsInTheBackground();
    void helpRefusesWhatIsPastItsLimits_data();
    void helpRefusesWhatIsPastItsLimits();
    void helpNeverWaitsOnAPipe();

    // The licence and credits windows, and the hidden instances.
    void licenceText();
    void creditsText();
    void hiddenInstancesAreNeverShown();

    // Closing.
    void keysAndButtonsClose_data();
    void keysAndButtonsClose();
    void helpClosesWithEscapeAndCloseBox_data();
    void helpClosesWithEscapeAndCloseBox();
    void windowsStandWhereTheyShould_data();
    void windowsStandWhereTheyShould();

private:
    // Owned by the fixture: created in init, lent to the platform layer, deleted in cleanup and
    // null in between.
    platform::ScriptedServices *m_services = nullptr;
    // The current folder belongs to the whole process and some tests change it, so it is noted
    // before each row and put back after it.
    QString m_startFolder;
};

// A new object for each row means that its records of opened targets and message boxes start
// empty. The tests rely on this when they expect exactly one entry.
void TestInfo::init()
{
    m_services = new platform::ScriptedServices;
    platform::setServices(m_services);
    m_startFolder = QDir::currentPath();
}

void TestInfo::cleanup()
{
    // The platform layer lets go of the pointer before the object is deleted; in the other order
    // it would hold a dangling pointer for a moment.
    platform::setServices(nullptr);
    delete m_services;
    m_services = nullptr;
    // A test's program folder is usually a temporary one that is already gone when cleanup runs,
    // so its path must not reach the next test.
    platform::setProgramFolder(QString());
    // helpLeavesTheCurrentFolder makes a temporary folder the current one and removes it on
    // return. Without this line the process would go on in a folder that no longer exists.
    QDir::setCurrent(m_startFolder);
}

// ---- Figures --------------------------------------------------------------------------------

void TestInfo::koFormat_data()
{
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("expected");
    // 2^31 bytes divided by 1024 give 2 097 152. The cast on the first factor makes the whole
    // product 64 bits wide; as int it would overflow.
    QTest::newRow("2 GiB, space separator") << quint64(2) * 1024 * 1024 * 1024 << " "
                                            << "2 097 152 Ko";
    // 2^34 has only zeros in its low 32 bits, so a figure cut to 32 bits would come out as 0
    // instead of 16 777 216.
    QTest::newRow("16 GiB does not wrap at 32 bits") << quint64(16) * 1024 * 1024 * 1024 << " "
                                                     << "16 777 216 Ko";
    QTest::newRow("the user's separator") << quint64(2) * 1024 * 1024 * 1024 << "."
                                          << "2.097.152 Ko";
    // 1536 / 1024 is 1.5 and goes up to 2, while the next row's 1535 bytes are just under 1.5 and
    // go down to 1. The pair pins the turning point to the byte.
    QTest::newRow("a half kilo-octet rounds up") << quint64(1536) << " "
                                                 << "2 Ko";
    QTest::newRow("under a half rounds down") << quint64(1024 + 511) << " "
                                              << "1 Ko";
    QTest::newRow("three digits, no separator") << quint64(999) * 1024 << " "
                                                << "999 Ko";
}

void TestInfo::koFormat()
{
    QFETCH(quint64, bytes);
    QFETCH(QString, separator);
    QFETCH(QString, expected);
    QCOMPARE(info::formatKo(bytes, separator), expected);
}

void TestInfo::percentFormat()
{
    QCOMPARE(info::formatPercent(37), QStringLiteral("37 %"));
    QCOMPARE(info::formatPercent(100), QStringLiteral("100 %"));
}

// The field is right-aligned in 12 characters, separators included: "1 000 000" has 9 characters
// and gets 3 blanks, and "-1" gets 10. The 15 characters of 100 000 000 000 exceed the width and
// stay whole.
void TestInfo::bytesField_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("padded to 12 characters") << qint64(1000000) << "   1 000 000";
    QTest::newRow("cannot be queried") << qint64(-1) << "          -1";
    QTest::newRow("nine digits take 11 characters") << qint64(100000000) << " 100 000 000";
    QTest::newRow("longer figures are not cut") << qint64(100000000000) << "100 000 000 000";
    QTest::newRow("zero") << qint64(0) << "           0";
}

void TestInfo::bytesField()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, expected);
    QCOMPARE(info::formatBytesField(bytes, QStringLiteral(" ")), expected);
}

// The share is (capacity - free) * 100 / capacity, rounded to the nearest whole number with exact
// halves going to the even neighbour. A capacity of -1 or 0 gives 0, so there is never a division
// by it.
void TestInfo::usedShare_data()
{
    QTest::addColumn<qint64>("capacity");
    QTest::addColumn<qint64>("free");
    QTest::addColumn<int>("expected");
    QTest::newRow("three quarters used") << qint64(100000000000) << qint64(25000000000) << 75;
    // 200 - 175 leaves 25 used, which is 12.5 %. The next row has 27 used, 13.5 %. Rounding halves
    // up would give 13 and 14, so this row is the one that tells the two rules apart.
    QTest::newRow("12.5 goes to the even 12") << qint64(200) << qint64(175) << 12;
    QTest::newRow("13.5 goes to the even 14") << qint64(200) << qint64(173) << 14;
    // 126 used of 1000 is 12.6 %, not a half, so the ordinary rounding up to 13 applies.
    QTest::newRow("12.6 rounds up") << qint64(1000) << qint64(874) << 13;
    QTest::newRow("cannot be queried") << qint64(-1) << qint64(-1) << 0;
    QTest::newRow("empty volume") << qint64(0) << qint64(0) << 0;
    QTest::newRow("full") << qint64(4096) << qint64(0) << 100;
}

void TestInfo::usedShare()
{
    QFETCH(qint64, capacity);
    QFETCH(qint64, free);
    QFETCH(int, expected);
    QCOMPARE(info::usedShare(capacity, free), expected);
}

void TestInfo::driveLines()
{
    const QString space = QStringLiteral(" ");
    // After the colon come one space and the 12-character field, in which -1 takes ten blanks.
    // Both captions have the same length up to the colon, which is what lets the figures end in
    // one column.
    QCOMPARE(info::capacityLine(-1, space), QStringLiteral("Capacité totale :           -1 octets"));
    QCOMPARE(info::freeSpaceLine(-1, space), QStringLiteral("Espace libre    :           -1 octets"));
    // A volume that cannot be queried shows -1 in the two byte lines but 0 % here, because
    // usedShare turns an unknown capacity into 0.
    QCOMPARE(info::usedShareLine(-1, -1), QStringLiteral("Espace utilisé  : 0 %"));
    QCOMPARE(info::usedShareLine(100000000000, 25000000000), QStringLiteral("Espace utilisé  : 75 %"));
    // Short figures end in the same column in both lines.
    QCOMPARE(info::capacityLine(500000000, space).size(), info::freeSpaceLine(1000, space).size());
}

void TestInfo::meminfo_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<quint64>("total");
    QTest::addColumn<int>("load");
    // Used memory is 16314512 - 10196570 = 6117942 kB, exactly 37.5 % of the total, shown as 38.
    // MemFree stands in the same text and must be passed over: it would give 94.
    QTest::newRow("available memory given")
        << QByteArray(
               "MemTotal:       16314512 kB\nMemFree:         1000000 kB\nMemAvailable:   10196570 kB\n")
        << quint64(16314512) * 1024 << 38;
    // Without MemAvailable the free part is put together from three lines: 200 + 50 + 150 = 400 kB
    // of 1000, so 60 % are in use.
    QTest::newRow("older kernel: free, buffers and caches")
        << QByteArray("MemTotal: 1000 kB\nMemFree: 200 kB\nBuffers: 50 kB\nCached: 150 kB\n")
        << quint64(1000) * 1024 << 60;
    // Unreadable text yields zeros, and the load must be set without dividing by a total of 0.
    QTest::newRow("nothing readable") << QByteArray() << quint64(0) << 0;
}

void TestInfo::meminfo()
{
    QFETCH(QByteArray, text);
    QFETCH(quint64, total);
    QFETCH(int, load);
    const info::MemoryStatus status = info::parseMeminfo(text);
    QCOMPARE(status.totalBytes, total);
    QCOMPARE(status.loadPercent, load);
}

void TestInfo::cpuinfo_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("revision");
    // Model 158 is 9e and stepping 10 is 0a, two hexadecimal digits each, joined to "9e0a". The
    // "model name" line is there to be told apart from "model", and the processor count comes from
    // the repeated "processor" lines.
    QTest::newRow("two processors, model and stepping as hexadecimal")
        << QByteArray(
               "processor\t: 0\nvendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 158\n"
               "model name\t: Some CPU\nstepping\t: 10\n\nprocessor\t: 1\nmodel\t\t: 158\nstepping\t: 10\n")
        << 2 << "9e0a";
    QTest::newRow("small numbers are padded")
        << QByteArray("processor : 0\nmodel : 1\nstepping : 2\n") << 1 << "0102";
    // With neither number the revision is empty rather than "0000", and the processors are counted
    // all the same.
    QTest::newRow("no model nor stepping")
        << QByteArray("processor\t: 0\nCPU implementer\t: 0x41\n\nprocessor\t: 1\n") << 2 << "";
}

void TestInfo::cpuinfo()
{
    QFETCH(QByteArray, text);
    QFETCH(int, count);
    QFETCH(QString, revision);
    const info::ProcessorStatus status = info::parseCpuinfo(text);
    QCOMPARE(status.count, count);
    QCOMPARE(status.revision, revision);
}

void TestInfo::machineFiguresArePlausible()
{
    // These calls query the machine that runs the tests, so only ranges can be checked; the exact
    // arithmetic is covered by the parsing rows above.
    const info::MemoryStatus memory = info::memoryStatus();
    QVERIFY(memory.totalBytes > 0);
    QVERIFY(memory.loadPercent >= 0 && memory.loadPercent <= 100);
    QVERIFY(info::processorStatus().count >= 1);
    const info::DriveStatus drive = info::driveStatus(QDir::homePath());
    QVERIFY(drive.capacity > 0);
    QVERIFY(drive.free >= 0 && drive.free <= drive.capacity);
    // A folder that does not exist gives -1 for both figures, the same value that the formatting
    // tests take as "cannot be queried".
    const info::DriveStatus none = info::driveStatus(QStringLiteral("/no/such/folder/at/all"));
    QCOMPARE(none.capacity, qint64(-1));
    QCOMPARE(none.free, qint64(-1));
}

// ---- About box ------------------------------------------------------------------------------

void TestInfo::aboutBoxShowsTheProduct()
{
    // The box is not shown here: the constructor alone must have set the texts, fonts and sizes
    // that follow.
    TAboutBox box;
    QCOMPARE(box.windowTitle(), QStringLiteral("A propos..."));
    QCOMPARE(box.size(), QSize(385, 434));
    QCOMPARE(box.Label3D1->text(), QStringLiteral("Sorvane"));
    QCOMPARE(box.Label3D2->text(), QStringLiteral("v 1.0.0"));
    QCOMPARE(box.Label3D1->shadowShift(), 2);
    QCOMPARE(box.Label3D1->palette().color(QPalette::WindowText), QColor(0x80, 0x00, 0x80));
    QVERIFY(box.Label3D1->font().bold());
    // The size is set in pixels, not points, so it does not change with the screen's resolution.
    QCOMPARE(box.Label3D1->font().pixelSize(), 21);
    QCOMPARE(box.Label6->text(), QStringLiteral("Mars 2022"));
    QVERIFY(!box.imgLogo->pixmap().isNull());
    // Text and tip are compared with the functions the box's other users also call, so a change of
    // address needs no change here.
    QCOMPARE(box.LabelURL2->text(), info::makerUrl());
    QCOMPARE(box.LabelURL2->toolTip(), info::makerUrl());
    QCOMPARE(box.lblEcrireAuteur->text(), QStringLiteral("Pour tout renseignement : écrire à l'auteur"));
    QCOMPARE(box.lblEcrireAuteur->toolTip(), info::authorEmail());
    QCOMPARE(box.Label11->text(), QStringLiteral("Unité C:\\"));
    QCOMPARE(box.Bouton1->text(), QStringLiteral("OK"));
    QVERIFY(box.Bouton1->isDefault());
    for (QFrame *line : {box.DLine1, box.DLine2, box.DLine4})
        QCOMPARE(line->size(), QSize(355, 1));
}

void TestInfo::aboutBoxShowsTheMachine()
{
    TAboutBox box;
    // The four captions line up, each 30 characters with the colon last.
    for (QLabel *caption : {box.Label2, box.Label3, box.Label4, box.Label7}) {
        QCOMPARE(caption->text().size(), 30);
        QVERIFY(caption->text().endsWith(QLatin1Char(':')));
        // Equal character counts put the colons in one column only if each character has the same
        // width, so the font check belongs with the length check.
        QVERIFY(caption->font().fixedPitch());
    }
    // The values stand in one column.
    QCOMPARE(box.FreeRes->x(), box.PhysMem->x());
    QCOMPARE(box.RevisProc->x(), box.PhysMem->x());
    QVERIFY(box.PhysMem->x() > box.Label2->x());

    // The separator is matched as any single non-digit because it depends on the locale of the
    // person running the tests. aboutBoxGroupsDigitsAsTheUserDoes checks the exact one.
    QVERIFY2(
        QRegularExpression(QStringLiteral("^\\d{1,3}(\\D\\d{3})* Ko$")).match(box.PhysMem->text()).hasMatch(),
        qPrintable(box.PhysMem->text()));
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{1,3} %$")).match(box.FreeRes->text()).hasMatch(),
             qPrintable(box.FreeRes->text()));
    QVERIFY(box.NbrProc->text().toInt() >= 1);
    // Only the fixed ends of the line are compared, since the figure between them is the real
    // capacity of the volume.
    QVERIFY(box.lblCapacite->text().startsWith(QStringLiteral("Capacité totale : ")));
    QVERIFY(box.lblCapacite->text().endsWith(QStringLiteral(" octets")));
    QVERIFY(box.lblHDDLibre->text().startsWith(QStringLiteral("Espace libre    : ")));
    QVERIFY2(QRegularExpression(QStringLiteral("^Espace utilisé  : \\d{1,3} %$"))
                 .match(box.lblUtilise->text())
                 .hasMatch(),
             qPrintable(box.lblUtilise->text()));
}

void TestInfo::aboutBoxGroupsDigitsAsTheUserDoes_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("separator");
    QTest::newRow("nominal: English") << "en_US.UTF-8"
                                      << ",";
    QTest::newRow("nominal: German") << "de_DE.UTF-8"
                                     << ".";
    // French number formats group with a narrow no-break space, U+202F; the box is expected to
    // show U+00A0 in its place, so the plain locale separator would fail this row.
    QTest::newRow("nominal: French, widened to a full no-break space") << "fr_FR.UTF-8"
                                                                       << "\u00A0";
    QTest::newRow("nominal: Swiss German") << "de_CH.UTF-8"
                                           << "\u2019";
}

// The locale is the environment's, read when the program starts: each case runs in a program of
// its own, while this one's interface locale stays French.
void TestInfo::aboutBoxGroupsDigitsAsTheUserDoes()
{
    QFETCH(QString, locale);
    QFETCH(QString, separator);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides LANG and the other LC_ variables, so the outcome does not depend on what
    // the caller's environment says.
    environment.insert(QStringLiteral("LC_ALL"), locale);
    // printAboutFigures skips itself unless this variable is set, which keeps it out of an
    // ordinary run.
    environment.insert(QStringLiteral("SORVANE_PRINT_ABOUT"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    // The child is this same program; a test name on the command line makes QtTest run that slot
    // alone.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("printAboutFigures")});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    // QtTest writes its own log to the same output, so only the lines carrying the marker are
    // kept.
    const QStringList lines = QString::fromUtf8(child.readAllStandardOutput())
                                  .split(QLatin1Char('\n'))
                                  .filter(QStringLiteral("FIGURE "));
    QCOMPARE(lines.size(), 2);
    // Seven characters are cut: the six letters of FIGURE and the space after them.
    const QString memory = lines.at(0).mid(7);
    const QString capacity = lines.at(1).mid(7);
    // A figure of at least four digits shows the separator between groups of three.
    const QString group = QRegularExpression::escape(separator);
    // At least one group of three is required here, unlike in aboutBoxShowsTheMachine, or a figure
    // without any separator would pass. The separator is escaped because the German one, a dot,
    // would otherwise match any character.
    QVERIFY2(
        QRegularExpression(QStringLiteral("^\\d{1,3}(%1\\d{3})+ Ko$").arg(group)).match(memory).hasMatch(),
        qPrintable(memory));
    QVERIFY2(QRegularExpression(QStringLiteral("^Capacité totale : *\\d{1,3}(%1\\d{3})+ octets$").arg(group))
                 .match(capacity)
                 .hasMatch(),
             qPrintable(capacity));
}

// Run by the test above in a program of its own.
void TestInfo::printAboutFigures()
{
    if (qEnvironmentVariableIsEmpty("SORVANE_PRINT_ABOUT"))
        QSKIP("runs inside aboutBoxGroupsDigitsAsTheUserDoes");
    // The default locale is French in every case, so a box that took its separator from the
    // default locale would fail the English, German and Swiss rows.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    TAboutBox box;
    std::printf("FIGURE %s\nFIGURE %s\n", box.PhysMem->text().toUtf8().constData(),
                box.lblCapacite->text().toUtf8().constData());
    // Output to a pipe is buffered in blocks; flushing sends both lines out here instead of
    // leaving them in the buffer.
    std::fflush(stdout);
}

void TestInfo::linksLightUpAndOpen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("target");
    // The first link shows its target as text. The second shows a sentence, and its target is the
    // address with mailto: in front.
    QTest::newRow("the maker's site") << "LabelURL2" << info::makerUrl();
    QTest::newRow("the author's address")
        << "lblEcrireAuteur" << QString(QStringLiteral("mailto:") + info::authorEmail());
}

void TestInfo::linksLightUpAndOpen()
{
    QFETCH(QString, name);
    QFETCH(QString, target);
    TAboutBox box;
    box.show();
    // Focus and mouse events need a window that is really on the screen, so the test waits for
    // that before it sends any.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The link is looked up by object name, so the names given to the widgets must match those in
    // the rows.
    auto *link = box.findChild<sorvane::widgets::LinkLabel *>(name);
    QVERIFY(link);
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0x80));
    QVERIFY(!link->font().underline());

    // The enter event is sent straight to the label, with local, scene and global positions, so
    // the real pointer need not move and its place does not matter.
    QEnterEvent enter(QPointF(2, 2), link->mapToGlobal(QPointF(2, 2)), link->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(link, &enter);
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0xFF));
    QVERIFY(link->font().underline());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(link, &leave);
    QVERIFY(!link->font().underline());

    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    // The scripted services record the request instead of starting a browser or mail program.
    // Exactly one entry also shows that a click does not open the target twice.
    QCOMPARE(m_services->opens.size(), 1);
    QCOMPARE(m_services->opens.first().verb, QStringLiteral("open"));
    QCOMPARE(m_services->opens.first().target, target);

    // From the keyboard: Tab reaches the link, and Enter or Space opens it.
    QApplication::setActiveWindow(&box);
    // Activation arrives through the event loop, and until then there is no focus widget for the
    // Tab keys to start from.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(&box));
    bool reached = false;
    // The bound of 20 turns a link that Tab cannot reach into a failed check instead of an endless
    // loop. The key goes to the box itself as long as nothing has the focus.
    for (int i = 0; i < 20 && !reached; ++i) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &box, Qt::Key_Tab);
        reached = QApplication::focusWidget() == link;
    }
    QVERIFY(reached);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        // The record is emptied before each key, so that Return and Space must each open the
        // target once.
        m_services->opens.clear();
        QTest::keyClick(link, key);
        QCOMPARE(m_services->opens.size(), 1);
        QCOMPARE(m_services->opens.first().target, target);
    }
}

// ---- Rich-text reader ------------------------------------------------------------------------

void TestInfo::rtfFormatting_data()
{
    // A row names a fixture, a piece of text to look for, the property to read from its run and
    // the value expected. The property name selects a branch in rtfFormatting, so a new name needs
    // a branch there.
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("bold") << "formatting.rtf"
                          << "gras"
                          << "bold" << QVariant(true);
    QTest::newRow("plain text is not bold") << "formatting.rtf"
                                            << "Normal"
                                            << "bold" << QVariant(false);
    QTest::newRow("bold ends with its group") << "formatting.rtf"
                                              << "italique"
                                              << "bold" << QVariant(false);
    QTest::newRow("italic") << "formatting.rtf"
                            << "italique"
                            << "italic" << QVariant(true);
    QTest::newRow("underline") << "formatting.rtf"
                               << "souligne"
                               << "underline" << QVariant(true);
    // The space at the start of the needle matters: it belongs to the run after the underlined
    // word and keeps the search from stopping at another one.
    QTest::newRow("underline switched off") << "formatting.rtf"
                                            << " fin"
                                            << "underline" << QVariant(false);
    QTest::newRow("strike") << "formatting.rtf"
                            << "barre"
                            << "strike" << QVariant(true);
    QTest::newRow("bold and italic together") << "formatting.rtf"
                                              << "les deux"
                                              << "italic" << QVariant(true);
    QTest::newRow("b0 switches bold off") << "formatting.rtf"
                                          << " normal"
                                          << "bold" << QVariant(false);
    // RTF counts font sizes in half points, so a size of 20 points is written as 40 in the file.
    QTest::newRow("size in half points") << "size-font.rtf"
                                         << "grand"
                                         << "size" << QVariant(20.0);
    QTest::newRow("size outside the group") << "size-font.rtf"
                                            << "petit"
                                            << "size" << QVariant(10.0);
    QTest::newRow("font from the table") << "size-font.rtf"
                                         << "machine"
                                         << "family" << QVariant(QStringLiteral("Courier New"));
    QTest::newRow("default font") << "size-font.rtf"
                                  << "petit"
                                  << "family" << QVariant(QStringLiteral("Arial"));
    QTest::newRow("text colour") << "colours.rtf"
                                 << "rouge"
                                 << "foreground" << QVariant(QColor(255, 0, 0));
    QTest::newRow("background colour") << "colours.rtf"
                                       << "fond vert"
                                       << "background" << QVariant(QColor(0, 128, 0));
    QTest::newRow("highlight") << "colours.rtf"
                               << "surligne"
                               << "background" << QVariant(QColor(255, 255, 0));
    // An invalid variant stands for "no colour set": the run must carry no brush at all, so that
    // the text takes the colour of the window's palette. Black would be a different result.
    QTest::newRow("cf0 is the automatic colour") << "colours.rtf"
                                                 << " auto"
                                                 << "foreground" << QVariant();
    QTest::newRow("centred") << "paragraphs.rtf"
                             << "centre"
                             << "align" << QVariant(int(Qt::AlignHCenter));
    QTest::newRow("right") << "paragraphs.rtf"
                           << "droite"
                           << "align" << QVariant(int(Qt::AlignRight));
    QTest::newRow("justified") << "paragraphs.rtf"
                               << "justifie"
                               << "align" << QVariant(int(Qt::AlignJustify));
    QTest::newRow("pard goes back to the left") << "paragraphs.rtf"
                                                << "gauche"
                                                << "align" << QVariant(int(Qt::AlignLeft));
    // With 1440 twips and 96 pixels to the inch, 15 twips make one pixel: 48 is what 720 twips
    // give, and the 24 of the next rows is 360 twips.
    QTest::newRow("left indent in twips") << "paragraphs.rtf"
                                          << "retrait"
                                          << "left" << QVariant(48.0);
    QTest::newRow("right indent") << "paragraphs.rtf"
                                  << "retrait"
                                  << "right" << QVariant(24.0);
    // A negative first-line indent is relative to the left margin: with 48 on the left, the first
    // line starts at 24 and the following ones at 48.
    QTest::newRow("first-line indent") << "paragraphs.rtf"
                                       << "retrait"
                                       << "first" << QVariant(-24.0);
    QTest::newRow("no indent after pard") << "paragraphs.rtf"
                                          << "gauche"
                                          << "left" << QVariant(0.0);
    QTest::newRow("huge size is bounded") << "huge-number.rtf"
                                          << "grand"
                                          << "size" << QVariant(1638.0);
    QTest::newRow("unknown colour is automatic") << "huge-number.rtf"
                                                 << "couleur"
                                                 << "foreground" << QVariant();
    // On the same scale, 2112 pixels are 31 680 twips, or 22 inches. The sign is kept, so the
    // bound holds on the negative side too.
    QTest::newRow("huge indent is bounded") << "huge-number.rtf"
                                            << "retrait"
                                            << "left" << QVariant(-2112.0);
}

void TestInfo::rtfFormatting()
{
    QFETCH(QString, fixture);
    QFETCH(QString, needle);
    QFETCH(QString, property);
    QFETCH(QVariant, expected);
    const auto document = built(readFile(kFixtures + QLatin1Char('/') + fixture));
    const Found found = find(*document, needle);
    // When the text is not found, the whole document is printed, which shows whether it was lost
    // or split between two runs.
    QVERIFY2(found.found, qPrintable(document->toPlainText()));
    QVariant actual;
    // For the two colours the property is looked up before the brush is read: a format without a
    // brush returns a default one whose colour is black, which could not be told from black text.
    // The alignment is reduced to its horizontal part and turned into an int, as in the rows.
    if (property == QLatin1String("bold"))
        actual = found.chars.fontWeight() >= QFont::Bold;
    else if (property == QLatin1String("italic"))
        actual = found.chars.fontItalic();
    else if (property == QLatin1String("underline"))
        actual = found.chars.fontUnderline();
    else if (property == QLatin1String("strike"))
        actual = found.chars.fontStrikeOut();
    else if (property == QLatin1String("size"))
        actual = found.chars.fontPointSize();
    else if (property == QLatin1String("family"))
        actual = found.chars.fontFamilies().toStringList().value(0);
    else if (property == QLatin1String("foreground"))
        actual = found.chars.hasProperty(QTextFormat::ForegroundBrush)
                     ? QVariant(found.chars.foreground().color())
                     : QVariant();
    else if (property == QLatin1String("background"))
        actual = found.chars.hasProperty(QTextFormat::BackgroundBrush)
                     ? QVariant(found.chars.background().color())
                     : QVariant();
    else if (property == QLatin1String("align"))
        actual = int(found.block.alignment() & Qt::AlignHorizontal_Mask);
    else if (property == QLatin1String("left"))
        actual = found.block.leftMargin();
    else if (property == QLatin1String("right"))
        actual = found.block.rightMargin();
    else if (property == QLatin1String("first"))
        actual = found.block.textIndent();
    QCOMPARE(actual, expected);
}

void TestInfo::rtfText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    // The expected text holds the special characters as such: U+2028 for a line break within a
    // paragraph, U+00A0, the optional hyphen U+00AD and the no-break hyphen U+2011.
    QTest::newRow("escaped braces and backslash")
        << readFile(kFixtures + QStringLiteral("/escapes.rtf"))
        << QStringLiteral("accolades { et } barre \\ fin\ttab\u2028ligne\ninsecable a\u00A0b conditionnel "
                          "c\u00ADd trait e\u2011f");
    QTest::newRow("Unicode with its replacement skipped")
        << readFile(kFixtures + QStringLiteral("/unicode.rtf"))
        << QStringLiteral("euro \u20AC e aigu \u00E9 puis \u0153 apres");
    QTest::newRow("code-page bytes in Windows-1252")
        << readFile(kFixtures + QStringLiteral("/codepage.rtf"))
        << QStringLiteral("mot \u00E9t\u00E9 \u20AC \u2026 \u2019 \u0153 uvre \u00AB guillemets \u00BB");
    // The blank after 233 ends the control word and is not counted. Then x and y are skipped as
    // the two replacement characters, and b is the first one kept.
    QTest::newRow("uc2 skips two characters")
        << QByteArray("{\\rtf1 a\\uc2\\u233 xyb\\par}") << QStringLiteral("a\u00E9b");
    // The count of zero ends with its group. Nothing stands in for the character here, so a reader
    // that still skipped one would lose the b.
    QTest::newRow("uc0 skips nothing")
        << QByteArray("{\\rtf1 a{\\uc0\\u339 }b\\par}") << QStringLiteral("a\u0153b");
    // The four bytes \'80 count as one replacement character. Counting bytes would leave '80 in
    // the text, and showing the escape would double the euro sign.
    QTest::newRow("a hex escape counts as one skipped character")
        << QByteArray("{\\rtf1 \\u8364\\'80x\\par}") << QStringLiteral("\u20ACx");
    // RTF writes Unicode values as signed 16-bit numbers: -3913 + 65536 = 61623, which is U+F0B7.
    QTest::newRow("negative Unicode values")
        << QByteArray("{\\rtf1 \\u-3913 ?\\par}") << QStringLiteral("\uF0B7");
    // Only the a is left to skip when the group closes. The other two of the three are forgotten,
    // so b and c stay.
    QTest::newRow("skipping stops at a group's end")
        << QByteArray("{\\rtf1 {\\uc3\\u233 a}bc\\par}") << QStringLiteral("\u00E9bc");
    QTest::newRow("destinations are not text")
        << readFile(kFixtures + QStringLiteral("/destinations.rtf")) << QStringLiteral("visible lien fin");
    QTest::newRow("unknown control words are not shown")
        << readFile(kFixtures + QStringLiteral("/unknown-words.rtf")) << QStringLiteral("avant apres");
    QTest::newRow("paragraphs") << readFile(kFixtures + QStringLiteral("/paragraphs.rtf"))
                                << QStringLiteral("centre\ndroite\njustifie\nretrait\ngauche");
    QTest::newRow("special characters by name")
        << QByteArray("{\\rtf1 \\bullet\\endash\\emdash\\lquote\\rquote\\ldblquote\\rdblquote\\par}")
        << QStringLiteral("\u2022\u2013\u2014\u2018\u2019\u201C\u201D");
    // The four bytes after the blank are }{\} and belong to the picture. The brace after them
    // closes the group. Read as RTF, those bytes would upset the nesting and the b would be lost.
    QTest::newRow("binary data is read over")
        << QByteArray("{\\rtf1 a{\\pict\\bin4 }{\\}}b\\par}") << QStringLiteral("ab");
    // Byte 80 is the euro sign in Windows-1252 but a control code in Latin-1, so it shows which of
    // the two is used by default.
    QTest::newRow("Windows-1252 without a code page")
        << QByteArray("{\\rtf1\\ansi \\'e0\\'80\\par}") << QStringLiteral("\u00E0\u20AC");
    QTest::newRow("another code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'c0\\'e1\\par}") << QStringLiteral("\u0410\u0431");
    QTest::newRow("Macintosh characters")
        << QByteArray("{\\rtf1\\mac \\'8e\\par}") << QStringLiteral("\u00E9");
    QTest::newRow("text after the document is ignored")
        << QByteArray("{\\rtf1 fin\\par} apres") << QStringLiteral("fin");
    // Plain letters, a hexadecimal escape and a Unicode character are all hidden. In the first
    // case the end of the group switches the text back on, in the second \v0 does.
    QTest::newRow("hidden text is not shown")
        << QByteArray("{\\rtf1 a{\\v cache}b\\v  c\\'e9\\u233?\\v0 d\\par}") << QStringLiteral("abd");
    // The byte e1 gives a Cyrillic, a Greek and a Western letter in turn. The font's character set
    // decides over the document's code page, the choice ends with its group, and \plain goes back
    // to the default font.
    QTest::newRow("a font's character set under the Western code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fcharset0 Arial;}"
                      "{\\f1\\fcharset204 Cyr;}{\\f2\\fcharset161 Grec;}}\\f0 \\'e9 {\\f1 \\'c0\\'e1} "
                      "{\\f2 \\'e1}\\plain  \\'e1\\par}")
        << QStringLiteral("\u00E9 \u0410\u0431 \u03B1 \u00E1");
    // No \f precedes the byte, so the character set must come from the font that \deff names. The
    // font table stands after \deff, so the set is only known later.
    QTest::newRow("the default font's character set")
        << QByteArray("{\\rtf1\\ansi\\deff1{\\fonttbl{\\f1\\fcharset204 Cyr;}}\\'c0\\par}")
        << QStringLiteral("\u0410");
    QTest::newRow("a UTF-8 byte-order mark before the document")
        << QByteArray("\xEF\xBB\xBF{\\rtf1 texte\\par}") << QStringLiteral("texte");
}

void TestInfo::rtfText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    const std::optional<rtf::Document> document = rtf::read(bytes);
    QVERIFY(document);
    QCOMPARE(document->plainText(), expected);
    // The built document holds the same characters.
    const auto built_ = built(bytes);
    // toRawText is used because toPlainText would turn U+00A0 into a space and U+2028 into a line
    // feed. Only the paragraph separators then need replacing to match plainText().
    QString text = built_->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    QCOMPARE(text, expected);
}

void TestInfo::rtfMalformed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unbalanced braces") << readFile(kFixtures + QStringLiteral("/unbalanced.rtf"))
                                       << QStringLiteral("debut gras ouvert\nsuite");
    // The blank before the cut is part of the text and is kept; only the unfinished word is
    // dropped.
    QTest::newRow("truncated control word")
        << readFile(kFixtures + QStringLiteral("/truncated.rtf")) << QStringLiteral("texte tronque ");
    QTest::newRow("closing braces too many")
        << readFile(kFixtures + QStringLiteral("/extra-braces.rtf")) << QStringLiteral("un");
    QTest::newRow("a lone backslash at the end") << QByteArray("{\\rtf1 abc\\") << QStringLiteral("abc");
    QTest::newRow("a hex escape cut short") << QByteArray("{\\rtf1 abc\\'e") << QStringLiteral("abc");
    QTest::newRow("a Unicode number cut short") << QByteArray("{\\rtf1 abc\\u23") << QStringLiteral("abc");
    // Without valid digits only the backslash and the quote are dropped, and the characters after
    // them are read as ordinary text.
    QTest::newRow("a hex escape without digits")
        << QByteArray("{\\rtf1 a\\'zz\\par}") << QStringLiteral("azz");
    // 200 groups lie within the reader's depth bound and the 300 of the later rows lie past it, so
    // the rows cover both sides. If the bound changes, these two numbers must still enclose it.
    QTest::newRow("nesting within the bound")
        << (QByteArray("{\\rtf1 a") + QByteArray(200, '{') + "x" + QByteArray(200, '}') + "b\\par}")
        << QStringLiteral("axb");
    // A reader that called itself for each brace could run out of stack at 200 000 levels. The b
    // after them shows that the closing braces are still counted one for one.
    QTest::newRow("very deep nesting")
        << (QByteArray("{\\rtf1 a") + QByteArray(200000, '{') + "x" + QByteArray(200000, '}') + "b\\par}")
        << QStringLiteral("axb");
    QTest::newRow("text past the depth bound is kept")
        << (QByteArray("{\\rtf1 a") + QByteArray(300, '{') + "profond" + QByteArray(300, '}') + "b\\par}")
        << QStringLiteral("aprofondb");
    // Past the bound, groups must still end what they began: the hidden word and the unknown
    // destination vanish, é skips both question marks, and the y shows again. After the closing
    // braces the skip count is back at one, so œ drops a single question mark.
    QTest::newRow("formatting past the depth bound ends with its group")
        << (QByteArray("{\\rtf1 a") + QByteArray(300, '{') + "{\\v cache}{\\*\\inconnu x}{\\uc2\\u233 ??}y" +
            QByteArray(300, '}') + "\\u339?b\\par}")
        << QStringLiteral("a\u00E9y\u0153b");
    // The length does not fit in 32 bits and exceeds what is left. The rest of the input is taken
    // as data, and the reader ends there instead of reading past it.
    QTest::newRow("binary length past the end")
        << QByteArray("{\\rtf1 a\\bin99999999999 bcd") << QStringLiteral("a");
    QTest::newRow("an endless control word")
        << (QByteArray("{\\rtf1 a\\") + QByteArray(100000, 'q') + " b\\par}") << QStringLiteral("ab");
    // The number is out of range and gives no character, yet its replacement is still skipped, so
    // the question mark does not show either.
    QTest::newRow("a huge Unicode number")
        << QByteArray("{\\rtf1 a\\u99999999999999999 ?b\\par}") << QStringLiteral("ab");
    // 50 paragraphs too many are cut off. N empty paragraphs joined by line feeds make N - 1 line
    // feeds, hence the minus one.
    QTest::newRow("many paragraphs are bounded")
        << (QByteArray("{\\rtf1 ") + QByteArray("\\par ").repeated(int(rtf::kMaxParagraphs) + 50) + "}")
        << QString(int(rtf::kMaxParagraphs) - 1, QLatin1Char('\n'));
    // The five bytes are enough to count as RTF, so the result is a document without text, not a
    // refusal.
    QTest::newRow("nothing after the header") << QByteArray("{\\rtf") << QString();
}

void TestInfo::rtfMalformed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    const std::optional<rtf::Document> document = rtf::read(bytes);
    // Damaged input must still yield a document. No value is reserved for input that is not RTF at
    // all, as in notRtfIsPlainText.
    QVERIFY(document);
    QCOMPARE(document->plainText(), expected);
}

void TestInfo::notRtfIsPlainText()
{
    QVERIFY(!rtf::read(QByteArray("Bonjour {\\b pas du RTF}")));
    QVERIFY(!rtf::read(QByteArray()));
    // Line ends and blanks before the opening brace are allowed.
    QVERIFY(rtf::looksLikeRtf(QByteArray("\r\n  {\\rtf1 x}")));
    QTextDocument document;
    // The result is false for plain text, yet the document is filled. The lone byte E9 is not
    // valid UTF-8 and is read as é, and the RTF-like braces stay as they are.
    QVERIFY(!info::loadRichOrPlain(QByteArray("Caf\xE9 {\\b}\nligne 2"), &document));
    QCOMPARE(document.toPlainText(), QStringLiteral("Café {\\b}\nligne 2"));
}

void TestInfo::agreesWithReference_data()
{
    QTest::addColumn<QString>("path");
    const QStringList fixtures =
        QDir(kFixtures).entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name);
    // A wrong fixture folder would list nothing and leave only the shipped document to compare, so
    // a minimum count is required.
    QVERIFY(fixtures.size() >= 10);
    for (const QString &name : fixtures)
        QTest::newRow(qPrintable(name)) << kFixtures + QLatin1Char('/') + name;
    QTest::newRow("Documentation.rtf") << kDocumentation;
}

void TestInfo::agreesWithReference()
{
    QFETCH(QString, path);
    QString error;
    const QString reference = referenceText(path, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const auto document = built(readFile(path));
    // The raw text keeps U+00A0, which comparable() drops. toPlainText would have made it a space,
    // and the reference prints nothing there.
    const QString ours = comparable(document->toRawText());
    // Without this, a file that could not be read and a reference that found no body would agree
    // as two empty texts.
    QVERIFY(!ours.isEmpty());
    QCOMPARE(ours, comparable(reference));
}

// ---- Help window ----------------------------------------------------------------------------

void TestInfo::helpShowsTheShippedDocument()
{
    QTemporaryDir folder;
    QVERIFY(QFile::copy(kDocumentation, folder.filePath(QStringLiteral("Documentation.rtf"))));
    platform::setProgramFolder(folder.path());
    // The current folder is made a different one from the program folder, so the document can only
    // be found through the latter.
    QDir::setCurrent(QDir::rootPath());

    QString firstLine;
    Qt::Alignment alignment;
    bool boldSeen = false;
    int colours = 0;
    QString title;
    // The callback is set up before showHelp, because it has to run while the window is open. It
    // copies what it sees into locals, which are compared afterwards. A check that fails inside it
    // leaves the callback, not the test, so answered() is checked too.
    const auto answer = whenModal([&](QWidget *modal) {
        title = modal->windowTitle();
        QVERIFY(loaded(modal));
        auto *editor = modal->findChild<QTextEdit *>(QStringLiteral("richEdInfos"));
        QVERIFY(editor);
        QTextDocument *document = editor->document();
        firstLine = document->begin().text();
        alignment = document->begin().blockFormat().alignment();
        QSet<QRgb> seen;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                // Bold text in the first block does not count: the heading alone would otherwise
                // satisfy the check.
                boldSeen = boldSeen || (format.fontWeight() >= QFont::Bold && block != document->begin());
                // Runs without a brush of their own are left out, so the three colours asked for
                // below are colours the document sets itself.
                if (format.hasProperty(QTextFormat::ForegroundBrush))
                    seen.insert(format.foreground().color().rgb());
            }
        }
        colours = int(seen.size());
    });
    info::showHelp(nullptr);
    QVERIFY(answer.answered());
    QCOMPARE(title, QStringLiteral("Principe de fonctionnement Sorvane"));
    QCOMPARE(firstLine, QStringLiteral("Principe de fonctionnement de Sorvane"));
    QCOMPARE(alignment & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QVERIFY(boldSeen);
    QVERIFY(colours >= 3);
    QVERIFY(m_services->boxes.isEmpty());
}

void TestInfo::helpWithoutDocumentSaysSoAndStaysEmpty()
{
    QTemporaryDir folder;
    platform::setProgramFolder(folder.path());
    // Two openings against the same record: the number of boxes must grow by one each time, which
    // a message shown only once would not do.
    for (int opening = 0; opening < 2; ++opening) {
        // The starting value is not empty, so the comparison with an empty string also proves that
        // the editor was read.
        QString text = QStringLiteral("not read");
        const auto answer = whenModal([&](QWidget *modal) {
            text = modal->findChild<QTextEdit *>(QStringLiteral("richEdInfos"))->toPlainText();
        });
        info::showHelp(nullptr);
        QVERIFY(answer.answered());
        QCOMPARE(text, QString());
        // The message comes at each opening.
        QCOMPARE(m_services->boxes.size(), opening + 1);
        const platform::ScriptedServices::Box box = m_services->boxes.last();
        QCOMPARE(box.title, QStringLiteral("Fichier manquant"));
        QCOMPARE(box.text, QStringLiteral("Oupsss, fichier nommé \"Documentation.rtf\" introuvable !"));
        QCOMPARE(box.icon, platform::Icon::Information);
        QCOMPARE(box.buttons, platform::Buttons::Ok);
    }
}

void TestInfo::helpShowsPlainTextWhenNotRtf()
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("Documentation.rtf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A hexadecimal escape in a C++ string takes in as many hexadecimal digits as follow. It ends
    // here because m is not one; a letter from a to f would need the literal split in two.
    file.write("Mode d'emploi {\\b sans RTF}\r\nDeuxi\xE8me ligne");
    // Closing writes out the buffered bytes; the window opens the file by its name and would
    // otherwise find it empty.
    file.close();
    platform::setProgramFolder(folder.path());
    QString text;
    const auto answer = whenModal([&](QWidget *modal) {
        QVERIFY(loaded(modal));
        text = modal->findChild<QTextEdit *>(QStringLiteral("richEdInfos"))->toPlainText();
    });
    info::showHelp(nullptr);
    QVERIFY(answer.answered());
    // The CR LF pair has become a single paragraph break, and the byte E8 an è.
    QCOMPARE(text, QStringLiteral("Mode d'emploi {\\b sans RTF}\nDeuxième ligne"));
    QVERIFY(m_services->boxes.isEmpty());
}

void TestInfo::helpForgetsTypedText()
{
    QTemporaryDir folder;
    QVERIFY(QFile::copy(kDocumentation, folder.filePath(QStringLiteral("Documentation.rtf"))));
    platform::setProgramFolder(folder.path());
    QString typed;
    const auto answer = whenModal([&](QWidget *modal) {
        QVERIFY(loaded(modal));
        auto *editor = modal->findChild<QTextEdit *>(QStringLiteral("richEdInfos"));
        editor->setFocus();
        // With the cursor at the start, the typed word must be the first thing in the text, which
        // the check after the window closes relies on.
        editor->moveCursor(QTextCursor::Start);
        QTest::keyClicks(editor, QStringLiteral("GRIBOUILLIS"));
        typed = editor->toPlainText();
    });
    info::showHelp(nullptr);
    // Proves that the keys really reached the editor. Otherwise the absence of the word at the
    // second opening would mean nothing.
    QVERIFY(typed.startsWith(QStringLiteral("GRIBOUILLIS")));

    QString again;
    const auto answer2 = whenModal([&](QWidget *modal) {
        QVERIFY(loaded(modal));
        again = modal->findChild<QTextEdit *>(QStringLiteral("richEdInfos"))->toPlainText();
    });
    info::showHelp(nullptr);
    QVERIFY(answer2.answered());
    // An empty window would not contain the word either, so the text must have been read anew.
    QVERIFY(!again.isEmpty());
    QVERIFY(!again.contains(QStringLiteral("GRIBOUILLIS")));
}

void TestInfo::helpLeavesTheCurrentFolder()
{
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    platform::setProgramFolder(folder.path());
    QDir::setCurrent(elsewhere.path());
    const auto answer = whenModal([](QWidget *) {});
    info::showHelp(nullptr);
    QVERIFY(answer.answered());
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link, and the two spellings would differ.
    QCOMPARE(QDir(QDir::currentPath()).canonicalPath(), QDir(elsewhere.path()).canonicalPath());
}

void TestInfo::helpReadsInTheBackground()
{
    QTemporaryDir folder;
    // Two megabytes of formatted paragraphs.
    QByteArray bytes("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}");
    // Each turn adds about 59 bytes and two paragraphs, so two megabytes hold roughly 71 000
    // paragraphs. That is long enough to be caught while loading and still below the limit of 100
    // 000, past which the document would be refused.
    for (int i = 0; bytes.size() < 2 * 1024 * 1024; ++i)
        bytes += "{\\b Titre " + QByteArray::number(i) + "}\\par Un paragraphe de texte ordinaire.\\par\n";
    bytes += "Fin du document.}";
    writeFile(folder.filePath(QStringLiteral("Documentation.rtf")), bytes);
    platform::setProgramFolder(folder.path());

    TInfos window;
    // FormShow is called directly, so there is no modal loop and the test decides when events are
    // processed.
    window.FormShow();
    // Back at once: the reading goes on while the window answers, with the busy cursor.
    QVERIFY(window.isLoading());
    QCOMPARE(window.cursor().shape(), Qt::BusyCursor);
    // The viewport of a text editor has a cursor of its own that covers the window's, so both have
    // to be set.
    QCOMPARE(window.richEdInfos->viewport()->cursor().shape(), Qt::BusyCursor);
    // The text is locked while the reading goes on, because whatever was typed now would be
    // replaced by the document.
    QVERIFY(window.richEdInfos->isReadOnly());
    QVERIFY(window.richEdInfos->toPlainText().isEmpty());
    // The spy is attached before events are processed again, so the signal cannot slip by between
    // FormShow and the wait.
    QSignalSpy finished(&window, &TInfos::loadFinished);
    QVERIFY(finished.wait(20000));
    QVERIFY(!window.isLoading());
    QCOMPARE(window.richEdInfos->viewport()->cursor().shape(), Qt::IBeamCursor);
    QVERIFY(!window.richEdInfos->isReadOnly());
    QTextDocument *document = window.richEdInfos->document();
    // The first and the last block are compared, so a document inserted only in part would be
    // noticed.
    QCOMPARE(document->begin().text(), QStringLiteral("Titre 0"));
    QCOMPARE(document->lastBlock().text(), QStringLiteral("Fin du document."));
    // The reading is no edit to take back.
    QVERIFY(!document->isUndoAvailable());
    QVERIFY(m_services->boxes.isEmpty());

    // A window closed while it reads goes at once; its reading ends without it.
    auto *closed = new TInfos;
    closed->FormShow();
    // Makes sure that the window is deleted in the middle of its reading; after the end this part
    // would test nothing.
    QVERIFY(closed->isLoading());
    delete closed;
    // The task is left to finish, and then the events it may have queued are delivered. A result
    // that still reached for the deleted window would come to light here and not in a later test.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QVERIFY(m_services->boxes.isEmpty());
}

void TestInfo::helpRefusesWhatIsPastItsLimits_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // The header takes 7 bytes and the closing brace 1, so the file is 8 bytes over the limit.
    QTest::newRow("larger than 16 Mo")
        << (QByteArray("{\\rtf1 ") + QByteArray(rtf::kMaxInputBytes, 'a') + "}")
        << QStringLiteral(
               "Le fichier \"Documentation.rtf\" dépasse la taille maximale de 16 Mo : il n'est pas "
               "affiché.");
    // The limit's number of \par ends that many paragraphs, and the final b opens one more.
    // Without the b, the same text just fits, as used below.
    QTest::newRow("more than 100 000 paragraphs")
        << (QByteArray("{\\rtf1 ") + QByteArray("a\\par ").repeated(int(rtf::kMaxParagraphs)) + "b}")
        << QStringLiteral(
               "Le fichier \"Documentation.rtf\" dépasse le nombre maximal de 100 000 paragraphes : il "
               "n'est pas affiché.");
}

void TestInfo::helpRefusesWhatIsPastItsLimits()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QTemporaryDir folder;
    writeFile(folder.filePath(QStringLiteral("Documentation.rtf")), bytes);
    platform::setProgramFolder(folder.path());
    QString shown = QStringLiteral("not read");
    const auto answer = whenModal([&](QWidget *modal) {
        QVERIFY(loaded(modal));
        shown = modal->findChild<QTextEdit *>(QStringLiteral("richEdInfos"))->toPlainText();
    });
    info::showHelp(nullptr);
    QVERIFY(answer.answered());
    // Said, never cut silently: the window stays empty.
    QCOMPARE(shown, QString());
    QCOMPARE(m_services->boxes.size(), 1);
    QCOMPARE(m_services->boxes.at(0).text, text);
    QCOMPARE(m_services->boxes.at(0).title, QStringLiteral("Fichier trop volumineux"));
    QCOMPARE(m_services->boxes.at(0).icon, platform::Icon::Warning);

    // Exactly at the limits, the document shows.
    m_services->boxes.clear();
    // The size tells which row is running. For the byte limit, 18 bytes of opening, the limit less
    // 20 of filling and 2 braces make exactly the limit. The filling sits in a destination that is
    // ignored, so only the first a shows.
    const QByteArray fits =
        bytes.size() > rtf::kMaxInputBytes
            ? QByteArray("{\\rtf1 a{\\*\\cache ") + QByteArray(rtf::kMaxInputBytes - 20, 'a') + "}}"
            : QByteArray("{\\rtf1 ") + QByteArray("a\\par ").repeated(int(rtf::kMaxParagraphs)) + "}";
    // Opening for writing empties the old file first, so nothing of the refused document is left
    // behind the new one.
    writeFile(folder.filePath(QStringLiteral("Documentation.rtf")), fits);
    const auto answer2 = whenModal([&](QWidget *modal) {
        QVERIFY(loaded(modal));
        shown = modal->findChild<QTextEdit *>(QStringLiteral("richEdInfos"))->toPlainText();
    });
    info::showHelp(nullptr);
    QVERIFY(answer2.answered());
    // The earlier opening left the string empty, so an a at its start can only come from this
    // second reading.
    QVERIFY(shown.startsWith(QLatin1Char('a')));
    QVERIFY(m_services->boxes.isEmpty());
}

void TestInfo::helpNeverWaitsOnAPipe()
{
    QTemporaryDir folder;
    // mkfifo wants the name as bytes in the file system's encoding, which encodeName gives.
    const QByteArray pipe = QFile::encodeName(folder.filePath(QStringLiteral("Documentation.rtf")));
    // Opening a pipe for reading waits until somebody opens it for writing, and here nobody does.
    // Code that simply opened the file would hang, so the window has to look at the kind of file
    // first and report it as missing.
    QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
    platform::setProgramFolder(folder.path());
    const auto answer = whenModal([](QWidget *) {});
    info::showHelp(nullptr);
    QVERIFY(answer.answered());
    QCOMPARE(m_services->boxes.size(), 1);
    QCOMPARE(m_services->boxes.at(0).title, QStringLiteral("Fichier manquant"));
}

// ---- Licence, credits, hidden instances ------------------------------------------------------

void TestInfo::licenceText()
{
    TLicence window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Accord de licence"));
    QCOMPARE(window.size(), QSize(329, 274));
    QVERIFY(window.Memo1->isReadOnly());
    // This button carries a picture only, unlike the OK buttons of the about and credits windows.
    QVERIFY(window.Bouton1->text().isEmpty());
    QVERIFY(!window.Bouton1->icon().isNull());
    QVERIFY(window.Bouton1->isDefault());
    QTextDocument *document = window.Memo1->document();
    QCOMPARE(document->begin().text(), QStringLiteral("CONTRAT DE LICENCE"));
    QCOMPARE(document->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QString text = document->toPlainText();
    // All eight articles must be there, and the check after the loop makes sure that there is no
    // ninth, so adding an article means changing both.
    for (int article = 1; article <= 8; ++article)
        QVERIFY(text.contains(QStringLiteral("Article %1 - ").arg(article)));
    QVERIFY(!text.contains(QStringLiteral("Article 9")));
    // The address and the site must be the ones the about box shows, as both windows are compared
    // with the same functions.
    QVERIFY(text.contains(info::authorEmail()));
    QVERIFY(text.contains(info::makerUrl()));
    QVERIFY(!text.contains(QLatin1Char('@') + QStringLiteral("MAKER")));
}

void TestInfo::creditsText()
{
    TCredits window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Credits"));
    QCOMPARE(window.size(), QSize(384, 274));
    QVERIFY(window.Memo1->isReadOnly());
    QCOMPARE(window.Bouton1->text(), QStringLiteral("OK"));
    const QString text = window.Memo1->toPlainText();
    // Only key phrases are looked for, so the rest of the wording can change freely.
    QVERIFY(text.contains(QStringLiteral("Qt 6")));
    QVERIFY(text.contains(QStringLiteral("LGPL version 3")));
    QVERIFY(text.contains(QStringLiteral("Les marques citées appartiennent à leurs propriétaires")));
    QCOMPARE(window.Memo1->document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
}

void TestInfo::hiddenInstancesAreNeverShown()
{
    // The folder holds no document: had the help instance looked for it, the missing-file message
    // would stand among the boxes checked below.
    QTemporaryDir folder;
    platform::setProgramFolder(folder.path());
    QWidget owner;
    info::createHiddenInstances(&owner);
    QVERIFY(Licence && Credits && Infos);
    // The owner is the Qt parent of all three and deletes them when it goes out of scope at the
    // end of the test.
    QCOMPARE(Licence->parent(), &owner);
    QCOMPARE(Credits->parent(), &owner);
    QCOMPARE(Infos->parent(), &owner);
    QVERIFY(!Licence->isVisible() && !Credits->isVisible() && !Infos->isVisible());
    // The help instance is never shown, so it never looks for its document.
    QVERIFY(m_services->boxes.isEmpty());
    QVERIFY(Infos->richEdInfos->toPlainText().isEmpty());
}

// ---- Closing --------------------------------------------------------------------------------

void TestInfo::keysAndButtonsClose_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("how");
    // Three windows times four ways make twelve rows. The help window has its own test, since
    // Enter means something else there.
    for (const char *window : {"about", "licence", "credits"}) {
        for (const char *how : {"Escape", "Enter", "OK", "close box"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(window), QLatin1String(how))))
                << QString::fromLatin1(window) << QString::fromLatin1(how);
    }
}

void TestInfo::keysAndButtonsClose()
{
    QFETCH(QString, window);
    QFETCH(QString, how);
    bool closed = false;
    const auto answer = whenModal([&](QWidget *modal) {
        if (how == QLatin1String("Escape") || how == QLatin1String("Enter")) {
            // The key goes where a user's would, to the widget with the focus, and to the window
            // itself when nothing has it.
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : modal;
            QTest::keyClick(target, how == QLatin1String("Escape") ? Qt::Key_Escape : Qt::Key_Return);
        } else if (how == QLatin1String("OK")) {
            auto *button = modal->findChild<QPushButton *>(QStringLiteral("Bouton1"));
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            modal->close(); // what the window manager's close box asks
        }
        // Read inside the callback, straight after the action, so that it is this action which
        // closed the window and not something that happened later.
        closed = !modal->isVisible();
    });
    if (window == QLatin1String("about"))
        info::showAbout(nullptr);
    else if (window == QLatin1String("licence"))
        info::showLicence(nullptr);
    else
        info::showCredits(nullptr);
    // The two checks differ: this one says that the window came up and the callback ran, the next
    // that the chosen way closed it.
    QVERIFY(answer.answered());
    QVERIFY(closed);
}

void TestInfo::helpClosesWithEscapeAndCloseBox_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape") << true;
    QTest::newRow("close box") << false;
}

void TestInfo::helpClosesWithEscapeAndCloseBox()
{
    QFETCH(bool, escape);
    QTemporaryDir folder;
    QVERIFY(QFile::copy(kDocumentation, folder.filePath(QStringLiteral("Documentation.rtf"))));
    platform::setProgramFolder(folder.path());
    bool closed = false;
    bool enterKeptItOpen = false;
    const auto answer = whenModal([&](QWidget *modal) {
        QVERIFY(loaded(modal));
        auto *editor = modal->findChild<QTextEdit *>(QStringLiteral("richEdInfos"));
        editor->setFocus();
        // Enter is a line break in the editable text, not a way out.
        const int blocks = editor->document()->blockCount();
        QTest::keyClick(editor, Qt::Key_Return);
        // Both parts are needed: a window that ignored Enter would stay open without gaining a
        // block.
        enterKeptItOpen = modal->isVisible() && editor->document()->blockCount() == blocks + 1;
        if (escape)
            QTest::keyClick(editor, Qt::Key_Escape);
        else
            modal->close();
        // Escape is sent to the editor, not to the window, so this also shows that the editor does
        // not keep the key for itself.
        closed = !modal->isVisible();
    });
    info::showHelp(nullptr);
    QVERIFY(answer.answered());
    QVERIFY(enterKeptItOpen);
    QVERIFY(closed);
}

void TestInfo::windowsStandWhereTheyShould_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("about") << "about";
    QTest::newRow("licence") << "licence";
    QTest::newRow("credits") << "credits";
    QTest::newRow("help") << "help";
}

void TestInfo::windowsStandWhereTheyShould()
{
    QFETCH(QString, window);
    QTemporaryDir folder;
    platform::setProgramFolder(folder.path());
    // An owner in a corner: the boxes are centred on the screen, not on it.
    QWidget owner;
    // Centred on this owner, a box would stand around (100, 75), far from the middle of the
    // screen, so the two placements cannot be confused.
    owner.setGeometry(0, 0, 200, 150);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QRect placed;
    const auto answer = whenModal([&](QWidget *modal) {
        // Offscreen windows have no frame, so only the client area's place can be seen here.
        if (window == QLatin1String("help")) {
            // The help window has a fixed place and size, whatever the screen or the owner. The
            // check is retried for a while, because the geometry may settle only after the window
            // is shown.
            QTRY_COMPARE(modal->geometry(), QRect(293, 154, 761, 512));
        } else {
            // One pixel of difference is allowed, since halving odd and even sizes in whole
            // numbers can shift a centre by one.
            QTRY_VERIFY((modal->geometry().center() - screen.center()).manhattanLength() <= 1);
        }
        // Reached only if the placement check held, because a failed check leaves the callback.
        // The rectangle then stays null, and the last line of the test reports it.
        placed = modal->geometry();
    });
    if (window == QLatin1String("about"))
        info::showAbout(&owner);
    else if (window == QLatin1String("licence"))
        info::showLicence(&owner);
    else if (window == QLatin1String("credits"))
        info::showCredits(&owner);
    else
        info::showHelp(&owner);
    QVERIFY(answer.answered());
    QVERIFY2(!placed.isNull(), "the window was never placed");
}

// The macro creates the application object and hands the command line to QtTest, which is what
// lets a child program run printAboutFigures alone. The generated file has to be included after it
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestInfo)
#include "tst_info.moc"
