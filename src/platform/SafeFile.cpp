#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>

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
        result.failure = errno == ENOENT || errno == ENOTDIR ? ReadFailure::Missing
                         : errno == ELOOP                    ? ReadFailure::NotRegular
                                                             : ReadFailure::Unreadable;
        return result;
    }
    struct stat st
    {
    };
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
    result.bytes = std::move(bytes);
    return result;
}

bool ensurePrivateFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QByteArray native = QFile::encodeName(path);
    struct stat st
    {
    };
    if (::lstat(native.constData(), &st) != 0) {
        if (errno != ENOENT)
            return false;
        // The parents are ordinary folders of the user's (~/.cache, ~/.local/share).
        const QString parent = QDir::cleanPath(path + QStringLiteral("/.."));
        if (!QDir().mkpath(parent))
            return false;
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        if (::lstat(native.constData(), &st) != 0)
            return false;
    }
    // A link, a file, or a folder someone else made is never used, and never chmod-ed.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 0777) != 0700)
        return ::chmod(native.constData(), 0700) == 0;
    return true;
}

} // namespace sorvane::platform
