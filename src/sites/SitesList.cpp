#include "sites/SitesList.h"

#include "sites/SiteTemplate.h"
#include "sites/SitesFile.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Services.h"
#include "platform/ShellTarget.h"
#include "platform/SiteAddress.h"
#include "text/AnsiText.h"
#include "text/TextEditors.h"
#include "widgets/BgrColor.h"
#include "widgets/MouseMoves.h"
#include "workspace/Workspace.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>

#include <cerrno>
#include <cstring>

namespace sorvane::sites {

namespace {

// A sites file is a few lines long. A larger one is refused, saying so, rather than holding the
// window up while a list of millions of rows is built.
constexpr qint64 kLargestFile = 1024 * 1024;
constexpr qsizetype kMostLines = 10000;
// A row shows no more characters than fit across the list many times over.
constexpr qsizetype kLongestShown = 1024;
// Sites take about 5,000 characters of text; past this the user is warned before it opens.
constexpr qsizetype kLongAddress = 8000;

const QString kTitle = QStringLiteral("Sorvane");

} // namespace

SitesList::SitesList(workspace::Workspace &ws, QListWidget *list, QObject *parent)
    : QObject(parent), m_ws(ws), m_list(list), m_owner(ws.mainWindow)
{
    m_list->setItemDelegate(new SiteRowDelegate(m_list));
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSortingEnabled(false);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    widgets::onMouseMove(m_list->viewport(), [this] { lstBoxURLMouseMove(); });
    connect(m_list, &QListWidget::itemSelectionChanged, this, &SitesList::lstBoxURLClick);
    connect(m_ws.source, &text::SourceEditor::mouseReleased, this, &SitesList::richEdBrutMouseUp);
}

void SitesList::btnURLClick()
{
    const QString path = platform::dataFilePath(QStringLiteral("URL.txt"));
    if (!QFileInfo::exists(path)) {
        platform::services().messageBox(m_owner, QStringLiteral("Oupssss, fichier URL.txt absent."), kTitle,
                                        platform::Icon::None, platform::Buttons::Ok);
        return;
    }
    const platform::ReadResult read = platform::readRegularFile(path, kLargestFile);
    const int error = errno;
    if (!read.bytes && read.failure == platform::ReadFailure::TooLarge) {
        tooLarge(QStringLiteral("la taille maximale de 1 Mo"));
        return;
    }
    if (!read.bytes) {
        const QString reason = read.failure == platform::ReadFailure::NotRegular
                                   ? QStringLiteral("Ce n'est pas un fichier ordinaire.")
                                   : QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('.');
        platform::services().messageBox(m_owner,
                                        QStringLiteral("Impossible d'ouvrir le fichier \"") +
                                            QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) +
                                            QStringLiteral("\". ") + reason,
                                        kTitle, platform::Icon::Error, platform::Buttons::Ok);
        return;
    }

    const QStringList entries = siteEntries(text::decode(*read.bytes).text);
    if (entries.size() > kMostLines) {
        tooLarge(QStringLiteral("le nombre maximal de 10 000 lignes"));
        return;
    }
    // The block never chooses the site: a line that would let it is not offered.
    QStringList offered;
    QStringList refused;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (placeholderInPlace(entries.at(i)))
            offered << entries.at(i);
        else
            refused << QString::number(i + 1);
    }
    {
        // Emptying the list changes its selection: that is no choice of the user's.
        const QScopedValueRollback<bool> filling(m_filling, true);
        m_list->clear();
        m_list->addItems(offered);
    }
    if (!refused.isEmpty()) {
        const bool one = refused.size() == 1;
        if (refused.size() > 10)
            refused = refused.mid(0, 10) << QStringLiteral("…");
        platform::services().messageBox(
            m_owner,
            (one ? QStringLiteral("La ligne ") : QStringLiteral("Les lignes ")) +
                refused.join(QStringLiteral(", ")) +
                (one ? QStringLiteral(" du fichier URL.txt place {bloc} dans le nom du site : elle n'est pas "
                                      "proposée.")
                     : QStringLiteral(" du fichier URL.txt placent {bloc} dans le nom du site : elles ne sont "
                                      "pas proposées.")),
            kTitle, platform::Icon::Warning, platform::Buttons::Ok);
    }
    m_list->show();
    m_list->raise();
}

