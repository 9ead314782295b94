#include "update/UpdateCheck.h"

#include "platform/Captions.h"
#include "platform/SafeFile.h"
#include "platform/Services.h"
#include "platform/SiteAddress.h"
#include "text/AnsiText.h"
#include "update/UpdateDialog.h"
#include "widgets/FramedPlacement.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QUrl>

#include <memory>

#include <unistd.h>

#ifndef SORVANE_VERSION
#define SORVANE_VERSION "1.0.0"
#endif

namespace sorvane::update {

qint32 ServVersion = 0;
qint32 ProgVersion = 0;

namespace {

const QString VersionFileName = QStringLiteral("v_sorvane.txt");
const QString ErrorTitle = QStringLiteral("Mise à jour");

bool g_checkRunning = false;
bool g_busyCursor = false;

void busyCursor()
{
    if (!g_busyCursor) {
        g_busyCursor = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

void normalCursor()
{
    if (g_busyCursor) {
        g_busyCursor = false;
        QApplication::restoreOverrideCursor();
    }
}

// Over a modal dialog, only it and its own child windows take clicks.
QWidget *boxOwner(QWidget *owner)
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return owner;
}

void showError(QWidget *owner, const QString &text)
{
    platform::services().messageBox(boxOwner(owner), text, ErrorTitle, platform::Icon::Error,
                                    platform::Buttons::Ok);
}

QString readFailureText(platform::ReadFailure failure)
{
    switch (failure) {
    case platform::ReadFailure::Missing:
        return QStringLiteral("le fichier est absent.");
    case platform::ReadFailure::NotRegular:
        return QStringLiteral("ce n'est pas un fichier ordinaire.");
    case platform::ReadFailure::TooLarge:
        return QStringLiteral("le fichier est trop grand.");
    case platform::ReadFailure::Unreadable:
        break;
    }
    return QStringLiteral("le fichier n'a pu être lu.");
}

bool isHttps(const QUrl &url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

// The system's proxy settings for this program's requests only, as a browser would use them.
class SystemProxies : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        return QNetworkProxyFactory::systemProxyForQuery(query);
    }
};

enum class Read
{
    StatusOnly,
    Body
};

struct Answer
{
    bool answered = false; // an HTTP answer came back, whatever its status
    bool complete = false; // a 2xx answer, whole, within the cap
    QByteArray body;
};

// Set when the application quits during a check: the rest of the check is dropped silently.
bool g_cancelled = false;

// One GET over verified HTTPS. The event loop runs meanwhile, so the windows keep painting and
// timers keep ticking; the deadline covers the whole exchange, not only silences.
Answer fetch(const QUrl &url, const QByteArray &agent, int timeoutMs, Read read)
{
    Answer answer;
    if (!isHttps(url))
        return answer;

    QNetworkAccessManager manager;
    manager.setProxyFactory(new SystemProxies);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, agent);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // The probe only needs an answer, so it follows nothing; the download follows HTTPS only.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         read == Read::Body ? QNetworkRequest::NoLessSafeRedirectPolicy
                                            : QNetworkRequest::ManualRedirectPolicy);
    request.setMaximumRedirectsAllowed(networkLimits().maxRedirects);

    const qint64 cap = networkLimits().maxBytes;
    bool timedOut = false;
    bool tooLarge = false;
    // Deleted before the flags its handlers write, and before the manager.
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);

    // A modal window opened meanwhile runs its own loop inside ours, so ours may return long after
    // the reply has finished: the deadline stops with the reply, and is judged on the reply alone.
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, [&] {
        deadline.stop();
        loop.quit();
    });
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), [&] {
        if (reply->isFinished())
            return;
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::redirected, reply.get(), [&] { answer.body.clear(); });
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [&] {
        if (!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            return;
        if (read == Read::StatusOnly) {
            answer.answered = true;
            reply->abort();
            return;
        }
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > cap) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] {
        answer.body += reply->read(cap + 1 - answer.body.size());
        if (answer.body.size() > cap) {
            tooLarge = true;
            reply->abort();
        }
    });

    deadline.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec();
    deadline.stop();
    // Only the application's exit ends the loop before the reply or the deadline did.
    if (!reply->isFinished() && !timedOut) {
        g_cancelled = true;
        reply->abort();
        return answer;
    }

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (read == Read::StatusOnly) {
        answer.answered = answer.answered || (!timedOut && status.isValid());
        return answer;
    }
    if (reply->isOpen())
        answer.body += reply->read(cap + 1 - answer.body.size());
    const int code = status.toInt();
    answer.answered = status.isValid();
    answer.complete = !timedOut && !tooLarge && answer.body.size() <= cap &&
                      reply->error() == QNetworkReply::NoError && code >= 200 && code < 300;
    if (!answer.complete)
        answer.body.clear();
    return answer;
}

