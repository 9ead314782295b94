// The command line on its own: Qt's options are Qt's, "--" ends the options for good, web
// addresses and extra files are named and left.
#include "app/ProgramArguments.h"

#include <QDir>
#include <QTest>

using sorvane::app::CommandLine;

// Lets the enum travel in a QVariant, which is how QtTest stores the cells of the "action" column.
Q_DECLARE_METATYPE(sorvane::app::CommandLine::Action)

namespace {

// Builds an argument list from plain literals, read as UTF-8 so that accented names would survive.
QStringList words(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *word : list)
        result << QString::fromUtf8(word);
    return result;
}

} // namespace

// QtTest pairs the slots by name: a slot ending in _data fills a table, and the slot without the
// suffix then runs once per row. Renaming one of a pair means renaming the other.
class TestArguments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void qtSeesNothingAfterTheEnd_data();
    void qtSeesNothingAfterTheEnd();
    void ignoredFilesNote_data();
    void ignoredFilesNote();
    void documentPathOfTheLine_data();
    void documentPathOfTheLine();
};

// Rows leave out the program name, which parse() puts in front. fileIsPath is true in the rows
// where the document itself came after "--".
void TestArguments::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("fileIsPath");
    QTest::addColumn<int>("ignored");
    QTest::addColumn<QString>("warning"); // a part of the first warning, empty for none

    // "Fusion" belongs to -style, so it must not be taken for the document.
    QTest::newRow("nominal: a Qt style with its value")
        << words({"-style", "Fusion"}) << CommandLine::Action::Run << QString() << false << 0 << QString();
    QTest::newRow("nominal: a Qt style after =")
        << words({"-style=Fusion", "livre.txt"}) << CommandLine::Action::Run << QStringLiteral("livre.txt")
        << false << 0 << QString();
    QTest::newRow("nominal: a Qt option with two dashes")
        << words({"--platform", "offscreen", "livre.txt"}) << CommandLine::Action::Run
        << QStringLiteral("livre.txt") << false << 0 << QString();
    // Unlike -style, -reverse takes no value, so the next word is the document.
    QTest::newRow("nominal: a Qt flag before a file")
        << words({"-reverse", "livre.txt"}) << CommandLine::Action::Run << QStringLiteral("livre.txt")
        << false << 0 << QString();
    QTest::newRow("nominal: Qt options and help")
        << words({"-platform", "offscreen", "--help"}) << CommandLine::Action::Help << QString() << false << 0
        << QString();
    QTest::newRow("robustness: a file named like a Qt flag after --")
        << words({"--", "-reverse"}) << CommandLine::Action::Run << QStringLiteral("-reverse") << true << 0
        << QString();
    QTest::newRow("robustness: a Qt option's value is not a file")
        << words({"-platform", "livre.txt"}) << CommandLine::Action::Run << QString() << false << 0
        << QString();
    QTest::newRow("robustness: after --, an address is a file name")
        << words({"--", "http://example.com/x.txt"}) << CommandLine::Action::Run
        << QStringLiteral("http://example.com/x.txt") << true << 0 << QString();
    // The address leaves the document empty and gives a warning, but it does not count as an
    // ignored file and the action stays Run.
    QTest::newRow("robustness: a web address is not opened")
        << words({"http://example.com/x.txt"}) << CommandLine::Action::Run << QString() << false << 0
        << QStringLiteral("sorvane : « http://example.com/x.txt » est une adresse web : Sorvane n'ouvre que "
                          "des fichiers.");
    // The scheme is recognised in capitals too, and the address does not use up the document's
    // place: livre.txt still gets it.
    QTest::newRow("robustness: a secure web address before a file")
        << words({"HTTPS://example.com/", "livre.txt"}) << CommandLine::Action::Run
        << QStringLiteral("livre.txt") << false << 0 << QStringLiteral("une adresse web");
    // The address is kept as written at this stage; documentPath() turns it into a path.
    QTest::newRow("nominal: a file: address is a file")
        << words({"file:///tmp/livre.txt"}) << CommandLine::Action::Run
        << QStringLiteral("file:///tmp/livre.txt") << false << 0 << QString();
    // The first file wins and the count carries on across "--": deux.txt and trois.txt make 2.
    // fileIsPath stays false because un.txt came before the "--".
    QTest::newRow("robustness: three files, two ignored")
        << words({"un.txt", "deux.txt", "--", "trois.txt"}) << CommandLine::Action::Run
        << QStringLiteral("un.txt") << false << 2
        << QStringLiteral("sorvane : argument ignoré, un seul document s'ouvre à la fois : deux.txt");
    QTest::newRow("robustness: an unknown option still fails")
        << words({"-style", "Fusion", "--vite"}) << CommandLine::Action::Error << QString() << false << 0
        << QStringLiteral("sorvane : option inconnue « vite ».");
    // Past "--" neither word is an option: "--help" becomes the document and "-style" a second
    // file, hence 1 ignored and a warning that names it.
    QTest::newRow("robustness: help after -- is a file")
        << words({"-style", "Fusion", "--", "--help", "-style"}) << CommandLine::Action::Run
        << QStringLiteral("--help") << true << 1 << QStringLiteral("-style");
}

