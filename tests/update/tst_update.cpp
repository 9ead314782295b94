// The update check against a real HTTPS server on 127.0.0.1, its timed notices, and the update
// dialog. The server's certificate is signed by a test authority trusted only in this process.
#include "app/MainWindow.h"
#include "platform/Captions.h"
#include "platform/ScriptedServices.h"
#include "preferences/PreferencesDialog.h"
#include "update/UpdateCheck.h"
#include "update/UpdateDialog.h"
#include "update/VersionFile.h"

#include "Modal.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace platform = sorvane::platform;
namespace update = sorvane::update;
using update::VersionFile;

namespace {

const QString Caption = platform::updateServiceCaption();
// outcomeOfNotice() compares this text and the next one whole, so a change of wording in the
// program turns the outcome into Nothing instead of NotConnected or ServerFailed.
const QString NotConnectedText = QStringLiteral("Cette machine n'est pas connectée à Internet");
const QString ServerFailedText =
    QStringLiteral("Le serveur de mise à jour n'a pas pu être joint ou n'a donné aucune version");
// The two spaces before 1.0.0 are meant: the sentence brings one, and the version cut from the
// caption keeps its own leading space, " 1.0.0". The text also starts with a line feed.
const QString UpToDateText = QStringLiteral("\nCette version  1.0.0 de Sorvane est à jour");
const QByteArray VersionPath = "/version/v_sorvane.txt";
const QByteArray ProbePath = "/probe";

// Builds a whole version file around the given dispo value. The [info] lines stay the same
// whatever dispo is, so a test tells two files apart by dispo alone. line1 is the label that the
// dialog shows as the version, and line2 to line8 are the seven news lines of the memo.
QByteArray versionFile(const QByteArray &dispo)
{
    return "[version]\r\ndispo=" + dispo +
           "\r\n[info]\r\nline1=Sorvane 1.0.1\r\nline2=Deux\r\nline3=Trois\r\nline4=Quatre\r\n"
           "line5=Cinq\r\nline6=Six\r\nline7=Sept\r\nline8=Huit\r\n";
}

// What the server answers on one path.
struct Route
{
    int status = 200;
    QByteArray body;
    QByteArray headers;    // extra header lines, each ending with CR LF
    bool silent = false;   // accepts the request and never answers
    bool noLength = false; // the body ends when the connection closes
    // Stays the last member: most routes in the tests are written as five values in braces, which
    // leaves this one at 0, an answer without delay.
    int delayMs = 0;       // answers that long after the request came
};

// A small HTTPS/1.1 server: one request per connection, answered from the routes.
class HttpsServer : public QObject
{
public:
    // Loads the server's certificate and its elliptic-curve key, then listens on a free port that
    // the system picks (port 0). The TLS configuration is set before listening, so the first
    // connection already finds it. base() can tell the port only once this has run.
    HttpsServer(const QString &certificate, const QString &key)
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(QSslCertificate::fromPath(certificate).value(0));
        QFile keyFile(key);
        if (keyFile.open(QIODevice::ReadOnly))
            configuration.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Ec));
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone); // no client certificate asked
        m_server.setSslConfiguration(configuration);
        // QSslServer queues a connection here after its TLS handshake has succeeded. A client that
        // refuses the certificate therefore never reaches accept(), and requests() stays at 0 for
        // it.
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] { accept(); });
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    bool listening() const { return m_server.isListening(); }
    QString base() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_server.serverPort()); }
    QString url(const QByteArray &path) const { return base() + QString::fromLatin1(path); }
    void route(const QByteArray &path, const Route &route) { m_routes.insert(path, route); }
    // Counts the requests whose header arrived in full, answered or not. A path never asked for
    // gives 0.
    int hits(const QByteArray &path) const { return m_hits.value(path); }
    int requests() const
    {
        int total = 0;
        for (int n : m_hits)
            total += n;
        return total;
    }
    // Keeps the User-Agent of the latest request on the path; an earlier one is overwritten.
    QByteArray agent(const QByteArray &path) const { return m_agents.value(path); }
    /// Called with each request's path as it comes, before it is answered.
    std::function<void(const QByteArray &)> onRequest;
    // Turns true when the answer is handed to the socket, which can be a little before the client
    // has read it.
    bool answered(const QByteArray &path) const { return m_answered.value(path) > 0; }

private:
    // One signal may stand for several waiting connections, so the queue is emptied in a loop. The
    // sockets move from the listener to this object and live until it is destroyed; a silent route
    // relies on that to keep its connection open.
    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        }
    }

    // Gathers the bytes of one connection until the blank line that ends the header, then records
    // the request and answers it from the routes. A header may come in several pieces: until the
    // blank line is there, the method returns and waits for the next readyRead. A request body is
    // not looked at.
    void read(QTcpSocket *socket)
    {
        QByteArray &request = m_pending[socket];
        request += socket->readAll();
        const qsizetype end = request.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = request.first(end).split('\n');
        // The path is the second word of the request line: "GET /probe HTTP/1.1" gives "/probe". A
        // malformed line gives an empty path, which then gets the 404 answer unless a route has
        // that name.
        const QByteArray path = lines.value(0).split(' ').value(1);
        for (const QByteArray &line : lines) {
            // Header names have no fixed case, hence the lowered copy for the test. "user-agent:"
            // is 11 characters long, so mid(11) is the value, and trimmed() also drops the CR that
            // splitting at LF left behind.
            if (line.toLower().startsWith("user-agent:"))
                m_agents.insert(path, line.mid(11).trimmed());
        }
        // Counted before the route is looked up, so a request that is never answered still counts
        // as a hit. silentServer() depends on it.
        ++m_hits[path];
        // This ends the life of the reference held in request. The lines and the path are copies
        // of their own and stay valid.
        m_pending.remove(socket);

        // The route is copied, so the callback below may change the table without touching the
        // answer under way. A path without a route gets status 404 and the body "absent".
        const Route route = m_routes.value(path, Route{404, "absent", {}, false, false});
        // Runs inside this call, before the answer is sent or its delay timer is started. A
        // callback that blocks would hold the answer back, so the tests post their work with a
        // timer instead.
        if (onRequest)
            onRequest(path);
        // Nothing is written and the connection stays open, so the client can get out only by its
        // own deadline or by being cancelled.
        if (route.silent)
            return;
        if (route.delayMs > 0) {
            // The socket is the timer's context: if it is destroyed first, the late answer is
            // dropped. Path and route are captured by value because this call has returned by
            // then.
            QTimer::singleShot(route.delayMs, socket,
                               [this, socket, path, route] { answer(socket, path, route); });
            return;
        }
        answer(socket, path, route);
    }

    // Writes one complete response and closes. disconnectFromHost() first lets the written bytes
    // go out, so the body is not cut short. With noLength the client is not told the size and has
    // to take the end of the connection as the end of the body.
    void answer(QTcpSocket *socket, const QByteArray &path, const Route &route)
    {
        ++m_answered[path];
        QByteArray answer = "HTTP/1.1 " + QByteArray::number(route.status) + " Answer\r\n";
        answer += "Content-Type: text/plain\r\nConnection: close\r\n" + route.headers;
        if (!route.noLength)
            answer += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
        answer += "\r\n" + route.body;
        socket->write(answer);
        socket->disconnectFromHost();
    }

    QSslServer m_server;
    QHash<QByteArray, Route> m_routes;
    QHash<QByteArray, int> m_hits;
    QHash<QByteArray, QByteArray> m_agents;
    QHash<QByteArray, int> m_answered;
    // The header bytes received so far on connections whose header is not complete yet; read()
    // removes the entry once it is.
    QHash<QTcpSocket *, QByteArray> m_pending;
};

QString fixture(const char *name)
{
    // An absolute folder: a compiler cache may hand the compiler relative source paths.
    return QStringLiteral(SORVANE_UPDATE_FIXTURES "/") + QLatin1String(name);
}

// The notice shown at the moment, if any.
QWidget *visibleNotice()
{
    // A notice that has a parent is still a window of its own, so it is found in this list too.
    // Hidden notices waiting to be deleted are passed over here, while noticeCount() counts them.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("UpdateNotice") && w->isVisible())
            return w;
    }
    return nullptr;
}

// Counts hidden notices as well as visible ones. It falls back to 0 only when the notice objects
// have really been deleted, which happens after the event loop has run, so callers wait for it
// with QTRY_COMPARE.
int noticeCount()
{
    int count = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        count += w->objectName() == QLatin1String("UpdateNotice") ? 1 : 0;
    return count;
}

QString noticeText(QWidget *notice)
{
    // No notice, or a notice without the label, gives an empty text, which outcomeOfNotice() turns
    // into Nothing.
    const auto *label = notice ? notice->findChild<QLabel *>(QStringLiteral("lblNotice")) : nullptr;
    return label ? label->text() : QString();
}

