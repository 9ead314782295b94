#include "app/Hints.h"
#include "app/Icons.h"
#include "app/MainForm.h"
#include "info/Info.h"
#include "settings/UnitPreferences.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvane"));
    QApplication::setWindowIcon(sorvane::app::icon(QStringLiteral("sorvane")));
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

    // Qt's own dialogs (files, colours) speak French like the rest of the program.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    sorvane::app::hints::install(app);

    TMain mainWindow;
    // Created hidden at start-up and never shown; each command opens a fresh window.
    Preferences = new TPreferences(&mainWindow);
    sorvane::info::createHiddenInstances(&mainWindow);

    mainWindow.show();
    return QApplication::exec();
}
