/*
 * Both exports run through chooseAndWrite, which gathers the pairs, asks for a path, settles any
 * file in the way, encodes, saves and reports; they differ in the encoder, the dialog texts and
 * whether untranslated blocks are kept. The import goes the other way: importMemory asks for a
 * file, readMemoryFile decodes it and adds its pairs to the workspace's memory, and the count
 * comes back for the closing message. An empty optional means that nothing was written or read,
 * whether the user gave up or an error was shown.
 */
#include "review/MemoryExchange.h"

#include "platform/SafeFile.h"
#include "platform/Services.h"
#include "review/CsvFormat.h"
#include "review/TmxFormat.h"
#include "settings/ExchangeLanguages.h"
#include "text/AnsiText.h"
#include "text/EditorText.h"
#include "workspace/Workspace.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace sorvane::review {

namespace {

const QString kMemoryTitle = QStringLiteral("Mémoire de traduction");
const QString kTmxFilter = QStringLiteral("Mémoire de traduction TMX (*.tmx)");

settings::LanguagePair languagesOf(const workspace::Workspace &ws)
{
    return settings::exchangeLanguages(ws.mirror.review, ws.mirror.translation.engine);
}

void tell(QWidget *owner, const QString &text, platform::Icon icon = platform::Icon::Information)
{
    platform::services().messageBox(owner, text, kMemoryTitle, icon, platform::Buttons::Ok);
}

// For messages only: files are opened and saved under the path with Qt's forward slashes.
QString shownName(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The save dialogs never ask about a file in the way: asked here, Non by default.
bool mayWrite(QWidget *owner, const QString &path)
{
    return platform::askToReplace(owner, path, platform::Buttons::YesNo, 1) == platform::Button::Yes;
}

// Gives the path written, or nothing when there are no pairs, the dialog is cancelled, replacing
// is refused or saving fails. Only the first and last of these show a message here.
std::optional<QString> chooseAndWrite(workspace::Workspace &ws, QWidget *owner, const ExchangePlace &place,
                                      const QString &title, const QString &filter, const QString &suffix,
                                      const std::function<QByteArray(const QList<SegmentPair> &)> &encode,
                                      bool translatedOnly)
{
    // This list is taken before the dialog opens and is the one `encode` gets, so the count
    // announced at the end is the count handed over for writing.
    const QList<SegmentPair> pairs = exchangedPairs(ws, translatedOnly);
    if (pairs.isEmpty()) {
        tell(owner, QStringLiteral("Aucun bloc traduit n'est à exporter."));
        return std::nullopt;
    }
    const QString name = place.name.isEmpty() ? QStringLiteral("memoire") : place.name;
    const platform::FileDialogRequest request{title, filter, suffix, place.folder,
                                              name + QLatin1Char('.') + suffix};
    const std::optional<QString> chosen = platform::services().saveFileDialog(owner, request);
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    QString path = QFileInfo(*chosen).absoluteFilePath();
    // A name typed bare gets the format's suffix: "memoire" becomes "memoire.tmx", while
    // "memoire.xml" stays. This comes before mayWrite so that the question is about the file that
    // will really be written.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + suffix;
    if (!mayWrite(owner, path))
        return std::nullopt;
    if (const std::optional<platform::SaveFailure> failure = platform::saveFile(path, encode(pairs))) {
        tell(owner,
             QStringLiteral("Le fichier %1 n'a pu être enregistré :\r\n%2")
                 .arg(shownName(path), failure->text),
             platform::Icon::Warning);
        return std::nullopt;
    }
    // %2 stands twice and takes the plural: "1 paire enregistrée", "3 paires enregistrées". The
    // path goes in last, since a %1 within it would be filled by a later arg.
    tell(owner, QStringLiteral("%1 paire%2 enregistrée%2 dans %3.")
                    .arg(pairs.size())
                    .arg(pairs.size() > 1 ? QStringLiteral("s") : QString())
                    .arg(shownName(path)));
    return path;
}

} // namespace

QList<SegmentPair> exchangedPairs(const workspace::Workspace &ws, bool translatedOnly)
{
    QList<SegmentPair> out;
    const QList<workspace::BlockPair> &pairs = ws.pairs.list();
    out.reserve(pairs.size());
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const QString block = pairs.at(i).block.trimmed();
        if (block.isEmpty())
            continue;
        // An unanswered block counts as untranslated, and so does an answer made of blanks alone.
        // Without `translatedOnly` both keep their row, with an empty translation. Blank blocks
        // are skipped either way, so a position in the result is not a pair's index.
        const QString translation = pairs.at(i).answered ? ws.pairs.translationOf(i).trimmed() : QString();
        if (translatedOnly && translation.isEmpty())
            continue;
        out.append({block, translation});
    }
    return out;
}

