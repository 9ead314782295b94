#include "capture/CaptureWindow.h"

#include "cutting/BlockSpacing.h"
#include "cutting/SourceCut.h"
#include "platform/DesignFont.h"
#include "platform/Services.h"
#include "text/DisplayBreaks.h"
#include "text/EditorText.h"
#include "text/TextEditors.h"
#include "translation/Engine.h"
#include "widgets/BgrColor.h"
#include "widgets/EditorLooks.h"
#include "widgets/FramedPlacement.h"
#include "widgets/Icons.h"
#include "widgets/Keys.h"
#include "widgets/ScreenReaderNames.h"
#include "widgets/StatusPanels.h"
#include "widgets/UpDown.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QApplication>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace platform = sorvane::platform;
namespace settings = sorvane::settings;
using sorvane::platform::designFont;
using sorvane::text::RichEditor;
using sorvane::widgets::fontOf;
using sorvane::widgets::toolBarGap;

namespace {

const QString kTitle = QStringLiteral("Mode Vadel");
// Design values of the capture editor's looks, used when the settings hold unreadable text.
constexpr int kDesignSize = 12;
constexpr settings::ColorValue kDesignFont = 0x00A00000;
constexpr settings::ColorValue kDesignBack = 0x00FFC4C4;

// The palette colour that plays the role of a system colour here.
QPalette::ColorRole systemRole(int number)
{
    switch (number) {
    case 1:  // desktop
    case 12: // application work space
    case 16: // button shadow
        return QPalette::Dark;
    case 2:  // active caption
    case 13: // highlight
    case 27: // gradient of the active caption
    case 29: // menu highlight
        return QPalette::Highlight;
    case 3:  // inactive caption
    case 28: // gradient of the inactive caption
        return QPalette::Mid;
    case 4:  // menu
    case 30: // menu bar
        return QPalette::Window;
    case 5: // window
        return QPalette::Base;
    case 6:  // window frame
    case 21: // 3D dark shadow
        return QPalette::Shadow;
    case 7:  // menu text
    case 19: // inactive caption text
        return QPalette::WindowText;
    case 8: // window text
        return QPalette::Text;
    case 9:  // caption text
    case 14: // highlighted text
        return QPalette::HighlightedText;
    case 17: // grey text
        return QPalette::PlaceholderText;
    case 18: // button text
        return QPalette::ButtonText;
    case 20: // button highlight
        return QPalette::Light;
    case 22: // 3D light
        return QPalette::Midlight;
    case 23: // hint text
        return QPalette::ToolTipText;
    case 24: // hint background
        return QPalette::ToolTipBase;
    case 26: // hot-tracked item
        return QPalette::Link;
    default: // 0 scroll bar, 10 and 11 borders, 15 button face
        return QPalette::Button;
    }
}

QString helpText()
{
    return QStringList{
        QStringLiteral(" PRINCIPE DE FONCTIONNEMENT DE CETTE INTERFACE MODE VADEL"),
        QString(),
        QStringLiteral("-  Chaque clic sur le bouton du bas, relancera le bloc capturé suivant."),
        QString(),
        QStringLiteral("-  Vous pouvez marquer une portion de texte en la sélectionnant "),
        QStringLiteral("     ou en double-cliquant sur un mot."),
        QString(),
        QStringLiteral("-  Vous pouvez modifier le texte à votre convenance, il sera"),
        QStringLiteral("     automatiquement et correctement assemblé dans l'éditeur du bas"),
        QStringLiteral("     de l'interface principale."),
    }
        .join(QStringLiteral("\r\n"));
}

} // namespace

