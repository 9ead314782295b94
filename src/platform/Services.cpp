/*
 * Keeps the current Services object and the small helpers built on it. askToReplace and
 * integerOrError show their boxes through services(), so a replacement given to setServices
 * answers those as well.
 */
#include "platform/Services.h"

#include "platform/QtServices.h"

#include <QFileInfo>

namespace sorvane::platform {

namespace {
Services *g_replacement = nullptr;
}

// The Qt object is built on the first call, even while a replacement is installed, and lasts until
// the program ends.
Services &services()
{
    static QtServices qtServices;
    return g_replacement ? *g_replacement : qtServices;
}

void setServices(Services *replacement)
{
    g_replacement = replacement;
}

QString filterSuffix(const QString &filter)
{
    // For "Texte (*.txt *.md)" open is 6, end runs from 9 to the space at 12, and the result is
    // "txt". "(*.*)" gives an empty text, a star being no letter.
    const qsizetype open = filter.indexOf(QLatin1String("(*."));
    if (open < 0)
        return {};
    qsizetype end = open + 3;
    while (end < filter.size() && filter.at(end).isLetterOrNumber())
        ++end;
    return filter.mid(open + 3, end - open - 3);
}

Button askToReplace(QWidget *owner, const QString &path, Buttons buttons, int defaultButton)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return Button::Yes;
    return services().messageBox(owner,
                                 QStringLiteral("ATTENTION : le fichier \"") + info.fileName() +
                                     QStringLiteral("\" existe déjà !\r\n\r\nDésirez-vous le remplacer ?"),
                                 QStringLiteral("Remplacement de fichiers..."), Icon::Warning, buttons,
                                 defaultButton);
}

std::optional<int> integerOrError(QWidget *owner, const QString &text)
{
    bool ok = false;
    // An empty text and a number too large for an int fail here too.
    const int value = text.toInt(&ok);
    if (ok)
        return value;
    services().messageBox(
        owner, QLatin1Char('\'') + text + QStringLiteral("' n'est pas une valeur entière correcte."),
        QStringLiteral("Sorvane"), Icon::Error, Buttons::Ok);
    return std::nullopt;
}

} // namespace sorvane::platform
