#include "app/DocumentCommands.h"

#include "app/StatusCounts.h"
#include "book/BookKeeper.h"
#include "documents/DocumentReader.h"
#include "documents/DocumentWriter.h"
#include "platform/Services.h"
#include "text/TextEditors.h"
#include "text/TextFile.h"
#include "widgets/StatusPanels.h"
#include "workspace/Workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <functional>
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

const char *const kNoteAfterOpen = "sorvaneNoteAfterOpen";

// The open's notice (bytes replaced) and the note left for it, in the capture report panel.
void reportOpened(workspace::Workspace &ws, const QString &notice, bool opened)
{
    const QString note = ws.property(kNoteAfterOpen).toString();
    ws.setProperty(kNoteAfterOpen, QVariant());
    QStringList parts;
    for (const QString &part : {notice, note}) {
        if (!part.isEmpty())
            parts << part;
    }
    // A failed open keeps the panel as it was, unless there is a note to show.
    if (opened || !parts.isEmpty())
        ws.setCaptureReport(parts.join(QStringLiteral(" ")));
    // The user goes on in the text just opened, never on a tool-bar button a Space would press;
    // one typing in the result editor while a large file loaded stays there.
    if (opened && ws.source && ws.source->window()->focusWidget() != ws.result)
        ws.source->setFocus();
}

bool writeResult(const QString &path, const QString &result, bool append,
                 const std::optional<text::FileFormat> &sourceFormat, QString *reason)
{
    // A name of a document kind saves the result as that kind; any other, as text.
    if (const documents::Kind kind = documents::savedKind(path); kind != documents::Kind::Text) {
        return append ? documents::appendDocumentFile(path, result, kind, reason)
                      : documents::writeDocumentFile(path, result, kind, reason);
    }
    if (append)
        return text::appendTextFile(path, result, reason);
    const text::FileFormat format = text::resultFormat(sourceFormat ? &*sourceFormat : nullptr, result);
    return text::writeTextFile(path, result, format, reason);
}

// How the saved file was written, as the document's record keeps it.
QString savedFormatName(const QString &path, const std::optional<text::FileFormat> &sourceFormat)
{
    if (documents::savedKind(path) != documents::Kind::Text)
        return QFileInfo(path).suffix().toLower();
    return text::formatName(sourceFormat);
}

// Empties a large result a slice at a time from its end, one slice per turn of the event loop,
// the editor read-only meanwhile: a whole laid-out document freed at once held the window for
// tens of milliseconds, several times that on a busy machine. No undo step is kept, as for a
// clear: the file holds the text now.
void emptyInSlices(workspace::Workspace &ws, std::function<void()> done)
{
    struct Emptying
    {
        QPointer<text::ResultEditor> editor;
        QPointer<QTextDocument> doc;
        std::function<void()> done;
        std::function<void()> step;
    };
    auto e = std::make_shared<Emptying>();
    e->editor = ws.result;
    e->doc = ws.result->document();
    e->done = std::move(done);
    ws.result->setReadOnly(true);
    // Without an undo history the removed text is let go as the slices go.
    e->doc->setUndoRedoEnabled(false);
    e->step = [weak = std::weak_ptr<Emptying>(e)] {
        const std::shared_ptr<Emptying> e = weak.lock();
        if (!e || !e->editor)
            return;
        QTextDocument *doc = e->doc;
        // Another text came in meanwhile (a load): it stays.
        if (doc != e->editor->document()) {
            if (doc)
                doc->setUndoRedoEnabled(true);
            e->editor->setReadOnly(false);
            e->done();
            return;
        }
        constexpr int kSlice = 512 * 1024;
        const int end = doc->characterCount() - 1;
        // Taken from the end, a slice moves no paragraph after it.
        if (end > kSlice) {
            QTextCursor slice(doc);
            slice.beginEditBlock();
            slice.setPosition(end - kSlice);
            slice.setPosition(end, QTextCursor::KeepAnchor);
            slice.removeSelectedText();
            slice.endEditBlock();
            QTimer::singleShot(0, doc, [e] { e->step(); });
            return;
        }
        e->editor->clear();
        doc->setUndoRedoEnabled(true);
        e->editor->setReadOnly(false);
        e->done();
    };
    QTimer::singleShot(0, e->doc, [e] { e->step(); });
}