TBoxCapture::TBoxCapture(sorvane::workspace::Workspace &workspace, QWidget *parent)
    : QDialog(parent), m_ws(workspace)
{
    setObjectName(QStringLiteral("BoxCapture"));
    setWindowTitle(QStringLiteral("Sorvane - Mode Vadel"));
    setWindowIcon(sorvane::widgets::icon(QStringLiteral("sorvane")));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setFont(fontOf(designFont(), 8));
    // Client area of a 724 x 507 window with its caption and borders.
    resize(716, 473);
    buildControls();
    // Earlier results stay: the accepted blocks are appended after them.
    m_accumulator = m_ws.result->wholeText();
    m_firstStep = m_ws.walk.taken();
    // Keyboard preview: Escape closes the window wherever the focus is.
    qApp->installEventFilter(this);
    // A document that finishes loading meanwhile must not replace the text the blocks come from.
    m_ws.source->holdLoads(true);
    FormCreate();
    sorvane::widgets::nameControls(this, {{richEdCapture, QStringLiteral("Bloc à relire")}});
}

bool TBoxCapture::blockOnShow() const
{
    return m_ws.walk.blockOnShow();
}

TBoxCapture::~TBoxCapture()
{
    qApp->removeEventFilter(this);
    m_ws.source->holdLoads(false);
}

void TBoxCapture::buildControls()
{
    StandardToolBar = new QToolBar(this);
    StandardToolBar->setObjectName(QStringLiteral("StandardToolBar"));
    StandardToolBar->setMovable(false);
    StandardToolBar->setFloatable(false);
    StandardToolBar->setIconSize(QSize(20, 20));
    StandardToolBar->setMaximumWidth(490);

    const auto addButton = [this](const char *name, const char *iconName, const QString &hint) {
        return sorvane::widgets::addToolButton(StandardToolBar, name, iconName, hint);
    };
    btnURL = addButton("btnURL", "sites", QStringLiteral("Sites proposant la traduction"));
    StandardToolBar->addWidget(toolBarGap(12, StandardToolBar));

    const sorvane::widgets::FontSizeField size = sorvane::widgets::addFontSizeField(StandardToolBar);
    edtFontSize = size.field;
    UpDown1 = size.arrows;
    StandardToolBar->addWidget(toolBarGap(8, StandardToolBar));
    EdtFontName = sorvane::widgets::addFontBox(StandardToolBar);
    StandardToolBar->addWidget(toolBarGap(8, StandardToolBar));

    btnColorFont =
        addButton("btnColorFont", "font-color", QStringLiteral(" Couleur de la fonte de cet éditeur "));
    btnColorBack =
        addButton("btnColorBack", "back-color", QStringLiteral(" Couleur du background de cet éditeur "));
    btnTraduire =
        addButton("btnTraduire", "translate",
                  QStringLiteral(" Traduire ce bloc avec le moteur, pour le relire avant de l'accepter "));
    btnTraduire->setText(QStringLiteral("Traduire"));
    // The main window's key for the engine, named in the hint.
    {
        const QString hint =
            sorvane::widgets::keys::hintWithKey(btnTraduire->toolTip(), sorvane::widgets::keys::engine());
        btnTraduire->setToolTip(hint);
        StandardToolBar->widgetForAction(btnTraduire)->setToolTip(hint);
    }

    btnAide = new QToolButton(this);
    btnAide->setObjectName(QStringLiteral("btnAide"));
    btnAide->setAutoRaise(true);
    btnAide->setIcon(sorvane::widgets::icon(QStringLiteral("info")));
    btnAide->setIconSize(QSize(20, 20));
    btnAide->setFixedSize(24, 24);
    btnAide->setToolTip(QStringLiteral(" Principe de fonctionnement "));

    richEdCapture = new RichEditor(this);
    richEdCapture->setObjectName(QStringLiteral("richEdCapture"));
    richEdCapture->setLineWrapMode(QTextEdit::WidgetWidth);
    // The block on show is in neither editor: the journal keeps it, as it would go back.
    connect(richEdCapture, &QTextEdit::textChanged, this,
            [this] { m_ws.walk.setShownBlock(blockToPutBack()); });

    btnOK = new QPushButton(QStringLiteral("&Faire succéder chaque bloc de texte"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setFont(fontOf(designFont(), 11));
    btnOK->setFixedHeight(47);
    // Enter accepts from the capture editor only, never from the size field or the font box.
    btnOK->setAutoDefault(false);
    btnPrecedent = new QPushButton(QStringLiteral("Bloc &précédent"), this);
    btnPrecedent->setObjectName(QStringLiteral("btnPrecedent"));
    btnPrecedent->setFont(fontOf(designFont(), 11));
    btnPrecedent->setFixedSize(150, 47);
    btnPrecedent->setIcon(sorvane::widgets::icon(QStringLiteral("undo")));
    btnPrecedent->setShortcut(sorvane::widgets::keys::previousBlock());
    btnPrecedent->setToolTip(sorvane::widgets::keys::hintWithKey(QStringLiteral("Revenir au bloc précédent"),
                                                                 sorvane::widgets::keys::previousBlock()));
    btnPrecedent->setEnabled(false);
    btnPrecedent->setAutoDefault(false);

    // The tool bar keeps the top left, the help button the top right corner; the editor takes
    // what the window gives; the button spans the bottom.
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(StandardToolBar);
    top->addStretch(1);
    top->addWidget(btnAide);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 4);
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addWidget(richEdCapture, 1);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(4);
    bottom->addWidget(btnPrecedent);
    bottom->addWidget(btnOK, 1);
    layout->addLayout(bottom);

    connect(btnOK, &QPushButton::clicked, this, &TBoxCapture::btnOKClick);
    connect(btnPrecedent, &QPushButton::clicked, this, &TBoxCapture::BlocPrecedent);
    connect(btnAide, &QToolButton::clicked, this, &TBoxCapture::btnAideClick);
    m_engine = new sorvane::translation::Engine(this);
    connect(m_engine, &sorvane::translation::Engine::finished, this, &TBoxCapture::engineFinished);
    connect(btnTraduire, &QAction::triggered, this, &TBoxCapture::btnTraduireClick);
    btnTraduire->setVisible(!m_ws.mirror.translation.engine.trimmed().isEmpty());
    connect(EdtFontName, &QFontComboBox::activated, this, &TBoxCapture::EdtFontNameChange);
    connect(edtFontSize, &QLineEdit::textChanged, this, &TBoxCapture::edtFontSizeChange);
    connect(btnColorFont, &QAction::triggered, this, &TBoxCapture::btnColorFontClick);
    connect(btnColorBack, &QAction::triggered, this, &TBoxCapture::btnColorBackClick);
    connect(richEdCapture, &RichEditor::mouseReleased, this, &TBoxCapture::richEdCaptureMouseUp);
}

// ---- Creation, showing, closing ---------------------------------------------------------------

void TBoxCapture::FormCreate()
{
    sorvane::widgets::WindowDesign design;
    if (m_ws.mirror.fullScreen) {
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        setWindowState(windowState() | Qt::WindowFullScreen);
        design.place = sorvane::widgets::DesignPlace::FullScreen;
    }

    const int index = EdtFontName->findText(designFont(), Qt::MatchFixedString);
    EdtFontName->setCurrentIndex(index >= 0 ? index : 0);

    // Centred by its outer size, or over the whole screen; on a small or highly scaled screen it
    // shrinks to fit.
    sorvane::widgets::placeWhenFramed(this, design);
}

void TBoxCapture::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        m_inShow = true;
        FormShow();
        m_inShow = false;
    }
}

