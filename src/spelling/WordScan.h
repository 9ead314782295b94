#pragma once

#include <QList>
#include <QStringView>

// Where the words to check lie in a paragraph: letters joined by inner apostrophes and hyphens
// ("aujourd'hui", "peut-être"), each word whole so the dictionary sees its elisions and
// compounds. Left out: single letters, words in capitals (acronyms), words touching a digit
// ("2e", "H2O"), and whatever lies in a web or mail address.
namespace sorvane::spelling {

struct WordSpan
{
    qsizetype start = 0;
    qsizetype length = 0;

    friend bool operator==(const WordSpan &, const WordSpan &) = default;
};

QList<WordSpan> checkableWords(QStringView text);

/// The word around a place in the text (a place just after a word's end still names it).
/// Length 0 when none is there.
WordSpan checkableWordAt(QStringView text, qsizetype at);

} // namespace sorvane::spelling
