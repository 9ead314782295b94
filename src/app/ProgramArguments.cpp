#include "app/ProgramArguments.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QUrl>

namespace sorvane::app {

CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("fichier"), QString());

    CommandLine line;
    if (!parser.parse(arguments)) {
        line.action = CommandLine::Action::Error;
        const QStringList unknown = parser.unknownOptionNames();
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
    const QStringList files = parser.positionalArguments();
    if (!files.isEmpty())
        line.file = files.constFirst();
    // One document at a time: the source editor holds one text.
    for (qsizetype i = 1; i < files.size(); ++i)
        line.warnings << QStringLiteral("sorvane : argument ignoré, un seul document s'ouvre à la fois : %1")
                             .arg(files.at(i));
    return line;
}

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
                          "\n"
                          "Arguments :\n"
                          "  fichier        Document texte à ouvrir dans l'éditeur du haut.\n");
}

QString versionText(const QString &version)
{
    return QStringLiteral("Sorvane ") + version + QLatin1Char('\n');
}

QString documentPath(const QString &argument)
{
    const QUrl url(argument);
    if (url.isLocalFile())
        return QFileInfo(url.toLocalFile()).absoluteFilePath();
    return QFileInfo(argument).absoluteFilePath();
}

} // namespace sorvane::app
