/*
 * Sorts the words of a command line into those Qt reads, the program's own options and the
 * documents to open, and turns a document argument into an absolute path. The "--" word divides
 * the work: words before it pass through the Qt option filter and then QCommandLineParser, while
 * words after it go straight to the file list. Results travel in a CommandLine value, whose
 * fileIsPath flag tells documentPath whether the chosen word may still be read as a file: address.
 * The functions keep no changing state between calls, and the texts meant for the user are in
 * French.
 */
#include "app/ProgramArguments.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace sorvane::app {

namespace {

const QString kEndOfOptions = QStringLiteral("--");

// The options QGuiApplication and QApplication read for themselves, with one dash or two.
const QStringList kQtOptionsWithValue = {QStringLiteral("style"),
                                         QStringLiteral("stylesheet"),
                                         QStringLiteral("platform"),
                                         QStringLiteral("platformpluginpath"),
                                         QStringLiteral("platformtheme"),
                                         QStringLiteral("plugin"),
                                         QStringLiteral("qwindowgeometry"),
                                         QStringLiteral("geometry"),
                                         QStringLiteral("qwindowicon"),
                                         QStringLiteral("icon"),
                                         QStringLiteral("qwindowtitle"),
                                         QStringLiteral("title"),
                                         QStringLiteral("session"),
                                         QStringLiteral("display"),
                                         QStringLiteral("name"),
                                         QStringLiteral("qmljsdebugger"),
                                         QStringLiteral("fontengine"),
                                         QStringLiteral("dialogs")};
const QStringList kQtFlags = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                              QStringLiteral("nograb"),  QStringLiteral("dograb"),
                              QStringLiteral("sync"),    QStringLiteral("testability")};

// The option's name without its dashes and value, or empty when the word is no option.
QString optionName(const QString &word)
{
    // A lone "-" and "--" give an empty name, as does a plain word such as "notes.txt". No list of
    // Qt options holds an empty name, so qtOptionLength returns 0 for them.
    if (!word.startsWith(QLatin1Char('-')) || word == QLatin1String("-") || word == kEndOfOptions)
        return {};
    // "--style=fusion" loses two characters and is cut at the equals sign, which leaves "style";
    // "-style" loses one and gives the same name.
    QString name = word.mid(word.startsWith(kEndOfOptions) ? 2 : 1);
    const qsizetype equals = name.indexOf(QLatin1Char('='));
    return equals < 0 ? name : name.left(equals);
}

// How many words the Qt option at i takes (itself and its value), 0 when it is none of Qt's.
int qtOptionLength(const QStringList &words, qsizetype i)
{
    const QString name = optionName(words.at(i));
    // A flag takes only its own word, so in "-reverse notes.txt" the file name stays for the
    // program's own parser.
    if (kQtFlags.contains(name))
        return 1;
    if (!kQtOptionsWithValue.contains(name))
        return 0;
    // "-style=fusion" carries its value and counts for one word, while "-style fusion" counts for
    // two. An option that ends the list also counts for one, since no value follows it.
    if (words.at(i).contains(QLatin1Char('=')) || i + 1 >= words.size())
        return 1;
    return 2;
}

// "http://…", "https://…": an address on the web, not a file (a file: address is one).
bool isWebAddress(const QString &argument)
{
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+)://"));
    const QRegularExpressionMatch match = scheme.match(argument);
    return match.hasMatch() && match.captured(1).compare(QLatin1String("file"), Qt::CaseInsensitive) != 0;
}

} // namespace

int qtArgumentCount(const QStringList &arguments)
{
    // The search starts at 1 because index 0 is the program's name. For "sorvane -style fusion --
    // -a.txt" the result is 3; without "--" it is the whole count.
    const qsizetype end = arguments.indexOf(kEndOfOptions, 1);
    return int(end < 0 ? arguments.size() : end);
}

