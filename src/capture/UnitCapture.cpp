#include "capture/UnitCapture.h"

#include "cutting/BlockSpacing.h"
#include "cutting/CaptureCycle.h"
#include "platform/Services.h"
#include "text/EditorText.h"
#include "text/TextEditors.h"
#include "translation/Engine.h"
#include "widgets/BgrColor.h"
#include "widgets/Icons.h"
#include "widgets/StatusPanels.h"
#include "widgets/UpDown.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QFontComboBox>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace platform = sorvane::platform;
namespace capture = sorvane::capture;
using sorvane::text::RichEditor;

namespace {

const QString kSansSerif = QStringLiteral("MS Sans Serif");
const QString kTitle = QStringLiteral("Mode Vadel");
// Design values of the capture editor's looks, used when the settings hold unreadable text.
constexpr int kDesignSize = 12;
constexpr capture::ColorValue kDesignFont = 0x00A00000;
constexpr capture::ColorValue kDesignBack = 0x00FFC4C4;

QFont fontOf(const QString &family, int points)
{
    QFont font(family);
    font.setPointSize(points);
    return font;
}

QWidget *toolBarGap(int width, QWidget *parent)
{
    auto *gap = new QWidget(parent);
    gap->setFixedWidth(width);
    return gap;
}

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
    setFont(fontOf(kSansSerif, 8));
    // Client area of a 724 x 507 window with its caption and borders.
    resize(716, 473);
    buildControls();
    // Earlier results stay: the accepted blocks are appended after them.
    m_accumulator = m_ws.result->wholeText();
    // Keyboard preview: Escape closes the window wherever the focus is.
    qApp->installEventFilter(this);
    FormCreate();
}

TBoxCapture::~TBoxCapture()
{
    qApp->removeEventFilter(this);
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
        QAction *action =
            StandardToolBar->addAction(sorvane::widgets::icon(QString::fromLatin1(iconName)), hint.trimmed());
        action->setObjectName(QString::fromLatin1(name));
        QWidget *button = StandardToolBar->widgetForAction(action);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(hint);
        button->setFixedSize(24, 24);
        return action;
    };
    btnURL = addButton("btnURL", "sites", QStringLiteral("Sites proposant la traduction"));
    StandardToolBar->addWidget(toolBarGap(12, StandardToolBar));

    edtFontSize = new QLineEdit(QStringLiteral("12"), StandardToolBar);
    edtFontSize->setObjectName(QStringLiteral("edtFontSize"));
    edtFontSize->setFixedSize(26, 24);
    edtFontSize->setFont(fontOf(kSansSerif, 10));
    edtFontSize->setToolTip(QStringLiteral(" Taille de la fonte "));
    StandardToolBar->addWidget(edtFontSize);
    UpDown1 = new sorvane::widgets::UpDown(edtFontSize, 0, 100, 12, StandardToolBar);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setFixedSize(16, 24);
    StandardToolBar->addWidget(UpDown1);
    StandardToolBar->addWidget(toolBarGap(8, StandardToolBar));

    EdtFontName = new QFontComboBox(StandardToolBar);
    EdtFontName->setObjectName(QStringLiteral("EdtFontName"));
    EdtFontName->setFixedWidth(177);
    EdtFontName->setFont(fontOf(kSansSerif, 10));
    EdtFontName->setToolTip(QStringLiteral(" Nom de la fonte "));
    EdtFontName->setEditable(false);
    StandardToolBar->addWidget(EdtFontName);
    StandardToolBar->addWidget(toolBarGap(8, StandardToolBar));

    btnColorFont =
        addButton("btnColorFont", "font-color", QStringLiteral(" Couleur de la fonte de cet éditeur "));
    btnColorBack =
        addButton("btnColorBack", "back-color", QStringLiteral(" Couleur du background de cet éditeur "));
    btnTraduire =
        addButton("btnTraduire", "translate",
                  QStringLiteral(" Traduire ce bloc avec le moteur, pour le relire avant de l'accepter "));
    btnTraduire->setText(QStringLiteral("Traduire"));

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

    btnOK = new QPushButton(QStringLiteral("Faire succéder chaque bloc de texte"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setFont(fontOf(kSansSerif, 11));
    btnOK->setFixedHeight(47);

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
    layout->addWidget(btnOK);

    connect(btnOK, &QPushButton::clicked, this, &TBoxCapture::btnOKClick);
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
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (m_ws.mirror.fullScreen) {
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (screen)
            setGeometry(screen->geometry());
        setWindowState(windowState() | Qt::WindowFullScreen);
    }

    const int index = EdtFontName->findText(kSansSerif, Qt::MatchFixedString);
    EdtFontName->setCurrentIndex(index >= 0 ? index : 0);

    if (screen && !m_ws.mirror.fullScreen) {
        const QRect area = screen->geometry();
        const QSize outer = frameGeometry().size();
        move((area.width() - outer.width()) / 2, (area.height() - outer.height()) / 2);
    }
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
    // A family that is not installed shows as the one drawn in its place.
    int index = EdtFontName->findText(mirror.nameFont, Qt::MatchFixedString);
    if (index < 0)
        index = EdtFontName->findText(QFontInfo(richEdCapture->font()).family(), Qt::MatchFixedString);
    if (index >= 0)
        EdtFontName->setCurrentIndex(index);

    // A size that is not a whole number gives the design size.
    bool ok = false;
    const int points = mirror.fontSize.trimmed().toInt(&ok);
    font = richEdCapture->font();
    font.setPointSize(ok && points > 0 ? points : kDesignSize);
    richEdCapture->setFont(font);
    edtFontSize->setText(ok ? mirror.fontSize.trimmed() : QString::number(kDesignSize));

    m_fontColor = capture::colorFromText(mirror.colorFont.trimmed(), kDesignFont);
    m_backColor = capture::colorFromText(mirror.colorBack.trimmed(), kDesignBack);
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
    }
    QDialog::done(result);
}

