#include "platform/ShellTarget.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QSet>
#include <QUrlQuery>

namespace sorvane::platform {

namespace {


// Names that some desktop runs as a program rather than opening as a document, whatever
// their permission bits say (an emulator may run Windows programs, a launcher runs its command).
bool namesProgram(const QFileInfo &file)
{
    static const QSet<QString> suffixes = {
        QStringLiteral("exe"),      QStringLiteral("com"),         QStringLiteral("bat"),
        QStringLiteral("cmd"),      QStringLiteral("scr"),         QStringLiteral("pif"),
        QStringLiteral("msi"),      QStringLiteral("msp"),         QStringLiteral("lnk"),
        QStringLiteral("ps1"),      QStringLiteral("psm1"),        QStringLiteral("vbs"),
        QStringLiteral("vbe"),      QStringLiteral("js"),          QStringLiteral("jse"),
        QStringLiteral("wsf"),      QStringLiteral("wsh"),         QStringLiteral("hta"),
        QStringLiteral("cpl"),      QStringLiteral("jar"),         QStringLiteral("desktop"),
        QStringLiteral("sh"),       QStringLiteral("bash"),        QStringLiteral("zsh"),
        QStringLiteral("csh"),      QStringLiteral("run"),         QStringLiteral("bin"),
        QStringLiteral("appimage"), QStringLiteral("command"),     QStringLiteral("app"),
        QStringLiteral("py"),       QStringLiteral("pl"),          QStringLiteral("rb"),
        QStringLiteral("reg"),      QStringLiteral("inf"),         QStringLiteral("scf"),
        QStringLiteral("url"),      QStringLiteral("application"), QStringLiteral("gadget")};
    if (suffixes.contains(file.suffix().toLower()))
        return true;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
    for (const char *program :
         {"application/x-executable", "application/x-sharedlib", "application/x-shellscript",
          "application/x-desktop", "application/x-ms-dos-executable", "application/x-msdownload",
          "application/vnd.microsoft.portable-executable"}) {
        if (type.inherits(QString::fromLatin1(program)))
            return true;
    }
    return false;
}

// A mail link keeps only the header fields a message needs: some mail programs take a field
// such as "attach" and would send one of the user's files.
QUrl mailLink(QUrl url)
{
    static const QSet<QString> fields = {QStringLiteral("to"), QStringLiteral("cc"), QStringLiteral("bcc"),
                                         QStringLiteral("subject"), QStringLiteral("body")};
    QStringList kept;
    const QList<std::pair<QString, QString>> items = QUrlQuery(url).queryItems(QUrl::FullyEncoded);
    for (const auto &[name, value] : items) {
        if (fields.contains(QUrl::fromPercentEncoding(name.toUtf8()).toLower()))
            kept << name + QLatin1Char('=') + value;
    }
    url.setQuery(kept.isEmpty() ? QString() : kept.join(QLatin1Char('&')));
    url.setFragment(QString());
    return url.isValid() ? url : QUrl();
}

QUrl localDocument(const QString &path)
{
    const QFileInfo file(path);
    if (!file.isFile() || file.isExecutable() || namesProgram(file))
        return {};
    return QUrl::fromLocalFile(file.absoluteFilePath());
}

} // namespace

QUrl openableUrl(const QString &target, const QString &folder)
{
    const QString text = target.trimmed();
    if (text.isEmpty() || text.size() > kLongestOpenable)
        return {};
    // A path, absolute or naming a file of the folder, is a local document or nothing.
    if (QDir::isAbsolutePath(text))
        return localDocument(text);
    if (const QFileInfo beside(QDir(folder), text); !text.contains(QLatin1Char(':')) && beside.exists())
        return localDocument(beside.absoluteFilePath());

    const QUrl url = QUrl::fromUserInput(text, folder);
    if (!url.isValid())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"))
        return url.host().isEmpty() ? QUrl() : url;
    if (scheme == QStringLiteral("mailto"))
        return mailLink(url);
    if (scheme == QStringLiteral("file") && url.host().isEmpty())
        return localDocument(url.toLocalFile());
    return {};
}

} // namespace sorvane::platform