void TestArguments::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(QString, file);
    QFETCH(bool, fileIsPath);
    QFETCH(int, ignored);
    QFETCH(QString, warning);
    const CommandLine line =
        sorvane::app::parseCommandLine(QStringList{QStringLiteral("sorvane")} + arguments);
    QCOMPARE(line.action, action);
    QCOMPARE(line.file, file);
    QCOMPARE(line.fileIsPath, fileIsPath);
    QCOMPARE(line.ignoredFiles, ignored);
    // An empty cell demands no warnings at all. Otherwise the first warning must contain the text,
    // and on failure the whole list is printed, joined with bars.
    if (warning.isEmpty())
        QCOMPARE(line.warnings, QStringList());
    else
        QVERIFY2(!line.warnings.isEmpty() && line.warnings.constFirst().contains(warning),
                 qPrintable(line.warnings.join(QLatin1Char('|'))));
}

// These rows include the program name, and the count does too: "sorvane -style Fusion" gives 3,
// with or without a "--" after it.
void TestArguments::qtSeesNothingAfterTheEnd_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("count");
    QTest::newRow("nominal: no --") << words({"sorvane", "-style", "Fusion"}) << 3;
    QTest::newRow("nominal: cut at --") << words({"sorvane", "-style", "Fusion", "--", "-reverse"}) << 3;
    // The first "--" ends Qt's share, leaving the program name alone; the second is just another
    // word after it.
    QTest::newRow("edge: -- first") << words({"sorvane", "--", "--", "-reverse"}) << 1;
    // The first word is the program's name whatever it says, so this "--" ends nothing and both
    // words count.
    QTest::newRow("edge: a program named --") << words({"--", "-reverse"}) << 2;
}

void TestArguments::qtSeesNothingAfterTheEnd()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, count);
    QCOMPARE(sorvane::app::qtArgumentCount(arguments), count);
}

void TestArguments::ignoredFilesNote_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("note");
    // With nothing ignored the note is empty, so the caller has no text to show.
    QTest::newRow("edge: none") << 0 << QString();
    QTest::newRow("nominal: one") << 1
                                  << QStringLiteral("Un seul document s'ouvre à la fois : 1 autre ignoré");
    // From two on, both "autres" and "ignorés" take the plural.
    QTest::newRow("nominal: two") << 2
                                  << QStringLiteral("Un seul document s'ouvre à la fois : 2 autres ignorés");
}

void TestArguments::ignoredFilesNote()
{
    QFETCH(int, count);
    QFETCH(QString, note);
    QCOMPARE(sorvane::app::ignoredFilesNote(count), note);
}

void TestArguments::documentPathOfTheLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("path");
    // Relative names are expected under the current directory, read at run time so that the test
    // can start from anywhere.
    const QString here = QDir::currentPath();
    QTest::newRow("nominal: relative") << words({"livre.txt"}) << here + QStringLiteral("/livre.txt");
    // Before "--" a file: address is decoded, so %20 becomes a space.
    QTest::newRow("nominal: file address")
        << words({"file:///tmp/livre%20vert.txt"}) << QStringLiteral("/tmp/livre vert.txt");
    // The same prefix after "--" is part of a plain relative name and is joined to the current
    // directory undecoded.
    QTest::newRow("robustness: after --, a file: name is a name")
        << words({"--", "file:x.txt"}) << here + QStringLiteral("/file:x.txt");
    QTest::newRow("robustness: after --, a dash name")
        << words({"--", "-reverse"}) << here + QStringLiteral("/-reverse");
    // Without a document the path is empty, not the current directory.
    QTest::newRow("edge: nothing") << QStringList() << QString();
}

void TestArguments::documentPathOfTheLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, path);
    // The path is worked out from a parsed line, not a hand-made CommandLine, so the fileIsPath
    // set by the parser decides how the name is read.
    const CommandLine line =
        sorvane::app::parseCommandLine(QStringList{QStringLiteral("sorvane")} + arguments);
    QCOMPARE(sorvane::app::documentPath(line), path);
}

// No application object is created: the functions tested here get their arguments as a list.
QTEST_APPLESS_MAIN(TestArguments)

#include "tst_arguments.moc"
