/*
 * Reads whole files, prepares private folders and saves files on POSIX calls and QSaveFile, giving
 * each failure back as a value. Reading opens first and then judges the descriptor, while the
 * folder check works on the path and looks at links before it changes a mode. The failure text and
 * the descriptor writer meet in errno, which has to be passed on before another call overwrites
 * it.
 */
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvane::platform {

ReadResult readRegularFile(const QString &path, qint64 maxBytes, Links links)
{
    ReadResult result;
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for ever.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY |
                                                  (links == Links::Refuse ? O_NOFOLLOW : 0));
    if (fd < 0) {
        // A file standing where a parent folder should be (ENOTDIR) counts as missing. ELOOP comes
        // from a refused link, or from links that go round in a circle when they are followed.
        result.failure = errno == ENOENT || errno == ENOTDIR ? ReadFailure::Missing
                         : errno == ELOOP                    ? ReadFailure::NotRegular
                                                             : ReadFailure::Unreadable;
        return result;
    }
    struct stat st
    {
    };
    // Asked of the descriptor, not the path, so the answer is about the very file being read even
    // if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        result.failure = ReadFailure::Unreadable;
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        result.failure = ReadFailure::NotRegular;
        return result;
    }
    if (st.st_size > maxBytes) {
        ::close(fd);
        result.failure = ReadFailure::TooLarge;
        return result;
    }
    QByteArray bytes;
    // Reserved only after the limit check, so the claimed size cannot ask for more than maxBytes.
    // It is just a hint: the loop reads until the end of the file.
    bytes.reserve(qsizetype(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            result.failure = ReadFailure::Unreadable;
            return result;
        }
        if (got == 0)
            break;
        // The file may have grown since fstat: the limit holds on what is read.
        if (bytes.size() + got > maxBytes) {
            ::close(fd);
            result.failure = ReadFailure::TooLarge;
            return result;
        }
        bytes.append(buffer, got);
    }
    ::close(fd);
    // Set only here, so an empty file gives an empty array and not an absent one; failure then
    // keeps its initial Missing and means nothing.
    result.bytes = std::move(bytes);
    return result;
}

QString privateFolderProblem(const QString &path)
{
    if (path.isEmpty())
        return QStringLiteral("aucun dossier n'est défini");
    const QByteArray native = QFile::encodeName(path);
    struct stat st
    {
    };
    if (::lstat(native.constData(), &st) != 0) {
        // Only a path that does not exist leads to creation.
        if (errno != ENOENT)
            return QStringLiteral("le dossier est inaccessible");
        // The parents are ordinary folders of the user's (~/.cache, ~/.local/share).
        const QString parent = QDir::cleanPath(path + QStringLiteral("/.."));
        // The last folder is made by mkdir so that it starts at 0700 at most. EEXIST is accepted
        // because another process may have just made it; the second lstat fills st, so the checks
        // below judge that folder too.
        if (!QDir().mkpath(parent) || (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) ||
            ::lstat(native.constData(), &st) != 0)
            return QStringLiteral("le dossier ne peut pas être créé");
    }
    // A link, a file, or a folder someone else made is never used, and never chmod-ed.
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("le dossier est un lien symbolique");
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("ce n'est pas un dossier");
    if (st.st_uid != ::getuid())
        return QStringLiteral("le dossier appartient à un autre utilisateur");
    // chmod follows links, so it must stay after the link and owner checks. A folder at 0755 is
    // narrowed to 0700; one at 0700 is not touched.
    if ((st.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        return QStringLiteral("le dossier ne peut pas être rendu privé");
    if (::access(native.constData(), W_OK | X_OK) != 0)
        return QStringLiteral("le dossier n'est pas accessible en écriture");
    return {};
}

bool ensurePrivateFolder(const QString &path)
{
    // Asking has effects: the call may create the folder or change its mode.
    return privateFolderProblem(path).isEmpty();
}

std::optional<SaveFailure> saveFile(const QString &path, QByteArrayView bytes, InPlace inPlace,
                                    QFileDevice::Permissions permissions)
{
    // Until commit() the bytes go to a temporary file, which the destructor discards on an early
    // return.
    QSaveFile file(path);
    file.setDirectWriteFallback(inPlace == InPlace::WhenFolderRefuses);
    if (!file.open(QIODevice::WriteOnly))
        return SaveFailure{file.error(), file.errorString()};
    // Set on the new copy before any byte goes in: the file is never readable by others.
    if (permissions && !file.setPermissions(permissions)) {
        // Copied before cancelWriting(), which puts an error of its own in the file object.
        SaveFailure failure{file.error() == QFileDevice::NoError ? QFileDevice::PermissionsError
                                                                 : file.error(),
                            file.errorString()};
        file.cancelWriting();
        return failure;
    }
    // commit() does not report a failed flush of buffered bytes, and would then rename a
    // truncated copy over the file: flush first.
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush()) {
        const QFileDevice::FileError error = file.error();
        SaveFailure failure{error == QFileDevice::NoError ? QFileDevice::WriteError : error,
                            file.errorString()};
        file.cancelWriting();
        return failure;
    }
    if (!file.commit())
        return SaveFailure{file.error(), file.errorString()};
    return std::nullopt;
}

QString writeFailureText(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("le disque est plein");
    case EDQUOT:
        return QStringLiteral("le quota de disque est atteint");
    case EFBIG:
        return QStringLiteral("le fichier dépasse la taille permise");
    case EROFS:
        return QStringLiteral("le disque est en lecture seule");
    case EACCES:
    case EPERM:
        return QStringLiteral("le dossier n'est pas accessible en écriture");
    case EIO:
        return QStringLiteral("le disque signale une erreur de lecture ou d'écriture");
    default:
        return QStringLiteral("l'écriture a échoué (erreur %1)").arg(error);
    }
}

// For 10 bytes of which the first write takes 4, the next starts at offset 4 with 6 left. Empty
// input succeeds without a write. After false, part of the bytes may already be in the file; the
// descriptor stays open for the caller.
bool writeAll(int fd, QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = ENOSPC; // nothing more goes in
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace sorvane::platform
