/*
 * Answers spelling questions from one Hunspell dictionary. open() hands out an object only once
 * the files and the encoding have been checked. Words then pass through toDictionary() on the way
 * in and suggestions through fromDictionary() on the way out, because the library works on bytes
 * in the dictionary's encoding. isCorrect() records its answers, and knownAnswer() reads them
 * without calling the library.
 */
#include "spelling/Speller.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <hunspell/hunspell.hxx>

namespace sorvane::spelling {

namespace {

// The largest dictionaries shipped are a few megabytes; a file far larger is no dictionary.
constexpr qint64 kDictionaryMaxBytes = 64 * 1024 * 1024;
// Answers kept before the oldest are forgotten all at once.
constexpr qsizetype kAnswersKept = 200000;
// The library's own limit on a word; a longer "word" is no word.
constexpr qsizetype kWordMaxLength = 100;

bool usableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isReadable() && info.size() <= kDictionaryMaxBytes;
}

} // namespace

// Defined here because destroying the unique_ptr needs the full Hunspell type, which the header
// only declares.
Speller::~Speller() = default;

std::unique_ptr<Speller> Speller::open(const Dictionary &dictionary, QString *problem)
{
    const auto fail = [problem](const QString &why) {
        if (problem)
            *problem = why;
        return nullptr;
    };
    if (!usableFile(dictionary.affixFile) || !usableFile(dictionary.wordsFile))
        return fail(QStringLiteral("les fichiers du dictionnaire %1 sont absents ou illisibles")
                        .arg(dictionary.name));
    // The constructor is private, so make_unique could not call it.
    std::unique_ptr<Speller> speller(new Speller);
    speller->m_name = dictionary.name;
    speller->m_library = std::make_unique<Hunspell>(QFile::encodeName(dictionary.affixFile).constData(),
                                                    QFile::encodeName(dictionary.wordsFile).constData());
    speller->m_encoding = QString::fromStdString(speller->m_library->get_dict_encoding());
    speller->m_utf8 = speller->m_encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0;
    // Checked once here, so that the later conversions can rely on the encoding being known to Qt.
    if (!speller->m_utf8 && !QStringEncoder(speller->m_encoding.toLatin1().constData()).isValid())
        return fail(QStringLiteral("le dictionnaire %1 est écrit en %2, que le programme ne sait pas lire")
                        .arg(dictionary.name, speller->m_encoding));
    return speller;
}

std::optional<std::string> Speller::toDictionary(const QString &word) const
{
    if (word.isEmpty() || word.size() > kWordMaxLength)
        return std::nullopt;
    if (m_utf8)
        return word.toStdString();
    QStringEncoder encoder(m_encoding.toLatin1().constData());
    const QByteArray bytes = encoder(word);
    // A letter the dictionary's encoding has not: no word of that dictionary.
    if (encoder.hasError())
        return std::nullopt;
    return bytes.toStdString();
}

QString Speller::fromDictionary(const std::string &word) const
{
    if (m_utf8)
        return QString::fromStdString(word);
    QStringDecoder decoder(m_encoding.toLatin1().constData());
    return decoder(QByteArrayView(word.data(), qsizetype(word.size())));
}

std::optional<bool> Speller::knownAnswer(const QString &word) const
{
    const auto found = m_answers.constFind(word);
    if (found == m_answers.cend())
        return std::nullopt;
    return *found;
}

// A word that cannot be converted counts as wrong, and that answer is kept as well. With a
// typographic apostrophe, the word is tried as written, then with the straight one; the result is
// stored under the spelling asked, so both tries are spared next time.
bool Speller::isCorrect(const QString &word)
{
    if (const std::optional<bool> known = knownAnswer(word))
        return *known;
    const std::optional<std::string> bytes = toDictionary(word);
    // The typographic apostrophe is the one French text uses; dictionaries may know only the
    // straight one.
    bool correct = bytes && m_library->spell(*bytes);
    if (!correct && word.contains(u'\u2019')) {
        const std::optional<std::string> straight = toDictionary(QString(word).replace(u'\u2019', u'\''));
        correct = straight && m_library->spell(*straight);
    }
    // Emptied before the insertion, so the table never holds more than kAnswersKept entries.
    if (m_answers.size() >= kAnswersKept)
        m_answers.clear();
    m_answers.insert(word, correct);
    return correct;
}

// Keeps the library's order. Since the answers are not stored, each call costs the library a new
// search.
QStringList Speller::suggestions(const QString &word, int max)
{
    QStringList out;
    const std::optional<std::string> bytes = toDictionary(word);
    if (!bytes)
        return out;
    for (const std::string &s : m_library->suggest(*bytes)) {
        const QString suggestion = fromDictionary(s);
        if (!suggestion.isEmpty() && !out.contains(suggestion))
            out.append(suggestion);
        if (out.size() >= max)
            break;
    }
    return out;
}

} // namespace sorvane::spelling