std::optional<QString> exportMemory(workspace::Workspace &ws, QWidget *owner, const ExchangePlace &place)
{
    // The encoder captures this by reference, which holds because chooseAndWrite calls it before
    // returning and keeps no copy.
    const settings::LanguagePair languages = languagesOf(ws);
    return chooseAndWrite(
        ws, owner, place, QStringLiteral("Exporter la mémoire de traduction"), kTmxFilter,
        QStringLiteral("tmx"),
        [&languages](const QList<SegmentPair> &pairs) {
            QList<SegmentPair> segments;
            segments.reserve(pairs.size());
            for (const SegmentPair &pair : pairs)
                // Segments carry their line breaks as XML does, one character each.
                segments.append({text::toEditorText(pair.source), text::toEditorText(pair.target)});
            return encodeTmx(segments, languages.source, languages.target, QStringLiteral(SORVANE_VERSION));
        },
        true);
}

std::optional<QString> exportCsv(workspace::Workspace &ws, QWidget *owner, const ExchangePlace &place)
{
    return chooseAndWrite(
        ws, owner, place, QStringLiteral("Exporter les paires"),
        QStringLiteral("Valeurs séparées par des virgules (*.csv)"), QStringLiteral("csv"),
        [](const QList<SegmentPair> &pairs) { return encodeCsv(pairs); }, false);
}

// Shows no box itself. `problem` must point to a string; it is written only on failure, as a
// fragment that importMemory sets into its own sentence. Decoding finishes before the first add,
// so a refused file leaves the memory as it was.
std::optional<MemoryRead> readMemoryFile(workspace::Workspace &ws, const QString &path, QString *problem)
{
    const platform::ReadResult file = platform::readRegularFile(path, kTmxMaxBytes);
    if (!file.bytes) {
        switch (file.failure) {
        case platform::ReadFailure::Missing:
            *problem = QStringLiteral("le fichier n'existe pas");
            break;
        case platform::ReadFailure::NotRegular:
            *problem = QStringLiteral("ce n'est pas un fichier ordinaire");
            break;
        case platform::ReadFailure::TooLarge:
            *problem = QStringLiteral("le fichier dépasse %1 Mo").arg(kTmxMaxBytes / (1024 * 1024));
            break;
        case platform::ReadFailure::Unreadable:
            *problem = QStringLiteral("le fichier ne peut être lu");
            break;
        }
        return std::nullopt;
    }
    const TmxRead decoded = decodeTmx(*file.bytes);
    if (!decoded.document) {
        *problem = decoded.problem;
        return std::nullopt;
    }
    const settings::LanguagePair languages = languagesOf(ws);
    MemoryRead read{0, languages.source, languages.target};
    // A memory of another source language is still taken: its segments match a block or not.
    const QString declared = decoded.document->sourceLanguage;
    const bool ours = std::any_of(
        decoded.document->units.cbegin(), decoded.document->units.cend(), [&languages](const TmxUnit &unit) {
            return std::any_of(
                unit.variants.cbegin(), unit.variants.cend(),
                [&languages](const TmxVariant &v) { return sameLanguage(v.language, languages.source); });
        });
    // This changes only the language reported: tmxPairs is still asked for languages.source. TMX
    // writes *all* when a file has no single source language, so that value would name nothing to
    // the user.
    if (!ours && !declared.isEmpty() && declared != QLatin1String("*all*"))
        read.sourceLanguage = declared;
    for (const SegmentPair &pair : tmxPairs(*decoded.document, languages.source, languages.target)) {
        // Only the pairs that `add` accepts are counted, so `taken` can be below the number of
        // pairs in the file.
        if (ws.memory.add(pair.source, text::withCrLf(pair.target)))
            ++read.taken;
    }
    return read;
}

std::optional<QString> importMemory(workspace::Workspace &ws, QWidget *owner, const ExchangePlace &place)
{
    const platform::FileDialogRequest request{QStringLiteral("Importer une mémoire de traduction"),
                                              kTmxFilter + QStringLiteral(";;Tous les fichiers (*)"),
                                              QStringLiteral("tmx"), place.folder, QString()};
    const std::optional<QString> chosen = platform::services().openFileDialog(owner, request);
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    const QString path = QFileInfo(*chosen).absoluteFilePath();
    QString problem;
    const std::optional<MemoryRead> taken = readMemoryFile(ws, path, &problem);
    if (!taken) {
        tell(owner, QStringLiteral("Le fichier %1 n'a pu être lu : %2.").arg(shownName(path), problem),
             platform::Icon::Warning);
        return std::nullopt;
    }
    // Zero translations taken is still a success: the message says so and the path is returned.
    tell(owner, QStringLiteral("%1 traduction%2 importée%2 (%3 vers %4). La mémoire en compte %5 : un bloc "
                               "capturé qui s'y trouve reçoit sa traduction à l'instant.")
                    .arg(taken->taken)
                    .arg(taken->taken > 1 ? QStringLiteral("s") : QString())
                    .arg(taken->sourceLanguage, taken->targetLanguage)
                    .arg(ws.memory.size()));
    return path;
}

} // namespace sorvane::review
