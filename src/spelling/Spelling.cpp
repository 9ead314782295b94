/*
 * Settles whether a word is right from the open dictionary, the user's own words and the words
 * ignored. configure() has a worker thread open the dictionary and read the user's words; the
 * result returns by a queued call to adopt(), which alone installs a speller. The worker fills a
 * separate Opened object and leaves the members alone, so they need no lock. changed() follows
 * whatever may alter a verdict, and attached editors repaint on it.
 */
#include "spelling/Spelling.h"

#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "spelling/Dictionaries.h"
#include "spelling/EditorSpelling.h"
#include "spelling/Speller.h"
#include "spelling/UserWords.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QThreadPool>

#include <map>
#include <mutex>

namespace sorvane::spelling {

// What the worker hands to adopt(). The worker has finished writing it before the call is queued,
// so the two threads do not use it at once.
struct Spelling::Opened
{
    quint64 generation = 0;
    std::shared_ptr<Speller> speller;
    QString problem;
    QStringList userWords;
};

namespace {

// A file that cannot be read gives an empty list, not an error.
QStringList readUserWords(const QString &path)
{
    const platform::ReadResult read =
        platform::readRegularFile(path, kUserWordsMaxBytes, platform::Links::Refuse);
    return read.bytes ? decodeUserWords(*read.bytes) : QStringList();
}

// A dictionary opened once serves every later use of it in the process: opening one costs tens
// of milliseconds. Its answers do not depend on who asks (the user's words are kept apart).
std::shared_ptr<Speller> openShared(const Dictionary &dictionary, QString *problem)
{
    static std::mutex mutex;
    static std::map<QString, std::shared_ptr<Speller>> opened;
    const QString key = dictionary.affixFile + QLatin1Char('\n') + dictionary.wordsFile;
    {
        // The lock covers only the table, not the opening below, so a slow dictionary does not
        // hold up a caller whose own is already there.
        const std::lock_guard<std::mutex> lock(mutex);
        if (const auto found = opened.find(key); found != opened.end())
            return found->second;
    }
    std::shared_ptr<Speller> speller = Speller::open(dictionary, problem);
    // A failure is not stored, so a later call tries the files again.
    if (speller) {
        const std::lock_guard<std::mutex> lock(mutex);
        opened.emplace(key, speller);
    }
    return speller;
}

} // namespace

Spelling::Spelling(const QString &wordsFile, QObject *parent)
    : QObject(parent), m_wordsFile(wordsFile), m_pool(new QThreadPool(this))
{
    // With one thread, openings run one after another in the order they were asked for.
    m_pool->setMaxThreadCount(1);
}

Spelling::~Spelling()
{
    // The worker uses a guarded pointer to this object, so the object must outlive it. A call to
    // adopt() still queued is dropped by Qt along with its receiver.
    m_pool->waitForDone();
}

QString Spelling::defaultWordsFile()
{
    return QDir(platform::userDataFolder()).filePath(QStringLiteral("spelling/mots.txt"));
}

void Spelling::configure(bool enabled, const QString &dictionary)
{
    const bool wasEnabled = m_enabled;
    m_enabled = enabled;
    if (!enabled) {
        if (wasEnabled)
            Q_EMIT changed();
        return;
    }
    // The same name does not open the dictionary again: on, off, then on with "fr_FR" only emits
    // changed(). The generation test lets the very first call through when the name is empty,
    // since m_wanted starts out empty too.
    if (dictionary == m_wanted && (m_speller || m_generation > 0)) {
        if (!wasEnabled)
            Q_EMIT changed();
        return;
    }
    m_wanted = dictionary;
    auto opened = std::make_shared<Opened>();
    // Each request gets its own number. If a second is made before the first is done, the first
    // comes back with 1 while m_generation is 2, and adopt() drops it. Until a result is adopted,
    // the former dictionary goes on answering.
    opened->generation = ++m_generation;
    const QString wordsFile = m_wordsFile;
    QPointer<Spelling> self(this);
    // Opening a dictionary reads a few megabytes and takes tens of milliseconds.
    m_pool->start([self, opened, dictionary, wordsFile] {
        const std::optional<Dictionary> chosen = chooseDictionary(findDictionaries(), dictionary);
        if (chosen)
            opened->speller = openShared(*chosen, &opened->problem);
        else
            opened->problem = QStringLiteral("aucun dictionnaire n'est installé");
        opened->userWords = readUserWords(wordsFile);
        QMetaObject::invokeMethod(
            self,
            [self, opened] {
                if (self)
                    self->adopt(opened);
            },
            Qt::QueuedConnection);
    });
}

void Spelling::adopt(const std::shared_ptr<Opened> &opened)
{
    if (opened->generation != m_generation)
        return;
    m_speller = std::move(opened->speller);
    m_problem = m_speller ? QString() : opened->problem;
    m_userWords = opened->userWords;
    // The list keeps the order for the file; the set makes the lookup in verdict() quick, as it is
    // made for each word painted.
    m_userWordSet = QSet<QString>(m_userWords.cbegin(), m_userWords.cend());
    Q_EMIT changed();
}

Spelling::Verdict Spelling::verdict(const QString &word, bool ask)
{
    // With checking off or no dictionary open, every word is right, so nothing is underlined. The
    // user's and ignored words come before the dictionary, which may have a kept answer of wrong
    // for them.
    if (!isReady() || m_ignored.contains(word) || m_userWordSet.contains(word))
        return Verdict::Right;
    if (const std::optional<bool> known = m_speller->knownAnswer(word))
        return *known ? Verdict::Right : Verdict::Wrong;
    if (!ask)
        return Verdict::Unknown;
    return m_speller->isCorrect(word) ? Verdict::Right : Verdict::Wrong;
}

QStringList Spelling::suggestions(const QString &word)
{
    return isReady() ? m_speller->suggestions(word) : QStringList();
}

// The file is written first and the members change only once that has worked, so after a failure
// the word is still wrong and the list unchanged.
bool Spelling::addWord(const QString &word, QString *problem)
{
    const auto fail = [problem](const QString &why) {
        if (problem)
            *problem = why;
        return false;
    };
    if (!isUserWord(word))
        return fail(QStringLiteral("ce n'est pas un mot"));
    QStringList words = m_userWords;
    // A word already in the list is not added twice, but the file is still saved and the call
    // succeeds.
    if (!words.contains(word))
        words.append(word);
    const QString folder = QFileInfo(m_wordsFile).absolutePath();
    if (const QString why = platform::privateFolderProblem(folder); !why.isEmpty())
        return fail(why);
    // A link in the program's own folder was put there by someone else: it is replaced, never
    // written through.
    if (QFileInfo(m_wordsFile).isSymLink() && !QFile::remove(m_wordsFile))
        return fail(
            QStringLiteral("le lien %1 n'a pu être remplacé").arg(QDir::toNativeSeparators(m_wordsFile)));
    if (const auto failure = platform::saveFile(m_wordsFile, encodeUserWords(words), platform::InPlace::Never,
                                                QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail(failure->text);
    m_userWords = words;
    m_userWordSet.insert(word);
    Q_EMIT changed();
    return true;
}

// Kept in memory only. An empty or already ignored word emits nothing, which spares the editors a
// repaint.
void Spelling::ignoreWord(const QString &word)
{
    if (word.isEmpty() || m_ignored.contains(word))
        return;
    m_ignored.insert(word);
    Q_EMIT changed();
}

void Spelling::attach(QTextEdit *editor, QMenu *menu)
{
    // Not leaked: the constructor makes the editor its parent, which deletes it.
    new EditorSpelling(*this, EditorSpelling::accessTo(editor), menu);
}

void Spelling::attach(QPlainTextEdit *editor, QMenu *menu)
{
    new EditorSpelling(*this, EditorSpelling::accessTo(editor), menu);
}

} // namespace sorvane::spelling
