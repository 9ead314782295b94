#include "platform/QtServices.h"

#include "platform/ClipboardReader.h"
#include "platform/Paths.h"
#include "platform/ShellTarget.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <algorithm>

namespace sorvane::platform {

namespace {

QMessageBox::Icon toQtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Error:
        return QMessageBox::Critical;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The file list's sizes and dates in French, like the rest of the interface: Qt writes them in
// the system's language, which may not be the program's.
class FrenchFileDetails : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || (index.column() != 1 && index.column() != 3))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == 1)
            return files->isDir(source) ? QString() : m_french.formattedDataSize(files->size(source));
        return m_french.toString(files->lastModified(source), QLocale::ShortFormat);
    }

private:
    QLocale m_french{QLocale::French, QLocale::France};
};

// A box that tells whether it was dismissed (Escape, the close box) rather than answered.
class DismissibleBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;
    bool dismissed = false;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->matches(QKeySequence::Cancel))
            dismissed = true;
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent *event) override
    {
        dismissed = true;
        QMessageBox::closeEvent(event);
    }
};

std::optional<QString> runFileDialog(QWidget *owner, const FileDialogRequest &request,
                                     QFileDialog::AcceptMode mode, QString *chosenFilter = nullptr)
{
    QFileDialog dialog(owner, request.title, request.folder, request.filter);
    // Qt's own dialog, so the French translations loaded at start apply to it.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setProxyModel(new FrenchFileDetails(&dialog));
    // The commands ask about overwriting themselves.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setAcceptMode(mode);
    // The open dialog hands back the name as typed (with the default suffix when it has none):
    // the command finds the file whatever the case of its extension, and reports one it cannot
    // open in its own words.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (mode == QFileDialog::AcceptSave) {
        // A bare name saved under "Document ODF (*.odt)" is an .odt: the filter chosen gives the
        // suffix, the first one the request's own.
        const QString first = request.filter.section(QStringLiteral(";;"), 0, 0);
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &request, first](const QString &filter) {
            const QString suffix = filterSuffix(filter);
            dialog.setDefaultSuffix(filter == first || suffix.isEmpty() ? request.defaultSuffix : suffix);
        });
    }
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    if (chosenFilter)
        *chosenFilter = dialog.selectedNameFilter();
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

} // namespace

Button QtServices::messageBox(QWidget *owner, const QString &text, const QString &title, Icon icon,
                              Buttons buttons, int defaultButton)
{
    DismissibleBox box(owner);
    box.setWindowTitle(title);
    box.setIcon(toQtIcon(icon));
    // Plain text, so a block holding markup shows its characters as they are.
    box.setTextFormat(Qt::PlainText);
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(shown);

    struct Choice
    {
        QString caption;
        QMessageBox::ButtonRole role;
        Button result;
    };
    // Each caption has its Alt key (an underlined letter); OK is the default or the only answer.
    QList<Choice> choices;
    switch (buttons) {
    case Buttons::Ok:
        choices = {{QStringLiteral("OK"), QMessageBox::AcceptRole, Button::Ok}};
        break;
    case Buttons::YesNo:
    case Buttons::YesNoOrLater:
        choices = {{QStringLiteral("&Oui"), QMessageBox::YesRole, Button::Yes},
                   {QStringLiteral("&Non"), QMessageBox::NoRole, Button::No}};
        break;
    case Buttons::YesNoCancel:
        choices = {{QStringLiteral("&Oui"), QMessageBox::YesRole, Button::Yes},
                   {QStringLiteral("&Non"), QMessageBox::NoRole, Button::No},
                   {QStringLiteral("&Annuler"), QMessageBox::RejectRole, Button::Cancel}};
        break;
    case Buttons::YesNoCancelAppend:
        choices = {{QStringLiteral("&Oui"), QMessageBox::YesRole, Button::Yes},
                   {QStringLiteral("&Non"), QMessageBox::NoRole, Button::No},
                   {QStringLiteral("&Annuler"), QMessageBox::RejectRole, Button::Cancel},
                   {QStringLiteral("A&jouter à la fin"), QMessageBox::ActionRole, Button::Append}};
        break;
    }
    QList<QPushButton *> pushButtons;
    for (const Choice &c : choices)
        pushButtons.append(box.addButton(c.caption, c.role));
    box.setDefaultButton(pushButtons.value(qBound(0, defaultButton, int(pushButtons.size()) - 1)));
    // Escape answers the way that changes nothing: OK, Non, or Annuler.
    const qsizetype escape = buttons == Buttons::YesNoCancelAppend ? 2 : pushButtons.size() - 1;
    box.setEscapeButton(pushButtons.at(escape));

    box.exec();
    if (buttons == Buttons::YesNoOrLater && box.dismissed)
        return Button::Cancel;
    const int pressed = int(pushButtons.indexOf(static_cast<QPushButton *>(box.clickedButton())));
    if (pressed < 0)
        return choices.at(escape).result;
    return choices.at(pressed).result;
}

