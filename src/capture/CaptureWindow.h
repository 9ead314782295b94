#pragma once

#include "settings/ColorText.h"

#include <QColor>
#include <QDialog>

class QAction;
class QFontComboBox;
class QLineEdit;
class QPushButton;
class QTextCharFormat;
class QToolBar;
class QToolButton;

namespace sorvane::text {
class RichEditor;
}
namespace sorvane::widgets {
class UpDown;
}
namespace sorvane::workspace {
class Workspace;
}
namespace sorvane::translation {
class Engine;
}

// The Mode Vadel capture window: shows the blocks of the source text one after the other in a
// large editor; each acceptance appends the block, as the user left it, to the result editor.
// A new window is opened modally for each use and destroyed after. A block on show when the
// user closes the window goes back to the head of the source text, so nothing is ever lost.
class TBoxCapture : public QDialog
{
    Q_OBJECT
public:
    explicit TBoxCapture(sorvane::workspace::Workspace &workspace, QWidget *parent = nullptr);
    ~TBoxCapture() override;

    // Published methods.
    /// Cuts the next block into the capture editor, or ends the window.
    void ModeVadel();
    /// Accepts the capture editor's text: clipboard, accumulator, end of the result editor.
    void PP();
    /// Takes the last accepted block off the result editor and shows it again; the block on
    /// show goes back to the head of the source. False at the first block of the window.
    bool BlocPrecedent();

    /// The blocks accepted since the window opened, after the result editor's earlier text.
    const QString &accumulator() const { return m_accumulator; }
    /// Whether the capture editor shows a block cut from the source and not yet accepted.
    bool blockOnShow() const;

    QToolBar *StandardToolBar = nullptr;
    QAction *btnURL = nullptr;
    QLineEdit *edtFontSize = nullptr;
    sorvane::widgets::UpDown *UpDown1 = nullptr;
    QFontComboBox *EdtFontName = nullptr;
    QAction *btnColorFont = nullptr;
    QAction *btnColorBack = nullptr;
    /// Replaces the block on show by the engine's translation; shown while an engine is set.
    QAction *btnTraduire = nullptr;
    QToolButton *btnAide = nullptr;
    sorvane::text::RichEditor *richEdCapture = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnPrecedent = nullptr;

public Q_SLOTS:
    void FormShow();
    void FormClose();
    bool FormKeyDown(int key);
    void btnOKClick();
    bool richEdCaptureKeyPress(int key, Qt::KeyboardModifiers modifiers);
    bool btnOKKeyPress(int key, Qt::KeyboardModifiers modifiers);
    void richEdCaptureMouseUp();
    void btnAideClick();
    void EdtFontNameChange();
    void edtFontSizeChange();
    void btnColorFontClick();
    void btnColorBackClick();
    void btnTraduireClick();

public:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void buildControls();
    void endWindow();
    void showBlock(const QString &block);
    void applyColors();
    void mergeFormat(const QTextCharFormat &format);
    QColor shownColor(sorvane::settings::ColorValue value, QPalette::ColorRole role) const;

    void engineFinished(bool ok, const QString &output, const QString &error);
    /// The block on show gives way to a translation of it, one undo step away (the engine's, the
    /// translation memory's); the block goes back to the source if the window closes.
    void showTranslation(const QString &translation);
    /// What goes back to the source for the block on show.
    QString blockToPutBack() const;

    sorvane::workspace::Workspace &m_ws;
    sorvane::translation::Engine *m_engine = nullptr;
    /// The block as it was when "Traduire" was pressed.
    QString m_translated;
    /// The engine's translation replaced it in the editor.
    bool m_translationShown = false;
    /// The translation memory's, as the editor showed it; empty for none.
    QString m_fromMemory;
    QString m_accumulator;
    QString m_block;
    QString m_panelBeforeCut;
    // The steps of the walk before the window opened: only its own acceptances are taken back.
    qsizetype m_firstStep = 0;
    void updatePrecedent();
    bool m_shown = false;
    bool m_inShow = false;
    bool m_closed = false;
    sorvane::settings::ColorValue m_fontColor = 0x00A00000;
    sorvane::settings::ColorValue m_backColor = 0x00FFC4C4;
    // The colour dialogs open on the colour last chosen in them, black the first time.
    QColor m_lastFont = Qt::black;
    QColor m_lastBack = Qt::black;
};
