/*
 * Text files are read and written here with a French sentence for each refusal, put in `reason`
 * unless that is null and left untouched on success. Every read passes through readDocumentBytes,
 * which bounds the kind and size of what is opened, and every write through writeBytes, which
 * refuses hopeless targets before saving. Between them, the text functions decode and encode.
 * Appending uses both ends: it reads the whole file, joins the new bytes to the old, checks that
 * the result decodes as expected, then saves everything again.
 */
#include "text/TextFile.h"

#include "platform/SafeFile.h"
#include "text/AnsiText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvane::text {

namespace {

void setReason(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
}

// What stands at a path that is no regular file, said plainly.
QString kindReason(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("C'est un dossier, pas un fichier.");
    if (S_ISFIFO(mode))
        return QStringLiteral("C'est un tube (FIFO), pas un fichier.");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("C'est un périphérique, pas un fichier.");
    if (S_ISSOCK(mode))
        return QStringLiteral("C'est une prise de communication (socket), pas un fichier.");
    return QStringLiteral("Ce n'est pas un fichier ordinaire.");
}

QString errnoReason(int error)
{
    switch (error) {
    case ENOENT:
    // A path that goes through a file as if it were a folder, such as "a.txt/b", is as good as
    // missing to the user.
    case ENOTDIR:
        return QStringLiteral("Le fichier est introuvable.");
    case ELOOP:
        return QStringLiteral("Le chemin mène à une boucle de liens symboliques, pas à un fichier.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Vous n'avez pas le droit de lire ce fichier.");
    case ENAMETOOLONG:
        return QStringLiteral("Le nom du fichier est trop long.");
    case EIO:
        return QStringLiteral("La lecture du disque a échoué.");
    case ENOMEM:
    // EMFILE is this process's limit on open files, ENFILE the whole system's.
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Le système manque de ressources (mémoire ou fichiers ouverts).");
    default:
        return QStringLiteral("Le système refuse de l'ouvrir.");
    }
}

QString tooLargeReason()
{
    return QStringLiteral("Le fichier est trop grand : Sorvane ouvre les fichiers d'au plus 1 Gio.");
}

// The bytes of a regular file of at most kLargestTextFile bytes. The kind and the size are
// checked before anything is read, and a FIFO is never waited on.
std::optional<QByteArray> readDocumentBytes(const QString &path, QString *reason)
{
    // Kept in a variable, since both stat and open below use its pointer.
    const QByteArray native = QFile::encodeName(path);
    struct stat st
    {
    };
    // stat follows symbolic links, so a link to a regular file is accepted and a link to a folder
    // is reported as a folder.
    if (::stat(native.constData(), &st) != 0) {
        setReason(reason, errnoReason(errno));
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        setReason(reason, kindReason(st.st_mode));
        return std::nullopt;
    }
    if (st.st_size > kLargestTextFile) {
        setReason(reason, tooLargeReason());
        return std::nullopt;
    }
    // The path may have been replaced since: non-blocking, and the kind checked again.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        setReason(reason, errnoReason(errno));
        return std::nullopt;
    }
    // fstat describes the file really opened, whatever the path names by now.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kLargestTextFile) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        // The kind and the size are tested again to find which condition failed; `error` means
        // something only when fstat itself did.
        setReason(reason, !S_ISREG(st.st_mode)            ? kindReason(st.st_mode)
                          : st.st_size > kLargestTextFile ? tooLargeReason()
                                                          : errnoReason(error));
        return std::nullopt;
    }
    constexpr qsizetype kChunk = 1024 * 1024;
    QByteArray bytes;
    // Room for the last read's chunk too, so the whole file never moves in memory.
    bytes.reserve(qsizetype(st.st_size) + kChunk);
    // Each pass adds one chunk of room, reads into it and trims to what came. A file of 2.5 MiB
    // may give 1, 1, 0.5 and 0 MiB: the last read needs room up to 3.5 MiB, exactly what was
    // reserved. Only a read of zero bytes ends the loop, as a short one does not prove the end of
    // the file.
    for (;;) {
        // The file may grow while it is read: the limit holds on what is read.
        if (bytes.size() > kLargestTextFile) {
            ::close(fd);
            setReason(reason, tooLargeReason());
            return std::nullopt;
        }
        // At exactly the limit one more read is still made: zero bytes end a file that just fits,
        // while a single byte more is refused on the next pass.
        const qsizetype at = bytes.size();
        bytes.resize(at + kChunk);
        const ssize_t got = ::read(fd, bytes.data() + at, size_t(kChunk));
        // A signal interrupted the read before any byte came. The added room is taken back before
        // the retry, or its unset bytes would stay in the content.
        if (got < 0 && errno == EINTR) {
            bytes.resize(at);
            continue;
        }
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            // EAGAIN can come from the non-blocking open. It is told as a failed read, since the
            // default sentence speaks of opening.
            setReason(reason, errnoReason(error == EAGAIN ? EIO : error));
            return std::nullopt;
        }
        bytes.resize(at + got);
        if (got == 0)
            break;
    }
    ::close(fd);
    return bytes;
}

