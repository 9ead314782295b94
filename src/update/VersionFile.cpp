/*
 * Reads INI-like text into nested hashes and turns dotted version texts into integers that can be
 * compared. The constructor does all the parsing; later lookups go through value(), which text(),
 * dispo() and infoLine() build on. The free string helpers split a version text into the parts
 * that versionNumber() pads and joins.
 */
#include "update/VersionFile.h"

#include "settings/ProfileFile.h"

namespace sorvane::update {

namespace {

constexpr qsizetype PartLimit = 16;

// Storing and looking up must both fold names here, or a key would never be found again.
QString nameKey(QStringView name)
{
    return name.toString().toCaseFolded();
}

QString padded(QString part, int width)
{
    // Only the short forms are padded; a longer part stays as it is.
    if (part.size() >= 1 && part.size() < width)
        part.prepend(QString(width - part.size(), u'0'));
    return part;
}

} // namespace

VersionFile::VersionFile(QStringView text)
{
    // Null while lines are to be dropped. It points into m_sections, where an insertion can move
    // the entries, so it is reassigned by the very statement that inserts.
    QHash<QString, QString> *current = nullptr;
    bool seenSections = false;
    qsizetype start = 0;
    // A CRLF pair yields an extra empty line, which is skipped; the last line needs no line break.
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QString line = trimmedText(text.sliced(start, end - start));
        start = end + 1;

        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // A "[" line without "]" falls through and is read as a possible key line.
            if (close > 0) {
                const QString name = nameKey(trimmedText(QStringView(line).sliced(1, close - 1)));
                seenSections = true;
                // A repeated section adds nothing: the first one wins.
                current = m_sections.contains(name) ? nullptr : &m_sections[name];
                continue;
            }
        }
        if (!seenSections || !current)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString key = nameKey(trimmedText(QStringView(line).first(equals)));
        if (key.isEmpty() || current->contains(key))
            continue;
        // Only the first "=" splits, so "a=b=c" stores "b=c" under "a".
        current->insert(key, trimmedText(QStringView(line).sliced(equals + 1)));
    }
}

bool VersionFile::hasSection(QStringView section) const
{
    return m_sections.contains(nameKey(section));
}

// The given names are folded but not trimmed, unlike those stored, so a stray blank finds nothing.
std::optional<QString> VersionFile::value(QStringView section, QStringView key) const
{
    const auto s = m_sections.constFind(nameKey(section));
    if (s == m_sections.cend())
        return std::nullopt;
    const auto k = s->constFind(nameKey(key));
    if (k == s->cend())
        return std::nullopt;
    return *k;
}

QString VersionFile::text(QStringView section, QStringView key) const
{
    return value(section, key).value_or(QString());
}

qint32 VersionFile::dispo() const
{
    return parseWholeNumber(text(u"version", u"dispo")).value_or(0);
}

QString VersionFile::infoLine(int number) const
{
    return text(u"info", QString(QStringLiteral("line%1")).arg(number));
}

QString trimmedText(QStringView text)
{
    return settings::ProfileFile::trimBlanks(text).toString();
}

std::optional<qint32> parseWholeNumber(QStringView text)
{
    return settings::ProfileFile::parseDecimal(text);
}

QString StrBefore(QStringView separator, QStringView text)
{
    const qsizetype at = text.indexOf(separator);
    return at < 0 ? QString() : text.first(at).toString();
}

QString StrAfter(QStringView separator, QStringView text)
{
    const qsizetype at = text.indexOf(separator);
    return at < 0 ? QString() : text.sliced(at + separator.size()).toString();
}

QString StrField(QStringView separator, QStringView text, int n)
{
    // The added separator closes the last field: field 2 of "1.0.5" is found in "1.0.5." as "5".
    QString rest = text.toString() + separator.toString();
    for (int i = 0; i < n; ++i) {
        const qsizetype at = rest.indexOf(separator);
        if (at < 0)
            return {};
        rest.remove(0, at + separator.size());
    }
    return StrBefore(separator, rest);
}

QString StrAfterNth(QStringView separator, QStringView text, int n)
{
    QString rest = text.toString();
    for (int i = 0; i < n; ++i)
        rest = StrAfter(separator, rest);
    return rest;
}

std::optional<qint32> versionNumber(QStringView versionText)
{
    // Padding keeps versions in order: "1.2.10" joins to "01002010", or 1002010, below "1.10.0" at
    // 1010000.
    const QString major = trimmedText(StrBefore(u".", versionText)).left(PartLimit);
    const QString minor = trimmedText(StrField(u".", versionText, 1)).left(PartLimit);
    const QString patch = trimmedText(StrAfterNth(u".", versionText, 2)).left(PartLimit);
    const QString joined = (padded(major, 2) + padded(minor, 3) + padded(patch, 3)).left(PartLimit);
    return parseWholeNumber(joined);
}

} // namespace sorvane::update
