#include "update/UpdateDialog.h"

#include "platform/Captions.h"
#include "platform/DesignFont.h"
#include "platform/SafeFile.h"
#include "platform/Services.h"
#include "update/UpdateCheck.h"
#include "widgets/FramedPlacement.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

#include "text/AnsiText.h"

#ifndef SORVANE_UPDATE_AUTHOR
#define SORVANE_UPDATE_AUTHOR "L'équipe Sorvane"
#endif
#ifndef SORVANE_UPDATE_MAKER
#define SORVANE_UPDATE_MAKER "Quervio"
#endif

namespace update = sorvane::update;
namespace platform = sorvane::platform;

TUpdateVersion *UpdateVersion = nullptr;

namespace {

const QColor Navy(0x00, 0x00, 0x80);
const QColor Silver(0xC0, 0xC0, 0xC0);

template <typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QFont sansSerif(int pixels)
{
    QFont font(platform::designFont());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

} // namespace

TUpdateVersion::TUpdateVersion(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UpdateVersion"));
    setWindowTitle(platform::updateServiceCaption());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(571, 326);
    setFont(sansSerif(11));
    {
        // The labels' navy and silver are fixed, so the button face behind them is too, with a
        // black text for the others: a dark palette leaves every text readable.
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
        palette.setColor(QPalette::WindowText, Qt::black);
        setPalette(palette);
        setAutoFillBackground(true);
    }

    // Created first, so the memo covers it.
    pnlFocus = named(new QFrame(this), "pnlFocus");
    pnlFocus->setGeometry(480, 240, 49, 25);
    pnlFocus->setFocusPolicy(Qt::StrongFocus);
    pnlFocus->setAccessibleName(QStringLiteral("Nouvelle version"));

    lblTitle = named(new QLabel(QStringLiteral("Nouvelle version de Sorvane"), this), "lblTitle");
    lblTitle->setFont(sansSerif(16));
    // The design width fits the design font; a wider substitute font must not clip the title.
    lblTitle->setGeometry(124, 13, qMax(207, lblTitle->sizeHint().width()), 20);

    lblVersion = named(new QLabel(QStringLiteral("lblVersion"), this), "lblVersion");
    lblVersion->setTextFormat(Qt::PlainText);
    lblVersion->setFont(sansSerif(13));
    setTextColour(lblVersion, Navy);
    lblVersion->move(124, 35);
    lblVersion->adjustSize();

    lblQouiNeuf = named(new QLabel(QStringLiteral("Quoi de neuf :"), this), "lblQouiNeuf");
    lblQouiNeuf->move(20, 59);
    lblQouiNeuf->adjustSize();

    memoUpdate = named(new QPlainTextEdit(this), "memoUpdate");
    memoUpdate->setAccessibleName(QStringLiteral("Nouveautés"));
    memoUpdate->setGeometry(16, 76, 539, 206);
    memoUpdate->setReadOnly(true);
    memoUpdate->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoUpdate->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    memoUpdate->setLineWidth(2);
    memoUpdate->setFont(sansSerif(11));
    setTextColour(memoUpdate, Navy);
    memoUpdate->setPlainText(QString());

    btnUpdate = named(new QPushButton(QStringLiteral("Je télécharge"), this), "btnUpdate");
    btnUpdate->setGeometry(328, 294, 97, 21);
    btnUpdate->setFont(sansSerif(12));
    btnUpdate->setAutoDefault(false);

    btnCancelDownload = named(new QPushButton(QStringLiteral("Plus tard..."), this), "btnCancelDownload");
    btnCancelDownload->setGeometry(434, 294, 97, 21);
    btnCancelDownload->setFont(sansSerif(12));
    btnCancelDownload->setAutoDefault(false);

    lblInfoVersion = named(new QLabel(QStringLiteral("lblInfoVersion"), this), "lblInfoVersion");
    lblInfoVersion->setFont(sansSerif(11));
    setTextColour(lblInfoVersion, Silver);
    lblInfoVersion->move(6, 307);
    lblInfoVersion->adjustSize();

    setTabOrder(memoUpdate, btnUpdate);
    setTabOrder(btnUpdate, btnCancelDownload);
    setTabOrder(btnCancelDownload, pnlFocus);
    // Enter then reaches no button.
    pnlFocus->setFocus();

    // Keys pass through the dialog before its controls, so Esc works wherever the focus is.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);

    // Centred by its outer size; shrunk to fit a small screen, it keeps its buttons in view.
    sorvane::widgets::placeWhenFramed(this);
    sorvane::widgets::keepRightColumn(this, 300);

    connect(btnUpdate, &QPushButton::clicked, this, &TUpdateVersion::btnUpdateClick);
    connect(btnCancelDownload, &QPushButton::clicked, this, &TUpdateVersion::btnCancelDownloadClick);

    FormCreate();
}

void TUpdateVersion::FormCreate()
{
    QPalette palette = memoUpdate->palette();
    palette.setColor(QPalette::Base, QColor(225, 234, 205));
    memoUpdate->setPalette(palette);
    GetUpdate();
}

void TUpdateVersion::GetUpdate()
{
    // Read at start-up by the hidden instance: anything but a regular file within the download's
    // own cap (a link to a device, a FIFO) counts as no copy, and every line is then empty.
    update::VersionFile versionFile;
    const platform::ReadResult read =
        platform::readRegularFile(update::VersionFilePath(), update::networkLimits().maxBytes);
    if (read.bytes)
        versionFile = update::VersionFile(sorvane::text::decode(*read.bytes).text);

    lblVersion->setText(versionFile.infoLine(1));
    lblVersion->adjustSize();

    QString news;
    for (int line = 2; line <= 8; ++line)
        news += versionFile.infoLine(line) + QLatin1Char('\n');
    news += QStringLiteral("\n\nL'auteur vous souhaite un agréable et utile usage de Sorvane,\n");
    news += QString::fromUtf8(SORVANE_UPDATE_AUTHOR) + QStringLiteral("\n\n");
    news += QString::fromUtf8(SORVANE_UPDATE_MAKER);
    // One more entry after the memo's design content, its one empty line.
    memoUpdate->setPlainText(memoUpdate->toPlainText() + QLatin1Char('\n') + news);
}

void TUpdateVersion::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TUpdateVersion::FormShow()
{
    lblInfoVersion->setText(
        QStringLiteral("Progr%1 - Serv%2").arg(update::ProgVersion).arg(update::ServVersion));
    lblInfoVersion->adjustSize();
}

void TUpdateVersion::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TUpdateVersion::FormActivate()
{
    pnlFocus->setFocus();
}

bool TUpdateVersion::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && FormKeyPress(QChar(27)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TUpdateVersion::FormKeyPress(QChar key)
{
    if (key != QChar(27))
        return false;
    close();
    return true;
}

void TUpdateVersion::btnUpdateClick()
{
    const QString target = update::SiteBaseUrl() + QStringLiteral("/download/sorvane.zip");
    // Only a secure address goes to the browser.
    if (QUrl(target).scheme() == QLatin1String("https"))
        platform::services().shellOpen(this, QStringLiteral("open"), target);
    btnCancelDownloadClick();
}

void TUpdateVersion::btnCancelDownloadClick()
{
    platform::services().closeWindowByCaption(platform::preferencesCaption());
    close();
}