// Reads the update dialog that the code under test opens, runs the action on it, and always
// closes it, so a failed check never leaves it open. Lives as long as the check it watches; a
// check that offers nothing opens no window, so none coming is no failure here.
class DialogWatch
{
public:
    // The callback captures this object, so a DialogWatch has to stay where it was built. It must
    // exist before the check starts, because the dialog blocks the check until somebody closes it.
    explicit DialogWatch(std::function<void(TUpdateVersion *)> action = {})
        : m_answer(
              [this, action = std::move(action)](QWidget *modal) {
                  // Another kind of modal window gives a null pointer. QVERIFY then records the
                  // failure and leaves the callback only, so seen stays false and the test goes
                  // on.
                  auto *dialog = qobject_cast<TUpdateVersion *>(modal);
                  QVERIFY(dialog);
                  seen = true;
                  version = dialog->lblVersion->text();
                  memo = dialog->memoUpdate->toPlainText();
                  info = dialog->lblInfoVersion->text();
                  // Read while the dialog is open: the busy cursor of the network phase has to be
                  // gone by the time the user can choose.
                  busyCursor = QApplication::overrideCursor() != nullptr;
                  if (action)
                      action(dialog);
              },
              sorvane::testsupport::kModalWaitMs, sorvane::testsupport::ModalAnswer::Expect::Optional,
              std::source_location::current())
    {
    }

    bool seen = false;
    QString version;
    QString memo;
    QString info;
    // Starts as true so that a dialog that was never read cannot pass for one without the busy
    // cursor.
    bool busyCursor = true;

private:
    // Declared after the fields that its callback writes. They are ready before the watch starts,
    // and the watch is gone before they are.
    sorvane::testsupport::ModalAnswer m_answer;
};

// How a check ended, as seen from outside. Nothing means that no error box, no dialog and no
// recognised notice came up.
enum class Outcome
{
    Nothing,
    NotConnected,
    UpToDate,
    ServerFailed,
    UpdateOffered,
    ErrorBox
};

struct CheckRun
{
    Outcome outcome = Outcome::Nothing;
    QString notice;
    QString dialogInfo;
    QString dialogVersion;
    QString dialogMemo;
    QString boxText;
    // Both flags start as true, so a test that expects no busy cursor also fails when the notice
    // or the dialog never came.
    bool busyDuringNotice = true;
    bool busyDuringDialog = true;
};

Outcome outcomeOfNotice(const QString &text)
{
    // The first two texts are fixed and compared whole. The up-to-date text holds the program's
    // version, 1.0.0 in one test and 2.3.4 in another, so its beginning decides.
    if (text == NotConnectedText)
        return Outcome::NotConnected;
    if (text == ServerFailedText)
        return Outcome::ServerFailed;
    if (text.startsWith(QStringLiteral("\nCette version ")))
        return Outcome::UpToDate;
    return Outcome::Nothing;
}

// One whole check, as "Vérification..." starts it, with its outcome.
CheckRun runCheck(platform::ScriptedServices &scripted, const update::CheckOwner &owner = {})
{
    // The scripted wait calls onWait while the notice is on screen, the one moment when its text
    // and the cursor can be read. StartUpdateCheck() comes back when the check is over, so the
    // results can be gathered right after it.
    CheckRun run;
    scripted.onWait = [&](int, int) {
        run.notice = noticeText(visibleNotice());
        run.busyDuringNotice = QApplication::overrideCursor() != nullptr;
    };
    DialogWatch watch;
    // A test may use the same scripted services for two checks, so only boxes added by this one
    // count.
    const qsizetype boxesBefore = scripted.boxes.size();
    update::StartUpdateCheck(owner);
    // The callback refers to the local run, so it must not stay behind when this function returns.
    scripted.onWait = nullptr;

    // An error box is looked for first, then the dialog, then the notice. The notice text comes
    // last because it may be empty, which means Nothing.
    if (scripted.boxes.size() > boxesBefore) {
        run.outcome = Outcome::ErrorBox;
        run.boxText = scripted.boxes.last().text;
    } else if (watch.seen) {
        run.outcome = Outcome::UpdateOffered;
        run.dialogInfo = watch.info;
        run.dialogVersion = watch.version;
        run.dialogMemo = watch.memo;
        run.busyDuringDialog = watch.busyCursor;
    } else {
        run.outcome = outcomeOfNotice(run.notice);
    }
    return run;
}

// A file that is absent or unreadable gives the same empty result as an empty one; compare with
// known content to tell them apart.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the parent folders first, since the cache folder may not exist yet. An existing file is
// emptied and overwritten. False means that the file did not open or took fewer bytes than given.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The next control that Tab reaches, past the widget's own inner parts (a memo's viewport).
QWidget *nextTabStop(QWidget *widget)
{
    // Walks the focus chain, a ring, past the widget's own children and past widgets that Tab does
    // not reach. With no other tab stop it comes round to the widget itself, so the loop ends. It
    // does not look at whether a widget is visible or enabled.
    QWidget *next = widget->nextInFocusChain();
    while (next && next != widget && (widget->isAncestorOf(next) || !(next->focusPolicy() & Qt::TabFocus)))
        next = next->nextInFocusChain();
    return next;
}

// The memo's lines for the given news: an empty line, the seven news lines, two empty lines,
// the greeting, the author, an empty line, the maker.
void checkMemo(const QString &memo, const QStringList &news)
{
    // 1 empty line, 7 news lines, 2 empty ones, then greeting, author, empty line and maker make
    // 14. The count is checked first, as the fixed indexes below rely on it. A failed check leaves
    // this helper only, but still marks the running test as failed.
    const QStringList lines = memo.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 14);
    QCOMPARE(lines.at(0), QString());
    QCOMPARE(lines.mid(1, 7), news);
    QCOMPARE(lines.at(8), QString());
    QCOMPARE(lines.at(9), QString());
    QCOMPARE(lines.at(10), QStringLiteral("L'auteur vous souhaite un agréable et utile usage de Sorvane,"));
    QVERIFY(!lines.at(11).isEmpty());
    QCOMPARE(lines.at(12), QString());
    QVERIFY(!lines.at(13).isEmpty());
}

} // namespace

// Makes the two types known to QVariant, so that they can be columns of a test table and be read
// with QFETCH.
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(Route)

class TestUpdate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void versionNumber_data();
    void versionNumber();
    void stringFunctions_data();
    void stringFunctions();
    void versionFileRules_data();
    void versionFileRules();

    void checkOutcome_data();
    void checkOutcome();
    void silentServer_data();
    void silentServer();
    void untrustedCertificate_data();
    void untrustedCertificate();
    void probeClosedPort();
    void redirectToHttpRefused();
    void plainHttpRefused_data();
    void plainHttpRefused();
    void failureKeepsGoodCopy();
    void plantedLinkIsReplaced();
    void secondCheckReplacesCopy();
    void unwritableFolder();
    void captionVersion();
    void captionWithFourParts();

    void notices_data();
    void notices();
    void okHidesEarly_data();
    void okHidesEarly();

    void dialogContent_data();
    void dialogContent();
    void startupCopyNotAFile_data();
    void startupCopyNotAFile();
    void cacheFolderNotOurs_data();
    void cacheFolderNotOurs();
    void dialogLayout();
    void serverTextIsPlain();
    void escapeKeepsPreferences_data();
    void escapeKeepsPreferences();
    void enterDoesNothing();
    void dialogButtons_data();
    void dialogButtons();

    void preferencesButton();
    void modalDuringDownload();
    void quitDuringCheck_data();
    void quitDuringCheck();

private:
    // Puts a whole version file on the version path with status 200, replacing any earlier route
    // there.
    void serve(const QByteArray &dispoFile);

    // The cache folder of the whole run. It lasts across the tests, which is why init() removes
    // the copy left by the one before.
    QTemporaryDir m_cache;
    // Built anew for each test row, so hits, routes and callbacks start empty. The port may differ
    // each time, and the URLs are therefore set again too.
    std::unique_ptr<HttpsServer> m_server;
};

void TestUpdate::initTestCase()
{
    QVERIFY(m_cache.isValid());
    // Points the program's cache at the temporary folder before a test asks for the file's path,
    // so the user's own cache is left alone.
    qputenv("XDG_CACHE_HOME", m_cache.path().toLocal8Bit());
    QVERIFY(QSslSocket::supportsSsl());
    // The test authority is trusted by this process only.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    const QList<QSslCertificate> authority = QSslCertificate::fromPath(fixture("ca.pem"));
    // fromPath() gives an empty list for a missing file. Without this check, the tests would fail
    // later with refused handshakes that hide the cause.
    QCOMPARE(authority.size(), 1);
    configuration.addCaCertificates(authority);
    QSslConfiguration::setDefaultConfiguration(configuration);
}