void TBoxCapture::FormShow()
{
    const sorvane::settings::Mirror &mirror = m_ws.mirror;
    richEdCapture->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    richEdCapture->setFocus();

    QFont font = richEdCapture->font();
    font.setFamily(mirror.nameFont);
    richEdCapture->setFont(font);
    sorvane::widgets::showFamilyInBox(EdtFontName, richEdCapture->font());

    // A size that is not a whole number gives the design size.
    bool ok = false;
    const int points = mirror.fontSize.trimmed().toInt(&ok);
    font = richEdCapture->font();
    font.setPointSize(ok && sorvane::widgets::isDrawablePointSize(points) ? points : kDesignSize);
    richEdCapture->setFont(font);
    edtFontSize->setText(ok ? mirror.fontSize.trimmed() : QString::number(kDesignSize));

    m_fontColor = settings::colorFromText(mirror.colorFont.trimmed(), kDesignFont);
    m_backColor = settings::colorFromText(mirror.colorBack.trimmed(), kDesignBack);
    applyColors();

    ModeVadel();
    btnOK->setFocus();
}

void TBoxCapture::done(int result)
{
    // Escape, the close box, a close request and the window's own end all come here.
    if (!m_closed) {
        m_closed = true;
        FormClose();
        m_ws.source->holdLoads(false);
    }
    QDialog::done(result);
}

