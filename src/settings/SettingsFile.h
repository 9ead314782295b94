#pragma once

#include "settings/ProfileFile.h"
#include "text/AnsiText.h"

#include <optional>

namespace sorvane::settings {

// The settings file on disk: its profile text and the encoding it was read in.
struct SettingsFile
{
    ProfileFile profile;
    text::Encoding encoding = text::Encoding::Windows1252;

    /// A settings file is a few hundred bytes; anything past this is not one.
    static constexpr qint64 MaxBytes = 1024 * 1024;

    /// The file's text; nullopt unless a regular file of at most MaxBytes could be read there.
    static std::optional<SettingsFile> load(const QString &path);

    /// Writes the whole text in one go, so a failure leaves the earlier file as it was.
    /// Keeps the encoding it was read in unless a value needs UTF-8.
    bool save(const QString &path) const;
};

} // namespace sorvane::settings
