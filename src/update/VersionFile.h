#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <optional>

namespace sorvane::update {

// The version file offered by the maker's server, read as a profile (INI) text: lines trimmed of
// spaces and control characters, empty lines and ";" lines skipped, "[name]" opens a section,
// "key = value" belongs to it, lines before the first section ignored, names compared without
// case. When a section or a key occurs twice, the first one wins.
class VersionFile
{
public:
    VersionFile() = default;
    explicit VersionFile(QStringView text);

    bool hasSection(QStringView section) const;
    /// The value, or nullopt when the section or the key is missing.
    std::optional<QString> value(QStringView section, QStringView key) const;
    /// The value, or an empty text when missing.
    QString text(QStringView section, QStringView key) const;

    /// The offered version number ("version", "dispo"); 0 when missing or not a whole number.
    qint32 dispo() const;
    /// "info", "line1" to "line8"; empty when missing.
    QString infoLine(int number) const;

private:
    QHash<QString, QHash<QString, QString>> m_sections;
};

/// The text without its leading and trailing spaces and control characters.
QString trimmedText(QStringView text);

/// A signed 32-bit decimal whole number (an optional sign, then digits only), or nullopt.
std::optional<qint32> parseWholeNumber(QStringView text);

/// The text before the first separator; empty when the separator does not occur.
QString StrBefore(QStringView separator, QStringView text);
/// The text after the first separator; empty when the separator does not occur.
QString StrAfter(QStringView separator, QStringView text);
/// Field number n counted from 0; empty when the text has fewer fields.
QString StrField(QStringView separator, QStringView text, int n);
/// The whole text after the n-th separator; empty when there are fewer than n separators.
QString StrAfterNth(QStringView separator, QStringView text, int n);

/// The number of a version text "major.minor.patch": major padded to 2 digits, minor and patch
/// to 3, joined and read as a decimal; " 1.0.0" gives 1000000. Each part and the joined text
/// are cut to 16 characters. Nullopt when the result is not a 32-bit whole number.
std::optional<qint32> versionNumber(QStringView versionText);

} // namespace sorvane::update
