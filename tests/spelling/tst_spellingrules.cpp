// The spelling's rules without any widget: which words are checked, the user's word list read
// back as outside input, the dictionaries found and chosen, and the French dictionary itself.
#include "spelling/Dictionaries.h"
#include "spelling/Speller.h"
#include "spelling/UserWords.h"
#include "spelling/WordScan.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include "TextLists.h"

using namespace sorvane::spelling;

using sorvane::testsupport::texts;

// Qt Test runs the private slots as tests, in the order declared here. A slot whose name ends in
// _data is not a test itself: it fills the table for the slot it is named after, which then runs
// once per row. The class has no fields, so no test depends on what another one left behind.
class TestSpellingRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void wordsChecked_data();
    void wordsChecked();
    void wordAtAPlace();
    void userWordsReadBackAsWritten();
    void userWordsFromAnyBytes_data();
    void userWordsFromAnyBytes();
    void dictionariesFoundAndChosen();
    void dictionaryLabels();
    void frenchDictionary_data();
    void frenchDictionary();
    void suggestions();
    void brokenDictionaryRefused();
};

void TestSpellingRules::wordsChecked_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("nominal: plain words") << QStringLiteral("Le chat dort.") << texts({"Le", "chat", "dort"});
    // Both apostrophes, straight and typographic, join letters into one word, and each comes back
    // as it was typed.
    QTest::newRow("nominal: elisions stay whole") << QStringLiteral("l'homme et l’enfant d'aujourd'hui")
                                                  << texts({"l'homme", "et", "l’enfant", "d'aujourd'hui"});
    QTest::newRow("nominal: compounds stay whole")
        << QStringLiteral("peut-être, dit-il.") << texts({"peut-être", "dit-il"});
    QTest::newRow("nominal: a joiner at an end is no part of the word")
        << QStringLiteral("les -- chats- 'quoi'") << texts({"les", "chats", "quoi"});
    QTest::newRow("nominal: single letters left out") << QStringLiteral("a y à b") << QStringList();
    // "L'ONU" is dropped whole, elision included, rather than cut down to "ONU".
    QTest::newRow("nominal: capitals left out") << QStringLiteral("L'ONU et la SNCF") << texts({"et", "la"});
    // "2e" and "H2O" hold a digit and go; "XIXe" stays because its last letter is small, so it is
    // not all capitals.
    QTest::newRow("nominal: words touching digits left out")
        << QStringLiteral("le 2e et le XIXe, H2O") << texts({"le", "et", "le", "XIXe"});
    // The whole address goes, so "https", "exemple" and "page" must not turn up as words of their
    // own.
    QTest::newRow("nominal: addresses left out")
        << QStringLiteral("voir https://exemple.fr/page et moi@exemple.fr ou www.site.fr")
        << texts({"voir", "et", "ou"});
    QTest::newRow("nominal: accents and ligatures")
        << QStringLiteral("Œuvre élève naïve") << texts({"Œuvre", "élève", "naïve"});
    // Each accent here is a separate character after its letter; if it ended the word, this would
    // fall apart into single letters.
    QTest::newRow("robustness: combining accents")
        << QStringLiteral("e\u0301te\u0301") << texts({"e\u0301te\u0301"});
    QTest::newRow("robustness: no-break spaces separate")
        << QStringLiteral("oui\u00A0?\u202Fnon") << texts({"oui", "non"});
    QTest::newRow("robustness: empty") << QString() << QStringList();
}

void TestSpellingRules::wordsChecked()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QStringList found;
    // A span holds positions in the text, not a copy of it, so the words are cut out of the same
    // string.
    for (const WordSpan &span : checkableWords(text))
        found << text.mid(span.start, span.length);
    QCOMPARE(found, words);
}

void TestSpellingRules::wordAtAPlace()
{
    const QString text = QStringLiteral("Un mazon rouge.");
    QCOMPARE(checkableWordAt(text, 3), (WordSpan{3, 5}));
    QCOMPARE(checkableWordAt(text, 5), (WordSpan{3, 5}));
    // Just after its last letter, the word is still the one clicked.
    QCOMPARE(checkableWordAt(text, 8), (WordSpan{3, 5}));
    // Place 15 is the end of the text, after the full stop, so no word touches it. A length of 0
    // means no word, and a place far past the end must give the same.
    QCOMPARE(checkableWordAt(text, 15).length, 0);
    QCOMPARE(checkableWordAt(text, 100).length, 0);
}

