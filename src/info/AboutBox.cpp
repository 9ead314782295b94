/*
 * Builds the about box as a fixed-size dialog laid out in absolute pixels: a white sunken panel
 * holds the title row, two links and the figures of the machine and its drive, with an OK button
 * below. The constructor creates the controls under Qt parents, which delete them, then calls
 * FormCreate() as its last step to put real figures in place of the placeholder texts. The figures
 * are read at that moment and do not follow later changes. A click on either link goes to the
 * platform's shellOpen, OK accepts the dialog and Escape rejects it.
 */
#include "info/AboutBox.h"

#include "info/Maker.h"
#include "info/SystemFigures.h"
#include "platform/Services.h"
#include "widgets/FramedPlacement.h"
#include "widgets/LinkLabel.h"
#include "widgets/OkButton.h"
#include "widgets/ShadowLabel.h"

#include <QDir>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#ifndef SORVANE_VERSION
// Must be a string literal, because it is joined to "v " at compile time for Label3D2.
#define SORVANE_VERSION "1.0.0"
#endif

namespace info = sorvane::info;
namespace widgets = sorvane::widgets;

namespace {

const QColor kNavy(0x00, 0x00, 0x80);
const QColor kPurple(0x80, 0x00, 0x80);
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kGrey(0x80, 0x80, 0x80);

// Hands the widget back with its own type, so creating, naming and storing it fit in one
// expression.
template <typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Changes the WindowText role alone, the one a QLabel paints its text with; the other colours of
// the palette stay.
void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// The fixed-width font of the figures; where the named font is missing, another fixed-width
// one keeps the columns.
QFont fixedFont(int pixels, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Lucida Console"), QStringLiteral("DejaVu Sans Mono"),
                      QStringLiteral("Liberation Mono"), QStringLiteral("monospace")});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // Sized in pixels rather than points, since the labels have fixed pixel heights that would not
    // grow with the screen's dots per inch.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont titleFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(21);
    font.setBold(true);
    return font;
}

// One grey line one pixel high across the panel.
QFrame *divider(QWidget *parent, const char *name, int top)
{
    auto *line = named(new QFrame(parent), name);
    // The line is the frame's filled background, not a drawn border, so it needs the automatic
    // fill below to be visible at all.
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, kGrey);
    line->setPalette(palette);
    // From x 3 to 358 in a panel 362 wide, which keeps the line clear of the 2-pixel sunken border
    // on both sides.
    line->setGeometry(3, top, 355, 1);
    return line;
}

