#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The update dialog: the new version's label and news from the local copy of the version file,
// the author's greeting, both version numbers, and the archive's address for the browser.
class TUpdateVersion : public QDialog
{
    Q_OBJECT
public:
    explicit TUpdateVersion(QWidget *parent = nullptr);

    QLabel *lblTitle = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblQouiNeuf = nullptr;
    QPlainTextEdit *memoUpdate = nullptr;
    QPushButton *btnUpdate = nullptr;
    QPushButton *btnCancelDownload = nullptr;
    QLabel *lblInfoVersion = nullptr;
    QFrame *pnlFocus = nullptr;

    /// Fills lblVersion and memoUpdate from the local copy of the version file.
    void GetUpdate();

public Q_SLOTS:
    void FormCreate();
    void FormShow();
    void FormActivate();
    void btnUpdateClick();
    void btnCancelDownloadClick();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Esc (27) closes the dialog wherever the focus is; other keys pass on.
    bool FormKeyPress(QChar key);
};

/// The hidden instance created at start-up; it is never shown.
extern TUpdateVersion *UpdateVersion;
