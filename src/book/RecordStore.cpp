/*
 * Keeps records on disk, in one folder where an id names three files: the record, its summary and
 * its lock. rewrite must create a record before append can add to it, and both files it writes are
 * replaced by renaming a finished copy. summaries lists documents from the small files alone,
 * while load reads a whole record and moves unusable files out of the way. The locks are advisory:
 * the functions that write do not check them, so callers must hold one themselves.
 */
#include "book/RecordStore.h"

#include "platform/SafeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvane::book::store {

namespace {

// Limits the summaries returned, not the files looked at: those skipped or set aside do not count.
constexpr qsizetype kMaxListed = 1000;

const QString kRecordSuffix = QStringLiteral(".record");
const QString kSummarySuffix = QStringLiteral(".summary");

// The id goes into the path as it is, so it must have the form isId accepts.
QString recordPath(const QString &folder, const QString &id)
{
    return folder + QLatin1Char('/') + id + kRecordSuffix;
}

QString summaryPath(const QString &folder, const QString &id)
{
    return folder + QLatin1Char('/') + id + kSummarySuffix;
}

QString lockPath(const QString &folder, const QString &id)
{
    return folder + QLatin1Char('/') + id + QStringLiteral(".lock");
}

// A new file beside the old one that then takes its name: a crash leaves one or the other whole.
bool replaceFile(const QString &path, const QByteArray &bytes, int *error)
{
    const QByteArray target = QFile::encodeName(path);
    // Beside the target, hence on the same file system, which rename needs to swap the names in
    // one step.
    const QByteArray fresh = target + ".new";
    ::unlink(fresh.constData());
    // O_EXCL insists on a file made here, which is why a leftover from an interrupted attempt is
    // unlinked first. O_NOFOLLOW refuses a link at that name.
    const int fd = ::open(fresh.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // fchmod sets the mode exactly, whatever the umask removed at creation. fsync comes before the
    // rename, so that the final name is not given to content still waiting to be written.
    bool ok = fd >= 0 && ::fchmod(fd, 0600) == 0 && platform::writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int failure = errno;
    if (fd >= 0)
        ::close(fd);
    ok = ok && ::rename(fresh.constData(), target.constData()) == 0;
    if (!ok) {
        if (error)
            *error = fd < 0 ? failure : errno;
        ::unlink(fresh.constData());
    }
    return ok;
}

bool usable(const QString &folder, int *error)
{
    if (platform::ensurePrivateFolder(folder))
        return true;
    // The folder check gives no cause, so EACCES stands for whatever made it fail.
    if (error)
        *error = EACCES;
    return false;
}

} // namespace

QString defaultFolder()
{
    // The generic location does not include the application's name, so the folder is spelled out
    // here. With no such location the result is empty.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/Sorvane/documents");
}

QString newId()
{
    // Padded to 16 lowercase hex digits, the form isId expects: 255 would give 00000000000000ff.
    quint64 n = QRandomGenerator::system()->generate64();
    return QStringLiteral("%1").arg(n, 16, 16, QLatin1Char('0'));
}

// Ids become parts of file names. A slash or a dot does not match, so an id cannot name a path in
// another folder.
bool isId(const QString &id)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{16}$"));
    return pattern.match(id).hasMatch();
}

QList<RecordSummary> summaries(const QString &folder)
{
    QList<RecordSummary> out;
    // A folder that is a link, or someone else's, is not read.
    if (!usable(folder, nullptr))
        return out;
    const QDir dir(folder);
    // Newest first, so a folder filled by someone else still lists the user's recent work.
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*") + kSummarySuffix}, QDir::Files | QDir::Hidden, QDir::Time);
    for (const QFileInfo &file : files) {
        if (out.size() >= kMaxListed)
            break;
        const QString id = file.completeBaseName();
        if (!isId(id))
            continue;
        const platform::ReadResult read =
            platform::readRegularFile(file.filePath(), kMaxSummaryBytes, platform::Links::Refuse);
        std::optional<RecordSummary> summary = read.bytes ? decodeSummary(*read.bytes) : std::nullopt;
        // The id inside must match the file's name; a summary copied under another id would
        // otherwise list the wrong record.
        if (!summary || summary->id != id) {
            // Content that was read but makes no sense, or is too large, is moved away together
            // with its record. After other failures the files stay, and the summary is just not
            // listed this time.
            if (read.bytes || read.failure == platform::ReadFailure::TooLarge)
                setAside(folder, id);
            continue;
        }
        out.append(std::move(*summary));
    }
    return out;
}

