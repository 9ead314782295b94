#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace sorvane::widgets {
class LinkLabel;
class ShadowLabel;
} // namespace sorvane::widgets

// The about box: the product's name, version and date, two links to its maker, and a few
// figures about the machine, gathered when the box is created.
class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);

    QFrame *PnlBack = nullptr;
    QLabel *Label6 = nullptr;
    sorvane::widgets::ShadowLabel *Label3D1 = nullptr;
    QLabel *imgLogo = nullptr;
    sorvane::widgets::ShadowLabel *Label3D2 = nullptr;
    sorvane::widgets::LinkLabel *LabelURL2 = nullptr;
    sorvane::widgets::LinkLabel *lblEcrireAuteur = nullptr;
    QFrame *DLine1 = nullptr;
    QFrame *DLine4 = nullptr;
    QLabel *Label12 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *PhysMem = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *FreeRes = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *NbrProc = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *RevisProc = nullptr;
    QFrame *DLine2 = nullptr;
    QLabel *Label11 = nullptr;
    QLabel *lblCapacite = nullptr;
    QLabel *lblHDDLibre = nullptr;
    QLabel *lblUtilise = nullptr;
    QPushButton *Bouton1 = nullptr;

public Q_SLOTS:
    void FormCreate();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
