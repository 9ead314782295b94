#include "settings/SettingsFile.h"

#include "platform/SafeFile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace sorvane::settings {

std::optional<SettingsFile> SettingsFile::load(const QString &path)
{
    // A link to a device or a FIFO put in its place must not hang or sink the start-up.
    const platform::ReadResult read = platform::readRegularFile(path, MaxBytes);
    if (!read.bytes)
        return std::nullopt;
    text::DecodedText decoded = text::decode(*read.bytes);
    return SettingsFile{ProfileFile(decoded.text), decoded.encoding};
}

bool SettingsFile::save(const QString &path) const
{
    const QFileInfo info(path);
    // A save file renames over its target, which a read-only file would not stop.
    if (!info.isFile() || !info.isWritable())
        return false;
    const QString text = profile.text();
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text::encode(text, text::encodingFor(text, encoding));
    // commit() does not report a failed flush of buffered bytes, and would then rename a
    // truncated copy over the file: flush first.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace sorvane::settings