void TestUpdate::init()
{
    // The limits are global and some tests shorten them, so they are put back to their defaults
    // first. The two deadlines are then set to five seconds; maxBytes keeps its default.
    update::networkLimits() = update::NetworkLimits{};
    update::networkLimits().probeTimeoutMs = 5000;
    update::networkLimits().downloadTimeoutMs = 5000;
    // With both numbers at 0, a test that expects ServVersion to be 0 after a failure shows that
    // the failed check stored nothing.
    update::ServVersion = 0;
    update::ProgVersion = 0;
    QFile::remove(update::VersionFilePath());
    // The server has to listen before the two variables are set, because url() and base() contain
    // its port. A test that wants another address overwrites a variable afterwards, and the next
    // init() puts it back.
    m_server = std::make_unique<HttpsServer>(fixture("server.pem"), fixture("server.key"));
    QVERIFY(m_server->listening());
    m_server->route(ProbePath, Route{200, "probe", {}, false, false});
    qputenv("SORVANE_PROBE_URL", m_server->url(ProbePath).toUtf8());
    qputenv("SORVANE_SITE_BASE_URL", m_server->base().toUtf8());
}

void TestUpdate::cleanup()
{
    // The server goes first, then the shared state is checked: no check still marked as running,
    // no busy cursor left over, no notice object alive. A leak is thus reported on the row that
    // caused it instead of disturbing the next one.
    m_server.reset();
    QVERIFY(!update::UpdateCheckRunning());
    QVERIFY(!QApplication::overrideCursor());
    QTRY_COMPARE(noticeCount(), 0);
}

void TestUpdate::serve(const QByteArray &dispoFile)
{
    m_server->route(VersionPath, Route{200, dispoFile, {}, false, false});
}

// --- Pure rules -------------------------------------------------------------------------------

void TestUpdate::versionNumber_data()
{
    // The rule behind the numbers: minor and patch are filled with zeros to three digits, the
    // parts are joined, and the text is read as one number. "1.2.13" becomes 1, 002, 013 and so
    // 1002013. Parts that are already longer are not shortened to three.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number"); // -1: not a number

    QTest::newRow("nominal: the caption's version keeps its leading space") << " 1.0.0" << 1000000;
    QTest::newRow("nominal: 1.2.13 gives 01 002 013") << "1.2.13" << 1002013;
    QTest::newRow("nominal: a two-digit major is not padded") << "12.3.4" << 12003004;
    QTest::newRow("nominal: two-digit minor and patch get one zero") << "1.23.45" << 1023045;
    // The minor 2345 already has more than three digits, so 1, 2345 and 006 join to 12345006.
    QTest::newRow("edge: long parts stay as they are") << "1.2345.6" << 12345006;
    QTest::newRow("robustness: a fourth part makes the patch 3.4") << "1.2.3.4" << -1;
    QTest::newRow("robustness: empty") << "" << -1;
    QTest::newRow("robustness: no separator leaves no major") << "100" << -1;
    // A missing patch adds no digits at all: 1 and 002 give 1002, not 1002000. Such a version
    // counts as far older than 1.2.0.
    QTest::newRow("edge: no patch part") << "1.2" << 1002;
    // The first part has 20 characters and its 9 is the last. Cut to 16, only zeros are left, so
    // the result is 0 and not 9000000.
    QTest::newRow("edge: each part is cut to 16 characters") << "00000000000000000009.0.0" << 0;
    // The first part is exactly 16 characters long and ends in 1. Joined with 002 and 003 the text
    // has 22 characters; the cut to 16 drops those six digits and leaves 1.
    QTest::newRow("edge: the joined text is cut to 16 characters") << "0000000000000001.2.3" << 1;
    // Joined, this is 99999000000, above the largest 32-bit value 2147483647. The result is no
    // number rather than a wrapped one.
    QTest::newRow("robustness: beyond 32 bits") << "99999.0.0" << -1;
    QTest::newRow("robustness: letters") << "1.a.0" << -1;
    QTest::newRow("edge: control characters around parts are trimmed") << "\t1 .\t0 . 7\r" << 1000007;
}

void TestUpdate::versionNumber()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    const std::optional<qint32> result = update::versionNumber(text);
    // A negative number in the table stands for no result, so no row can expect a negative
    // version.
    QCOMPARE(result.has_value(), number >= 0);
    if (result)
        QCOMPARE(*result, number);
}

void TestUpdate::stringFunctions_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("text");
    // The position or count for StrField and StrAfterNth. The rows for StrBefore and StrAfter give
    // 0, which is not used.
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");

    QTest::newRow("StrBefore: first separator") << "before"
                                                << "1.2.13" << 0 << "1";
    QTest::newRow("StrBefore: separator absent") << "before"
                                                 << "100" << 0 << "";
    QTest::newRow("StrBefore: leading space kept") << "before"
                                                   << " 1.0.0" << 0 << " 1";
    QTest::newRow("StrAfter: after the first separator") << "after"
                                                         << "1.2.13" << 0 << "2.13";
    QTest::newRow("StrAfter: separator absent") << "after"
                                                << "100" << 0 << "";
    QTest::newRow("StrAfter: separator last") << "after"
                                              << "1." << 0 << "";
    QTest::newRow("StrField: field 0") << "field"
                                       << "1.2.13" << 0 << "1";
    QTest::newRow("StrField: field 1") << "field"
                                       << "1.2.13" << 1 << "2";
    QTest::newRow("StrField: last field") << "field"
                                          << "1.2.13" << 2 << "13";
    QTest::newRow("StrField: n beyond the fields") << "field"
                                                   << "1.2.13" << 3 << "";
    QTest::newRow("StrField: far beyond the fields") << "field"
                                                     << "1.2" << 7 << "";
    // Without a separator, field 0 is the whole text, while StrBefore gives an empty one for the
    // same input. The two functions cannot be swapped, even for the first part.
    QTest::newRow("StrField: separator absent, field 0 is the text") << "field"
                                                                     << "100" << 0 << "100";
    QTest::newRow("StrField: empty text") << "field"
                                          << "" << 0 << "";
    // Everything after the second separator comes back, further separators included, where
    // StrField with 2 would stop at "3". This is how a version with four parts gets the patch
    // "3.4".
    QTest::newRow("StrAfterNth: after the second") << "afterNth"
                                                   << "1.2.3.4" << 2 << "3.4";
    QTest::newRow("StrAfterNth: after the first") << "afterNth"
                                                  << "1.2.13" << 1 << "2.13";
    QTest::newRow("StrAfterNth: n beyond the separators") << "afterNth"
                                                          << "1.2.13" << 3 << "";
    QTest::newRow("StrAfterNth: zero times is the text") << "afterNth"
                                                         << "1.2" << 0 << "1.2";
}

void TestUpdate::stringFunctions()
{
    QFETCH(QString, function);
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, expected);
    const QString dot = QStringLiteral(".");
    QString result;
    // The last branch takes any other name, so a misspelt function in the table would run
    // StrAfterNth.
    if (function == QLatin1String("before"))
        result = update::StrBefore(dot, text);
    else if (function == QLatin1String("after"))
        result = update::StrAfter(dot, text);
    else if (function == QLatin1String("field"))
        result = update::StrField(dot, text, n);
    else
        result = update::StrAfterNth(dot, text, n);
    QCOMPARE(result, expected);
}

void TestUpdate::versionFileRules_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("hasVersion");
    QTest::addColumn<int>("dispo");
    QTest::addColumn<QString>("line1");

    QTest::newRow("nominal: both sections") << versionFile("1000001") << true << 1000001 << "Sorvane 1.0.1";
    // Blanks and control characters go at both ends of section names, keys and values. The two
    // spaces inside "A  b" stay.
    QTest::newRow("nominal: spaces, tabs and control characters trimmed")
        << QByteArray("  \t[ version ]\x01\r\n \tdispo \t=  42 \x02\r\n[info]\nline1 =  A  b \t\n") << true
        << 42 << "A  b";
    QTest::newRow("nominal: names without regard to case")
        << QByteArray("[VERSION]\nDisPo=7\n[Info]\nLINE1=x\n") << true << 7 << "x";
    QTest::newRow("edge: lines before the first section ignored")
        << QByteArray("dispo=9\nline1=y\n[version]\n[info]\n") << true << 0 << "";
    QTest::newRow("edge: comment lines ignored")
        << QByteArray("[version]\n;dispo=5\n  ; dispo=6\ndispo=8\n") << true << 8 << "";
    // The first [info] is empty and still wins, so line1 is empty: a later section of the same
    // name is neither merged nor used as a fallback.
    QTest::newRow("edge: the first section wins")
        << QByteArray("[version]\ndispo=1\n[version]\ndispo=2\n[info]\n[info]\nline1=second\n") << true << 1
        << "";
    QTest::newRow("edge: the first key wins")
        << QByteArray("[version]\ndispo=3\ndispo=4\n") << true << 3 << "";
    QTest::newRow("robustness: dispo not a number")
        << QByteArray("[version]\ndispo=1.0.1\n") << true << 0 << "";
    // 2147483648 is one more than the largest 32-bit value. It counts as 0, like text that is no
    // number, and does not wrap to a negative one.
    QTest::newRow("robustness: dispo beyond 32 bits")
        << QByteArray("[version]\ndispo=2147483648\n") << true << 0 << "";
    // Written as a subtraction because 2147483648 does not fit an int, so the direct literal would
    // have a wider type than the column.
    QTest::newRow("edge: the smallest 32-bit dispo")
        << QByteArray("[version]\ndispo=-2147483648\n") << true << -2147483647 - 1 << "";
    QTest::newRow("robustness: dispo missing") << QByteArray("[version]\nother=1\n") << true << 0 << "";
    QTest::newRow("robustness: no version section") << QByteArray("[info]\nline1=z\n") << false << 0 << "z";
    // dispo is 0 here as it is for a bad number, so only hasSection() tells a page that is no
    // version file from a version file with an unusable value.
    QTest::newRow("robustness: an error page")
        << QByteArray("<html><body>404</body></html>") << false << 0 << "";
    QTest::newRow("robustness: empty") << QByteArray() << false << 0 << "";
}