QString binaryReason()
{
    return QStringLiteral("Ce n'est pas un fichier texte : il contient des octets nuls ou des caractères "
                          "de contrôle (une image ou un programme, peut-être).");
}

// The state of the target is looked at before the error code, because it gives the more exact
// reason; the code decides only when nothing is visibly wrong with the path.
QString writeReason(const QFileInfo &info, QFileDevice::FileError error)
{
    if (info.isDir())
        return QStringLiteral("Un dossier porte déjà ce nom.");
    if (!info.dir().exists())
        return QStringLiteral("Le dossier n'existe pas.");
    // A missing file does not count as writable either, so without exists() each new file would be
    // called protected.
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
        // Where char is signed, the byte 0xE9 is -23 and would never reach 0x80 without the cast.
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
        // Stops at five different characters, to keep the message short.
        for (qsizetype i = 0; i < text.size() && shown.size() < 5; ++i) {
            // A surrogate pair is taken as one piece of two units, so a character such as an emoji
            // is tested and quoted whole; the step at the end of the loop then skips its second
            // half.
            qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString c = text.mid(i, n).toString();
            // Entries are stored with their quotes, so the search for a duplicate must carry them
            // too.
            if (!fitsWindows1252(c) && !shown.contains(QLatin1Char('"') + c + QLatin1Char('"')))
                shown << QLatin1Char('"') + c + QLatin1Char('"');
            i += n - 1;
        }
    }
    // Nothing is listed for the other encodings, nor when each character fits by itself but the
    // joined file would read back differently.
    if (shown.isEmpty())
        return QStringLiteral("des caractères qui se liraient autrement");
    return shown.join(QStringLiteral(", "));
}

// Declared early for the public functions below; the definition follows in the second unnamed
// namespace, which is the same one.
bool writeBytes(const QString &path, const QByteArray &bytes, QString *reason);

} // namespace

std::optional<QString> readTextFile(const QString &path, QString *reason, FileFormat *format, QString *notice)
{
    std::optional<QByteArray> bytes = readDocumentBytes(path, reason);
    if (!bytes)
        return std::nullopt;
    std::optional<DecodedText> decoded = decodeDocument(*bytes);
    // The bytes go before the caller builds anything from the text: a large file then never
    // holds its bytes, its text and a document at once.
    bytes.reset();
    if (!decoded) {
        setReason(reason, binaryReason());
        return std::nullopt;
    }
    // `format` and `notice` are set only on success; after a failure they keep what the caller had
    // in them.
    if (format)
        *format = formatOf(*decoded);
    if (notice)
        *notice = replacedNotice(*decoded);
    // Moved out last, once formatOf and replacedNotice have read `decoded`, so a large text is not
    // copied.
    return std::move(decoded->text);
}

QString replacedNotice(const DecodedText &decoded)
{
    if (decoded.replaced == 0)
        return {};
    const bool utf16 = decoded.encoding == Encoding::Utf16Le || decoded.encoding == Encoding::Utf16Be;
    // UTF-16 is counted in characters, anything else in UTF-8 bytes. Three replaced in UTF-16 read
    // "3 caractères illisibles en UTF-16, remplacés"; one in UTF-8 reads "1 octet illisible en
    // UTF-8, remplacé".
    const QString what = utf16 ? (decoded.replaced == 1 ? QStringLiteral("caractère illisible en UTF-16")
                                                        : QStringLiteral("caractères illisibles en UTF-16"))
                               : (decoded.replaced == 1 ? QStringLiteral("octet illisible en UTF-8")
                                                        : QStringLiteral("octets illisibles en UTF-8"));
    return QStringLiteral("Le fichier contient %1 %2, %3 par « \uFFFD ».")
        .arg(QString::number(decoded.replaced), what,
             decoded.replaced == 1 ? QStringLiteral("remplacé") : QStringLiteral("remplacés"));
}