void SitesList::tooLarge(const QString &limit)
{
    platform::services().messageBox(m_owner,
                                    QStringLiteral("Le fichier URL.txt dépasse ") + limit +
                                        QStringLiteral(" : la liste n'est pas affichée."),
                                    kTitle, platform::Icon::Warning, platform::Buttons::Ok);
}

void SitesList::lstBoxURLMouseMove()
{
    // As a mouse focus, so no row becomes current before the user picks one: the first Down
    // arrow then chooses the first row.
    if (!m_list->hasFocus())
        m_list->setFocus(Qt::MouseFocusReason);
}

void SitesList::lstBoxURLClick()
{
    if (m_filling)
        return;
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    m_list->hide();
    const QString line = selected.first()->text();
    const QString block = m_block ? m_block() : m_ws.lastBlock;
    // Counted before it is built: a long block in many placeholders would make it huge.
    const qsizetype length = filledLength(line, block);
    const QLocale french(QLocale::French, QLocale::France);
    if (length > platform::kLongestOpenable) {
        platform::services().messageBox(
            m_owner,
            QStringLiteral("Avec le bloc, l'adresse ferait ") + french.toString(length) +
                QStringLiteral(" caractères, plus que ce qu'un navigateur accepte (") +
                french.toString(platform::kLongestOpenable) +
                QStringLiteral(") : elle n'est pas ouverte. Choisissez des blocs plus petits."),
            kTitle, platform::Icon::Warning, platform::Buttons::Ok);
        return;
    }
    if (length > kLongAddress &&
        platform::services().messageBox(
            m_owner,
            QStringLiteral("Avec le bloc, l'adresse fait ") + french.toString(length) +
                QStringLiteral(" caractères : la plupart des sites n'en prennent qu'environ 5 000 et "
                               "couperont le bloc.\r\n\r\nL'ouvrir quand même ?"),
            kTitle, platform::Icon::Question, platform::Buttons::YesNo, 0) != platform::Button::Yes)
        return;
    // A template line carries the block; the filled address goes through the same check.
    const QString target = fillSiteTemplate(line, block);
    // The list must never become a launcher for whatever the file beside the program says.
    if (!platform::openableUrl(target, platform::programFolder()).isValid()) {
        platform::services().messageBox(
            m_owner,
            QStringLiteral("Cette ligne n'est pas ouverte : seules les adresses web (http, https), les "
                           "adresses mailto: et les documents existants le sont."),
            kTitle, platform::Icon::Warning, platform::Buttons::Ok);
        return;
    }
    platform::services().shellOpen(m_owner, QStringLiteral("open"), target);
}

namespace {

// Hides the list at every mouse-up over the widget it watches.
class MouseUpWatch : public QObject
{
public:
    MouseUpWatch(QWidget *watched, SitesList *sites) : QObject(watched), m_sites(sites)
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && m_sites)
            m_sites->richEdBrutMouseUp();
        return false;
    }

private:
    QPointer<SitesList> m_sites;
};

} // namespace

void SitesList::hideOnMouseUp(QWidget *widget)
{
    new MouseUpWatch(widget, this);
}

void SitesList::richEdBrutMouseUp()
{
    if (m_list->isVisible())
        m_list->hide();
}

void SiteRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    const QRect rect = option.rect;
    const QColor back = widgets::colorFromBgr(index.row() % 2 == 1 ? 0x00FFBFBF : 0x00DFEFFD);
    const bool selected = option.state & QStyle::State_Selected;
    QString text = index.data(Qt::DisplayRole).toString();
    if (text.size() > kLongestShown)
        text.truncate(kLongestShown);

    painter->save();
    painter->fillRect(rect, back);
    QFont font = option.font;
    font.setBold(selected);
    painter->setFont(font);
    painter->setPen(selected ? widgets::colorFromBgr(0x00FF0000) : option.palette.color(QPalette::Text));
    const QRect textRect = rect.adjusted(10, 2, 0, 0);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter->restore();

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = rect;
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor = back;
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

QSize SiteRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // Measuring the text is not needed: rows are all one height and the list never scrolls sideways.
    return QSize(option.rect.width(), kRowHeight);
}

QString productPageUrl()
{
    return platform::siteBaseUrl() + QStringLiteral("/sorvane.php");
}

void openProductPage(QWidget *owner)
{
    platform::services().shellOpen(owner, QStringLiteral("Open"), productPageUrl());
}

} // namespace sorvane::sites