void TestUpdate::versionFileRules()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, hasVersion);
    QFETCH(int, dispo);
    QFETCH(QString, line1);
    // Latin-1 maps each byte to the character of the same code, so the control characters of the
    // table reach the parser unchanged.
    const VersionFile file(QString::fromLatin1(text));
    QCOMPARE(file.hasSection(u"version"), hasVersion);
    QCOMPARE(file.dispo(), dispo);
    QCOMPARE(file.infoLine(1), line1);
}

// --- The check against the server -------------------------------------------------------------

void TestUpdate::checkOutcome_data()
{
    QTest::addColumn<Route>("route");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<int>("servVersion");

    const auto ok = [](const QByteArray &body) { return Route{200, body, {}, false, false}; };
    // Filled with blanks up to exactly 65536 bytes. The blanks follow the last CR LF and form a
    // line without meaning, so the content stays that of a normal file. This row fixes the cap as
    // inclusive.
    QByteArray atCap = versionFile("1000001");
    atCap += QByteArray(64 * 1024 - atCap.size(), ' ');

    // The program counts as 1000000 here, since no owner caption is given. An equal or lower dispo
    // means up to date; 1000001 is the first that is offered.
    QTest::newRow("nominal: dispo equal") << ok(versionFile("1000000")) << Outcome::UpToDate << 1000000;
    QTest::newRow("nominal: dispo one more")
        << ok(versionFile("1000001")) << Outcome::UpdateOffered << 1000001;
    QTest::newRow("nominal: dispo one less") << ok(versionFile("999999")) << Outcome::UpToDate << 999999;
    QTest::newRow("edge: a body of exactly 64 KB") << ok(atCap) << Outcome::UpdateOffered << 1000001;
    QTest::newRow("edge: dispo not a number counts as 0")
        << ok("[version]\r\ndispo=1.0.1\r\n") << Outcome::UpToDate << 0;
    QTest::newRow("robustness: no version section")
        << ok("[info]\r\nline1=x\r\n") << Outcome::ServerFailed << 0;
    QTest::newRow("robustness: an error page with status 200")
        << ok("<html>Not here</html>") << Outcome::ServerFailed << 0;
    QTest::newRow("robustness: empty body") << ok({}) << Outcome::ServerFailed << 0;
    // The body is a perfectly good version file offering 1000001, so a failure here can come only
    // from the status. The same holds for the next row.
    QTest::newRow("robustness: status 404")
        << Route{404, versionFile("1000001"), {}, false, false} << Outcome::ServerFailed << 0;
    QTest::newRow("robustness: status 500")
        << Route{500, versionFile("1000001"), {}, false, false} << Outcome::ServerFailed << 0;
    QTest::newRow("robustness: a body over the cap, announced")
        << ok(versionFile("1000001") + QByteArray(64 * 1024, ' ')) << Outcome::ServerFailed << 0;
    // The fifth value leaves out Content-Length, so the client cannot refuse the answer by its
    // header and has to notice the excess while the bytes arrive.
    QTest::newRow("robustness: a body over the cap, unannounced")
        << Route{200, versionFile("1000001") + QByteArray(64 * 1024, ' '), {}, false, true}
        << Outcome::ServerFailed << 0;
    QTest::newRow("nominal: a redirect to https is followed")
        << Route{302, {}, "Location: /moved\r\n", false, false} << Outcome::UpdateOffered << 1000001;
    // The location leads back to the same path, so each followed redirect meets the next one. The
    // check has to give up by itself, and the number of hits is therefore only tested as at least
    // one.
    QTest::newRow("robustness: endless redirects")
        << Route{302, {}, "Location: /version/v_sorvane.txt\r\n", false, false} << Outcome::ServerFailed << 0;
}

void TestUpdate::checkOutcome()
{
    QFETCH(Route, route);
    QFETCH(Outcome, outcome);
    QFETCH(int, servVersion);
    m_server->route(VersionPath, route);
    // Only the row with the redirect to /moved gets here; for the others this route is never asked
    // for.
    m_server->route("/moved", Route{200, versionFile("1000001"), {}, false, false});
    platform::ScriptedServices scripted;
    // Nothing but its title marks this plain dialog as the preferences. No owner is passed to the
    // check either, so the program has to find the window by its caption.
    QDialog preferences;
    preferences.setWindowTitle(platform::preferencesCaption());
    preferences.show();

    const CheckRun run = runCheck(scripted);

    QCOMPARE(run.outcome, outcome);
    QCOMPARE(update::ServVersion, servVersion);
    QCOMPARE(m_server->hits(ProbePath), 1);
    QVERIFY(m_server->hits(VersionPath) >= 1);
    // The two requests name themselves differently: the probe with a fixed text, the download with
    // the file name of the running program, which here is the test's own.
    QCOMPARE(m_server->agent(ProbePath), QByteArray("InetURL:/1.0"));
    QCOMPARE(m_server->agent(VersionPath),
             QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8());
    switch (outcome) {
    case Outcome::UpdateOffered:
        QCOMPARE(update::ProgVersion, 1000000);
        QCOMPARE(run.dialogInfo, QStringLiteral("Progr1000000 - Serv1000001"));
        QCOMPARE(run.dialogVersion, QStringLiteral("Sorvane 1.0.1"));
        QVERIFY(!run.busyDuringDialog);
        QVERIFY(preferences.isVisible()); // closed by the dialog's close box: it stays
        break;
    case Outcome::UpToDate:
        QCOMPARE(run.notice, UpToDateText);
        QVERIFY(!run.busyDuringNotice);
        QVERIFY(!preferences.isVisible());
        break;
    // In this table only ServerFailed gets here. The notice's wait is 501 passes, and the
    // preferences stay open, unlike after the up-to-date notice.
    default:
        QVERIFY(!run.busyDuringNotice);
        QVERIFY(preferences.isVisible());
        QCOMPARE(scripted.waits.size(), 1);
        QCOMPARE(scripted.waits.first().passes, 501);
        break;
    }
}

void TestUpdate::silentServer_data()
{
    QTest::addColumn<QByteArray>("silentPath");
    QTest::addColumn<Outcome>("outcome");
    QTest::newRow("robustness: the probe never answers") << ProbePath << Outcome::NotConnected;
    QTest::newRow("robustness: the version file never comes") << VersionPath << Outcome::ServerFailed;
}

void TestUpdate::silentServer()
{
    QFETCH(QByteArray, silentPath);
    QFETCH(Outcome, outcome);
    // Short deadlines, because each row has to sit one of them out.
    update::networkLimits().probeTimeoutMs = 400;
    update::networkLimits().downloadTimeoutMs = 400;
    serve(versionFile("1000001"));
    // Set after serve(), as the later route wins: in the second row the silent path is the version
    // path itself.
    m_server->route(silentPath, Route{200, {}, {}, true, false});
    platform::ScriptedServices scripted;

    // The event loop runs while the request hangs: a timer keeps ticking, under the busy cursor.
    int ticks = 0;
    bool busyWhileWaiting = true;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        // Looked at only between the start of the check and the notice, when the wait cursor has
        // to be shown; the notice itself comes without it. One tick with the wrong cursor makes
        // the flag false for good.
        if (update::UpdateCheckRunning() && !visibleNotice())
            busyWhileWaiting = busyWhileWaiting && QApplication::overrideCursor() &&
                               QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    });
    ticker.start(10);

    const CheckRun run = runCheck(scripted);
    QCOMPARE(run.outcome, outcome);
    // Zero ticks would mean that the request blocked the event loop and froze the windows.
    QVERIFY(ticks > 0);
    QVERIFY(busyWhileWaiting);
    QCOMPARE(m_server->hits(silentPath), 1);
}

