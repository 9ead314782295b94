#include "app/MainForm.h"
#include "info/Info.h"
#include "journal/SessionJournal.h"
#include "preferences/UnitPreferences.h"
#include "update/UnitUpdate2.h"
#include "widgets/Hints.h"
#include "widgets/Icons.h"
#include "widgets/Resources.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    sorvane::widgets::registerResources();
    QGuiApplication::setDesktopFileName(QStringLiteral("sorvane"));
    QApplication::setApplicationName(QStringLiteral("Sorvane"));
    QApplication::setWindowIcon(sorvane::widgets::icon(QStringLiteral("sorvane")));
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

    // Qt's own dialogs (files, colours) speak French like the rest of the program.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    sorvane::widgets::hints::install(app);

    TMain mainWindow;
    // Created hidden at start-up and never shown; each command opens a fresh window.
    Preferences = new TPreferences(nullptr, &mainWindow);
    sorvane::info::createHiddenInstances(&mainWindow);
    UpdateVersion = new TUpdateVersion(&mainWindow);

    mainWindow.show();
    // What the editors hold is kept on disk until a normal end, and offered back after a crash.
    sorvane::journal::SessionJournal journal(mainWindow.workspace(),
                                             sorvane::journal::SessionJournal::defaultFolder());
    journal.start();
    const int code = QApplication::exec();
    journal.finish();
    return code;
}
