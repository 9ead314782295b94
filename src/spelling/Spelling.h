#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class QMenu;
class QPlainTextEdit;
class QTextEdit;
class QThreadPool;

namespace sorvane::spelling {

class Speller;

// The spelling of the editors that take translations: one dictionary for the program, the
// user's own words kept in a file of theirs, the words ignored for the session, and each editor
// attached underlining its misspelt words in view. Attaching goes through what every Qt text
// editor has (its document, its viewport, the place of a point and of a cursor), and the
// underlines are drawn over the text: the document, its undo history and its modified flag are
// never touched.
class Spelling : public QObject
{
    Q_OBJECT
public:
    /// wordsFile: where the user's own words are kept (defaultWordsFile() in the program).
    explicit Spelling(const QString &wordsFile, QObject *parent = nullptr);
    ~Spelling() override;

    /// "spelling/mots.txt" in the user's data folder.
    static QString defaultWordsFile();

    /// Turns the checking on or off and chooses the dictionary by name (empty: the French one).
    /// The dictionary opens away from the interface thread: ready() tells when it is open.
    void configure(bool enabled, const QString &dictionary);
    bool isEnabled() const { return m_enabled; }
    /// Checking is on and a dictionary is open.
    bool isReady() const { return m_enabled && m_speller != nullptr; }
    /// The dictionary open, or being opened.
    QString dictionaryName() const { return m_wanted; }
    /// Why no dictionary could be opened; empty when one is.
    QString problem() const { return m_problem; }

    enum class Verdict
    {
        Right,
        Wrong,
        Unknown, // not asked yet, and the caller had no time to ask
    };
    /// Wrong for a word that is neither in the dictionary, nor among the user's words, nor ignored.
    /// With `ask` false, a word never asked before is Unknown rather than asked now.
    Verdict verdict(const QString &word, bool ask = true);
    QStringList suggestions(const QString &word);
    /// "Ajouter au dictionnaire": right from now on, and kept in the user's words file. False,
    /// with the reason in French, when the file could not be written.
    bool addWord(const QString &word, QString *problem = nullptr);
    /// "Ignorer": right for the rest of the session.
    void ignoreWord(const QString &word);
    QStringList userWords() const { return m_userWords; }
    QString wordsFile() const { return m_wordsFile; }

    /// Underlines the misspelt words an editor shows, and offers suggestions on a right click
    /// over one of them: atop `menu` when the editor has a menu of its own, else atop its
    /// standard menu. Lasts as long as the editor.
    void attach(QTextEdit *editor, QMenu *menu = nullptr);
    void attach(QPlainTextEdit *editor, QMenu *menu = nullptr);

Q_SIGNALS:
    /// The answers may have changed (on, off, another dictionary, a word added or ignored).
    void changed();

private:
    struct Opened;
    void adopt(const std::shared_ptr<Opened> &opened);

    QString m_wordsFile;
    bool m_enabled = false;
    QString m_wanted;
    QString m_problem;
    std::shared_ptr<Speller> m_speller;
    QStringList m_userWords;
    QSet<QString> m_userWordSet;
    QSet<QString> m_ignored;
    quint64 m_generation = 0;
    QThreadPool *m_pool = nullptr;
};

} // namespace sorvane::spelling