void TestUpdate::untrustedCertificate_data()
{
    QTest::addColumn<bool>("probeUntrusted");
    QTest::addColumn<Outcome>("outcome");
    QTest::newRow("robustness: the probe meets an untrusted certificate") << true << Outcome::NotConnected;
    QTest::newRow("robustness: the site shows an untrusted certificate") << false << Outcome::ServerFailed;
}

void TestUpdate::untrustedCertificate()
{
    QFETCH(bool, probeUntrusted);
    QFETCH(Outcome, outcome);
    // A second server whose certificate does not come from the authority added in initTestCase().
    // It offers good answers on both paths, so nothing but the handshake can make the check fail.
    HttpsServer impostor(fixture("untrusted.pem"), fixture("untrusted.key"));
    QVERIFY(impostor.listening());
    impostor.route(ProbePath, Route{200, "probe", {}, false, false});
    impostor.route(VersionPath, Route{200, versionFile("1000001"), {}, false, false});
    serve(versionFile("1000001"));
    // Only one of the two addresses is turned to the impostor; the other keeps the normal server.
    // A failed probe gives NotConnected and a failed download ServerFailed.
    if (probeUntrusted)
        qputenv("SORVANE_PROBE_URL", impostor.url(ProbePath).toUtf8());
    else
        qputenv("SORVANE_SITE_BASE_URL", impostor.base().toUtf8());
    platform::ScriptedServices scripted;

    const CheckRun run = runCheck(scripted);
    QCOMPARE(run.outcome, outcome);
    QCOMPARE(impostor.requests(), 0); // no request crossed the refused handshake
    QVERIFY(!QFile::exists(update::VersionFilePath()));
}

void TestUpdate::probeClosedPort()
{
    // Listening once and closing again gives a port number that was free a moment ago, so
    // connecting to it is refused at once instead of running into the deadline.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    qputenv("SORVANE_PROBE_URL", QStringLiteral("https://127.0.0.1:%1/").arg(port).toUtf8());
    QVERIFY(!update::InternetConnected());

    serve(versionFile("1000001"));
    platform::ScriptedServices scripted;
    QDialog preferences;
    preferences.setWindowTitle(platform::preferencesCaption());
    preferences.show();
    const CheckRun run = runCheck(scripted);
    QCOMPARE(run.outcome, Outcome::NotConnected);
    QCOMPARE(m_server->hits(VersionPath), 0); // the version file is not fetched
    QVERIFY(preferences.isVisible());
}

void TestUpdate::redirectToHttpRefused()
{
    // A listener that would take a plain HTTP connection if the redirect were followed. It is
    // never served; being contacted at all is the failure.
    QTcpServer plain;
    QVERIFY(plain.listen(QHostAddress::LocalHost, 0));
    const QByteArray location =
        "Location: http://127.0.0.1:" + QByteArray::number(plain.serverPort()) + "/version/v_sorvane.txt\r\n";
    m_server->route(VersionPath, Route{302, {}, location, false, false});
    platform::ScriptedServices scripted;

    QCOMPARE(runCheck(scripted).outcome, Outcome::ServerFailed);
    // Exactly one hit: the redirect was received and the file was not asked for a second time.
    QCOMPARE(m_server->hits(VersionPath), 1);
    QVERIFY(!plain.waitForNewConnection(0)); // the plain server was never contacted
}

void TestUpdate::plainHttpRefused_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<Outcome>("outcome");
    QTest::newRow("robustness: a plain-http probe") << "SORVANE_PROBE_URL" << Outcome::NotConnected;
    QTest::newRow("robustness: a plain-http site") << "SORVANE_SITE_BASE_URL" << Outcome::ServerFailed;
}

void TestUpdate::plainHttpRefused()
{
    QFETCH(QString, variable);
    QFETCH(Outcome, outcome);
    QTcpServer plain;
    QVERIFY(plain.listen(QHostAddress::LocalHost, 0));
    // Only the variable under test gets the http address; the other keeps the https one from
    // init(). In the second row the probe therefore succeeds and the site address alone is
    // refused.
    qputenv(variable.toLatin1().constData(),
            QStringLiteral("http://127.0.0.1:%1").arg(plain.serverPort()).toUtf8());
    serve(versionFile("1000001"));
    platform::ScriptedServices scripted;

    const CheckRun run = runCheck(scripted);
    QCOMPARE(run.outcome, outcome);
    // The first check sees connections that the event loop took in during the run, the second
    // those still waiting in the system's queue. Both are needed to show that nobody connected.
    QVERIFY(!plain.hasPendingConnections());
    QVERIFY(!plain.waitForNewConnection(0));
}

void TestUpdate::failureKeepsGoodCopy()
{
    const QByteArray good = versionFile("1000001");
    QVERIFY(writeFile(update::VersionFilePath(), good));
    // The error answer carries a valid version section with dispo=5. If the body were stored in
    // spite of status 500, the comparison below would show it.
    m_server->route(VersionPath, Route{500, "[version]\r\ndispo=5\r\n", {}, false, false});
    platform::ScriptedServices scripted;
    QCOMPARE(runCheck(scripted).outcome, Outcome::ServerFailed);
    QCOMPARE(readFile(update::VersionFilePath()), good);
}

void TestUpdate::plantedLinkIsReplaced()
{
    const QString path = update::VersionFilePath();
    // Confirms that the path lies in the temporary folder before files are planted there.
    QVERIFY(path.startsWith(m_cache.path()));
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("victim.txt"));
    QVERIFY(writeFile(victim, "untouched"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A link can be made only where nothing exists yet; init() has removed the earlier copy.
    QVERIFY(QFile::link(victim, path));

    serve(versionFile("1000000"));
    platform::ScriptedServices scripted;
    QCOMPARE(runCheck(scripted).outcome, Outcome::UpToDate);
    // The download must replace the link itself. Writing through it would have changed the file it
    // points to.
    QCOMPARE(readFile(victim), QByteArray("untouched"));
    QVERIFY(!QFileInfo(path).isSymLink());
    QCOMPARE(readFile(path), versionFile("1000000"));
}

void TestUpdate::secondCheckReplacesCopy()
{
    // One set of scripted services for both checks, as in a session where the user checks twice.
    // The second answer replaces both the stored file and ServVersion.
    platform::ScriptedServices scripted;
    serve(versionFile("999999"));
    QCOMPARE(runCheck(scripted).outcome, Outcome::UpToDate);
    QCOMPARE(readFile(update::VersionFilePath()), versionFile("999999"));
    serve(versionFile("1000002"));
    QCOMPARE(runCheck(scripted).outcome, Outcome::UpdateOffered);
    QCOMPARE(readFile(update::VersionFilePath()), versionFile("1000002"));
    QCOMPARE(update::ServVersion, 1000002);
}

void TestUpdate::unwritableFolder()
{
    // A file where the folder should be: the copy cannot be written.
    const QString folder = QFileInfo(update::VersionFilePath()).absolutePath();
    // The folder must go first, or the file could not take its place.
    QDir(folder).removeRecursively();
    QVERIFY(writeFile(folder, "in the way"));
    serve(versionFile("1000001"));
    platform::ScriptedServices scripted;
    QDialog preferences;
    preferences.setWindowTitle(platform::preferencesCaption());
    preferences.show();

    const CheckRun run = runCheck(scripted);
    // Removed before the comparisons, because a failing one leaves the test at once and the file
    // would then block the folder for the tests that follow.
    QFile::remove(folder);
    QCOMPARE(run.outcome, Outcome::ErrorBox);
    QVERIFY(run.boxText.contains(QDir::toNativeSeparators(update::VersionFilePath())));
    QCOMPARE(scripted.boxes.last().icon, platform::Icon::Error);
    // The error box takes the place of the notice, so no timed wait may follow it.
    QVERIFY(scripted.waits.isEmpty());
    QVERIFY(preferences.isVisible());
}

void TestUpdate::captionVersion()
{
    // No caption: the build's version.
    QCOMPARE(update::GetCaptionVersion(QString()), QStringLiteral(" 1.0.0"));
    // The real main window's caption, as the preferences dialog hands it over.
    QTemporaryDir folder;
    TMain main(folder.path());
    // The version starts right after the "v" and includes the space: " 2.3.4". GetVersionNumber()
    // turns it into 2, 003, 004, so 2003004, and also stores that in ProgVersion.
    main.setWindowTitle(QStringLiteral("Sorvane v 2.3.4"));
    QCOMPARE(update::GetCaptionVersion(main.windowTitle()), QStringLiteral(" 2.3.4"));
    QCOMPARE(update::GetVersionNumber(main.windowTitle()).value_or(-1), 2003004);
    QCOMPARE(update::ProgVersion, 2003004);

    // The same number as the caption's, higher than the build's 1000000. Had the check used the
    // build's version, it would have offered an update.
    serve(versionFile("2003004"));
    platform::ScriptedServices scripted;
    const CheckRun run = runCheck(scripted, {&main, main.windowTitle()});
    QCOMPARE(run.outcome, Outcome::UpToDate);
    QCOMPARE(run.notice, QStringLiteral("\nCette version  2.3.4 de Sorvane est à jour"));
}

void TestUpdate::captionWithFourParts()
{
    QTemporaryDir folder;
    TMain main(folder.path());
    main.setWindowTitle(QStringLiteral("Sorvane v 1.2.3.4"));
    QVERIFY(!update::GetVersionNumber(main.windowTitle()));
    // dispo is far higher than any version meant here. A caption without a usable number must end
    // in the error box that names it, not count as an old version and lead to an offer.
    serve(versionFile("9000000"));
    platform::ScriptedServices scripted;
    const CheckRun run = runCheck(scripted, {&main, main.windowTitle()});
    QCOMPARE(run.outcome, Outcome::ErrorBox);
    QVERIFY(run.boxText.contains(QStringLiteral("1.2.3.4")));
}

// --- The timed notices ------------------------------------------------------------------------

void TestUpdate::notices_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("ok");
    QTest::addColumn<int>("passes");
    QTest::addColumn<int>("ms");
    QTest::addColumn<QColor>("colour"); // invalid: the standard window-text colour
    QTest::addColumn<bool>("closesPreferences");

    // The OK button is centred with its half pixel dropped: (350 - 75) / 2 is 137.5, so 137, and
    // for the wider notice (360 - 75) / 2 is 142.5, so 142.
    QTest::newRow("not connected") << "notConnected" << NotConnectedText << QSize(350, 127)
                                   << QRect(137, 60, 75, 25) << 501 << 20 << QColor() << false;
    QTest::newRow("up to date") << "upToDate" << UpToDateText << QSize(360, 140) << QRect(142, 70, 75, 25)
                                << 101 << 50 << QColor(0, 0, 0x80) << true;
    QTest::newRow("server failed") << "serverFailed" << ServerFailedText << QSize(350, 127)
                                   << QRect(137, 60, 75, 25) << 501 << 20 << QColor() << false;
}

