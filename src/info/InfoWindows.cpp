/*
 * Opens the information windows modally from the stack, ignoring how each was closed, and creates
 * the long-lived hidden instances.
 */
#include "info/InfoWindows.h"

#include "info/AboutBox.h"
#include "info/CreditsWindow.h"
#include "info/HelpWindow.h"
#include "info/LicenceWindow.h"

namespace sorvane::info {

void showAbout(QWidget *owner)
{
    TAboutBox box(owner);
    box.exec();
}

void showHelp(QWidget *owner)
{
    TInfos window(owner);
    window.exec();
}

void showLicence(QWidget *owner)
{
    TLicence window(owner);
    window.exec();
}

void showCredits(QWidget *owner)
{
    TCredits window(owner);
    window.exec();
}

void createHiddenInstances(QWidget *owner)
{
    // A second call would redirect the globals while the earlier windows lived on under their
    // owner.
    Licence = new TLicence(owner);
    Credits = new TCredits(owner);
    Infos = new TInfos(owner);
}

} // namespace sorvane::info