void TBoxCapture::FormClose()
{
    // A block cut from the source and not accepted goes back where it came from, as edited.
    if (m_ws.walk.blockOnShow()) {
        const QString text = blockToPutBack();
        if (!text.isEmpty())
            m_ws.source->insertAsOneUndoStep(QTextCursor(m_ws.source->document()), text);
        // The capture that took it is undone: the status says what it said before.
        m_ws.setCaptureReport(m_panelBeforeCut);
        m_ws.walk.setBlockOnShow(false);
    }
    sorvane::settings::Mirror &mirror = m_ws.mirror;
    const QFont font = richEdCapture->font();
    mirror.nameFont = font.family();
    mirror.fontSize = QString::number(font.pointSize());
    mirror.colorFont = settings::colorToText(m_fontColor);
    mirror.colorBack = settings::colorToText(m_backColor);
}

void TBoxCapture::endWindow()
{
    // While the window is still being shown, its modal loop has not started yet: close after.
    if (m_inShow)
        QMetaObject::invokeMethod(
            this, [this] { done(QDialog::Rejected); }, Qt::QueuedConnection);
    else
        done(QDialog::Rejected);
}

// ---- The blocks ----------------------------------------------------------------------------------

void TBoxCapture::ModeVadel()
{
    using namespace sorvane::cutting;
    m_panelBeforeCut = m_ws.captureReport();
    const CutOutcome outcome = cutSourceText(m_ws, Caller::ModeVadel, this, kTitle);
    switch (outcome.kind) {
    case CutKind::Cut:
        m_block = outcome.block;
        removeBlock(
            m_ws, m_block.size(),
            [this] {
                showBlock(m_block);
                m_ws.walk.setBlockOnShow(true);
                if (const std::optional<QString> remembered = m_ws.memory.lookup(m_block)) {
                    m_translated = richEdCapture->wholeText();
                    showTranslation(*remembered);
                    m_fromMemory = richEdCapture->wholeText();
                }
            },
            outcome.removed);
        break;
    case CutKind::NoText:
    case CutKind::Refused:
        endWindow();
        break;
    case CutKind::Nothing:
        break;
    }
}

QString TBoxCapture::blockToPutBack() const
{
    // The source never receives a translation that was not accepted: the block as it was before
    // "Traduire" goes back, with the edits made before it.
    return m_translationShown ? m_translated : richEdCapture->wholeText();
}

void TBoxCapture::showBlock(const QString &block)
{
    m_translationShown = false;
    m_fromMemory.clear();
    // A plain format first: the new text must not take the marks or fonts of the last one.
    richEdCapture->setCurrentCharFormat(QTextCharFormat());
    richEdCapture->setPlainText(sorvane::text::toEditorText(block));
}

void TBoxCapture::PP()
{
    // The editor's own text, no-break spaces kept and breaks as CR LF; the clipboard only
    // receives it.
    // Line breaks and blanks around the block that the edit removed are put back.
    const QString shown = richEdCapture->wholeText();
    const bool fromMemory = !m_fromMemory.isEmpty() && shown == m_fromMemory;
    const QString text = sorvane::cutting::restoreBlockSpacing(m_block, shown);
    platform::services().setClipboardText(text);
    m_accumulator += text;
    // Appended, not the whole accumulator set again: each acceptance costs the same, and
    // "Bloc précédent" takes back exactly this block.
    QTextCursor place;
    if (!text.isEmpty()) {
        // Moved inside an edit block, a cursor does not lay the result out up to where it goes.
        QTextCursor end(m_ws.result->document());
        end.beginEditBlock();
        end.movePosition(QTextCursor::End);
        const int from = end.position();
        place = m_ws.result->insertAsOneUndoStep(end, text);
        place.setPosition(from, QTextCursor::KeepAnchor);
        end.endEditBlock();
    }
    m_ws.walk.take(sorvane::workspace::CaptureWalk::Kind::Acceptance, m_block, m_panelBeforeCut, text, false,
                   place);
    if (fromMemory)
        m_ws.pairs.setFromMemory(m_ws.pairs.size() - 1);
    updatePrecedent();
}

