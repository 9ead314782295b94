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

    /// The file's text; nullopt when there is no readable file at the path.
    static std::optional<SettingsFile> load(const QString &path);

    /// Writes the whole text in one go, so a failure leaves the earlier file as it was.
    /// Keeps the encoding it was read in unless a value needs UTF-8.
    bool save(const QString &path) const;
};

} // namespace sorvane::settings