bool writeTextFile(const QString &path, QStringView text, QString *reason)
{
    // With no format given, the encoding depends on the text, Windows-1252 being the one proposed.
    return writeBytes(path, encode(text, encodingFor(text, Encoding::Windows1252)), reason);
}

bool writeTextFile(const QString &path, QStringView text, const FileFormat &format, QString *reason)
{
    return writeBytes(path, encodeFile(text, format), reason);
}

// The file must exist already: a missing one fails with the read's reason. Nothing is written
// until a candidate has passed its check, so a refusal leaves the file as it was.
bool appendTextFile(const QString &path, QStringView text, QString *reason)
{
    const std::optional<QByteArray> read = readDocumentBytes(path, reason);
    if (!read)
        return false;
    const QByteArray &old = *read;
    const std::optional<DecodedText> decoded = decodeDocument(old);
    if (!decoded) {
        setReason(reason, binaryReason());
        return false;
    }
    const FileFormat format = formatOf(*decoded);
    const QString &oldText = decoded->text;
    // An empty file counts as ending with a break, so the added text does not start with a blank
    // line. After "a" the text "b" goes in as "\r\nb", after "a\n" as "b" alone.
    const bool endsWithBreak =
        oldText.isEmpty() || oldText.endsWith(QLatin1Char('\n')) || oldText.endsWith(QLatin1Char('\r'));
    const QString added = (endsWithBreak ? QString() : QStringLiteral("\r\n")) + text.toString();
    // The file's own encoding is tried first. A "λ" added to a file of ASCII fails there, and
    // UTF-8 gets its turn.
    QList<Encoding> candidates{format.encoding};
    // A file of ASCII alone reads as Windows-1252 but is UTF-8 just as well.
    if (format.encoding == Encoding::Windows1252 && !hasNonAscii(old))
        candidates.append(Encoding::Utf8);
    for (const Encoding encoding : candidates) {
        // The file has its mark already, if it has one.
        QByteArray tail = encodeFile(added, {encoding, format.breaks});
        // Left in the tail, the mark would become a character in the middle of the text.
        const QByteArray mark = byteOrderMark(encoding);
        if (!mark.isEmpty() && tail.startsWith(mark))
            tail.remove(0, mark.size());
        // Both sides are compared with CR LF breaks, because the tail is written with the file's
        // own: in a file of LF breaks, the "\r\n" put in above would otherwise never match.
        const QByteArray bytes = old + tail;
        // Never a file of two encodings: it must read back as the old text and the new.
        if (withCrLf(decode(bytes).text) == withCrLf(oldText + added))
            return writeBytes(path, bytes, reason);
    }
    QString encodingName = QStringLiteral("UTF-8");
    if (format.encoding == Encoding::Windows1252)
        encodingName = QStringLiteral("Windows-1252");
    else if (format.encoding == Encoding::Utf16Le || format.encoding == Encoding::Utf16Be)
        encodingName = QStringLiteral("UTF-16");
    // Reached when no candidate read back correctly. The message names the file's present
    // encoding, even if UTF-8 was tried as well.
    setReason(reason, QStringLiteral("Le fichier est enregistré en %1, qui ne peut pas représenter "
                                     "certains caractères du texte (%2) : ajoutez-le plutôt à un "
                                     "nouveau fichier.")
                          .arg(encodingName, charactersOutside(text, format.encoding)));
    return false;
}

namespace {

bool writeBytes(const QString &path, const QByteArray &bytes, QString *reason)
{
    const QFileInfo info(path);
    // A save file would rename over a folder's name or a protected file: refuse them first.
    if (info.isDir() || !info.dir().exists() || (info.exists() && !info.isWritable())) {
        // The three conditions above are the first three writeReason tests, so one of them picks
        // the sentence and OpenError is only a filler.
        setReason(reason, writeReason(info, QFileDevice::OpenError));
        return false;
    }
    // A value here means failure; an empty result is a successful save.
    if (const std::optional<platform::SaveFailure> failure = platform::saveFile(path, bytes)) {
        setReason(reason, writeReason(info, failure->error));
        return false;
    }
    return true;
}

} // namespace

std::optional<QByteArray> readFileBytes(const QString &path, QString *reason)
{
    // The bytes come back undecoded, so an image passes here where readTextFile refuses it; the
    // limits on kind and size still hold.
    return readDocumentBytes(path, reason);
}

bool writeFileBytes(const QString &path, const QByteArray &bytes, QString *reason)
{
    return writeBytes(path, bytes, reason);
}

} // namespace sorvane::text