void TestSpellingRules::userWordsReadBackAsWritten()
{
    // Property: whatever list is written, reading it gives its words, each once, sorted.
    QRandomGenerator random(7);
    // The last but two and last but one entries are the halves of a surrogate pair. They are drawn
    // separately, so lone and reversed halves come up as well as whole pairs.
    static const QList<char16_t> letters{u'a',
                                         u'z',
                                         u'é',
                                         u'Œ',
                                         u'\'',
                                         u'-',
                                         u' ',
                                         u'\n',
                                         u'\r',
                                         u'\x01',
                                         char16_t(0xD83D),
                                         char16_t(0xDE00),
                                         u'\u00A0'};
    // The generator has a fixed seed, so a failing round fails again on the next run.
    for (int round = 0; round < 300; ++round) {
        QStringList words;
        // This draws 0 to 7 words, so the empty list is tried too; the loop below draws 1 to 11
        // characters, so no word is empty.
        for (int i = random.bounded(8); i > 0; --i) {
            QString word;
            for (int j = random.bounded(1, 12); j > 0; --j)
                word += QChar(letters.at(random.bounded(letters.size())));
            words << word;
        }
        QStringList expected;
        for (const QString &word : std::as_const(words)) {
            // The expected list relies on isUserWord itself: this test shows that writing and
            // reading agree with that rule, while the rows of userWordsFromAnyBytes check the rule
            // on fixed bytes.
            if (isUserWord(word) && !expected.contains(word))
                expected << word;
        }
        // QString compares by character code, not by the language's order: "z" comes before "é".
        std::sort(expected.begin(), expected.end());
        QCOMPARE(decodeUserWords(encodeUserWords(words)), expected);
    }
}

void TestSpellingRules::userWordsFromAnyBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("words");
    // "Sorvane" stays ahead of "Quervio": reading keeps the order of the bytes, so the sorting
    // seen in the round trip is done on writing.
    QTest::newRow("nominal: one a line") << QByteArray("Sorvane\nQuervio\n") << texts({"Sorvane", "Quervio"});
    // A hex escape in C++ swallows every hex digit that follows it, so in these rows the letter
    // after one must not be a to f.
    QTest::newRow("nominal: CR LF and a byte order mark")
        << QByteArray("\xEF\xBB\xBFmot\r\nautre\r\n") << texts({"mot", "autre"});
    // "a b" is refused as a whole, not split into two words.
    QTest::newRow("robustness: blanks, empties and twice the same")
        << QByteArray("a b\n\n mot\nmot\nmot\n") << texts({"mot"});
    // The lone byte E9 is no valid UTF-8; it costs its own line only, and "bon" is still read.
    QTest::newRow("robustness: not UTF-8") << QByteArray("caf\xE9\nbon\n") << texts({"bon"});
    QTest::newRow("robustness: control characters") << QByteArray("a\x01z\nbon\x7F\nok") << texts({"ok"});
    // One character over the limit, the word is dropped, not shortened.
    QTest::newRow("robustness: a word too long")
        << QByteArray(kUserWordMaxLength + 1, 'a') + "\nok" << texts({"ok"});
    // The line feeds leave room for 3 bytes, so "abc" is read and "def" falls past the limit.
    QTest::newRow("robustness: past the size read")
        << QByteArray(kUserWordsMaxBytes - 3, '\n') + "abcdef" << texts({"abc"});
}

void TestSpellingRules::userWordsFromAnyBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, words);
    QCOMPARE(decodeUserWords(bytes), words);
}

void TestSpellingRules::dictionariesFoundAndChosen()
{
    QTemporaryDir mine;
    QTemporaryDir system;
    // Opening for writing creates an empty file, closed as the temporary QFile goes. Empty files
    // are enough, since finding dictionaries is tested here without loading them.
    const auto make = [](const QTemporaryDir &dir, const QString &name, bool affix) {
        QFile(dir.filePath(name + QStringLiteral(".dic"))).open(QIODevice::WriteOnly);
        if (affix)
            QFile(dir.filePath(name + QStringLiteral(".aff"))).open(QIODevice::WriteOnly);
    };
    make(mine, QStringLiteral("fr_CA"), true);
    make(system, QStringLiteral("fr_CA"), true);
    make(system, QStringLiteral("de_DE"), true);
    make(system, QStringLiteral("es_ES"), false);
    // The order of folders decides: the user's comes first, so its fr_CA hides the system's. The
    // last folder does not exist and must simply add nothing.
    const QList<Dictionary> found =
        findDictionaries({mine.path(), system.path(), QStringLiteral("/nowhere")});
    QStringList names;
    for (const Dictionary &d : found)
        names << d.name;
    // Without its affixes a dictionary is none; a name found twice is the user's.
    QCOMPARE(names, texts({"de_DE", "fr_CA"}));
    QCOMPARE(found.at(1).wordsFile, mine.filePath(QStringLiteral("fr_CA.dic")));

    QCOMPARE(chooseDictionary(found, QStringLiteral("de_DE"))->name, QStringLiteral("de_DE"));
    // With no name asked for, or below with one that is not installed, French is taken although
    // de_DE is first in the list.
    QCOMPARE(chooseDictionary(found, QString())->name, QStringLiteral("fr_CA"));
    QCOMPARE(chooseDictionary(found, QStringLiteral("it_IT"))->name, QStringLiteral("fr_CA"));
    const QList<Dictionary> others{
        {QStringLiteral("de_DE"), {}, {}}, {QStringLiteral("fr"), {}, {}}, {QStringLiteral("fr_FR"), {}, {}}};
    // fr_FR wins over plain fr, which stands before it; with de_DE alone, that one is taken rather
    // than none.
    QCOMPARE(chooseDictionary(others, QString())->name, QStringLiteral("fr_FR"));
    QCOMPARE(chooseDictionary(others.mid(0, 1), QString())->name, QStringLiteral("de_DE"));
    QVERIFY(!chooseDictionary({}, QStringLiteral("fr_FR")));
}