// The group separator of the user's own locale (the interface's French is not the user's
// choice of number format), with a narrow no-break space widened to a full one so the figures
// keep their columns in the fixed-width font.
QString groupSeparator()
{
    QString separator = QLocale::system().groupSeparator();
    separator.replace(QChar(0x202F), QChar(0x00A0));
    return separator;
}

} // namespace

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("A propos..."));
    // CustomizeWindowHint drops the default title bar buttons, so only the title and the close
    // button asked for here remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(385, 434);
    widgets::placeWhenFramed(this);

    PnlBack = named(new QFrame(this), "PnlBack");
    PnlBack->setGeometry(11, 8, 362, 365);
    PnlBack->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PnlBack->setLineWidth(2);
    PnlBack->setAutoFillBackground(true);
    {
        QPalette palette = PnlBack->palette();
        palette.setColor(QPalette::Window, Qt::white);
        PnlBack->setPalette(palette);
    }

    Label6 = named(new QLabel(QStringLiteral("Mars 2022"), PnlBack), "Label6");
    setTextColor(Label6, kSilver);
    Label6->setGeometry(10, 8, 120, 16);

    // The name, the logo and the version on one line.
    Label3D1 = named(new widgets::ShadowLabel(QStringLiteral("Sorvane"), PnlBack), "Label3D1");
    Label3D1->setFont(titleFont());
    setTextColor(Label3D1, kPurple);
    Label3D1->setShadowShift(2);
    // Name and version lean towards the logo: the name ends at 16 + 138 = 154, the logo spans 164
    // to 197 and the version starts at 207, a gap of 10 pixels on each side.
    Label3D1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label3D1->setGeometry(16, 34, 138, 33);

    imgLogo = named(new QLabel(PnlBack), "imgLogo");
    imgLogo->setGeometry(164, 34, 33, 33);
    imgLogo->setAlignment(Qt::AlignCenter);
    // The icon is drawn at 32 pixels and centred in its 33-pixel label.
    imgLogo->setPixmap(QIcon(QStringLiteral(":/icons/sorvane.svg")).pixmap(32, 32));

    Label3D2 = named(new widgets::ShadowLabel(QStringLiteral("v " SORVANE_VERSION), PnlBack), "Label3D2");
    Label3D2->setFont(titleFont());
    setTextColor(Label3D2, kPurple);
    Label3D2->setShadowShift(2);
    Label3D2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label3D2->setGeometry(207, 34, 138, 33);

    LabelURL2 = named(new widgets::LinkLabel(info::makerUrl(), PnlBack), "LabelURL2");
    LabelURL2->setToolTip(info::makerUrl());
    LabelURL2->setTarget(info::makerUrl());
    LabelURL2->setAlignment(Qt::AlignCenter);
    LabelURL2->setGeometry(3, 84, 356, 18);

    lblEcrireAuteur =
        named(new widgets::LinkLabel(QStringLiteral("Pour tout renseignement : écrire à l'auteur"), PnlBack),
              "lblEcrireAuteur");
    lblEcrireAuteur->setToolTip(info::authorEmail());
    // The mailto: scheme lets this link share the handler below with the web address.
    lblEcrireAuteur->setTarget(QStringLiteral("mailto:") + info::authorEmail());
    lblEcrireAuteur->setAlignment(Qt::AlignCenter);
    lblEcrireAuteur->setGeometry(3, 108, 356, 18);

    // The signal carries the link's target, so one handler serves both. With the box as context
    // object, the connection ends when the box is destroyed.
    for (widgets::LinkLabel *link : {LabelURL2, lblEcrireAuteur}) {
        connect(link, &widgets::LinkLabel::activated, this, [this](const QString &target) {
            sorvane::platform::services().shellOpen(this, QStringLiteral("open"), target);
        });
    }

    // Two one-pixel lines with two blank pixels between them (139 and 140) make a double rule.
    DLine1 = divider(PnlBack, "DLine1", 138);
    DLine4 = divider(PnlBack, "DLine4", 141);

    const QFont headingFont = fixedFont(13, true);
    const QFont figureFont = fixedFont(11, false);
    const int captionLeft = 14;
    // The values stand in one column right of the 30-character captions.
    const int valueLeft =
        captionLeft + QFontMetrics(figureFont).horizontalAdvance(QString(31, QLatin1Char('0')));

    // Makes one line of figures, 16 pixels high. It captures figureFont by reference, so it must
    // not be kept beyond this constructor.
    auto label = [this, &figureFont](const QString &text, const char *name, int left, int top, int width) {
        auto *l = named(new QLabel(text, PnlBack), name);
        l->setFont(figureFont);
        setTextColor(l, kNavy);
        l->setGeometry(left, top, width, 16);
        return l;
    };

    Label12 = named(new QLabel(QStringLiteral("Système"), PnlBack), "Label12");
    Label12->setFont(headingFont);
    setTextColor(Label12, kNavy);
    Label12->setGeometry(captionLeft, 152, 200, 18);

    // Values end at x 356, inside the panel, whatever the font: with digits 7 pixels wide,
    // valueLeft is 14 + 31 * 7 = 231 and the width 125.
    const int valueWidth = 356 - valueLeft;
    Label2 = label(QStringLiteral("Mémoire physique disponible  :"), "Label2", captionLeft, 176,
                   valueLeft - captionLeft);
    // The "0" here and in the rows below is a placeholder that FormCreate() overwrites before the
    // box is shown.
    PhysMem = label(QStringLiteral("0"), "PhysMem", valueLeft, 176, valueWidth);
    Label3 = label(QStringLiteral("Ressources système utilisées :"), "Label3", captionLeft, 194,
                   valueLeft - captionLeft);
    FreeRes = label(QStringLiteral("0"), "FreeRes", valueLeft, 194, valueWidth);
    Label4 = label(QStringLiteral("Nombre de processeurs        :"), "Label4", captionLeft, 212,
                   valueLeft - captionLeft);
    NbrProc = label(QStringLiteral("0"), "NbrProc", valueLeft, 212, valueWidth);
    Label7 = label(QStringLiteral("N° de révision processeur(s) :"), "Label7", captionLeft, 230,
                   valueLeft - captionLeft);
    RevisProc = label(QStringLiteral("0"), "RevisProc", valueLeft, 230, valueWidth);

    DLine2 = divider(PnlBack, "DLine2", 258);

    Label11 = named(new QLabel(QStringLiteral("Unité C:\\"), PnlBack), "Label11");
    Label11->setFont(headingFont);
    setTextColor(Label11, kNavy);
    Label11->setGeometry(captionLeft, 270, 200, 18);

    // These three lines take the full width because FormCreate() gives each its caption and figure
    // in a single text.
    lblCapacite = label(QStringLiteral("Capacité"), "lblCapacite", captionLeft, 296, 340);
    lblHDDLibre = label(QStringLiteral("Espace libre"), "lblHDDLibre", captionLeft, 314, 340);
    lblUtilise = label(QStringLiteral("lblUtilise"), "lblUtilise", captionLeft, 332, 340);

    Bouton1 = named(widgets::okButton(QStringLiteral("OK"), this), "Bouton1");
    // In the dialog's coordinates, not the panel's: 152 pixels remain on either side (385 - 152 -
    // 81 = 152), and the panel ends above at 8 + 365 = 373.
    Bouton1->setGeometry(152, 388, 81, 30);
    connect(Bouton1, &QPushButton::clicked, this, &QDialog::accept);
    // The box opens on OK, so Enter closes it; the links come next with Tab.
    Bouton1->setFocus();
    // Each call puts its second widget right after its first, so the pairs must be given in this
    // order to form a chain.
    setTabOrder(Bouton1, LabelURL2);
    setTabOrder(LabelURL2, lblEcrireAuteur);
    // Shrunk to fit a small screen, the box keeps its OK button in view.
    widgets::keepBottomRow(this, 380);

    // Has to come last: it writes to labels that are null until the code above has created them.
    FormCreate();
}

