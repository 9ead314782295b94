#include "settings/SettingsFile.h"

#include "platform/SafeFile.h"

#include <QFileInfo>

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
    const QByteArray bytes = text::encode(text, text::encodingFor(text, encoding));
    return !platform::saveFile(path, bytes, platform::InPlace::WhenFolderRefuses).has_value();
}

} // namespace sorvane::settings