void TestSpellingRules::dictionaryLabels()
{
    QCOMPARE(dictionaryLabel(QStringLiteral("fr_FR")), QStringLiteral("Français (France) — fr_FR"));
    QCOMPARE(dictionaryLabel(QStringLiteral("fr")), QStringLiteral("Français — fr"));
    // A name that stands for no known language is shown unchanged.
    QCOMPARE(dictionaryLabel(QStringLiteral("xx_nonsense")), QStringLiteral("xx_nonsense"));
}

namespace {

// Null makes the calling test skip. chooseDictionary may fall back on another language, as it does
// with de_DE alone, so the name is checked before the dictionary is opened.
std::unique_ptr<Speller> french()
{
    const std::optional<Dictionary> d = chooseDictionary(findDictionaries(), QStringLiteral("fr_FR"));
    if (!d || !d->name.startsWith(QLatin1String("fr")))
        return nullptr;
    return Speller::open(*d);
}

} // namespace

void TestSpellingRules::frenchDictionary_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("right");
    QTest::newRow("a plain word") << "maison" << true;
    QTest::newRow("a misspelt word") << "mazon" << false;
    QTest::newRow("an elision") << "l'homme" << true;
    QTest::newRow("a typographic elision") << QStringLiteral("aujourd’hui") << true;
    QTest::newRow("a compound") << QStringLiteral("peut-être") << true;
    QTest::newRow("a capitalised word") << "Traduction" << true;
    QTest::newRow("a ligature") << QStringLiteral("œuvre") << true;
    QTest::newRow("a word too long for the library") << QString(150, QLatin1Char('a')) << false;
}

void TestSpellingRules::frenchDictionary()
{
    QFETCH(QString, word);
    QFETCH(bool, right);
    // A new speller for each row, so no answer is left over from an earlier word.
    std::unique_ptr<Speller> speller = french();
    if (!speller)
        QSKIP("no French dictionary installed (scripts/install-deps.sh)");
    QCOMPARE(speller->isCorrect(word), right);
    // Asked once, the answer is kept.
    QCOMPARE(speller->knownAnswer(word), std::optional<bool>(right));
}

void TestSpellingRules::suggestions()
{
    std::unique_ptr<Speller> speller = french();
    if (!speller)
        QSKIP("no French dictionary installed (scripts/install-deps.sh)");
    const QStringList offered = speller->suggestions(QStringLiteral("tradution"));
    // On failure the message lists what was offered instead.
    QVERIFY2(offered.contains(QStringLiteral("traduction")), qPrintable(offered.join(u',')));
    QVERIFY(offered.size() <= 7);
    QVERIFY(speller->suggestions(QString()).isEmpty());
    // This asks whether there is an answer at all, not whether it is "wrong": looking up a word
    // never checked must give an empty optional.
    QVERIFY(!speller->knownAnswer(QStringLiteral("jamais demandé")));
}

void TestSpellingRules::brokenDictionaryRefused()
{
    QTemporaryDir dir;
    QString problem;
    // The folder is still empty, so neither file exists, and the message must name the dictionary.
    QVERIFY(!Speller::open({QStringLiteral("fr_XX"), dir.filePath(QStringLiteral("fr_XX.aff")),
                            dir.filePath(QStringLiteral("fr_XX.dic"))},
                           &problem));
    QVERIFY(problem.contains(QStringLiteral("fr_XX")));
    // A folder where a file should be.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("fr_YY.dic")));
    QFile(dir.filePath(QStringLiteral("fr_YY.aff"))).open(QIODevice::WriteOnly);
    // The affix file exists this time, so the refusal comes from the words file. The message
    // argument may be left out.
    QVERIFY(!Speller::open({QStringLiteral("fr_YY"), dir.filePath(QStringLiteral("fr_YY.aff")),
                            dir.filePath(QStringLiteral("fr_YY.dic"))}));
}

// Runs with a QCoreApplication and needs no display, so nothing here may create a widget. The moc
// include must follow because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestSpellingRules)
#include "tst_spellingrules.moc"
