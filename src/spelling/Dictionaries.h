#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The spelling dictionaries installed on the machine: a pair of files NAME.aff and NAME.dic in a
// "hunspell" folder of the system's or the user's data folders.
namespace sorvane::spelling {

struct Dictionary
{
    QString name; // "fr_FR"
    QString affixFile;
    QString wordsFile;

    friend bool operator==(const Dictionary &, const Dictionary &) = default;
};

/// The folders searched, the user's own first.
QStringList dictionaryFolders();

/// Every dictionary of those folders, by name; a name found twice is the first folder's.
QList<Dictionary> findDictionaries(const QStringList &folders = dictionaryFolders());

/// The dictionary named, else the French one of France, else any French one, else the first;
/// none when the list is empty.
std::optional<Dictionary> chooseDictionary(const QList<Dictionary> &dictionaries, const QString &wanted);

/// How the preferences show it: "Français (France) — fr_FR".
QString dictionaryLabel(const QString &name);

} // namespace sorvane::spelling