// Works in three stages: drop the Qt options, parse what is left, then gather the files from both
// sides of "--". An error, help or version request returns before the last stage, so file stays
// empty and ignoredFiles stays 0 for those actions.
CommandLine parseCommandLine(const QStringList &arguments)
{
    const int before = qtArgumentCount(arguments);
    QStringList ours;
    for (qsizetype i = 0; i < before;) {
        // The program's name is kept whatever it looks like, because QCommandLineParser::parse
        // skips the first word of its list.
        const int qt = i == 0 ? 0 : qtOptionLength(arguments, i);
        if (qt == 0)
            ours << arguments.at(i);
        // A two-word option can carry i past the limit when "--" follows it directly, so the loop
        // has to test with "less than" and not for equality.
        i += qt == 0 ? 1 : qt;
    }

    QCommandLineParser parser;
    // Makes "-help" read as the long option "help"; by default Qt would split it into the letters
    // h, e, l and p.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("fichier"), QString());

    CommandLine line;
    // The parser sees no Qt option here, otherwise "-platform" would be reported as unknown. This
    // test comes before help, so "--help --other" is an error.
    if (!parser.parse(ours)) {
        line.action = CommandLine::Action::Error;
        const QStringList unknown = parser.unknownOptionNames();
        // The list of unknown names is empty when parsing fails for another reason, for example
        // "--help=x", where a value is given to an option that takes none.
        line.warnings
            << (unknown.isEmpty()
                    ? QStringLiteral("sorvane : arguments incorrects.")
                    : QStringLiteral("sorvane : option inconnue « %1 ».").arg(unknown.constFirst()));
        line.warnings << QStringLiteral("Essayez « sorvane --help » pour en savoir plus.");
        return line;
    }
    if (parser.isSet(help)) {
        line.action = CommandLine::Action::Help;
        return line;
    }
    if (parser.isSet(version)) {
        line.action = CommandLine::Action::Version;
        return line;
    }
    // Each file with whether it came after "--", where nothing is an address.
    QList<std::pair<QString, bool>> files;
    for (const QString &argument : parser.positionalArguments()) {
        // An address is dropped with a warning and the action stays Run, so a file named beside it
        // still opens.
        if (isWebAddress(argument)) {
            line.warnings << QStringLiteral("sorvane : « %1 » est une adresse web : Sorvane n'ouvre que des "
                                            "fichiers.")
                                 .arg(argument);
            continue;
        }
        files.append({argument, false});
    }
    // Starts just after "--"; without one, before equals the size and the loop does nothing. These
    // words skip isWebAddress and are marked as plain paths.
    for (qsizetype i = before + 1; i < arguments.size(); ++i)
        files.append({arguments.at(i), true});
    // Files before "--" were added first, so they win. With "sorvane a.txt -- -b.txt", file is
    // "a.txt", fileIsPath is false and "-b.txt" is counted as ignored.
    if (!files.isEmpty()) {
        line.file = files.constFirst().first;
        line.fileIsPath = files.constFirst().second;
    }
    // One document at a time: the source editor holds one text.
    for (qsizetype i = 1; i < files.size(); ++i)
        line.warnings << QStringLiteral("sorvane : argument ignoré, un seul document s'ouvre à la fois : %1")
                             .arg(files.at(i).first);
    // With no file the subtraction gives -1, which qMax raises to 0.
    line.ignoredFiles = int(qMax<qsizetype>(0, files.size() - 1));
    return line;
}

// Written by hand, since the options in parseCommandLine are declared without descriptions; an
// option added there must be added here too.
QString helpText()
{
    return QStringLiteral("Utilisation : sorvane [options] [fichier]\n"
                          "\n"
                          "Sorvane découpe un long texte en blocs d'au plus N caractères, terminés par un\n"
                          "séparateur, pour les traduire ou les relire un à un.\n"
                          "\n"
                          "Options :\n"
                          "  -h, --help     Affiche cette aide et quitte.\n"
                          "  -v, --version  Affiche la version et quitte.\n"
                          "  --             Ce qui suit est un nom de fichier, même s'il commence par -.\n"
                          "\n"
                          "Les options communes aux programmes Qt (-style, -platform…) sont acceptées\n"
                          "avant --.\n"
                          "\n"
                          "Arguments :\n"
                          "  fichier        Document texte à ouvrir dans l'éditeur du haut.\n");
}

QString versionText(const QString &version)
{
    return QStringLiteral("Sorvane ") + version + QLatin1Char('\n');
}

// A count of 1 ends in "1 autre ignoré", a count of 3 in "3 autres ignorés".
QString ignoredFilesNote(int count)
{
    if (count <= 0)
        return {};
    return QStringLiteral("Un seul document s'ouvre à la fois : %1 %2")
        .arg(QString::number(count),
             count == 1 ? QStringLiteral("autre ignoré") : QStringLiteral("autres ignorés"));
}

QString documentPath(const QString &argument)
{
    const QUrl url(argument);
    if (url.isLocalFile())
        return QFileInfo(url.toLocalFile()).absoluteFilePath();
    return QFileInfo(argument).absoluteFilePath();
}

QString documentPath(const CommandLine &line)
{
    if (line.file.isEmpty())
        return {};
    // A word given after "--" must not go through the QUrl step, or a file whose name really
    // begins with "file:" would be changed into another path.
    return line.fileIsPath ? QFileInfo(line.file).absoluteFilePath() : documentPath(line.file);
}

} // namespace sorvane::app
