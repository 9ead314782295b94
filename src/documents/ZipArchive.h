#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

struct zip;

// Zipped documents (ODT, DOCX, EPUB) read from memory, every member bounded, and written.
namespace sorvane::documents {

class ZipArchive
{
public:
    /// Opens the bytes, which must outlive the archive; see failure() when it is not valid.
    explicit ZipArchive(const QByteArray &bytes);
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    bool isValid() const { return m_zip != nullptr; }
    bool contains(const QString &name) const;
    /// The members' names in the archive's order.
    QStringList names() const;
    /// Whether the member is kept as it is, not compressed.
    bool isStored(const QString &name) const;
    /// The member's bytes; none when it is missing, damaged, or when what the archive inflated
    /// in all would pass kMaxInflatedBytes (failure() then says why).
    std::optional<QByteArray> read(const QString &name);
    /// The French reason of the last failure.
    QString failure() const { return m_failure; }

private:
    zip *m_zip = nullptr;
    qint64 m_inflated = 0;
    QString m_failure;
};

struct ZipMember
{
    QString name;
    QByteArray bytes;
    bool stored = false; ///< kept as it is, not compressed (an ODF or EPUB mimetype)
};

/// The archive of those members, in that order.
std::optional<QByteArray> writeZip(const QList<ZipMember> &members, QString *reason);

} // namespace sorvane::documents