Loaded load(const QString &folder, const QString &id)
{
    Loaded out;
    if (!isId(id) || !usable(folder, nullptr))
        return out;
    const platform::ReadResult read =
        platform::readRegularFile(recordPath(folder, id), kMaxRecordBytes, platform::Links::Refuse);
    if (!read.bytes) {
        // A file that could not be read is left in place, since the cause may pass. A missing
        // record takes its summary with it, or the list would go on offering a document that
        // cannot be loaded.
        if (read.failure != platform::ReadFailure::Missing &&
            read.failure != platform::ReadFailure::Unreadable)
            setAside(folder, id);
        else if (read.failure == platform::ReadFailure::Missing)
            ::unlink(QFile::encodeName(summaryPath(folder, id)).constData());
        return out;
    }
    DecodedRecord decoded = decodeRecord(*read.bytes);
    // Covers records from a newer version as well as damaged ones: they are renamed, not deleted.
    if (!decoded.record) {
        setAside(folder, id);
        return out;
    }
    out.record = std::move(decoded.record);
    out.tornTail = decoded.tornTail;
    out.overwrites = decoded.overwrites;
    return out;
}

bool append(const QString &folder, const QString &id, const QByteArray &bytes, int *error)
{
    if (!usable(folder, error))
        return false;
    const QByteArray path = QFile::encodeName(recordPath(folder, id));
    // Without O_CREAT, a missing record is an error: a file begun by an append would have neither
    // mark nor header. O_APPEND puts the bytes at the current end.
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = errno;
        return false;
    }
    struct stat st
    {
    };
    // The type is checked on the open descriptor, so the file examined is the one written to.
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && platform::writeAll(fd, bytes);
    if (!ok && error)
        *error = errno;
    ::close(fd);
    return ok;
}

bool rewrite(const QString &folder, const QString &id, const DocumentRecord &record, int *error)
{
    if (!usable(folder, error))
        return false;
    // The record goes first and the summary follows only if that worked, so a failed write does
    // not leave a summary describing pairs that were not stored.
    return replaceFile(recordPath(folder, id), encodeRecord(record), error) &&
           writeSummary(folder, summaryOf(id, record), error);
}

bool writeSummary(const QString &folder, const RecordSummary &summary, int *error)
{
    if (!usable(folder, error))
        return false;
    return replaceFile(summaryPath(folder, summary.id), encodeSummary(summary), error);
}

// Gives a descriptor that the caller keeps open for as long as it needs the lock, then passes to
// unlock. The system drops the lock when the process ends, so a lock file left by a crash blocks
// nobody. LOCK_NB makes a lock held by another fail at once instead of freezing the caller.
int lock(const QString &folder, const QString &id)
{
    if (!isId(id) || !usable(folder, nullptr))
        return -1;
    const int fd = ::open(QFile::encodeName(lockPath(folder, id)).constData(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void unlock(int fd)
{
    // Accepts the -1 of a failed lock, so callers need not test for it.
    if (fd < 0)
        return;
    ::flock(fd, LOCK_UN);
    ::close(fd);
}

bool lockedElsewhere(const QString &folder, const QString &id)
{
    // Opened without O_CREAT: if there is no lock file, nobody holds the lock, and asking should
    // not create one.
    const int fd =
        ::open(QFile::encodeName(lockPath(folder, id)).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Tests by trying to take the lock. flock belongs to each opening of the file, so a lock this
    // same process holds through lock() also counts as busy; callers must recognise their own
    // record first.
    const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!busy)
        ::flock(fd, LOCK_UN);
    ::close(fd);
    return busy;
}

// Missing files are ignored. The record goes before its summary: if the work stops between the
// two, load finds the record missing and clears the summary.
void remove(const QString &folder, const QString &id)
{
    if (!isId(id))
        return;
    ::unlink(QFile::encodeName(recordPath(folder, id)).constData());
    ::unlink(QFile::encodeName(summaryPath(folder, id)).constData());
    ::unlink(QFile::encodeName(lockPath(folder, id)).constData());
}

void setAside(const QString &folder, const QString &id)
{
    if (!isId(id))
        return;
    // One stamp serves both files, so they can still be matched afterwards. The new names no
    // longer end in the suffixes that summaries and load look for.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    for (const QString &path : {recordPath(folder, id), summaryPath(folder, id)}) {
        const QByteArray from = QFile::encodeName(path);
        const QByteArray to = QFile::encodeName(path + QStringLiteral(".set-aside-") + stamp);
        ::rename(from.constData(), to.constData());
    }
}

} // namespace sorvane::book::store
