#pragma once

#include <QDialog>

class QFrame;
class QTextEdit;
class QPushButton;

// The licence agreement of the product, in French.
class TLicence : public QDialog
{
    Q_OBJECT
public:
    explicit TLicence(QWidget *parent = nullptr);

    QFrame *Panel1 = nullptr;
    QTextEdit *Memo1 = nullptr;
    QPushButton *Bouton1 = nullptr;

public Q_SLOTS:
    void Bouton1Click();
};

/// The hidden instance created at start-up.
extern TLicence *Licence;
