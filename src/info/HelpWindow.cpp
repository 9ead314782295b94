#include "info/HelpWindow.h"

#include "info/RtfDocument.h"
#include "platform/DesignFont.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Services.h"
#include "text/AnsiText.h"
#include "widgets/FramedPlacement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>
#include <QThreadPool>
#include <QVBoxLayout>

#include <utility>

namespace platform = sorvane::platform;
namespace rtf = sorvane::text::rtf;

TInfos *Infos = nullptr;

namespace sorvane::info {

// One background reading of the help document.
struct HelpLoad
{
    QString path;
    QFont font;
    std::optional<platform::ReadFailure> failure; // the file could not be read after all
    std::atomic<bool> cancelled = false;
    QTextDocument *doc = nullptr; // built, not yet taken by the window
    bool cut = false;             // more paragraphs than the reader takes

    ~HelpLoad() { delete doc; }
};

} // namespace sorvane::info

namespace {

const QString kName = QStringLiteral("Documentation.rtf");

} // namespace

TInfos::TInfos(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Infos"));
    setWindowTitle(QStringLiteral("Principe de fonctionnement Sorvane"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    resize(765, 516);
    move(291, 152);
    // The design size and place are the frame's; on a small or highly scaled screen the window
    // shrinks to fit, centred.
    sorvane::widgets::WindowDesign design;
    design.place = sorvane::widgets::DesignPlace::TopLeft;
    design.topLeft = QPoint(291, 152);
    design.size = QSize(765, 516);
    design.sizeIsOuter = true;
    sorvane::widgets::placeWhenFramed(this, design);

    richEdInfos = new QTextEdit(this);
    richEdInfos->setAccessibleName(QStringLiteral("Principe de fonctionnement"));
    richEdInfos->setObjectName(QStringLiteral("richEdInfos"));
    richEdInfos->setAcceptRichText(true);
    richEdInfos->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font;
    font.setFamilies({sorvane::platform::designFont(), QStringLiteral("DejaVu Sans")});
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
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

TInfos::~TInfos()
{
    if (m_load)
        m_load->cancelled = true;
}

void TInfos::FormShow()
{
    // A look at the file now, so what is plainly missing or too large is said at once; the
    // reading itself, safe from pipes and files that change meanwhile, is the worker's.
    const QString path = platform::dataFilePath(kName);
    const QFileInfo file(path);
    if (!file.isFile()) {
        sayMissing();
        return;
    }
    if (file.size() > rtf::kMaxInputBytes) {
        sayTooLarge(QStringLiteral("la taille maximale de 16 Mo"));
        return;
    }
    auto job = std::make_shared<sorvane::info::HelpLoad>();
    job->path = path;
    job->font = richEdInfos->document()->defaultFont();
    m_load = job;
    setBusy(true);
    readInBackground(job);
}

// Reads and lays out the document on a worker thread; the window takes it when it is done.
void TInfos::readInBackground(const std::shared_ptr<sorvane::info::HelpLoad> &job)
{
    QThread *home = thread();
    QPointer<TInfos> target(this);
    QThreadPool::globalInstance()->start([job, home, target] {
        platform::ReadResult read = platform::readRegularFile(job->path, rtf::kMaxInputBytes);
        if (read.bytes && !job->cancelled) {
            auto doc = std::make_unique<QTextDocument>();
            doc->setDefaultFont(job->font);
            // Building a document is no edit the user could take back.
            doc->setUndoRedoEnabled(false);
            if (const std::optional<rtf::Document> rich = rtf::read(*read.bytes)) {
                job->cut = rich->cut;
                if (!job->cut)
                    sorvane::info::buildDocument(*rich, doc.get(), &job->cancelled);
            } else {
                doc->setPlainText(sorvane::text::decode(*read.bytes).text);
            }
            read.bytes.reset();
            if (job->cancelled)
                return; // deleted here, on the thread that made it
            doc->setUndoRedoEnabled(true);
            doc->moveToThread(home);
            job->doc = doc.release();
        } else if (!read.bytes) {
            job->failure = read.failure;
        }
        // The application, not the window, receives the call: the window may be gone by then.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [job, target] {
                if (target)
                    target->adopt(job);
                else
                    delete std::exchange(job->doc, nullptr);
            },
            Qt::QueuedConnection);
    });
}

void TInfos::adopt(const std::shared_ptr<sorvane::info::HelpLoad> &job)
{
    if (job != m_load) {
        delete std::exchange(job->doc, nullptr);
        return;
    }
    m_load.reset();
    setBusy(false);
    QTextDocument *doc = std::exchange(job->doc, nullptr);
    if (job->failure == platform::ReadFailure::TooLarge) {
        sayTooLarge(QStringLiteral("la taille maximale de 16 Mo"));
    } else if (job->failure) {
        sayMissing();
    } else if (job->cut) {
        delete doc;
        sayTooLarge(QStringLiteral("le nombre maximal de 100 000 paragraphes"));
    } else {
        // The editor deletes the empty document it had.
        doc->setParent(richEdInfos);
        richEdInfos->setDocument(doc);
        richEdInfos->moveCursor(QTextCursor::Start);
    }
    Q_EMIT loadFinished();
}

void TInfos::sayMissing()
{
    platform::services().messageBox(
        this, QStringLiteral("Oupsss, fichier nommé \"%1\" introuvable !").arg(kName),
        QStringLiteral("Fichier manquant"), platform::Icon::Information, platform::Buttons::Ok);
}

void TInfos::sayTooLarge(const QString &limit)
{
    platform::services().messageBox(
        this, QStringLiteral("Le fichier \"%1\" dépasse %2 : il n'est pas affiché.").arg(kName, limit),
        QStringLiteral("Fichier trop volumineux"), platform::Icon::Warning, platform::Buttons::Ok);
}

void TInfos::setBusy(bool busy)
{
    // Nothing typed while the document comes could be kept: the editor waits with it.
    richEdInfos->setReadOnly(busy);
    if (busy) {
        setCursor(Qt::BusyCursor);
        richEdInfos->viewport()->setCursor(Qt::BusyCursor);
    } else {
        unsetCursor();
        richEdInfos->viewport()->setCursor(Qt::IBeamCursor);
    }
}
