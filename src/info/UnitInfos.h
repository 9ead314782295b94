#pragma once

#include <QDialog>

class QTextEdit;

// The operating-principle window: the help document Documentation.rtf, shown formatted in an
// editor the user may scribble in; the changes go with the window.
class TInfos : public QDialog
{
    Q_OBJECT
public:
    explicit TInfos(QWidget *parent = nullptr);

    QTextEdit *richEdInfos = nullptr;

public Q_SLOTS:
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
};

/// The hidden instance created at start-up.
extern TInfos *Infos;
