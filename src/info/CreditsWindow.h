#pragma once

#include <QDialog>

class QFrame;
class QTextEdit;
class QPushButton;

// The acknowledgements: the parts the program is built on and who made them.
class TCredits : public QDialog
{
    Q_OBJECT
public:
    explicit TCredits(QWidget *parent = nullptr);

    QFrame *Panel1 = nullptr;
    QTextEdit *Memo1 = nullptr;
    QPushButton *Bouton1 = nullptr;

public Q_SLOTS:
    void Bouton1Click();
};

/// The hidden instance created at start-up.
extern TCredits *Credits;
