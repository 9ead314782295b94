#pragma once

class QWidget;

// The commands of the main window that open the information windows. Each opening creates a
// new window owned by the owner, shows it modally and destroys it once closed.
namespace sorvane::info {

void showAbout(QWidget *owner);
void showHelp(QWidget *owner);
void showLicence(QWidget *owner);
void showCredits(QWidget *owner);

/// The hidden instances of start-up (licence, credits, operating principle), never shown.
void createHiddenInstances(QWidget *owner);

} // namespace sorvane::info