void TestUpdate::notices()
{
    QFETCH(QString, which);
    QFETCH(QString, text);
    QFETCH(QSize, size);
    QFETCH(QRect, ok);
    QFETCH(int, passes);
    QFETCH(int, ms);
    QFETCH(QColor, colour);
    QFETCH(bool, closesPreferences);

    platform::ScriptedServices scripted;
    QDialog preferences;
    preferences.setWindowTitle(platform::preferencesCaption());
    preferences.show();
    // Set at the very end of the callback. A failed check inside leaves the callback only, and
    // this flag then also shows a wait that never came.
    bool checked = false;
    scripted.onWait = [&](int, int) {
        QWidget *notice = visibleNotice();
        QVERIFY(notice);
        QCOMPARE(notice->windowTitle(), Caption);
        QCOMPARE(notice->size(), size);
        QVERIFY(notice->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(notice->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(notice->windowFlags() & Qt::WindowSystemMenuHint));
        QCOMPARE(noticeText(notice), text);
        const auto *label = notice->findChild<QLabel *>(QStringLiteral("lblNotice"));
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // An invalid colour in the table stands for the palette's own text colour, which depends
        // on the system style and cannot be written as a fixed value.
        const QColor expected = colour.isValid() ? colour : notice->palette().color(QPalette::WindowText);
        QCOMPARE(label->palette().color(QPalette::WindowText), expected);
        const auto *button = notice->findChild<QPushButton *>(QStringLiteral("btnOK"));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("OK"));
        QCOMPARE(button->geometry(), ok);
        QVERIFY(preferences.isVisible()); // closing comes only at the end of the wait
        checked = true;
    };

    // Called directly, without a network check. The empty owner gives no caption, so the
    // up-to-date text shows the build's version 1.0.0.
    if (which == QLatin1String("notConnected"))
        update::ShowNotConnected(nullptr);
    else if (which == QLatin1String("upToDate"))
        update::ShowUpToDate({});
    else
        update::ShowServerFailed(nullptr);

    QVERIFY(checked);
    QCOMPARE(scripted.waits.size(), 1);
    QCOMPARE(scripted.waits.first().passes, passes);
    QCOMPARE(scripted.waits.first().ms, ms);
    QVERIFY(!visibleNotice());
    QCOMPARE(preferences.isVisible(), !closesPreferences);
    QTRY_COMPARE(noticeCount(), 0); // released once the events have been handled
}

void TestUpdate::okHidesEarly_data()
{
    QTest::addColumn<bool>("upToDate");
    QTest::newRow("not connected: the preferences stay") << false;
    QTest::newRow("up to date: the preferences still close at the end") << true;
}

void TestUpdate::okHidesEarly()
{
    QFETCH(bool, upToDate);
    platform::ScriptedServices scripted;
    QDialog preferences;
    preferences.setWindowTitle(platform::preferencesCaption());
    preferences.show();
    bool hidden = false;
    bool preferencesAfterOk = false;
    scripted.onWait = [&](int, int) {
        QWidget *notice = visibleNotice();
        QVERIFY(notice);
        // The click comes in the middle of the wait. Both states are read at once, before the wait
        // ends, to separate what OK does from what the end of the wait does.
        QTest::mouseClick(notice->findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
        hidden = !notice->isVisible();
        preferencesAfterOk = preferences.isVisible();
    };
    if (upToDate)
        update::ShowUpToDate({});
    else
        update::ShowNotConnected(nullptr);
    QVERIFY(hidden);
    QVERIFY(preferencesAfterOk); // OK hides the notice only
    QCOMPARE(preferences.isVisible(), !upToDate);
}

// --- The update dialog ------------------------------------------------------------------------

void TestUpdate::dialogContent_data()
{
    QTest::addColumn<QByteArray>("file"); // "-": no file at all
    QTest::addColumn<QString>("version");
    QTest::addColumn<QStringList>("news");

    QTest::newRow("nominal: all eight lines")
        << versionFile("1000001") << "Sorvane 1.0.1"
        << QStringList{QStringLiteral("Deux"), QStringLiteral("Trois"), QStringLiteral("Quatre"),
                       QStringLiteral("Cinq"), QStringLiteral("Six"),   QStringLiteral("Sept"),
                       QStringLiteral("Huit")};
    QTest::newRow("edge: only the version section")
        << QByteArray("[version]\r\ndispo=1000001\r\n") << "" << QStringList(7, QString());
    // No [version] section here: the dialog shows the [info] lines all the same, and leaves an
    // empty line in the memo for each missing one, so later news keep their place.
    QTest::newRow("edge: some lines missing")
        << QByteArray("[info]\r\nline1=L\r\nline3=Trois\r\nline8=Huit\r\n") << "L"
        << QStringList{QStringLiteral(""), QStringLiteral("Trois"), QStringLiteral(""),    QStringLiteral(""),
                       QStringLiteral(""), QStringLiteral(""),      QStringLiteral("Huit")};
    QTest::newRow("robustness: no local copy") << QByteArray("-") << "" << QStringList(7, QString());
    // Byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so this row
    // tells the two decodings apart; the accented letters alone would not.
    QTest::newRow("robustness: a Windows-1252 copy")
        << QByteArray("[info]\r\nline1=Am\xE9lior\xE9\r\nline2=\x80 1\r\n") << "Amélioré"
        << QStringList{QStringLiteral("€ 1"), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
                       QStringLiteral(""),    QStringLiteral(""), QStringLiteral("")};
}

void TestUpdate::dialogContent()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, version);
    QFETCH(QStringList, news);
    // init() has removed the copy, so skipping the write is enough for the row without a file. The
    // file has to be there before the dialog is built, because the constructor fills the labels
    // from it.
    if (file != "-")
        QVERIFY(writeFile(update::VersionFilePath(), file));

    TUpdateVersion dialog; // as the hidden start-up instance: created, never shown
    QCOMPARE(dialog.lblVersion->text(), version);
    checkMemo(dialog.memoUpdate->toPlainText(), news);
    QVERIFY(!dialog.isVisible());
}

void TestUpdate::startupCopyNotAFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("robustness: a link to an endless device") << "zero";
    QTest::newRow("robustness: a FIFO without a writer") << "fifo";
    QTest::newRow("robustness: a copy past the download's cap") << "large";
    QTest::newRow("robustness: a folder") << "folder";
}