// Reads the figures synchronously and writes them to the labels; a further call would read them
// afresh.
void TAboutBox::FormCreate()
{
    const QString separator = groupSeparator();

    const info::MemoryStatus memory = info::memoryStatus();
    PhysMem->setText(info::formatKo(memory.totalBytes, separator));
    // The share of memory in use, as parseMeminfo() works it out from the total and the available
    // amounts.
    FreeRes->setText(info::formatPercent(memory.loadPercent));

    const info::ProcessorStatus processors = info::processorStatus();
    // A count that is not positive leaves the field blank rather than showing 0.
    NbrProc->setText(processors.count > 0 ? QString::number(processors.count) : QString());
    RevisProc->setText(processors.revision);

    // Without drive letters, the drive section reports the volume of the user's files.
    const info::DriveStatus drive = info::driveStatus(QDir::homePath());
    lblCapacite->setText(info::capacityLine(drive.capacity, separator));
    lblHDDLibre->setText(info::freeSpaceLine(drive.free, separator));
    // With no usable volume the capacity is not positive, and the share is then given as 0 %
    // instead of dividing by it.
    lblUtilise->setText(info::usedShareLine(drive.capacity, drive.free));
}

void TAboutBox::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the box whichever control has the focus; Enter presses the OK button.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // Other keys must go on to QDialog, whose handler turns Enter into a press of the default
    // button.
    QDialog::keyPressEvent(event);
}
