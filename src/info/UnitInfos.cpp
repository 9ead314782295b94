/*
 * Shows a document from the data folder in an editable rich text window. The constructor builds
 * the window and an empty editor; the file is read at the first show event, which calls FormShow
 * to load it into the editor's document. What the user types stays in that document and is not
 * written back here.
 */
#include "info/UnitInfos.h"

#include "info/RtfDocument.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "widgets/WindowPlacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextEdit>
#include <QVBoxLayout>

namespace platform = sorvane::platform;

TInfos *Infos = nullptr;

TInfos::TInfos(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Infos"));
    setWindowTitle(QStringLiteral("Principe de fonctionnement Sorvane"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    // The size and place are the frame's, set again once the window system has framed it.
    resize(765, 516);
    move(291, 152);
    sorvane::widgets::placeFrameWhenShown(this, QRect(291, 152, 765, 516));

    richEdInfos = new QTextEdit(this);
    richEdInfos->setObjectName(QStringLiteral("richEdInfos"));
    richEdInfos->setAcceptRichText(true);
    richEdInfos->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(16);
    font.setBold(true);
    richEdInfos->setFont(font);
    richEdInfos->document()->setDefaultFont(font);
    QPalette palette = richEdInfos->palette();
    palette.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xCE));
    palette.setColor(QPalette::Text, QColor(0x00, 0x00, 0x80));
    richEdInfos->setPalette(palette);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(richEdInfos);
}

void TInfos::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Hiding and showing the window again sends another show event; without this flag the reload
    // would wipe what the user typed. It is set before FormShow, so a show event arriving while
    // the message box is open does not start a second load.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TInfos::FormShow()
{
    // The program's folder becomes the current folder for the rest of the run, so the dialogs
    // that name no folder open there.
    QDir::setCurrent(platform::programFolder());

    const QString name = QStringLiteral("Documentation.rtf");
    const QString path = platform::dataFilePath(name);
    QFile file(path);
    // A file that exists but cannot be opened gets the same message. The editor then stays empty,
    // and later shows do not try again.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        platform::services().messageBox(
            this, QStringLiteral("Oupsss, fichier nommé \"%1\" introuvable !").arg(name),
            QStringLiteral("Fichier manquant"), platform::Icon::Information, platform::Buttons::Ok);
        return;
    }
    // The read is capped, so whatever lies beyond kMaxInputBytes is left out of the display.
    const QByteArray bytes = file.read(sorvane::info::rtf::kMaxInputBytes);
    file.close();
    sorvane::info::loadRichOrPlain(bytes, richEdInfos->document());
    richEdInfos->moveCursor(QTextCursor::Start);
}