// The hidden dialog built at start-up reads the copy an earlier run left: anything but a small
// regular file counts as no copy, and never hangs or floods the start.
void TestUpdate::startupCopyNotAFile()
{
    QFETCH(QString, kind);
    const QString path = update::VersionFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Runs on an early return from a failed check too. remove() takes the link, FIFO or file and
    // rmdir() the folder; the one that does not fit simply fails.
    const auto removeCopy = qScopeGuard([&] {
        QFile::remove(path);
        QDir().rmdir(path);
    });
    if (kind == QLatin1String("zero")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (kind == QLatin1String("fifo")) {
        // Opening a FIFO for reading normally blocks until a writer comes, so the kind of file has
        // to be known before an ordinary open.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("large")) {
        QByteArray large = versionFile("1000001");
        // Exactly one byte more than the download accepts. The content is otherwise valid, so
        // "Sorvane 1.0.1" would appear in the label if the file were read.
        large += QByteArray(update::networkLimits().maxBytes + 1 - large.size(), ' ');
        QVERIFY(writeFile(path, large));
    } else {
        QVERIFY(QDir().mkdir(path));
    }

    TUpdateVersion dialog;
    QCOMPARE(dialog.lblVersion->text(), QString());
    checkMemo(dialog.memoUpdate->toPlainText(), QStringList(7, QString()));
}

void TestUpdate::cacheFolderNotOurs_data()
{
    QTest::addColumn<bool>("link");
    QTest::newRow("robustness: the folder is a link to another folder") << true;
    QTest::newRow("robustness: the folder belongs to another user") << false;
}

// A cache folder the program did not make for itself is never written into nor chmod-ed: the
// check ends as a server failure.
void TestUpdate::cacheFolderNotOurs()
{
    QFETCH(bool, link);
    const QString folder = QFileInfo(update::VersionFilePath()).absolutePath();
    QDir(folder).removeRecursively();
    QFile::remove(folder);
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    // The real folder that the checks below look at: the one behind the link, or the cache folder
    // itself.
    const QString target = link ? elsewhere.path() : folder;
    // The link is removed first. removeRecursively() on a path that is still a link would empty
    // the folder behind it.
    const auto restore = qScopeGuard([&] {
        QFile::remove(folder);
        QDir(folder).removeRecursively();
    });
    if (link) {
        QVERIFY(QFile::link(elsewhere.path(), folder));
    } else {
        // Changing the owner needs root, so this row is skipped for other users; the guard above
        // still tidies up.
        if (::getuid() != 0)
            QSKIP("only root can give a folder to another user");
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    }
    // Sets the mode explicitly, since the one given at creation depends on the umask and on how
    // the folder was made. The check afterwards expects exactly these bits.
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0755), 0);

    serve(versionFile("1000001"));
    platform::ScriptedServices scripted;
    QDialog preferences;
    preferences.setWindowTitle(platform::preferencesCaption());
    preferences.show();
    const CheckRun run = runCheck(scripted);

    QCOMPARE(run.outcome, Outcome::ServerFailed);
    QVERIFY(preferences.isVisible());
    QVERIFY(!QFile::exists(target + QStringLiteral("/v_sorvane.txt")));
    // The keyword is needed because stat is also the name of a function. The empty braces set all
    // fields to zero.
    struct stat st
    {
    };
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
    // The mask keeps the permission bits and drops those that say it is a folder. Still 0755 means
    // that the program did not tighten a folder it had not made.
    QCOMPARE(st.st_mode & 0777, 0755u);
    QCOMPARE(QFileInfo(folder).isSymLink(), link);
}