bool TBoxCapture::BlocPrecedent()
{
    const bool onShow = m_ws.walk.blockOnShow();
    const std::optional<sorvane::workspace::CaptureWalk::Step> last =
        m_ws.walk.takeBackAcceptance(m_firstStep);
    if (!last)
        return false;
    // The block on show goes back to the head of the source, as edited.
    if (onShow) {
        const QString text = blockToPutBack();
        if (!text.isEmpty()) {
            QTextCursor head(m_ws.source->document());
            head.beginEditBlock();
            sorvane::text::insertEditorText(head, text);
            head.endEditBlock();
        }
    }
    // The last acceptance was appended at the end of the result editor: it comes off there.
    QTextDocument *result = m_ws.result->document();
    const int appended = int(sorvane::text::toEditorText(last->resultText).size());
    QTextCursor tail(result);
    tail.movePosition(QTextCursor::End);
    tail.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, appended);
    tail.removeSelectedText();
    m_accumulator.chop(last->resultText.size());

    m_block = last->block;
    m_panelBeforeCut = last->reportBefore;
    m_ws.setCaptureReport(sorvane::cutting::capturedText(last->block.size()));
    showBlock(last->resultText);
    updatePrecedent();
    richEdCapture->setFocus();
    return true;
}

void TBoxCapture::updatePrecedent()
{
    btnPrecedent->setEnabled(m_ws.walk.canTakeBackAcceptance(m_firstStep));
}

void TBoxCapture::btnTraduireClick()
{
    if (m_engine->busy())
        return;
    const sorvane::settings::TranslationOptions &options = m_ws.mirror.translation;
    m_translated = richEdCapture->wholeText();
    if (m_translated.trimmed().isEmpty())
        return;
    // The block stays as it is until the answer comes.
    richEdCapture->setReadOnly(true);
    btnOK->setEnabled(false);
    btnTraduire->setEnabled(false);
    m_engine->translate(options.engine, options.engineDelay, m_translated);
}

void TBoxCapture::engineFinished(bool ok, const QString &output, const QString &error)
{
    richEdCapture->setReadOnly(false);
    btnOK->setEnabled(true);
    btnTraduire->setEnabled(true);
    if (!ok) {
        platform::services().messageBox(this, error, QStringLiteral("Traduction"), platform::Icon::Warning,
                                        platform::Buttons::Ok);
        return;
    }
    showTranslation(output);
    richEdCapture->setFocus();
}

void TBoxCapture::showTranslation(const QString &translation)
{
    // One edit of the editor, so its undo brings the block back.
    QTextCursor all(richEdCapture->document());
    all.select(QTextCursor::Document);
    all.insertText(
        sorvane::text::toEditorText(sorvane::cutting::restoreBlockSpacing(m_translated, translation)));
    m_translationShown = true;
    m_ws.walk.setShownBlock(blockToPutBack());
}

void TBoxCapture::btnOKClick()
{
    PP();
    ModeVadel();
}

// ---- Keys and mouse ------------------------------------------------------------------------------

bool TBoxCapture::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (widget->window() == this) {
            if (FormKeyDown(key->key()))
                return true;
            if (widget == richEdCapture && richEdCaptureKeyPress(key->key(), key->modifiers()))
                return true;
            if (widget == btnOK && btnOKKeyPress(key->key(), key->modifiers()))
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TBoxCapture::FormKeyDown(int key)
{
    if (key == Qt::Key_Escape) {
        close();
        return true;
    }
    if (key == Qt::Key_F1) {
        btnAideClick();
        return true;
    }
    if (key == Qt::Key_F7) {
        if (btnTraduire->isVisible() && btnTraduire->isEnabled())
            btnTraduireClick();
        return true;
    }
    return false;
}

bool TBoxCapture::btnOKKeyPress(int key, Qt::KeyboardModifiers modifiers)
{
    // The button has the focus when the window opens: Enter presses it, as Space does. It is not
    // a default button, so Enter in the size field or the font box never accepts.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(modifiers & ~Qt::KeypadModifier)) {
        if (btnOK->isEnabled())
            btnOK->click();
        return true;
    }
    return false;
}

