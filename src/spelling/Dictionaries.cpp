/*
 * Finds the Hunspell dictionaries installed on the machine, picks one and builds the text that
 * presents it. The folder list sets precedence for the search, which keeps one affix and word file
 * pair per name and returns the pairs sorted. The choice relies on that sorted order when it falls
 * back to a near match.
 */
#include "spelling/Dictionaries.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

namespace sorvane::spelling {

QStringList dictionaryFolders()
{
    QStringList folders;
    // Folder order matters: findDictionaries() keeps the first dictionary of a given name, so an
    // earlier folder hides a later one.
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString folder = QDir(data).filePath(QStringLiteral("hunspell"));
        if (!folders.contains(folder))
            folders.append(folder);
    }
    const QString system = QStringLiteral("/usr/share/hunspell");
    if (!folders.contains(system))
        folders.append(system);
    return folders;
}

QList<Dictionary> findDictionaries(const QStringList &folders)
{
    QList<Dictionary> found;
    QSet<QString> names;
    for (const QString &folder : folders) {
        const QDir dir(folder);
        const QStringList words =
            dir.entryList({QStringLiteral("*.dic")}, QDir::Files | QDir::Readable, QDir::Name);
        for (const QString &file : words) {
            const QString name = QFileInfo(file).completeBaseName();
            const QString affix = dir.filePath(name + QStringLiteral(".aff"));
            // A word list without its .aff beside it is skipped before its name is recorded, so a
            // complete pair in a later folder can still be taken.
            if (name.isEmpty() || names.contains(name) || !QFileInfo(affix).isFile())
                continue;
            names.insert(name);
            found.append({name, affix, dir.filePath(file)});
        }
    }
    std::sort(found.begin(), found.end(),
              [](const Dictionary &a, const Dictionary &b) { return a.name < b.name; });
    return found;
}

std::optional<Dictionary> chooseDictionary(const QList<Dictionary> &dictionaries, const QString &wanted)
{
    const auto named = [&dictionaries](const QString &name) -> std::optional<Dictionary> {
        for (const Dictionary &d : dictionaries) {
            if (d.name == name)
                return d;
        }
        return std::nullopt;
    };
    // Exact names come first. With en_US and fr_CA installed and de_DE wanted, all three miss and
    // the prefix loop below gives fr_CA.
    for (const QString &name : {wanted, QStringLiteral("fr_FR"), QStringLiteral("fr")}) {
        if (const std::optional<Dictionary> d = named(name))
            return d;
    }
    for (const Dictionary &d : dictionaries) {
        if (d.name.startsWith(QLatin1String("fr")))
            return d;
    }
    if (dictionaries.isEmpty())
        return std::nullopt;
    return dictionaries.constFirst();
}

QString dictionaryLabel(const QString &name)
{
    // QLocale turns a name it cannot parse into the C locale, so such a name is shown bare; fr_FR
    // gives "Français (France) — fr_FR".
    const QLocale locale(name);
    if (locale.language() == QLocale::C)
        return name;
    QString language = locale.nativeLanguageName();
    if (!language.isEmpty())
        language[0] = language[0].toUpper();
    // A bare language code names no country, whatever the locale would guess.
    if (name.contains(QLatin1Char('_')) || name.contains(QLatin1Char('-')))
        language += QStringLiteral(" (") + locale.nativeTerritoryName() + QLatin1Char(')');
    return language + QStringLiteral(" — ") + name;
}

} // namespace sorvane::spelling
