/*
 * Reads zip archives held in memory, and builds new ones there, through libzip. The constructor
 * opens the archive and records a failure instead of throwing; on an archive that did not open,
 * lookups answer no or nothing and read() leaves the recorded reason in place. Otherwise read()
 * finds an entry by name, inflates it piece by piece and replaces the reason if it fails. Its byte
 * total is shared by all reads of one object, so the limit covers the archive as a whole.
 * writeZip() stands apart: it fills an archive over a memory buffer, closes it, then reads the
 * finished bytes back.
 */
#include "documents/ZipArchive.h"

#include "documents/DocumentText.h"

#include <zip.h>

namespace sorvane::documents {

ZipArchive::ZipArchive(const QByteArray &bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. It is not copied either, so the data must stay
    // alive and unchanged as long as this object is used.
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (source) {
        // An opened archive owns the source; after a failed open it is still ours to free.
        // ZIP_CHECKCONS adds stricter consistency checks, so some damaged archives are refused
        // here.
        m_zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        if (!m_zip)
            zip_source_free(source);
    }
    // The message is taken from error, so this must come before zip_error_fini.
    if (!m_zip)
        m_failure = damagedReason(QStringLiteral("archive zip illisible : %1")
                                      .arg(QString::fromLocal8Bit(zip_error_strerror(&error))));
    zip_error_fini(&error);
}

ZipArchive::~ZipArchive()
{
    // Closes without writing anything back, and releases the source along with the archive.
    if (m_zip)
        zip_discard(m_zip);
}

bool ZipArchive::contains(const QString &name) const
{
    return m_zip && zip_name_locate(m_zip, name.toUtf8().constData(), 0) >= 0;
}

QStringList ZipArchive::names() const
{
    QStringList out;
    const zip_int64_t count = m_zip ? zip_get_num_entries(m_zip, 0) : 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        if (const char *name = zip_get_name(m_zip, zip_uint64_t(i), 0))
            out.append(QString::fromUtf8(name));
    }
    return out;
}

bool ZipArchive::isStored(const QString &name) const
{
    zip_stat_t st;
    zip_stat_init(&st);
    // comp_method means something only when its bit in st.valid is set. A missing entry answers
    // false, like a compressed one.
    return m_zip && zip_stat(m_zip, name.toUtf8().constData(), 0, &st) == 0 && (st.valid & ZIP_STAT_COMP_METHOD) &&
           st.comp_method == ZIP_CM_STORE;
}

std::optional<QByteArray> ZipArchive::read(const QString &name)
{
    if (!m_zip)
        return std::nullopt;
    const zip_int64_t index = zip_name_locate(m_zip, name.toUtf8().constData(), 0);
    if (index < 0) {
        m_failure = damagedReason(QStringLiteral("l'élément « %1 » manque").arg(name));
        return std::nullopt;
    }
    zip_file_t *file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file) {
        m_failure = damagedReason(QStringLiteral("l'élément « %1 » est illisible").arg(name));
        return std::nullopt;
    }
    // The sizes an archive claims are not trusted: what inflates is counted as it comes.
    QByteArray out;
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0) {
            zip_fclose(file);
            m_failure = damagedReason(QStringLiteral("l'élément « %1 » est illisible").arg(name));
            return std::nullopt;
        }
        if (n == 0)
            break;
        // Never reset between calls, so reading the same entry twice counts it twice. The limit is
        // tested before the piece is appended, so out never holds the excess.
        m_inflated += n;
        if (m_inflated > kMaxInflatedBytes) {
            zip_fclose(file);
            m_failure = QStringLiteral("Son contenu décompressé dépasse %1 Mio.").arg(kMaxInflatedBytes >> 20);
            return std::nullopt;
        }
        out.append(buffer, qsizetype(n));
    }
    zip_fclose(file);
    return out;
}

std::optional<QByteArray> writeZip(const QList<ZipMember> &members, QString *reason)
{
    // Unlike the readers, this accepts a null reason.
    const auto fail = [reason](const QString &detail) -> std::optional<QByteArray> {
        if (reason)
            *reason = QStringLiteral("L'archive n'a pas pu être construite (%1).").arg(detail);
        return std::nullopt;
    };
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    if (!target)
        return fail(QStringLiteral("mémoire"));
    // The archive writes into the buffer source, which outlives it.
    zip_source_keep(target);
    zip_error_init(&error);
    zip_t *archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(target);
        return fail(QStringLiteral("ouverture"));
    }
    for (const ZipMember &member : members) {
        // libzip frees the data when the archive is written, so it gets a copy of its own.
        void *copy = ::malloc(size_t(qMax<qsizetype>(member.bytes.size(), 1)));
        // At least one byte was asked for, because malloc(0) may return null; null here thus means
        // a lack of memory, not an empty member.
        if (!copy) {
            zip_discard(archive);
            zip_source_free(target);
            return fail(QStringLiteral("mémoire"));
        }
        ::memcpy(copy, member.bytes.constData(), size_t(member.bytes.size()));
        zip_source_t *data = zip_source_buffer(archive, copy, zip_uint64_t(member.bytes.size()), 1);
        const zip_int64_t index =
            data ? zip_file_add(archive, member.name.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8) : -1;
        // Once made, the source owns the copy and freeing it frees both; without a source the copy
        // is still ours. After a successful add the archive owns them.
        if (index < 0) {
            if (data)
                zip_source_free(data);
            else
                ::free(copy);
            zip_discard(archive);
            zip_source_free(target);
            return fail(member.name);
        }
        zip_set_file_compression(archive, zip_uint64_t(index), member.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    // The members are compressed and written here. A failed close leaves the archive open, hence
    // the discard.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(target);
        return fail(QStringLiteral("écriture"));
    }
    QByteArray out;
    // Seeking to the end and asking the position gives the size of the finished archive.
    if (zip_source_open(target) == 0) {
        zip_source_seek(target, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(target);
        zip_source_seek(target, 0, SEEK_SET);
        out.resize(qsizetype(qMax<zip_int64_t>(size, 0)));
        if (zip_source_read(target, out.data(), zip_uint64_t(out.size())) != size)
            out.clear();
        zip_source_close(target);
    }
    zip_source_free(target);
    // Empty stands for each way the reading back can fail: the source did not open, its size was
    // not positive, or the read came up short.
    if (out.isEmpty())
        return fail(QStringLiteral("lecture"));
    return out;
}

} // namespace sorvane::documents
