/*
 * Stores translations by the blank-normalised text of their source and finds them again by the
 * same key, so add and lookup match however the blanks differ.
 */
#include "workspace/TranslationMemory.h"

namespace sorvane::workspace {

QString TranslationMemory::key(QStringView text)
{
    // Qt's own blanks know the no-break spaces and the paragraph separators.
    return text.toString().simplified();
}

bool TranslationMemory::add(QStringView source, const QString &translation)
{
    QString k = key(source);
    if (k.isEmpty() || translation.trimmed().isEmpty())
        return false;
    // The translation is stored untrimmed; trimming serves the blank test alone.
    m_entries.insert(std::move(k), translation);
    return true;
}

std::optional<QString> TranslationMemory::lookup(QStringView block) const
{
    if (m_entries.isEmpty())
        return std::nullopt;
    const auto found = m_entries.constFind(key(block));
    if (found == m_entries.cend())
        return std::nullopt;
    return *found;
}

} // namespace sorvane::workspace
