#include "workspace/TranslationMemory.h"

namespace sorvane::workspace {

namespace {

bool isBlank(QChar c)
{
    // Qt's own test knows the no-break spaces and the paragraph separators.
    return c.isSpace();
}

} // namespace

QString TranslationMemory::key(QStringView text)
{
    QString out;
    out.reserve(text.size());
    bool blank = false;
    for (const QChar c : text) {
        if (isBlank(c)) {
            blank = !out.isEmpty();
            continue;
        }
        if (blank)
            out += QLatin1Char(' ');
        blank = false;
        out += c;
    }
    return out;
}

bool TranslationMemory::add(QStringView source, const QString &translation)
{
    QString k = key(source);
    if (k.isEmpty() || translation.trimmed().isEmpty())
        return false;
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

void TranslationMemory::clear()
{
    if (m_entries.isEmpty())
        return;
    m_entries.clear();
    Q_EMIT changed();
}

} // namespace sorvane::workspace
