/*
 * Shows the credits text in a dialog whose controls come from buildTextWindow(), keeping pointers
 * to them and closing when the button is clicked.
 */
#include "info/CreditsWindow.h"

#include "info/TextWindow.h"

#include <QPushButton>

// Null until createHiddenInstances() sets it.
TCredits *Credits = nullptr;

TCredits::TCredits(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Credits"));
    setWindowTitle(QStringLiteral("Credits"));
    const sorvane::info::TextWindowParts parts = sorvane::info::buildTextWindow(
        this, 384, QStringLiteral(":/texts/credits.txt"), QStringLiteral("OK"));
    Panel1 = parts.panel;
    Memo1 = parts.memo;
    Bouton1 = parts.button;
    connect(Bouton1, &QPushButton::clicked, this, &TCredits::Bouton1Click);
}

void TCredits::Bouton1Click()
{
    accept();
}
