#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <optional>

namespace sorvane::workspace {

// Translations brought in from a translation memory: a block taken later whose text is one of
// its source segments (blanks aside) is offered that segment's translation at once. Shared by
// the windows that take blocks; kept for the session.
class TranslationMemory
{
public:
    /// What two texts must share to match: every run of blanks and line breaks (no-break spaces
    /// too) as one space, none at the ends.
    static QString key(QStringView text);

    /// Adds a source segment's translation; a later one for the same source replaces it. A blank
    /// source or translation is left out. Gives whether it was kept.
    bool add(QStringView source, const QString &translation);
    /// The translation of a block, when the memory holds its text.
    std::optional<QString> lookup(QStringView block) const;
    qsizetype size() const { return m_entries.size(); }

private:
    QHash<QString, QString> m_entries;
};

} // namespace sorvane::workspace