void finishSave(workspace::Workspace &ws, DocumentState &state, const QString &path, bool append, bool saved,
                const QString &reason)
{
    if (!saved) {
        showFileError(ws,
                      append ? QStringLiteral("Impossible d'ajouter le texte au fichier ")
                             : QStringLiteral("Impossible de créer le fichier "),
                      path, reason);
        return;
    }
    // The translations as saved are the document's record's from now on.
    if (state.book)
        state.book->resultSaving();
    QPointer<workspace::Workspace> owner(&ws);
    DocumentState *documents = &state;
    const auto emptied = [owner, documents, path] {
        if (!owner)
            return;
        owner->resultStatus->setPanelText(workspace::Workspace::ResultCharacters, savedMessage(path));
        if (documents->book)
            documents->book->resultSaved(path, savedFormatName(path, owner->sourceFormat));
        documents->resumedSaveTo.clear();
    };
    // Only now that the file is safely on disk. A large result is cleared without an undo step:
    // keeping it would copy the whole text into the undo stack, and the file holds it now.
    if (ws.result->textLength() >= kBackgroundSaveFrom) {
        emptyInSlices(ws, emptied);
        return;
    }
    ws.result->clearAsOneUndoStep();
    emptied();
}

// Copies a document's text (paragraph breaks as U+2029) a slice of paragraphs per turn of the
// event loop, so a large document never holds the window long. Gives up if it goes.
void copyInSlices(QTextDocument *doc, std::function<void(const QString &)> done)
{
    struct Copy
    {
        QPointer<QTextDocument> doc;
        QTextBlock block;
        QString text;
        std::function<void(const QString &)> done;
        std::function<void()> step;
    };
    auto copy = std::make_shared<Copy>();
    copy->doc = doc;
    copy->block = doc->begin();
    copy->done = std::move(done);
    copy->text.reserve(doc->characterCount());
    copy->step = [weak = std::weak_ptr<Copy>(copy)] {
        const std::shared_ptr<Copy> c = weak.lock();
        if (!c || !c->doc)
            return;
        constexpr qsizetype kSlice = 1024 * 1024;
        const qsizetype until = c->text.size() + kSlice;
        for (; c->block.isValid() && c->text.size() < until; c->block = c->block.next()) {
            if (c->block != c->doc->begin())
                c->text += QChar::ParagraphSeparator;
            c->text += c->block.text();
        }
        if (c->block.isValid()) {
            // The queued call holds the copy; the step itself only refers to it.
            QTimer::singleShot(0, c->doc, [c] { c->step(); });
            return;
        }
        c->done(c->text);
    };
    QTimer::singleShot(0, doc, [copy] { copy->step(); });
}

bool askToClear(workspace::Workspace &ws, const QString &which)
{
    return platform::services().messageBox(ws.mainWindow,
                                           QStringLiteral("Souhaitez-vous effacer tout le texte du ") +
                                               which + QStringLiteral(" ?"),
                                           QStringLiteral("Tout effacer..."), platform::Icon::Question,
                                           platform::Buttons::YesNo, 1) == platform::Button::Yes;
}

// What an open learns while the document is read, away from the interface: the text's
// fingerprint and length, and the walk it may resume.
struct OpenFollowing
{
    QString folder;
    QList<book::RecordSummary> index;
    QString path;
    QString fingerprint;
    qint64 length = 0;
    std::optional<book::ResumeOffer> offer;
    QString ownId;              // the record this window writes now
    bool withoutAsking = false; // chosen among the recent documents: resumes at once
    bool resume = false;
};

