/*
 * Checks how a command line is cut into a program and its arguments without a shell. Qt Test runs
 * the test function once for each row of its data function, and each row pairs a line with the
 * words it must give. A line that can't be cut, because a quote stays open or it holds no word,
 * must give no value at all.
 */
#include "translation/EngineCommand.h"

#include <QtTest>

using sorvane::translation::splitCommandLine;

class TestCommandLine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void split_data();
    void split();
};

void TestCommandLine::split_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("valid");
    // Left empty in the rows where valid is false, since no list is compared there.
    QTest::addColumn<QStringList>("words");

    QTest::newRow("nominal: program and one argument")
        << QStringLiteral("apertium es-fr") << true
        << QStringList{QStringLiteral("apertium"), QStringLiteral("es-fr")};
    QTest::newRow("nominal: runs of blanks and tabs")
        << QStringLiteral("  a \t b  ") << true << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("nominal: single quotes keep blanks and backslashes")
        << QStringLiteral("'/mon dossier/tr.sh' 'a\\b'") << true
        << QStringList{QStringLiteral("/mon dossier/tr.sh"), QStringLiteral("a\\b")};
    QTest::newRow("nominal: double quotes with escapes")
        << QStringLiteral("x \"a \\\"b\\\" \\\\ \\n\"") << true
        << QStringList{QStringLiteral("x"), QStringLiteral("a \"b\" \\ \\n")};
    // Quotes don't end a word: --lang=, the quoted es fr and the x after it make one argument.
    QTest::newRow("nominal: quotes joined to a word")
        << QStringLiteral("--lang='es fr'x") << true << QStringList{QStringLiteral("--lang=es frx")};
    // The expected QString() is null, but Qt's comparison holds it equal to an empty string.
    QTest::newRow("nominal: empty quotes make an empty argument")
        << QStringLiteral("prog '' \"\"") << true
        << QStringList{QStringLiteral("prog"), QString(), QString()};
    QTest::newRow("nominal: backslash outside quotes")
        << QStringLiteral("a\\ b c\\'d") << true << QStringList{QStringLiteral("a b"), QStringLiteral("c'd")};
    QTest::newRow("safety: shell characters are plain text")
        << QStringLiteral("echo $HOME; rm -rf * | cat > x `id` && y") << true
        << QStringList{QStringLiteral("echo"), QStringLiteral("$HOME;"), QStringLiteral("rm"),
                       QStringLiteral("-rf"),  QStringLiteral("*"),      QStringLiteral("|"),
                       QStringLiteral("cat"),  QStringLiteral(">"),      QStringLiteral("x"),
                       QStringLiteral("`id`"), QStringLiteral("&&"),     QStringLiteral("y")};
    QTest::newRow("nominal: accented words")
        << QStringLiteral("traduire --vers=français") << true
        << QStringList{QStringLiteral("traduire"), QStringLiteral("--vers=français")};
    QTest::newRow("robustness: unclosed single quote") << QStringLiteral("a 'b") << false << QStringList();
    // The second quote is escaped, so it is part of the text and the first one remains open.
    QTest::newRow("robustness: unclosed double quote")
        << QStringLiteral("a \"b\\\"") << false << QStringList();
    // No word means no value, not a valid empty list, so a caller given a value has a program to
    // take from it.
    QTest::newRow("robustness: nothing but blanks") << QStringLiteral(" \t ") << false << QStringList();
    QTest::newRow("robustness: empty") << QString() << false << QStringList();
    QTest::newRow("robustness: a trailing backslash stays")
        << QStringLiteral("a\\") << true << QStringList{QStringLiteral("a\\")};
}

void TestCommandLine::split()
{
    QFETCH(QString, line);
    QFETCH(bool, valid);
    QFETCH(QStringList, words);
    const std::optional<QStringList> got = splitCommandLine(line);
    QCOMPARE(got.has_value(), valid);
    // A failed QCOMPARE returns from the function, so the optional is read only once it is known
    // to hold a list.
    if (valid)
        QCOMPARE(*got, words);
}

QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
