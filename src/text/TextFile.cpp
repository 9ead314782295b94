#include "text/TextFile.h"

#include "text/AnsiText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace sorvane::text {

namespace {

void setReason(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
}

QString readReason(const QFileInfo &info, QFileDevice::FileError error)
{
    if (!info.exists())
        return QStringLiteral("Le fichier est introuvable.");
    if (info.isDir())
        return QStringLiteral("C'est un dossier, pas un fichier.");
    if (!info.isReadable() || error == QFileDevice::PermissionsError)
        return QStringLiteral("Vous n'avez pas le droit de lire ce fichier.");
    switch (error) {
    case QFileDevice::ReadError:
        return QStringLiteral("La lecture du disque a échoué.");
    case QFileDevice::ResourceError:
        return QStringLiteral("Le système manque de ressources (mémoire ou fichiers ouverts).");
    default:
        return QStringLiteral("Le système refuse de l'ouvrir.");
    }
}

QString writeReason(const QFileInfo &info, QFileDevice::FileError error)
{
    if (info.isDir())
        return QStringLiteral("Un dossier porte déjà ce nom.");
    if (!info.dir().exists())
        return QStringLiteral("Le dossier n'existe pas.");
    if (info.exists() && !info.isWritable())
        return QStringLiteral("Le fichier est protégé contre l'écriture.");
    switch (error) {
    case QFileDevice::WriteError:
    case QFileDevice::ResizeError:
        return QStringLiteral("L'écriture a échoué : le disque est peut-être plein, ou le fichier trop "
                              "grand pour lui.");
    case QFileDevice::ResourceError:
        return QStringLiteral("Le système manque de ressources (mémoire ou fichiers ouverts).");
    case QFileDevice::RenameError:
        return QStringLiteral("Le fichier existant n'a pas pu être remplacé.");
    default:
        return QStringLiteral("Vous n'avez pas le droit d'écrire dans ce dossier.");
    }
}

} // namespace

std::optional<QString> readTextFile(const QString &path, QString *reason)
{
    const QFileInfo info(path);
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        setReason(reason, readReason(info, file.error()));
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        setReason(reason, readReason(info, file.error()));
        return std::nullopt;
    }
    file.close();
    QString text = decode(bytes).text;
    // The bytes go before the caller builds anything from the text: a large file then never
    // holds its bytes, its text and a document at once.
    bytes = QByteArray();
    return text;
}

bool writeTextFile(const QString &path, QStringView text, QString *reason)
{
    const QFileInfo info(path);
    // A save file would rename over a folder's name or a protected file: refuse them first.
    if (info.isDir() || !info.dir().exists() || (info.exists() && !info.isWritable())) {
        setReason(reason, writeReason(info, QFileDevice::OpenError));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setReason(reason, writeReason(info, file.error()));
        return false;
    }
    const QByteArray bytes = encode(text, encodingFor(text, Encoding::Windows1252));
    // commit() does not report a failed flush of buffered bytes, and would then rename a
    // truncated copy over the file: flush first.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QFileDevice::FileError error = file.error();
        file.cancelWriting();
        setReason(reason, writeReason(info, error == QFileDevice::NoError ? QFileDevice::WriteError : error));
        return false;
    }
    if (!file.commit()) {
        setReason(reason, writeReason(info, file.error()));
        return false;
    }
    return true;
}

} // namespace sorvane::text
