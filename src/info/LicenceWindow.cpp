#include "info/LicenceWindow.h"

#include "info/TextWindow.h"

#include <QPushButton>

TLicence *Licence = nullptr;

TLicence::TLicence(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Licence"));
    setWindowTitle(QStringLiteral("Accord de licence"));
    const sorvane::info::TextWindowParts parts =
        sorvane::info::buildTextWindow(this, 329, QStringLiteral(":/texts/licence.txt"), QStringLiteral(""));
    Panel1 = parts.panel;
    Memo1 = parts.memo;
    Bouton1 = parts.button;
    // The button shows only its picture; its name is still there for screen readers.
    Bouton1->setAccessibleName(QStringLiteral("OK"));
    connect(Bouton1, &QPushButton::clicked, this, &TLicence::Bouton1Click);
}

void TLicence::Bouton1Click()
{
    accept();
}