void TestUpdate::dialogLayout()
{
    // Set before the dialog is built, as its small grey label shows both numbers.
    update::ProgVersion = 1000000;
    update::ServVersion = 1000001;
    TUpdateVersion dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QCOMPARE(dialog.objectName(), QStringLiteral("UpdateVersion"));
    QCOMPARE(dialog.windowTitle(), Caption);
    QCOMPARE(dialog.size(), QSize(571, 326));
    // Equal minimum and maximum mean that the user cannot resize the dialog, so the fixed
    // positions below hold.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QCOMPARE(dialog.lblTitle->text(), QStringLiteral("Nouvelle version de Sorvane"));
    QCOMPARE(dialog.lblTitle->pos(), QPoint(124, 13));
    QCOMPARE(dialog.lblTitle->height(), 20);
    // The width depends on the installed font: at least 207, and more where the text needs it. It
    // is the one size here that is not compared exactly.
    QVERIFY(dialog.lblTitle->width() >= qMax(207, dialog.lblTitle->sizeHint().width())); // never clipped
    QCOMPARE(dialog.lblVersion->pos(), QPoint(124, 35));
    QCOMPARE(dialog.lblVersion->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
    QCOMPARE(dialog.lblQouiNeuf->text(), QStringLiteral("Quoi de neuf :"));
    QCOMPARE(dialog.lblQouiNeuf->pos(), QPoint(20, 59));
    QCOMPARE(dialog.memoUpdate->geometry(), QRect(16, 76, 539, 206));
    QVERIFY(dialog.memoUpdate->isReadOnly());
    QCOMPARE(dialog.memoUpdate->palette().color(QPalette::Base), QColor(225, 234, 205));
    QCOMPARE(dialog.memoUpdate->palette().color(QPalette::Text), QColor(0, 0, 0x80));
    QCOMPARE(dialog.btnUpdate->text(), QStringLiteral("Je télécharge"));
    QCOMPARE(dialog.btnUpdate->geometry(), QRect(328, 294, 97, 21));
    QCOMPARE(dialog.btnCancelDownload->text(), QStringLiteral("Plus tard..."));
    QCOMPARE(dialog.btnCancelDownload->geometry(), QRect(434, 294, 97, 21));
    // With neither default nor autoDefault on the buttons, Enter has nothing to press;
    // enterDoesNothing() tries it with real keys.
    QVERIFY(!dialog.btnUpdate->isDefault() && !dialog.btnUpdate->autoDefault());
    QVERIFY(!dialog.btnCancelDownload->isDefault() && !dialog.btnCancelDownload->autoDefault());
    QCOMPARE(dialog.lblInfoVersion->text(), QStringLiteral("Progr1000000 - Serv1000001"));
    QCOMPARE(dialog.lblInfoVersion->pos(), QPoint(6, 307));
    QCOMPARE(dialog.lblInfoVersion->palette().color(QPalette::WindowText), QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(dialog.pnlFocus->geometry(), QRect(480, 240, 49, 25));
    // The panel ends at 529 across and 265 down, the memo at 555 and 282, so it lies fully inside.
    // It takes the first focus, which keeps it off both buttons.
    QVERIFY(dialog.memoUpdate->geometry().contains(dialog.pnlFocus->geometry())); // hidden under the memo
    // The casts are there because QCOMPARE wants both sides to be of the same type.
    QCOMPARE(nextTabStop(dialog.memoUpdate), static_cast<QWidget *>(dialog.btnUpdate));
    QCOMPARE(nextTabStop(dialog.btnUpdate), static_cast<QWidget *>(dialog.btnCancelDownload));
    QCOMPARE(nextTabStop(dialog.btnCancelDownload), static_cast<QWidget *>(dialog.pnlFocus));
    QCOMPARE(dialog.focusWidget(), static_cast<QWidget *>(dialog.pnlFocus));
}

void TestUpdate::serverTextIsPlain()
{
    QVERIFY(
        writeFile(update::VersionFilePath(), "[info]\r\nline1=<b>gras</b>\r\nline2=<a href=x>lien</a>\r\n"));
    TUpdateVersion dialog;
    QCOMPARE(dialog.lblVersion->textFormat(), Qt::PlainText);
    QCOMPARE(dialog.lblVersion->text(), QStringLiteral("<b>gras</b>"));
    QCOMPARE(dialog.memoUpdate->toPlainText().split(QLatin1Char('\n')).value(1),
             QStringLiteral("<a href=x>lien</a>"));
}

void TestUpdate::escapeKeepsPreferences_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("focus on the hidden panel") << "pnlFocus";
    QTest::newRow("focus on the memo") << "memoUpdate";
    QTest::newRow("focus on a button") << "btnUpdate";
}

void TestUpdate::escapeKeepsPreferences()
{
    QFETCH(QString, focus);
    platform::ScriptedServices scripted;
    QDialog preferences;
    preferences.setWindowTitle(platform::preferencesCaption());
    preferences.show();
    TUpdateVersion dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The focus names in the table are object names, so they have to match those given in the
    // dialog. The key goes to that widget and must still close the dialog, even from the memo.
    auto *target = dialog.findChild<QWidget *>(focus);
    QVERIFY(target);
    QTest::keyClick(target, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QVERIFY(preferences.isVisible());
    QVERIFY(scripted.opens.isEmpty());
}

void TestUpdate::enterDoesNothing()
{
    platform::ScriptedServices scripted;
    TUpdateVersion dialog;
    dialog.show();
    // Waits for the window to be active, not just exposed: QApplication::focusWidget() is null as
    // long as no window of the program is active.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog.pnlFocus));
    // Return is the main key and Enter the one on the keypad. Qt reports them as two keys, so both
    // are tried.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    QVERIFY(dialog.isVisible());
    QVERIFY(scripted.opens.isEmpty());
}

void TestUpdate::dialogButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("opens");
    QTest::newRow("Je télécharge") << "btnUpdate" << true;
    QTest::newRow("Plus tard...") << "btnCancelDownload" << false;
}

void TestUpdate::dialogButtons()
{
    QFETCH(QString, button);
    QFETCH(bool, opens);
    // This base ends with a slash, unlike the one set in init(). The address opened below has a
    // single slash at the join, so a final slash must not be doubled.
    qputenv("SORVANE_SITE_BASE_URL", "https://maker.example/");
    platform::ScriptedServices scripted;
    QDialog preferences;
    preferences.setWindowTitle(platform::preferencesCaption());
    preferences.show();
    TUpdateVersion dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QTest::mouseClick(dialog.findChild<QPushButton *>(button), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QVERIFY(!preferences.isVisible());
    // The scripted services record the request to open an address instead of starting a browser.
    // Both buttons close the preferences as well; Escape leaves them open.
    QCOMPARE(scripted.opens.size(), opens ? 1 : 0);
    if (opens) {
        QCOMPARE(scripted.opens.first().verb, QStringLiteral("open"));
        QCOMPARE(scripted.opens.first().target, QStringLiteral("https://maker.example/download/sorvane.zip"));
    }
}

// --- The preferences dialog's button ----------------------------------------------------------

void TestUpdate::preferencesButton()
{
    serve(versionFile("1000000"));
    platform::ScriptedServices scripted;
    TPreferences preferences(nullptr);
    bool secondPressIgnored = false;
    scripted.onWait = [&](int, int) {
        // Pressed again while the notice waits: no second check.
        const int before = m_server->hits(VersionPath);
        preferences.btnVerifMaJ->click();
        // The wait is already recorded when this callback runs, so one wait means that the second
        // press started nothing. The button is pressed through click(), which gets past the modal
        // notice.
        secondPressIgnored = m_server->hits(VersionPath) == before && scripted.waits.size() == 1;
        QCOMPARE(noticeText(visibleNotice()), UpToDateText);
        QCOMPARE(visibleNotice()->parentWidget(), static_cast<QWidget *>(&preferences));
    };
    // Has to be prepared before exec(), which blocks. Inside the callback, the click runs the
    // whole check, notice included, before it comes back.
    const auto answer = sorvane::testsupport::whenModal([&](QWidget *modal) {
        QCOMPARE(modal, static_cast<QWidget *>(&preferences));
        // The button sits on this page, and a mouse click needs it to be visible.
        preferences.PageCtrl->setCurrentWidget(preferences.TabSheet3);
        QTest::mouseClick(preferences.btnVerifMaJ, Qt::LeftButton);
    });
    preferences.exec();
    QVERIFY(answer.answered());
    QVERIFY(secondPressIgnored);
    QCOMPARE(m_server->hits(VersionPath), 1);
    QCOMPARE(scripted.waits.size(), 1);
    QVERIFY(!preferences.isVisible()); // closed by the up-to-date notice
}

// The user closes Préférences during a check and opens it again, and keeps it open past the
// download's deadline: the reply that finished meanwhile is still the check's answer.
void TestUpdate::modalDuringDownload()
{
    // A deadline long enough for a loaded machine's handshake; the second dialog outlives it.
    update::networkLimits().downloadTimeoutMs = 3000;
    // The sixth value delays the answer by 100 ms, leaving time to close the first dialog and open
    // the second before the reply arrives.
    m_server->route(VersionPath, Route{200, versionFile("1000000"), {}, false, false, 100});
    platform::ScriptedServices scripted;
    TPreferences first(nullptr);
    TPreferences second(nullptr);
    QElapsedTimer sinceRequest;
    bool secondShown = false;
    bool finishedInside = false;
    m_server->onRequest = [&](const QByteArray &path) {
        if (path != VersionPath)
            return;
        sinceRequest.start();
        // Posted rather than run here: the callback is called from within the server's read(),
        // before the delayed answer is scheduled. Opening the second dialog directly would block
        // there, and the answer would never be sent while it is open.
        QTimer::singleShot(0, &first, [&] {
            first.close();
            // Closed once the reply has come and the deadline has passed, whatever the load.
            const auto secondAnswer = sorvane::testsupport::whenModal([&](QWidget *) {
                // Waits until the answer has been sent and 3500 ms have passed, which is beyond
                // the 3000 ms deadline. Events are handled meanwhile, so the reply can arrive
                // while the dialog is open.
                QTRY_VERIFY_WITH_TIMEOUT(m_server->answered(VersionPath) && sinceRequest.elapsed() > 3500,
                                         30000);
                // The check waits further down the call stack and cannot go on before this dialog
                // closes, so it must still count as running here, reply or not.
                finishedInside = update::UpdateCheckRunning();
            });
            secondShown = true;
            second.exec();
        });
    };
    QString notice;
    scripted.onWait = [&](int, int) { notice = noticeText(visibleNotice()); };
    const auto answer = sorvane::testsupport::whenModal([&](QWidget *) {
        first.PageCtrl->setCurrentWidget(first.TabSheet3);
        QTest::mouseClick(first.btnVerifMaJ, Qt::LeftButton);
    });
    first.exec();
    // The callback refers to local variables of this test, so it is taken off before they go.
    m_server->onRequest = nullptr;

    QVERIFY(answer.answered());
    QVERIFY(secondShown);
    QVERIFY(finishedInside);
    QCOMPARE(notice, UpToDateText);
    QCOMPARE(update::ServVersion, 1000000);
    QCOMPARE(readFile(update::VersionFilePath()), versionFile("1000000"));
}

void TestUpdate::quitDuringCheck_data()
{
    QTest::addColumn<QByteArray>("quitAt");
    QTest::newRow("robustness: quit during the probe") << ProbePath;
    QTest::newRow("robustness: quit during the download") << VersionPath;
    QTest::newRow("robustness: quit while the notice waits") << QByteArray("notice");
}

// Quitting during a check drops it silently: no notice after the windows have gone, and the
// real wait of a notice ends with the application.
void TestUpdate::quitDuringCheck()
{
    QFETCH(QByteArray, quitAt);
    // Longer than the 50 ms before quitting plus the 2000 ms of the later timer. A check that
    // merely waits for its deadline would still be running at that moment and be caught.
    update::networkLimits().probeTimeoutMs = 3000;
    update::networkLimits().downloadTimeoutMs = 3000;
    // For the notice row the check has to get through to the up-to-date notice. In the other rows
    // the path never answers, so the quit surely comes while the request is pending.
    if (quitAt == "notice")
        serve(versionFile("1000000"));
    else
        m_server->route(quitAt, Route{200, {}, {}, true, false});

    QWidget main;
    main.setWindowTitle(QStringLiteral("Sorvane v 1.0.0"));
    main.show();
    // Once the application has quit, no event is handled any more: a check still running two
    // seconds later would be a wait that outlives the windows.
    bool runningLater = false;
    QTimer later;
    later.setSingleShot(true);
    QObject::connect(&later, &QTimer::timeout, [&] { runningLater = update::UpdateCheckRunning(); });
    // The timer starts before the window closes, so it covers the whole shutdown. If the event
    // loop ends as it should, the timer never fires and runningLater stays false.
    const auto quit = [&main, &later] {
        later.start(2000);
        main.close();
        QCoreApplication::quit();
    };
    int noticesSeenAfterQuit = 0;
    bool quitting = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // In the rows that quit during a request no notice may come up at all, so any sighting
        // counts.
        if (visibleNotice() && quitAt != "notice")
            ++noticesSeenAfterQuit;
        // The timer ticks every 5 ms but the quit comes 50 ms later; the flag keeps the following
        // ticks from asking for it again.
        if (quitAt == "notice" && visibleNotice() && !quitting) {
            quitting = true;
            QTimer::singleShot(50, &main, quit);
        }
    });
    watch.start(5);
    m_server->onRequest = [&](const QByteArray &path) {
        if (path == quitAt)
            QTimer::singleShot(50, &main, quit);
    };
    // Never hangs the test, whatever happens.
    QTimer safety;
    // If the quit does not work, this ends the loop after 30 seconds with code 1. A single-shot
    // timer is inactive once it has fired, so both the code and isActive() show it below.
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    safety.start(30000);

    // The real services: a notice would really wait, and an error would really show.
    QTimer::singleShot(0, &main, [&main] { update::StartUpdateCheck({&main, main.windowTitle()}); });
    // The check was posted with a zero timer because it must start inside this loop: quit() has no
    // effect before exec() is running. When exec() returns, the check has to be over too, since it
    // ran on top of the loop.
    const int code = QApplication::exec();
    m_server->onRequest = nullptr;

    QCOMPARE(code, 0);
    QVERIFY(safety.isActive());
    QVERIFY(!update::UpdateCheckRunning());
    QCOMPARE(noticesSeenAfterQuit, 0);
    QVERIFY(!runningLater);
    QVERIFY(!visibleNotice());
    if (quitAt != "notice")
        QVERIFY(!QFile::exists(update::VersionFilePath()));
}

// Provides main() with a QApplication, which the widgets need. The moc file is included because
// the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestUpdate)
#include "tst_update.moc"
