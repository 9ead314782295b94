#pragma once

#include <QColor>
#include <QMainWindow>

#include "cutting/BlockCutter.h"

class QAction;
class QCheckBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;

namespace sorvane::app {
class ClickableLabel;
class StatusPanels;
class UpDown;
} // namespace sorvane::app
namespace sorvane::text {
class RichEditor;
class SourceEditor;
} // namespace sorvane::text

// The main window. Its controls are public, as other windows reach them through Main: the
// settings mirror above all, which holds the current settings in hidden controls.
class TMain : public QMainWindow
{
    Q_OBJECT
public:
    /// programFolder holds the settings file; the executable's folder unless given.
    explicit TMain(const QString &programFolder = QString(), QWidget *parent = nullptr);
    ~TMain() override;

    // Published methods.
    void ModeTrad();
    void VerifConditionGetBoxCapture();
    void INI_Read_Show();
    void INI_Write_Close();

    QString programFolder() const { return m_programFolder; }
    QString settingsPath() const;
    /// Block size, its text and the separator choice, as they stand now.
    sorvane::cutting::CutSettings cutSettings() const;
    /// Shows or hides the controls that exist for Mode Trad only.
    void setModeControlsVisible(bool visible);
    bool modeControlsVisible() const;

    // Editors' looks, as the tool bar and the settings file change them.
    QColor editorTextColor(QWidget *editor) const;
    QColor editorBackColor(QWidget *editor) const;
    void setEditorColors(QWidget *editor, const QColor &text, const QColor &back);
    /// Chooses the font's family in the font box (no change event); false when it has none.
    bool showFontInBox(const QFont &font);

    /// Cleared by the capture button, raised by the pre-check when it refuses.
    bool captureRefused = false;
    /// The last block of a Mode Trad cut.
    QString lastBlock;

    // Tool bar and top row.
    QToolBar *StandardToolBar = nullptr;
    QAction *btnQuit = nullptr;
    QAction *btnOpen = nullptr;
    QAction *separ12 = nullptr;
    QAction *btnURL = nullptr;
    QLineEdit *edtFontSize = nullptr;
    sorvane::app::UpDown *UpDown1 = nullptr;
    QFontComboBox *EdtFontName = nullptr;
    QAction *btnColorFontH = nullptr;
    QAction *btnColorBackH = nullptr;
    QAction *btnColorFontB = nullptr;
    QAction *btnColorBackB = nullptr;
    QLineEdit *EdtNbrChars = nullptr;
    sorvane::app::UpDown *UpDown2 = nullptr;
    QToolButton *btnGetCursor = nullptr;
    QToolButton *btnInfo = nullptr;

    // Body.
    QPushButton *BtnCopy = nullptr;
    QCheckBox *CheckBoxCapture = nullptr;
    sorvane::text::SourceEditor *richEdBrut = nullptr;
    QListWidget *lstBoxURL = nullptr;
    sorvane::app::StatusPanels *StatusBarBrut = nullptr;
    sorvane::app::ClickableLabel *lblChoixMode = nullptr;
    QPushButton *BtnPasteTrad = nullptr;
    sorvane::text::RichEditor *richEdTrad = nullptr;
    QPushButton *btnEnregistrer = nullptr;
    sorvane::app::StatusPanels *StatusBarTrad = nullptr;

    // Menus.
    QMenu *Options1 = nullptr;
    QAction *Preferences = nullptr;
    QAction *Compterlesmots1 = nullptr;
    QMenu *N1 = nullptr;
    QAction *Apropos1 = nullptr;
    QAction *Licence1 = nullptr;
    QAction *Credits = nullptr;
    QAction *itemWebPage = nullptr;
    QMenu *ppMenuH = nullptr;
    QAction *itemPaste = nullptr;
    QAction *Supprimertoutletexte1 = nullptr;
    QMenu *ppMenuB = nullptr;
    QAction *Enregistrer1 = nullptr;
    QAction *Annuler1 = nullptr;
    QAction *Supprimertoutletexte2 = nullptr;

    // The settings mirror: never shown.
    QCheckBox *cbMEM_ModeTrad = nullptr;
    QCheckBox *cbMEM_ModeVadel = nullptr;
    QCheckBox *cbMEM_SeparsStd = nullptr;
    QCheckBox *cbMEM_SeparUnique = nullptr;
    QCheckBox *cbMEM_PleinEcran = nullptr;
    QLineEdit *edtMEM_NameFont = nullptr;
    QLineEdit *edtMEM_FontSize = nullptr;
    QLineEdit *edtMEM_ColorFont = nullptr;
    QLineEdit *edtMEM_ColorBack = nullptr;
    QLabel *lblMEM_SeparUnique = nullptr;

public Q_SLOTS:
    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    bool FormKeyDown(int key);
    void btnQuitClick();
    void btnInfoClick();
    void lblChoixModeClick();
    void PreferencesClick();
    void Apropos1Click();
    void Licence1Click();
    void CreditsClick();
    void EdtNbrCharsChange();
    void EdtNbrCharsKeyUp();
    void BtnCopyClick();
    void BtnPasteTradClick();
    void ppMenuBPopup();
    void ppMenuHPopup();
    void Annuler1Click();
    void richEdBrutChange();
    void richEdTradChange();
    void Compterlesmots1Click();
    // Appearance.
    void EdtFontNameChange();
    void edtFontSizeChange();
    void richEdBrutSelectionChange();
    void btnColorFontHClick();
    void btnColorBackHClick();
    void btnColorFontBClick();
    void btnColorBackBClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolBar(QWidget *central);
    void buildBody(QWidget *central);
    void buildMenus();
    void buildMirror(QWidget *central);
    void wireEvents();
    bool EdtNbrCharsKeyPress(const QString &typed);
    void changeEditorColor(QWidget *editor, QPalette::ColorRole role, QColor &last, const QString &title);

    QString m_programFolder;
    bool m_shown = false;
    QColor m_lastBrutFont = Qt::black;
    QColor m_lastBrutBack = Qt::black;
    QColor m_lastTradFont = Qt::black;
    QColor m_lastTradBack = Qt::black;
};

/// The one main window of the run.
extern TMain *Main;