std::shared_ptr<OpenFollowing> followOpen(DocumentState &state, const QString &path)
{
    auto following = std::make_shared<OpenFollowing>();
    following->path = path;
    following->withoutAsking = std::exchange(state.resumeWithoutAsking, false);
    if (state.book) {
        // The record this window writes is on disk as it stands, should the same document come again.
        state.book->sync();
        following->folder = state.book->folder();
        following->index = state.book->recent(-1);
        following->ownId = state.book->currentId();
    }
    return following;
}

// On the reading thread, with the text just read.
void learn(OpenFollowing &following, const QString &text)
{
    following.fingerprint = book::fingerprintOf(text);
    following.length = book::programLength(text);
    if (!following.folder.isEmpty())
        following.offer = book::BookKeeper::offerFor(following.folder, following.index, following.path,
                                                     following.fingerprint, text, following.ownId);
}

// Before the text goes into the editor: how much of its head the walk already took.
qsizetype decideResume(const DocumentState &state, OpenFollowing &following)
{
    if (!following.offer || !state.book)
        return 0;
    following.resume = following.withoutAsking || state.book->askResume(*following.offer);
    return following.resume ? following.offer->index : 0;
}

// Once the editor holds the text.
void followOpened(DocumentState &state, OpenFollowing &following)
{
    if (!state.book)
        return;
    if (following.resume && following.offer) {
        state.resumedSaveTo = state.book->resumed(std::move(*following.offer), following.path,
                                                  following.fingerprint, following.length);
        return;
    }
    state.resumedSaveTo.clear();
    state.book->opened(following.path, following.fingerprint, following.length);
}

} // namespace

