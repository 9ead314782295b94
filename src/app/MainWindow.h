#pragma once

#include "app/DocumentCommands.h"

#include <QMainWindow>
#include <functional>
#include <memory>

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

namespace sorvane::widgets {
class ClickableLabel;
class StatusPanels;
class UpDown;
} // namespace sorvane::widgets
namespace sorvane::text {
class ResultEditor;
class SourceEditor;
} // namespace sorvane::text
namespace sorvane::workspace {
class Workspace;
} // namespace sorvane::workspace
namespace sorvane::sites {
class SitesList;
} // namespace sorvane::sites
namespace sorvane::cutting {
class BlockCounter;
} // namespace sorvane::cutting
namespace sorvane::translation {
class Translator;
} // namespace sorvane::translation
namespace sorvane::book {
class BookKeeper;
} // namespace sorvane::book
namespace sorvane::app {
class RecentDocuments;
class ReviewMenu;
class SpellingBinding;
class EditorAppearance;
class TranslationWiring;
} // namespace sorvane::app

// The main window. It builds the controls and owns the workspace through which the other
// windows and commands reach the editors and the settings mirror. Its controls are its own:
// tests find them by object name; other windows never include this header.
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
    bool VerifEcrasement(const QString &path);

    QString programFolder() const { return m_programFolder; }
    QString settingsPath() const;
    sorvane::workspace::Workspace &workspace() const { return *m_workspace; }
    sorvane::cutting::BlockCounter &blockCounter() const { return *m_counter; }
    /// Shows or hides the controls that exist for Mode Trad only.
    void setModeControlsVisible(bool visible);
    bool modeControlsVisible() const;

    /// Opens a document as the open button does once a file is chosen (command line, drops).
    void openDocumentFile(const QString &path);
    /// Opens a document from the recent ones, resuming its walk without asking.
    void openRecentDocument(const QString &path);
    sorvane::book::BookKeeper &bookKeeper() const { return *m_book; }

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
    void itemRaccourcisClick();
    void EdtNbrCharsChange();
    void EdtNbrCharsKeyUp();
    void BtnCopyClick();
    void BtnPasteTradClick();
    void ppMenuBPopup();
    void ppMenuHPopup();
    void Annuler1Click();
    void itemAnnulerCaptureClick();
    /// Greys the step back when there is nothing it can safely take back, and says why.
    void updateTakeBack();
    // Documents in and out.
    void btnOpenClick();
    void btnEnregistrerClick();
    void btnPasteClick();
    void Supprimertoutletexte1Click();
    void Supprimertoutletexte2Click();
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
    // Cut preview.
    void btnGetCursorMouseMove();
    void btnGetCursorClick();
    // Translation sites.
    void btnURLClick();
    void lstBoxURLMouseMove();
    void lstBoxURLClick();
    void richEdBrutMouseUp();
    void itemWebPageClick();
    // Translation engine and automatic paste.
    void BtnMoteurClick();
    void itemTraduireToutClick();
    /// Shows the engine's controls when an engine is set in Mode Trad.
    void updateEngineControls();

public:
    sorvane::translation::Translator &translator() const;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolBar(QWidget *central);
    void buildBody(QWidget *central);
    void buildMenus();
    void buildRecentDocuments();
    void paintModeCaption();
    void fitCaptureCaption();
    void buildTranslation(QWidget *central);
    void wireEvents();
    void buildKeyboard();
    void layOutClientArea();
    bool handleDrop(QEvent *event);
    bool EdtNbrCharsKeyPress(const QString &typed);
    /// A command that may put a new text in the source editor: the walk starts anew if it does.
    void runSourceCommand(const std::function<void()> &command);

    // Tool bar and top row.
    QToolBar *StandardToolBar = nullptr;
    QAction *btnQuit = nullptr;
    QAction *btnOpen = nullptr;
    QAction *separ12 = nullptr;
    QAction *btnURL = nullptr;
    QLineEdit *edtFontSize = nullptr;
    sorvane::widgets::UpDown *UpDown1 = nullptr;
    QFontComboBox *EdtFontName = nullptr;
    QAction *btnColorFontH = nullptr;
    QAction *btnColorBackH = nullptr;
    QAction *btnColorFontB = nullptr;
    QAction *btnColorBackB = nullptr;
    QLineEdit *EdtNbrChars = nullptr;
    sorvane::widgets::UpDown *UpDown2 = nullptr;
    QToolButton *btnGetCursor = nullptr;
    QToolButton *btnInfo = nullptr;
    // Body.
    QPushButton *BtnCopy = nullptr;
    /// "Traduire avec le moteur", beside the capture button while an engine is set in Mode Trad.
    QPushButton *BtnMoteur = nullptr;
    QCheckBox *CheckBoxCapture = nullptr;
    sorvane::text::SourceEditor *richEdBrut = nullptr;
    QListWidget *lstBoxURL = nullptr;
    sorvane::widgets::StatusPanels *StatusBarBrut = nullptr;
    sorvane::widgets::ClickableLabel *lblChoixMode = nullptr;
    QPushButton *BtnPasteTrad = nullptr;
    sorvane::text::ResultEditor *richEdTrad = nullptr;
    QPushButton *btnEnregistrer = nullptr;
    sorvane::widgets::StatusPanels *StatusBarTrad = nullptr;
    // Menus.
    QMenu *Options1 = nullptr;
    QAction *Preferences = nullptr;
    QAction *Compterlesmots1 = nullptr;
    QMenu *N1 = nullptr;
    QAction *Apropos1 = nullptr;
    QAction *Licence1 = nullptr;
    QAction *Credits = nullptr;
    QAction *itemRaccourcis = nullptr;
    QAction *itemWebPage = nullptr;
    QMenu *ppMenuH = nullptr;
    QAction *itemPaste = nullptr;
    QAction *Supprimertoutletexte1 = nullptr;
    QAction *itemAnnulerCapture = nullptr;
    QAction *itemTraduireTout = nullptr;
    QMenu *ppMenuB = nullptr;
    QAction *Enregistrer1 = nullptr;
    QAction *Annuler1 = nullptr;
    QAction *Supprimertoutletexte2 = nullptr;
    // Keys of their own: Ctrl+S saves the result, F1 opens the help window.
    QAction *saveShortcut = nullptr;
    QAction *helpShortcut = nullptr;

    QString m_programFolder;
    sorvane::workspace::Workspace *m_workspace = nullptr;
    sorvane::sites::SitesList *m_sites = nullptr;
    sorvane::app::DocumentState m_documents;
    sorvane::book::BookKeeper *m_book = nullptr;
    sorvane::app::RecentDocuments *m_recent = nullptr;
    /// "Relecture" and the exchange of the pairs, at the end of the Options menu.
    sorvane::app::ReviewMenu *m_review = nullptr;
    sorvane::app::SpellingBinding *m_spelling = nullptr;
    sorvane::cutting::BlockCounter *m_counter = nullptr;
    /// The source editor's document the walk began on; a new one (a loaded file) starts it anew.
    const void *m_walkDocument = nullptr;
    /// Its length before the last change, to tell a text replaced whole.
    int m_walkLength = 0;
    /// The capture under way was asked by the chain after an automatic paste.
    bool m_chainedCapture = false;
    sorvane::translation::Translator *m_translator = nullptr;
    bool m_shown = false;
    // Each control's place in the 674 x 654 client area, from which a resized window lays out.
    QList<QPair<QWidget *, QRect>> m_designPlaces;
    std::unique_ptr<sorvane::app::EditorAppearance> m_appearance;
    sorvane::app::TranslationWiring *m_translation = nullptr;
};
