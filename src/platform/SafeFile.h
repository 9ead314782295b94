#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

#include <optional>

// Reading files that anyone may have put in the user's folders, the folders the program keeps
// its own files in, and saving a file in one piece. A link to a device, a FIFO or a huge file
// must never hang or sink the program.
namespace sorvane::platform {

enum class ReadFailure
{
    Missing,    ///< no file at that path
    NotRegular, ///< a folder, FIFO, device or socket; a link too when links are refused
    TooLarge,   ///< larger than the limit given
    Unreadable, ///< exists but could not be opened or read
};

struct ReadResult
{
    std::optional<QByteArray> bytes;            ///< the whole file when it was read
    ReadFailure failure = ReadFailure::Missing; ///< why not, when bytes is empty
};

/// Whether a link at the path itself is followed to what it names.
enum class Links
{
    Follow, ///< the user's own files, which may well be links
    Refuse, ///< the program's own files: a link there was put by someone else
};

/// Reads a whole regular file of at most maxBytes. The open never blocks (a FIFO is refused, not
/// waited on) and nothing past the limit is read, whatever the file claims its size is.
ReadResult readRegularFile(const QString &path, qint64 maxBytes, Links links = Links::Follow);

/// Makes sure path is a folder of the user's own, private (mode 0700), creating it (and its
/// parents) when missing. An existing path that is a link, not a folder, or not owned by the
/// user is refused and left untouched. Returns whether the folder may be used.
bool ensurePrivateFolder(const QString &path);
/// The same, saying why in French ("le dossier est un lien symbolique"…) when the folder may
/// not be used; an empty text when it may.
QString privateFolderProblem(const QString &path);

/// Why saveFile failed, as Qt reports it.
struct SaveFailure
{
    QFileDevice::FileError error = QFileDevice::WriteError; ///< WriteError for a write that gave no reason
    QString text;                                           ///< Qt's description of the failure
};

/// What saveFile does when the file's folder takes no new file.
enum class InPlace
{
    Never,             ///< the save fails: the file is replaced in one piece or not at all
    WhenFolderRefuses, ///< the file itself is written over, no longer in one piece
};

/// Puts the bytes in place of the file at path through QSaveFile: a failed save leaves an earlier
/// file as it was and no copy beside it. A link at path is written through, to what it names.
/// `permissions`, when given, are the new file's. None when the file is saved.
std::optional<SaveFailure> saveFile(const QString &path, QByteArrayView bytes,
                                    InPlace inPlace = InPlace::Never,
                                    QFileDevice::Permissions permissions = {});

/// Writes all of bytes to a descriptor, going on after an interrupted or short write; false,
/// with errno set (ENOSPC when nothing more goes in), when it could not.
bool writeAll(int fd, QByteArrayView bytes);
/// Why a write failed, in French, from its errno ("le disque est plein"…).
QString writeFailureText(int error);

} // namespace sorvane::platform
