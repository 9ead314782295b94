#pragma once

#include "spelling/Dictionaries.h"

#include <QDialog>
#include <QList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace sorvane::workspace {
class Workspace;
}

// The preferences dialog: the working mode, the separators and the full-screen capture window.
// It loads its controls from the settings mirror when shown and writes them back whenever it
// closes, whatever closes it; there is no cancel.
class TPreferences : public QDialog
{
    Q_OBJECT
public:
    /// Without a workspace (the hidden start-up instance) it loads and stores nothing.
    explicit TPreferences(sorvane::workspace::Workspace *workspace, QWidget *parent = nullptr);

    QTabWidget *PageCtrl = nullptr;
    QWidget *TabSheet2 = nullptr;
    QGroupBox *gbNbrDec = nullptr;
    QGroupBox *gbModes = nullptr;
    QFrame *bvTrad = nullptr;
    QRadioButton *rbModeTrad = nullptr;
    QGroupBox *gbVadel = nullptr;
    QRadioButton *rbSeparsStd = nullptr;
    QRadioButton *rbSeparUnique = nullptr;
    QLineEdit *edtSeparUnique = nullptr;
    QCheckBox *cbCoupeRepli = nullptr;
    QFrame *bvVadel = nullptr;
    QRadioButton *rbModeVadel = nullptr;
    QCheckBox *cbPleinEcran = nullptr;
    QWidget *TabSheet3 = nullptr;
    QGroupBox *gbDetectAuto = nullptr;
    QPushButton *btnVerifMaJ = nullptr;
    QPlainTextEdit *mmInfoZip = nullptr;
    // The translation helpers' tab.
    QWidget *TabSheet4 = nullptr;
    QGroupBox *gbCollerAuto = nullptr;
    QCheckBox *cbCollerAuto = nullptr;
    QCheckBox *cbCaptureAuto = nullptr;
    QGroupBox *gbMoteur = nullptr;
    QLineEdit *edtMoteur = nullptr;
    QSpinBox *edtDelaiMoteur = nullptr;
    // The review desk's tab: spelling, the length checked, the memory's languages.
    QWidget *TabSheet5 = nullptr;
    QGroupBox *gbOrthographe = nullptr;
    QCheckBox *cbOrthographe = nullptr;
    QComboBox *cbDictionnaire = nullptr;
    QGroupBox *gbRapport = nullptr;
    QDoubleSpinBox *edtRapportMin = nullptr;
    QDoubleSpinBox *edtRapportMax = nullptr;
    QGroupBox *gbLangues = nullptr;
    QLineEdit *edtLangueSource = nullptr;
    QLineEdit *edtLangueCible = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *QuitViaPreferences = nullptr;
    QLabel *Label1 = nullptr;

public Q_SLOTS:
    void FormShow();
    void FormClose();
    void edtSeparUniqueChange();
    void btnVerifMaJClick();
    void btnOKClick();
    /// Asks the update service's notice window, if one is shown, to close.
    static void QuitViaPreferencesClick();

protected:
    void showEvent(QShowEvent *event) override;

public:
    void done(int result) override;

private:
    void buildTranslationTab();
    void loadTranslation();
    void storeTranslation();
    void buildReviewTab();
    void loadReview();
    void storeReview();
    /// The languages the engine's command names, shown in the empty language fields.
    void showEngineLanguages();

    sorvane::workspace::Workspace *m_workspace = nullptr;
    /// The dictionaries installed, looked for once when the dialog is made.
    QList<sorvane::spelling::Dictionary> m_dictionaries;
    QButtonGroup *m_modes = nullptr;
    bool m_shown = false;
    bool m_closed = false;
};

/// The hidden instance created at start-up; it lends its handler to the update service.
extern TPreferences *Preferences;