bool TBoxCapture::richEdCaptureKeyPress(int key, Qt::KeyboardModifiers modifiers)
{
    // Enter accepts and goes no further, so the next block is not touched; Shift+Enter breaks
    // the line for a user who wants one.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(modifiers & ~Qt::KeypadModifier)) {
        btnOKClick();
        return true;
    }
    return false;
}

void TBoxCapture::richEdCaptureMouseUp()
{
    QTextCursor cursor = richEdCapture->textCursor();
    if (!cursor.hasSelection())
        return;
    const int start = cursor.selectionStart();
    QTextCharFormat yellow;
    yellow.setBackground(QColor(255, 255, 0));
    cursor.mergeCharFormat(yellow);
    cursor.setPosition(start);
    richEdCapture->setTextCursor(cursor);
}

// ---- Help and looks ------------------------------------------------------------------------------

void TBoxCapture::btnAideClick()
{
    platform::services().messageBox(this, helpText(), QStringLiteral("Sorvane"), platform::Icon::Information,
                                    platform::Buttons::Ok);
}

void TBoxCapture::mergeFormat(const QTextCharFormat &format)
{
    // Only a selection takes the change here; the callers set the editor's base font themselves.
    if (richEdCapture->textCursor().hasSelection())
        richEdCapture->mergeCurrentCharFormat(format);
}

void TBoxCapture::EdtFontNameChange()
{
    const QString family = EdtFontName->currentText();
    QTextCharFormat format;
    format.setFontFamilies({family});
    mergeFormat(format);
    sorvane::widgets::setEditorsFamily({richEdCapture}, family);
}

void TBoxCapture::edtFontSizeChange()
{
    const std::optional<int> points =
        sorvane::widgets::drawablePointSize(platform::integerOrError(this, edtFontSize->text()));
    if (!points)
        return;
    QTextCharFormat format;
    format.setFontPointSize(*points);
    mergeFormat(format);
    sorvane::widgets::setEditorsPointSize({richEdCapture}, *points);
}

void TBoxCapture::btnColorFontClick()
{
    const std::optional<QColor> chosen =
        sorvane::widgets::chooseColor(this, m_lastFont, QStringLiteral("Couleur fonte texte"));
    if (!chosen)
        return;
    m_fontColor = settings::ColorValue(sorvane::widgets::bgrFromColor(*chosen));
    applyColors();
}

void TBoxCapture::btnColorBackClick()
{
    const std::optional<QColor> chosen =
        sorvane::widgets::chooseColor(this, m_lastBack, QStringLiteral("Couleur background"));
    if (!chosen)
        return;
    m_backColor = settings::ColorValue(sorvane::widgets::bgrFromColor(*chosen));
    applyColors();
}

QColor TBoxCapture::shownColor(settings::ColorValue value, QPalette::ColorRole role) const
{
    const settings::ColorMeaning meaning = settings::colorMeaning(value);
    switch (meaning.kind) {
    case settings::ColorKind::Plain:
        return sorvane::widgets::colorFromBgr(meaning.bgr);
    case settings::ColorKind::System:
        return QApplication::palette(richEdCapture).color(systemRole(meaning.systemNumber));
    case settings::ColorKind::Standard:
        break;
    }
    return QApplication::palette(richEdCapture).color(role);
}

void TBoxCapture::applyColors()
{
    QPalette palette = richEdCapture->palette();
    palette.setColor(QPalette::Text, shownColor(m_fontColor, QPalette::Text));
    palette.setColor(QPalette::Base, shownColor(m_backColor, QPalette::Base));
    richEdCapture->setPalette(palette);
}