// The timed notice: an information text over an OK button, topmost, without a close box.
struct Notice
{
    QString text;
    QColor textColour; // invalid: the standard window-text colour
    int width = 0;
    int height = 0;
    int okTop = 0;
    int passes = 0;
    int passMs = 0;
    bool closesPreferences = false;
};

void showNotice(QWidget *owner, const Notice &notice)
{
    QWidget *parent = boxOwner(owner);
    QPointer<QWidget> window = new QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                       Qt::WindowStaysOnTopHint);
    window->setObjectName(QStringLiteral("UpdateNotice"));
    window->setWindowTitle(platform::updateServiceCaption());
    window->setFixedSize(notice.width, notice.height);

    auto *icon = new QLabel(window);
    icon->setObjectName(QStringLiteral("imgNotice"));
    icon->setPixmap(window->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    icon->setGeometry(16, 14, 32, 32);

    auto *label = new QLabel(window);
    label->setObjectName(QStringLiteral("lblNotice"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setText(text::withCrLf(notice.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    label->setGeometry(60, 12, notice.width - 72, notice.okTop - 16);
    if (notice.textColour.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, notice.textColour);
        label->setPalette(palette);
        // A fixed text colour takes the light button face behind it, whatever the palette.
        QPalette back = window->palette();
        back.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
        window->setPalette(back);
        window->setAutoFillBackground(true);
    }

    auto *ok = new QPushButton(QStringLiteral("OK"), window);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setGeometry((notice.width - 75) / 2, notice.okTop, 75, 25);
    // The same request as the preferences dialog's hidden QuitViaPreferences button.
    QObject::connect(ok, &QPushButton::clicked, ok,
                     [] { platform::services().closeWindowByCaption(platform::updateServiceCaption()); });

    // Centred by its outer size.
    widgets::placeWhenFramed(window);

    // Whatever ends the wait, the notice goes, and the up-to-date one takes the preferences along.
    const auto finish = qScopeGuard([&] {
        if (window)
            window->hide();
        if (notice.closesPreferences)
            platform::services().closeWindowByCaption(platform::preferencesCaption());
        if (window)
            window->deleteLater();
    });

    window->show();
    QCoreApplication::processEvents();
    // OK only hides the notice: the wait runs to its end.
    platform::services().responsiveWait(notice.passes, notice.passMs);
}

} // namespace

NetworkLimits &networkLimits()
{
    static NetworkLimits limits;
    return limits;
}

QString SiteBaseUrl()
{
    return platform::siteBaseUrl();
}

QString ProbeUrl()
{
    return platform::probeUrl();
}

bool UpdateCheckRunning()
{
    return g_checkRunning;
}

void StartUpdateCheck(const CheckOwner &owner)
{
    // The notices let the event loop run, so the button can be pressed again meanwhile.
    if (g_checkRunning)
        return;
    g_checkRunning = true;
    g_cancelled = false;
    const auto done = qScopeGuard([] {
        normalCursor();
        g_checkRunning = false;
    });

    busyCursor();
    const bool connected = InternetConnected();
    if (g_cancelled)
        return;
    if (!connected) {
        normalCursor();
        ShowNotConnected(owner.window);
        return;
    }
    CheckVersion(owner);
}

bool InternetConnected()
{
    QUrl url(ProbeUrl());
    // An address without a path still names the site's home page.
    if (url.path().isEmpty())
        url.setPath(QStringLiteral("/"));
    return fetch(url, QByteArrayLiteral("InetURL:/1.0"), networkLimits().probeTimeoutMs, Read::StatusOnly)
        .answered;
}

DownloadResult DownloadFile(const QString &url, const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!platform::ensurePrivateFolder(folder)) {
        // A link or someone else's folder in its place is left alone, and no copy is kept:
        // the check ends as if the server had failed.
        const QFileInfo info(folder);
        if (info.isSymLink() || (info.isDir() && info.ownerId() != ::getuid()))
            return {DownloadResult::Outcome::ServerFailed, {}};
        return {DownloadResult::Outcome::LocalError,
                QStringLiteral("Le dossier %1 n'a pu être créé.").arg(QDir::toNativeSeparators(folder))};
    }

    const QByteArray agent = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
    const Answer answer = fetch(QUrl(url), agent, networkLimits().downloadTimeoutMs, Read::Body);
    if (!answer.complete)
        return {DownloadResult::Outcome::ServerFailed, {}};

    // QSaveFile would write through a link; the link itself is replaced instead.
    if (QFileInfo(path).isSymLink() && !QFile::remove(path))
        return {DownloadResult::Outcome::LocalError,
                QStringLiteral("Le lien %1 n'a pu être remplacé.").arg(path)};

    if (const std::optional<platform::SaveFailure> failure = platform::saveFile(path, answer.body))
        return {DownloadResult::Outcome::LocalError, failure->text};
    return {DownloadResult::Outcome::Saved, {}};
}

void CheckVersion(const CheckOwner &owner)
{
    const QString url = SiteBaseUrl() + QStringLiteral("/version/") + VersionFileName;
    const QString path = VersionFilePath();

    const DownloadResult download = DownloadFile(url, path);
    if (g_cancelled)
        return;
    if (download.outcome == DownloadResult::Outcome::LocalError) {
        normalCursor();
        showError(owner.window, QStringLiteral("Impossible d'écrire le fichier %1 :\r\n%2")
                      .arg(QDir::toNativeSeparators(path), download.error));
        return;
    }
    if (download.outcome == DownloadResult::Outcome::ServerFailed) {
        normalCursor();
        ShowServerFailed(owner.window);
        return;
    }

    const platform::ReadResult read = platform::readRegularFile(path, networkLimits().maxBytes);
    if (!read.bytes) {
        normalCursor();
        showError(owner.window, QStringLiteral("Impossible de lire le fichier %1 :\r\n%2")
                      .arg(QDir::toNativeSeparators(path), readFailureText(read.failure)));
        return;
    }
    const VersionFile versionFile(text::decode(*read.bytes).text);
    // An answer without a "version" section is an error page, not a statement about versions.
    if (!versionFile.hasSection(u"version")) {
        normalCursor();
        ShowServerFailed(owner.window);
        return;
    }
    ServVersion = versionFile.dispo();

    if (!GetVersionNumber(owner.caption)) {
        normalCursor();
        showError(owner.window,
                  QStringLiteral("La version « %1 » du titre de la fenêtre principale n'est pas un numéro de "
                                 "version.")
                      .arg(GetCaptionVersion(owner.caption).trimmed()));
        return;
    }

    if (ServVersion > ProgVersion) {
        ShowUpdateDialog(owner.window);
    } else {
        normalCursor();
        ShowUpToDate(owner);
    }
}

QString GetTempDir()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString VersionFilePath()
{
    return GetTempDir() + VersionFileName;
}

QString GetCaptionVersion(const QString &ownerCaption)
{
    QString caption = ownerCaption.isEmpty() ? QStringLiteral("Sorvane v " SORVANE_VERSION) : ownerCaption;
    const QString name = QStringLiteral("Sorvane v");
    const qsizetype at = caption.indexOf(name, 0, Qt::CaseSensitive);
    if (at >= 0)
        caption.remove(at, name.size());
    return caption;
}

std::optional<qint32> GetVersionNumber(const QString &caption)
{
    const std::optional<qint32> number = versionNumber(GetCaptionVersion(caption));
    if (number)
        ProgVersion = *number;
    return number;
}

void ShowNotConnected(QWidget *owner)
{
    showNotice(owner, {QStringLiteral("Cette machine n'est pas connectée à Internet"), QColor(), 350, 127, 60,
                       501, 20, false});
}

void ShowUpToDate(const CheckOwner &owner)
{
    showNotice(owner.window, {QStringLiteral("\r\nCette version ") + GetCaptionVersion(owner.caption) +
                                  QStringLiteral(" de Sorvane est à jour"),
                              QColor(0x00, 0x00, 0x80), 360, 140, 70, 101, 50, true});
}

void ShowServerFailed(QWidget *owner)
{
    showNotice(owner,
               {QStringLiteral("Le serveur de mise à jour n'a pas pu être joint ou n'a donné aucune version"),
                QColor(), 350, 127, 60, 501, 20, false});
}

void ShowUpdateDialog(QWidget *owner)
{
    const std::unique_ptr<TUpdateVersion> dialog = std::make_unique<TUpdateVersion>(owner);
    normalCursor();
    dialog->exec();
    normalCursor();
}

} // namespace sorvane::update
