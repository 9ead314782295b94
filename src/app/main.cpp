#include "app/DocumentCommands.h"
#include "app/MainWindow.h"
#include "workspace/Workspace.h"
#include "app/ProgramArguments.h"
#include "info/InfoWindows.h"
#include "journal/SessionJournal.h"
#include "journal/TerminationSignals.h"
#include "preferences/PreferencesDialog.h"
#include "update/UpdateDialog.h"
#include "widgets/Hints.h"
#include "widgets/Icons.h"
#include "widgets/Resources.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include <cstdio>

namespace {

void print(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char *argv[])
{
    // Help and version need no window, nor even a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const sorvane::app::CommandLine line = sorvane::app::parseCommandLine(arguments);
    for (const QString &warning : line.warnings)
        print(stderr, warning + QLatin1Char('\n'));
    switch (line.action) {
    case sorvane::app::CommandLine::Action::Help:
        print(stdout, sorvane::app::helpText());
        return 0;
    case sorvane::app::CommandLine::Action::Version:
        print(stdout, sorvane::app::versionText(QStringLiteral(SORVANE_VERSION)));
        return 0;
    case sorvane::app::CommandLine::Action::Error:
        return 2;
    case sorvane::app::CommandLine::Action::Run:
        break;
    }

    // Qt takes its own options (-style, -platform…) but never a file name given after "--".
    int qtArgc = sorvane::app::qtArgumentCount(arguments);
    QApplication app(qtArgc, argv);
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
    // A logout or a closed terminal ends the program like a crash, the journal synced first.
    const sorvane::journal::TerminationSignals terminationSignals(journal);
    journal.start();
    if (!line.file.isEmpty() && journal.restored()) {
        // The texts given back stay: the document named is one open away.
        mainWindow.workspace().setCaptureReport(
            QStringLiteral("Textes de la dernière séance restaurés : \"") +
            QFileInfo(sorvane::app::documentPath(line)).fileName() +
            QStringLiteral("\" n'a pas été ouvert (Ctrl+O pour l'ouvrir)."));
    } else if (!line.file.isEmpty()) {
        // Once the window is up and has read its settings, as if chosen with the open button.
        const QString path = sorvane::app::documentPath(line);
        const QString note = sorvane::app::ignoredFilesNote(line.ignoredFiles);
        QTimer::singleShot(0, &mainWindow, [&mainWindow, path, note] {
            sorvane::app::noteAfterNextOpen(mainWindow.workspace(), note);
            mainWindow.openDocumentFile(path);
        });
    }
    const int code = QApplication::exec();
    journal.finish();
    return code;
}
