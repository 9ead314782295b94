#pragma once

#include "review/SegmentPair.h"

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace sorvane::workspace {
class Workspace;
}

// The pairs out to the tools translators use, and their memories in: a TMX file each way, and a
// CSV file for spreadsheets. The dialogs and boxes go through the platform's services.
namespace sorvane::review {

/// The pairs worth exchanging: each block that holds text, with its translation as the result
/// holds it now, both without the blanks and breaks around them; line breaks as CR LF. With
/// `translatedOnly`, the blocks without a translation are left out.
QList<SegmentPair> exchangedPairs(const workspace::Workspace &ws, bool translatedOnly);

/// Where a dialog starts, and the name it offers (the document's, without its extension).
struct ExchangePlace
{
    QString folder;
    QString name;
};

/// "Exporter la mémoire (TMX)…": the file written, or none.
std::optional<QString> exportMemory(workspace::Workspace &ws, QWidget *owner, const ExchangePlace &place);
/// "Exporter les paires (CSV)…": the file written, or none.
std::optional<QString> exportCsv(workspace::Workspace &ws, QWidget *owner, const ExchangePlace &place);
/// "Importer une mémoire (TMX)…": its translations join the workspace's memory; the file read,
/// or none.
std::optional<QString> importMemory(workspace::Workspace &ws, QWidget *owner, const ExchangePlace &place);

/// What a memory file gave: how many translations, from which language into which.
struct MemoryRead
{
    qsizetype taken = 0;
    QString sourceLanguage;
    QString targetLanguage;
};
/// Reads a TMX file's translations into the workspace's memory, in the languages in force (the
/// file's own source language when it has none of ours); none, with the reason in French, when
/// the file is refused.
std::optional<MemoryRead> readMemoryFile(workspace::Workspace &ws, const QString &path, QString *problem);

} // namespace sorvane::review
