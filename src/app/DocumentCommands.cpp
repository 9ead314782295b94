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

// The dialogs start where the user last worked; the process's current folder is never moved.
void rememberFolderOf(DocumentState &state, const QString &path)
{
    state.lastFolder = QFileInfo(path).absolutePath();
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

QString existingTextFile(const QString &path)
{
    if (QFileInfo::exists(path))
        return path;
    const QFileInfo typed(withDefaultSuffix(path));
    if (typed.suffix().compare(kDefaultSuffix, Qt::CaseInsensitive) != 0)
        return path;
    // The extension in any case: the default one's first, then lower case, then any other.
    const QString base = typed.completeBaseName();
    const QString named = base + QLatin1Char('.');
    QStringList candidates;
    const QDir folder = typed.absoluteDir();
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (name.size() == named.size() + kDefaultSuffix.size() && name.startsWith(named) &&
            QStringView(name).sliced(named.size()).compare(kDefaultSuffix, Qt::CaseInsensitive) == 0)
            candidates.append(name);
    }
    for (const QString &preferred : {named + kDefaultSuffix, named + kDefaultSuffix.toLower()}) {
        if (candidates.contains(preferred))
            return folder.filePath(preferred);
    }
    return candidates.isEmpty() ? path : folder.filePath(candidates.constFirst());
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

QString pendingLineCountText(int percent)
{
    if (percent <= 0)
        return QStringLiteral("…");
    return QStringLiteral("… ") + QString::number(percent) + QStringLiteral(" %");
}

bool refusedWhileLoading(workspace::Workspace &ws)
{
    if (!ws.source->isLoading())
        return false;
    // The busy cursor and the line panel already tell a load is running: no box.
    ws.setCaptureReport(QStringLiteral("Document en cours de chargement : veuillez patienter."));
    return true;
}

void openDocument(workspace::Workspace &ws, DocumentState &state)
{
    const platform::FileDialogRequest request{QStringLiteral("Ouvrir le document TXT à traduire"),
                                              QStringLiteral("Fichier texte  (*.TXT)"), kDefaultSuffix,
                                              dialogStartFolder(state.lastFolder), state.lastOpened};
    const std::optional<QString> chosen = platform::services().openFileDialog(ws.mainWindow, request);
    if (!chosen || chosen->isEmpty())
        return;
    openDocumentFile(ws, state, existingTextFile(*chosen));
}

void openDocumentFile(workspace::Workspace &ws, DocumentState &state, const QString &chosen)
{
    const QString path = QFileInfo(chosen).absoluteFilePath();
    rememberFolderOf(state, path);
    state.lastOpened = QDir::toNativeSeparators(path);

    const QFileInfo info(path);
    if (info.isFile() && info.size() >= kBackgroundOpenFrom) {
        auto reason = std::make_shared<QString>();
        ws.source->loadInBackground([path, reason] { return text::readTextFile(path, reason.get()); },
                                    [&ws, path, reason](bool loaded) {
                                        if (loaded)
                                            ws.setCaptureReport(QString());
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
    ws.setCaptureReport(QString());
}

void saveResult(workspace::Workspace &ws, DocumentState &state)
{
    if (ws.result->textLength() == 0) {
        platform::services().messageBox(
            ws.mainWindow,
            QStringLiteral("Le texte est absent, par conséquent l'enregistrement est inutile."),
            QStringLiteral("Texte absent"), platform::Icon::Information, platform::Buttons::Ok);
        return;
    }
    const platform::FileDialogRequest request{QStringLiteral("Enregistrer votre document traduit"),
                                              QStringLiteral("Fichiers TXT (*.txt)"), kDefaultSuffix,
                                              dialogStartFolder(state.lastFolder), QString()};
    const std::optional<QString> chosen = platform::services().saveFileDialog(ws.mainWindow, request);
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = QFileInfo(withDefaultSuffix(*chosen)).absoluteFilePath();
    rememberFolderOf(state, path);
    if (!confirmOverwrite(ws, path))
        return;
    QString reason;
    if (!text::writeTextFile(path, ws.result->wholeText(), &reason)) {
        showFileError(ws, QStringLiteral("Impossible de créer le fichier "), path, reason);
        return;
    }
    // Only now that the file is safely on disk.
    ws.result->clearAsOneUndoStep();
    ws.resultStatus->setPanelText(workspace::Workspace::ResultCharacters, savedMessage(path));
}

bool confirmOverwrite(workspace::Workspace &ws, const QString &path)
{
    const QFileInfo info(path);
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
    ws.source->setTextCursor(ws.source->insertAsOneUndoStep(ws.source->textCursor(), text));
    ws.source->ensureCursorVisible();
}

void clearSource(workspace::Workspace &ws)
{
    if (ws.source->textLength() == 0)
        return;
    if (askToClear(ws, QStringLiteral("haut")))
        ws.source->clearAsOneUndoStep();
}

void clearResult(workspace::Workspace &ws)
{
    if (ws.result->textLength() == 0)
        return;
    if (askToClear(ws, QStringLiteral("bas")))
        ws.result->clearAsOneUndoStep();
}

} // namespace sorvane::app