void QtServices::setClipboardText(const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    data->setData(kBlockMark, QByteArrayLiteral("1"));
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

QString QtServices::clipboardText() const
{
    return clipboardOffer().text;
}

bool QtServices::clipboardHoldsText() const
{
    // The formats are enough: a large copy is not fetched to enable a menu entry.
    if (ClipboardReader *x = reader())
        return x->readNow(ClipboardReadLimits{100, 1000, true, false}).plainText;
    return !clipboardText().isEmpty();
}

ClipboardReader *QtServices::reader() const
{
    // Our own clipboard is answered by this thread: the toolkit has it at hand.
    if (!ClipboardReader::available() || QGuiApplication::clipboard()->ownsClipboard())
        return nullptr;
    // Owned by the application, so its thread ends before the application does.
    if (!m_reader)
        m_reader = new ClipboardReader(QCoreApplication::instance());
    // A display the toolkit reached and we could not: its clipboard is better than none.
    return m_reader->connected() ? m_reader.data() : nullptr;
}

ClipboardOffer QtServices::clipboardOffer() const
{
    if (ClipboardReader *x = reader())
        return x->readNow(ClipboardReadLimits{100, 1000, true});
    ClipboardOffer offer;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data)
        return offer;
    const QStringList formats = data->formats();
    offer.marked = formats.contains(kBlockMark);
    // QMimeData::text() also turns a file list into text: only text/plain (with or without its
    // charset) is text here.
    offer.plainText = std::any_of(formats.cbegin(), formats.cend(), [](const QString &format) {
        return format == QLatin1StringView("text/plain") ||
               format.startsWith(QLatin1StringView("text/plain;"));
    });
    if (offer.plainText)
        offer.text = data->text();
    return offer;
}

void QtServices::readClipboardOffer(QObject *context, std::function<void(const ClipboardOffer &)> done)
{
    // Nothing waits on the owner here: a busy browser gets 3 s, and a newer copy ends the wait.
    if (ClipboardReader *x = reader()) {
        x->read(context, ClipboardReadLimits{3000, 3000, false}, std::move(done));
        return;
    }
    done(clipboardOffer());
}

void QtServices::shellOpen(QWidget *, const QString &, const QString &target)
{
    // The target goes to the desktop's handler as a URL, never through a command line, and
    // never when it would start a program. A relative name is the program's own file.
    const QUrl url = openableUrl(target, programFolder());
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

bool QtServices::closeWindowByCaption(const QString &caption)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (w->isVisible() && w->windowTitle() == caption) {
            w->close();
            return true;
        }
    }
    return false;
}

std::optional<QString> QtServices::openFileDialog(QWidget *owner, const FileDialogRequest &request)
{
    return runFileDialog(owner, request, QFileDialog::AcceptOpen);
}

std::optional<QString> QtServices::saveFileDialog(QWidget *owner, const FileDialogRequest &request,
                                                  QString *chosenFilter)
{
    return runFileDialog(owner, request, QFileDialog::AcceptSave, chosenFilter);
}

void QtServices::responsiveWait(int passes, int ms)
{
    if (passes <= 0)
        return;
    // An event loop rather than sleeps: events are handled as they come, and the application's
    // exit ends the wait at once (a loop started after the exit returns at once too).
    QEventLoop loop;
    QTimer pass;
    int left = passes;
    QObject::connect(&pass, &QTimer::timeout, &loop, [&] {
        if (--left <= 0)
            loop.quit();
    });
    pass.start(ms);
    loop.exec();
}

} // namespace sorvane::platform
