#include "app/DocumentCommands.h"

#include "platform/Services.h"
#include "text/TextEditors.h"
#include "text/TextFile.h"
#include "widgets/StatusPanels.h"
#include "workspace/Workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <memory>

namespace sorvane::app {

namespace {

namespace platform = sorvane::platform;

const QString kDefaultSuffix = QStringLiteral("TXT");

// What the two file dialogs remember between commands, kept with the workspace.
class DocumentState : public QObject
{
public:
    using QObject::QObject;
    QString lastOpened;
    QString saveName;
    /// The folder of the last document opened or saved, kept across runs.
    QString lastFolder;
};

DocumentState &stateOf(workspace::Workspace &ws)
{
    static const QString name = QStringLiteral("documentState");
    auto *state = ws.findChild<DocumentState *>(name, Qt::FindDirectChildrenOnly);
    if (!state) {
        state = new DocumentState(&ws);
        state->setObjectName(name);
    }
    return *state;
}

// The dialogs start where the user last worked; the process's current folder is never moved.
void rememberFolderOf(workspace::Workspace &ws, const QString &path)
{
    stateOf(ws).lastFolder = QFileInfo(path).absolutePath();
}

void showFileError(workspace::Workspace &ws, const QString &start, const QString &path, const QString &reason)
{
    platform::services().messageBox(ws.mainWindow,
                                    start + QLatin1Char('"') + QDir::toNativeSeparators(path) +
                                        QStringLiteral("\". ") + reason,
                                    QStringLiteral("Sorvane"), platform::Icon::Error, platform::Buttons::Ok);
}

void showOpenError(workspace::Workspace &ws, const QString &path, const QString &reason)
{
    showFileError(ws, QStringLiteral("Impossible d'ouvrir le fichier "), path, reason);
}

bool askToClear(workspace::Workspace &ws, const QString &which)
{
    return platform::services().messageBox(ws.mainWindow,
                                           QStringLiteral("Souhaitez-vous effacer tout le texte du ") +
                                               which + QStringLiteral(" ?"),
                                           QStringLiteral("Tout effacer..."), platform::Icon::Question,
                                           platform::Buttons::YesNo, 1) == platform::Button::Yes;
}

} // namespace

QString withDefaultSuffix(const QString &path)
{
    const QFileInfo info(path);
    if (info.fileName().contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + kDefaultSuffix;
}

QString savedMessage(const QString &path)
{
    const QFileInfo info(path);
    return QStringLiteral("Fichier ") + info.fileName() + QStringLiteral(" enregistré dans ") +
           QDir::toNativeSeparators(info.absolutePath());
}

QString dialogStartFolder(const QString &lastFolder)
{
    if (!lastFolder.isEmpty() && QFileInfo(lastFolder).isDir())
        return lastFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString lastDocumentFolder(workspace::Workspace &ws)
{
    return stateOf(ws).lastFolder;
}

void setLastDocumentFolder(workspace::Workspace &ws, const QString &folder)
{
    stateOf(ws).lastFolder = folder;
}

QString pendingLineCountText(int percent)
{
    if (percent <= 0)
        return QStringLiteral("…");
    return QStringLiteral("… ") + QString::number(percent) + QStringLiteral(" %");
}

void openDocument(workspace::Workspace &ws)
{
    DocumentState &state = stateOf(ws);
    const platform::FileDialogRequest request{QStringLiteral("Ouvrir le document TXT à traduire"),
                                              QStringLiteral("Fichier texte  (*.TXT)"), kDefaultSuffix,
                                              dialogStartFolder(state.lastFolder), state.lastOpened};
    const std::optional<QString> chosen = platform::services().openFileDialog(ws.mainWindow, request);
    if (!chosen || chosen->isEmpty())
        return;
    QString path = *chosen;
    // A name typed without its extension names the file with it, when only that one exists.
    if (!QFileInfo::exists(path) && QFileInfo::exists(withDefaultSuffix(path)))
        path = withDefaultSuffix(path);
    openDocumentFile(ws, path);
}

void openDocumentFile(workspace::Workspace &ws, const QString &chosen)
{
    DocumentState &state = stateOf(ws);
    const QString path = QFileInfo(chosen).absoluteFilePath();
    rememberFolderOf(ws, path);
    state.lastOpened = QDir::toNativeSeparators(path);

    const QFileInfo info(path);
    if (info.isFile() && info.size() >= kBackgroundOpenFrom) {
        auto reason = std::make_shared<QString>();
        ws.source->loadInBackground([path, reason] { return text::readTextFile(path, reason.get()); },
                                    [&ws, path, reason](bool loaded) {
                                        if (loaded)
                                            ws.sourceStatus->setPanelText(2, QString());
                                        else
                                            showOpenError(ws, path, *reason);
                                    });
        return;
    }
    QString reason;
    const std::optional<QString> text = text::readTextFile(path, &reason);
    if (!text) {
        showOpenError(ws, path, reason);
        return;
    }
    ws.source->setWholeText(*text);
    ws.sourceStatus->setPanelText(2, QString());
}

void saveResult(workspace::Workspace &ws)
{
    if (ws.result->textLength() == 0) {
        platform::services().messageBox(
            ws.mainWindow,
            QStringLiteral("Le texte est absent, par conséquent l'enregistrement est inutile."),
            QStringLiteral("Texte absent"), platform::Icon::Information, platform::Buttons::Ok);
        return;
    }
    DocumentState &state = stateOf(ws);
    const platform::FileDialogRequest request{QStringLiteral("Enregistrer votre document traduit"),
                                              QStringLiteral("Fichiers TXT (*.txt)"), kDefaultSuffix,
                                              dialogStartFolder(state.lastFolder), QString()};
    const std::optional<QString> chosen = platform::services().saveFileDialog(ws.mainWindow, request);
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = QFileInfo(withDefaultSuffix(*chosen)).absoluteFilePath();
    rememberFolderOf(ws, path);
    state.saveName = path;
    if (!confirmOverwrite(ws))
        return;
    QString reason;
    if (!text::writeTextFile(path, ws.result->wholeText(), &reason)) {
        showFileError(ws, QStringLiteral("Impossible de créer le fichier "), path, reason);
        return;
    }
    // Only now that the file is safely on disk.
    ws.result->clear();
    ws.resultStatus->setPanelText(1, savedMessage(path));
}

bool confirmOverwrite(workspace::Workspace &ws)
{
    const QFileInfo info(stateOf(ws).saveName);
    // A folder of that name is no file to replace: the write refuses it with its reason.
    if (!info.exists() || info.isDir())
        return true;
    const platform::Button answer = platform::services().messageBox(
        ws.mainWindow,
        QStringLiteral("ATTENTION : le fichier \"") + info.fileName() +
            QStringLiteral("\" existe déjà !\r\n\r\nDésirez-vous le remplacer ?"),
        QStringLiteral("Remplacement de fichiers..."), platform::Icon::Warning,
        platform::Buttons::YesNoCancel, 1);
    return answer == platform::Button::Yes;
}

void pasteIntoSource(workspace::Workspace &ws)
{
    const QString text = platform::services().clipboardText();
    if (text.isEmpty())
        return;
    // The document makes paragraphs of CR LF, LF and CR itself.
    ws.source->insertPlainText(text);
}

void clearSource(workspace::Workspace &ws)
{
    if (ws.source->textLength() == 0)
        return;
    if (askToClear(ws, QStringLiteral("haut")))
        ws.source->clear();
}

void clearResult(workspace::Workspace &ws)
{
    if (ws.result->textLength() == 0)
        return;
    if (askToClear(ws, QStringLiteral("bas")))
        ws.result->clear();
}

} // namespace sorvane::app
