#include "text/TextFile.h"

#include "text/AnsiText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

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

bool hasNonAscii(const QByteArray &bytes)
{
    for (char b : bytes) {
        if (static_cast<unsigned char>(b) >= 0x80)
            return true;
    }
    return false;
}

// The first few characters the encoding cannot hold, quoted, for the refusal.
QString charactersOutside(QStringView text, Encoding encoding)
{
    QStringList shown;
    if (encoding == Encoding::Windows1252) {
        for (qsizetype i = 0; i < text.size() && shown.size() < 5; ++i) {
            qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString c = text.mid(i, n).toString();
            if (!fitsWindows1252(c) && !shown.contains(QLatin1Char('"') + c + QLatin1Char('"')))
                shown << QLatin1Char('"') + c + QLatin1Char('"');
            i += n - 1;
        }
    }
    if (shown.isEmpty())
        return QStringLiteral("des caractères qui se liraient autrement");
    return shown.join(QStringLiteral(", "));
}

bool writeBytes(const QString &path, const QByteArray &bytes, QString *reason);

} // namespace

std::optional<QString> readTextFile(const QString &path, QString *reason, FileFormat *format)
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
    if (format)
        *format = formatOf(bytes);
    QString text = decode(bytes).text;
    // The bytes go before the caller builds anything from the text: a large file then never
    // holds its bytes, its text and a document at once.
    bytes = QByteArray();
    return text;
}

bool writeTextFile(const QString &path, QStringView text, QString *reason)
{
    return writeBytes(path, encode(text, encodingFor(text, Encoding::Windows1252)), reason);
}

bool writeTextFile(const QString &path, QStringView text, const FileFormat &format, QString *reason)
{
    return writeBytes(path, encodeFile(text, format), reason);
}

bool appendTextFile(const QString &path, QStringView text, QString *reason)
{
    const QFileInfo info(path);
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        setReason(reason, readReason(info, file.error()));
        return false;
    }
    const QByteArray old = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        setReason(reason, readReason(info, file.error()));
        return false;
    }
    file.close();
    const FileFormat format = formatOf(old);
    const QString oldText = decode(old).text;
    const bool endsWithBreak = old.isEmpty() || old.endsWith('\n') || old.endsWith('\r');
    const QString added = (endsWithBreak ? QString() : QStringLiteral("\r\n")) + text.toString();
    // A file of ASCII alone reads as Windows-1252 but is UTF-8 just as well.
    QList<Encoding> candidates{format.encoding == Encoding::Utf8WithBom ? Encoding::Utf8 : format.encoding};
    if (format.encoding == Encoding::Windows1252 && !hasNonAscii(old))
        candidates.append(Encoding::Utf8);
    for (const Encoding encoding : candidates) {
        const QByteArray bytes = old + encodeFile(added, {encoding, format.breaks});
        // Never a file of two encodings: it must read back as the old text and the new.
        if (withCrLf(decode(bytes).text) == withCrLf(oldText + added))
            return writeBytes(path, bytes, reason);
    }
    setReason(reason, QStringLiteral("Le fichier est enregistré en %1, qui ne peut pas représenter "
                                     "certains caractères du texte (%2) : ajoutez-le plutôt à un "
                                     "nouveau fichier.")
                          .arg(format.encoding == Encoding::Windows1252 ? QStringLiteral("Windows-1252")
                                                                        : QStringLiteral("UTF-8"),
                               charactersOutside(text, format.encoding)));
    return false;
}

namespace {

bool writeBytes(const QString &path, const QByteArray &bytes, QString *reason)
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

} // namespace

} // namespace sorvane::text
