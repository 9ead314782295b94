#pragma once

#include "spelling/Dictionaries.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class Hunspell;

namespace sorvane::spelling {

// One dictionary of the spelling library, opened: whether a word is spelt right, and what it
// might have been meant to be. Answers are kept, so a word costs the library once. Used from
// one thread at a time.
class Speller
{
public:
    ~Speller();
    Speller(const Speller &) = delete;
    Speller &operator=(const Speller &) = delete;

    /// Opens a dictionary; none, with the reason in French, when its files are missing, too large
    /// or in an encoding the program cannot write.
    static std::unique_ptr<Speller> open(const Dictionary &dictionary, QString *problem = nullptr);

    const QString &name() const { return m_name; }
    bool isCorrect(const QString &word);
    /// The answer kept for a word, when it was asked before.
    std::optional<bool> knownAnswer(const QString &word) const;
    /// At most `max` words the dictionary offers instead, best first.
    QStringList suggestions(const QString &word, int max = 7);

private:
    Speller() = default;
    std::optional<std::string> toDictionary(const QString &word) const;
    QString fromDictionary(const std::string &word) const;

    QString m_name;
    std::unique_ptr<Hunspell> m_library;
    QString m_encoding;
    bool m_utf8 = true;
    QHash<QString, bool> m_answers;
};

} // namespace sorvane::spelling