QString withDefaultSuffix(const QString &path)
{
    const QFileInfo info(path);
    if (info.fileName().contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + kDefaultSuffix;
}

QString withFilterSuffix(const QString &path, const QString &filter)
{
    // The name's own extension wins; a bare name takes the chosen kind's.
    const QString suffix = platform::filterSuffix(filter);
    if (suffix.isEmpty() || filter == saveFilter().section(QStringLiteral(";;"), 0, 0) ||
        QFileInfo(path).fileName().contains(QLatin1Char('.')))
        return withDefaultSuffix(path);
    return path + QLatin1Char('.') + suffix;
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

QString droppedFile(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return QString();
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return QString();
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
                                              openFilter(), kDefaultSuffix,
                                              dialogStartFolder(state.lastFolder), state.lastOpened};
    const std::optional<QString> chosen = platform::services().openFileDialog(ws.mainWindow, request);
    if (!chosen || chosen->isEmpty())
        return;
    openDocumentFile(ws, state, existingTextFile(*chosen));
}

QString openFilter()
{
    return QStringLiteral("Fichier texte  (*.TXT);;Tous les documents (") +
           documents::openedPatterns().join(QLatin1Char(' ')) + QLatin1Char(')');
}

void openDocumentFile(workspace::Workspace &ws, DocumentState &state, const QString &chosen)
{
    const QString path = QFileInfo(chosen).absoluteFilePath();
    rememberFolderOf(state, path);
    state.lastOpened = QDir::toNativeSeparators(path);

    const std::shared_ptr<OpenFollowing> following = followOpen(state, path);
    const auto review = [&state, following](const QString &) { return decideResume(state, *following); };

    // Documents of other kinds are always read in the background: a PDF's pages or a large
    // archive take long even when the file is small. Their result is saved as a pasted text is.
    if (documents::kindOfFile(path) != documents::Kind::Text) {
        auto reason = std::make_shared<QString>();
        auto summary = std::make_shared<QString>();
        // A PDF tells its pages as they are read: the line panel shows how far the load got.
        auto progressed = std::make_shared<QMetaObject::Connection>(QObject::connect(
            ws.source, &text::SourceEditor::loadProgressed, &ws, [&ws] { showSourceCounts(ws); }));
        ws.source->loadInBackground(
            [path, reason, summary,
             following](const text::SourceEditor::LoadProgress &progress) -> std::optional<QString> {
                std::optional<documents::DocumentText> read =
                    documents::readDocument(path, reason.get(), [&progress](int done, int total) {
                        progress(int(qint64(done) * 100 / total));
                    });
                if (!read)
                    return std::nullopt;
                *summary = documents::openedSummary(*read);
                learn(*following, read->text);
                return std::move(read->text);
            },
            [&ws, &state, path, reason, summary, following, progressed](bool loaded) {
                QObject::disconnect(*progressed);
                if (loaded) {
                    ws.sourceFormat.reset();
                    followOpened(state, *following);
                } else {
                    showOpenError(ws, path, *reason);
                }
                reportOpened(ws, loaded ? *summary : QString(), loaded);
            },
            review);
        return;
    }

    const QFileInfo info(path);
    // Too large a file is refused at once, by the same reading rule, before any load starts.
    if (info.isFile() && info.size() >= kBackgroundOpenFrom && info.size() <= text::kLargestTextFile) {
        auto reason = std::make_shared<QString>();
        auto format = std::make_shared<text::FileFormat>();
        auto notice = std::make_shared<QString>();
        ws.source->loadInBackground(
            [path, reason, format, notice, following] {
                std::optional<QString> text =
                    text::readTextFile(path, reason.get(), format.get(), notice.get());
                if (text)
                    learn(*following, *text);
                return text;
            },
            [&ws, &state, path, reason, format, notice, following](bool loaded) {
                if (loaded) {
                    ws.sourceFormat = *format;
                    followOpened(state, *following);
                } else {
                    showOpenError(ws, path, *reason);
                }
                reportOpened(ws, *notice, loaded);
            },
            review);
        return;
    }
    QString reason;
    QString notice;
    text::FileFormat format;
    const std::optional<QString> text = text::readTextFile(path, &reason, &format, &notice);
    if (!text) {
        showOpenError(ws, path, reason);
        reportOpened(ws, QString(), false);
        return;
    }
    learn(*following, *text);
    const qsizetype skip = decideResume(state, *following);
    ws.source->setWholeText(skip > 0 ? text->sliced(skip) : *text);
    ws.sourceFormat = format;
    // A new text, a new walk, before the record follows it (or brings its pairs back).
    ws.walk.reset();
    followOpened(state, *following);
    reportOpened(ws, notice, true);
}

void noteAfterNextOpen(workspace::Workspace &ws, const QString &note)
{
    ws.setProperty(kNoteAfterOpen, note.isEmpty() ? QVariant() : QVariant(note));
}

QString saveFilter()
{
    return QStringLiteral("Fichiers TXT (*.txt);;") + documents::savedFilters();
}

void saveResult(workspace::Workspace &ws, DocumentState &state)
{
    // A save of a large result is still being written.
    if (ws.result->isReadOnly())
        return;
    if (ws.result->textLength() == 0) {
        platform::services().messageBox(
            ws.mainWindow,
            QStringLiteral("Le texte est absent, par conséquent l'enregistrement est inutile."),
            QStringLiteral("Texte absent"), platform::Icon::Information, platform::Buttons::Ok);
        return;
    }
    // A resumed document's result goes on in the file it was saved to.
    const QFileInfo resumedTo(state.resumedSaveTo);
    const platform::FileDialogRequest request{
        QStringLiteral("Enregistrer votre document traduit"), saveFilter(), kDefaultSuffix,
        state.resumedSaveTo.isEmpty() ? dialogStartFolder(state.lastFolder) : resumedTo.absolutePath(),
        state.resumedSaveTo.isEmpty() ? QString() : resumedTo.fileName()};
    QString filter;
    const std::optional<QString> chosen =
        platform::services().saveFileDialog(ws.mainWindow, request, &filter);
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = QFileInfo(withFilterSuffix(*chosen, filter)).absoluteFilePath();
    rememberFolderOf(state, path);
    const platform::Button answer =
        overwriteAnswer(ws, path, !state.resumedSaveTo.isEmpty() && path == resumedTo.absoluteFilePath());
    if (answer != platform::Button::Yes && answer != platform::Button::Append)
        return;
    const bool append = answer == platform::Button::Append;
    const std::optional<text::FileFormat> format = ws.sourceFormat;
    if (ws.result->textLength() < kBackgroundSaveFrom) {
        QString reason;
        const bool saved = writeResult(path, ws.result->wholeText(), append, format, &reason);
        finishSave(ws, state, path, append, saved, reason);
        return;
    }
    // A large result: copied a slice per turn of the event loop, then converted and written by
    // a worker, the editor read-only meanwhile.
    ws.result->setReadOnly(true);
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    QPointer<workspace::Workspace> owner(&ws);
    DocumentState *documents = &state;
    const auto ended = [owner, documents](const QString &path, bool append, bool saved, const QString &reason,
                                          bool changed) {
        QGuiApplication::restoreOverrideCursor();
        if (!owner)
            return;
        owner->result->setReadOnly(false);
        // Text added meanwhile (the capture window appends to the editor) was not written: keep it all.
        if (saved && changed) {
            owner->resultStatus->setPanelText(workspace::Workspace::ResultCharacters, savedMessage(path));
            return;
        }
        finishSave(*owner, *documents, path, append, saved, reason);
    };
    QTextDocument *doc = ws.result->document();
    const int revision = doc->revision();
    copyInSlices(doc, [owner, doc, revision, path, append, format, ended](const QString &raw) {
        QThreadPool::globalInstance()->start([owner, doc, revision, raw, path, append, format, ended] {
            QString reason;
            const bool saved = writeResult(path, text::withCrLf(raw), append, format, &reason);
            QMetaObject::invokeMethod(
                owner,
                [owner, doc, revision, path, append, saved, reason, ended] {
                    const bool changed =
                        !owner || owner->result->document() != doc || doc->revision() != revision;
                    ended(path, append, saved, reason, changed);
                },
                Qt::QueuedConnection);
        });
    });
}

bool confirmOverwrite(workspace::Workspace &ws, const QString &path)
{
    return overwriteAnswer(ws, path) == platform::Button::Yes;
}

platform::Button overwriteAnswer(workspace::Workspace &ws, const QString &path, bool appendFirst)
{
    const documents::Kind kind = documents::savedKind(path);
    // "Ajouter à la fin" only where the kind can take more text without a rebuild.
    const bool canAppend = kind == documents::Kind::Text || documents::appendable(kind);
    return platform::askToReplace(ws.mainWindow, path,
                                  canAppend ? platform::Buttons::YesNoCancelAppend
                                            : platform::Buttons::YesNoCancel,
                                  canAppend && appendFirst ? 3 : 1);
}

void pasteIntoSource(workspace::Workspace &ws)
{
    const QString text = platform::services().clipboardText();
    if (text.isEmpty())
        return;
    // A text pasted into an empty editor comes from no file.
    if (ws.source->textLength() == 0)
        ws.sourceFormat.reset();
    ws.source->setTextCursor(ws.source->insertAsOneUndoStep(ws.source->textCursor(), text));
    ws.source->ensureCursorVisible();
}

void clearSource(workspace::Workspace &ws)
{
    if (ws.source->textLength() == 0)
        return;
    if (askToClear(ws, QStringLiteral("haut"))) {
        ws.source->clearAsOneUndoStep();
        ws.sourceFormat.reset();
    }
}

void clearResult(workspace::Workspace &ws)
{
    if (ws.result->textLength() == 0)
        return;
    if (askToClear(ws, QStringLiteral("bas")))
        ws.result->clearAsOneUndoStep();
}

} // namespace sorvane::app
