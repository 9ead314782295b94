/*
 * Runs each information window as a local object, so exec() blocks until it is closed and
 * returning destroys it.
 */
#include "info/Info.h"

#include "info/UnitAbout.h"
#include "info/UnitCredits.h"
#include "info/UnitInfos.h"
#include "info/UnitLicence.h"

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
    // The owner deletes these as its Qt children; the global pointers do not own them.
    Licence = new TLicence(owner);
    Credits = new TCredits(owner);
    Infos = new TInfos(owner);
}

} // namespace sorvane::info