void TBoxCapture::FormClose()
{
    // A block cut from the source and not accepted goes back where it came from, as edited.
    if (m_blockOnShow) {
        m_blockOnShow = false;
        const QString text = richEdCapture->wholeText();
        if (!text.isEmpty()) {
            QTextCursor head(m_ws.source->document());
            head.insertText(sorvane::text::toEditorText(text));
        }
        // The capture that took it is undone: the status says what it said before.
        m_ws.sourceStatus->setPanelText(2, m_panelBeforeCut);
    }
    sorvane::settings::Mirror &mirror = m_ws.mirror;
    const QFont font = richEdCapture->font();
    mirror.nameFont = font.family();
    mirror.fontSize = QString::number(font.pointSize());
    mirror.colorFont = capture::colorToText(m_fontColor);
    mirror.colorBack = capture::colorToText(m_backColor);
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
    m_panelBeforeCut = m_ws.sourceStatus->panelText(2);
    const CutOutcome outcome = cutSourceText(m_ws, Caller::ModeVadel, this, kTitle);
    switch (outcome.kind) {
    case CutKind::Cut:
        m_block = outcome.block;
        removeBlock(m_ws, m_block.size(), [this] {
            showBlock(m_block);
            m_blockOnShow = true;
        });
        break;
    case CutKind::NoText:
    case CutKind::Refused:
        endWindow();
        break;
    case CutKind::Nothing:
        break;
    }
}

void TBoxCapture::showBlock(const QString &block)
{
    // A plain format first: the new text must not take the marks or fonts of the last one.
    richEdCapture->setCurrentCharFormat(QTextCharFormat());
    richEdCapture->setPlainText(sorvane::text::toEditorText(block));
}

void TBoxCapture::PP()
{
    // The editor's own text, no-break spaces kept and breaks as CR LF; the clipboard only
    // receives it.
    const QString text = richEdCapture->wholeText();
    platform::services().setClipboardText(text);
    m_accumulator += text;
    m_blockOnShow = false;
    if (text.isEmpty())
        return;
    // Appended, not the whole accumulator set again: each acceptance costs the same.
    QTextCursor end(m_ws.result->document());
    end.movePosition(QTextCursor::End);
    end.insertText(sorvane::text::toEditorText(text));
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
    // One edit of the editor, so its undo brings the block back.
    QTextCursor all(richEdCapture->document());
    all.select(QTextCursor::Document);
    all.insertText(sorvane::text::toEditorText(sorvane::cutting::restoreBlockSpacing(m_translated, output)));
    richEdCapture->setFocus();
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
    // A selection takes the change itself; the editor's base font takes it in every case.
    if (richEdCapture->textCursor().hasSelection())
        richEdCapture->mergeCurrentCharFormat(format);
}

void TBoxCapture::EdtFontNameChange()
{
    const QString family = EdtFontName->currentText();
    QTextCharFormat format;
    format.setFontFamilies({family});
    mergeFormat(format);
    QFont font = richEdCapture->font();
    font.setFamily(family);
    richEdCapture->setFont(font);
}

void TBoxCapture::edtFontSizeChange()
{
    const std::optional<int> size = platform::integerOrError(this, edtFontSize->text());
    if (!size)
        return;
    const int points = *size;
    // No text is drawn below one point: such a size leaves the editor as it is.
    if (points < 1)
        return;
    QTextCharFormat format;
    format.setFontPointSize(points);
    mergeFormat(format);
    QFont font = richEdCapture->font();
    font.setPointSize(points);
    richEdCapture->setFont(font);
}

void TBoxCapture::btnColorFontClick()
{
    const QColor chosen = QColorDialog::getColor(m_lastFont, this, QStringLiteral("Couleur fonte texte"));
    if (!chosen.isValid())
        return;
    m_lastFont = chosen;
    m_fontColor = capture::ColorValue(sorvane::widgets::bgrFromColor(chosen));
    applyColors();
}

void TBoxCapture::btnColorBackClick()
{
    const QColor chosen = QColorDialog::getColor(m_lastBack, this, QStringLiteral("Couleur background"));
    if (!chosen.isValid())
        return;
    m_lastBack = chosen;
    m_backColor = capture::ColorValue(sorvane::widgets::bgrFromColor(chosen));
    applyColors();
}

QColor TBoxCapture::shownColor(capture::ColorValue value, QPalette::ColorRole role) const
{
    const capture::ColorMeaning meaning = capture::colorMeaning(value);
    switch (meaning.kind) {
    case capture::ColorKind::Plain:
        return sorvane::widgets::colorFromBgr(meaning.bgr);
    case capture::ColorKind::System:
        return QApplication::palette(richEdCapture).color(systemRole(meaning.systemNumber));
    case capture::ColorKind::Standard:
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
