#pragma once

#include "book/DocumentRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The documents' records on disk: in a private folder of the user's data folder, each document
// as its record (<id>.record) and a summary beside it (<id>.summary), both readable by the user
// alone. Every file is read as outside input: bounded, regular files only, never through a link.
// A record that does not read is set aside under another name, never deleted. Each function may
// be called from any thread; two calls on the same record must not run at once.
namespace sorvane::book::store {

/// The folder the program uses: "documents" in the user's data folder.
QString defaultFolder();

/// A new record's name.
QString newId();
/// Whether a name is one this store gives.
bool isId(const QString &id);

/// Every summary in the folder (at most the 1,000 most recently written); a summary that does
/// not read is set aside.
QList<RecordSummary> summaries(const QString &folder);

struct Loaded
{
    std::optional<DocumentRecord> record;
    bool tornTail = false; // a crash cut the last append short: rewrite before appending
    qint64 overwrites = 0;
};
/// The record `id`. A record that is damaged, too large or from a later version is set aside
/// with its summary, and none is given.
Loaded load(const QString &folder, const QString &id);

/// Appends records to `id`'s file; false, with errno's reason in *error, when it could not.
bool append(const QString &folder, const QString &id, const QByteArray &bytes, int *error = nullptr);
/// Writes the whole record in place of the old one (the old one stays whole until the new one
/// is), then its summary.
bool rewrite(const QString &folder, const QString &id, const DocumentRecord &record, int *error = nullptr);
/// Writes the summary in place of the old one.
bool writeSummary(const QString &folder, const RecordSummary &summary, int *error = nullptr);
/// Takes the record's lock, which a running instance holds while it writes the record: the
/// lock's descriptor, or -1 when another instance holds it or it cannot be had.
int lock(const QString &folder, const QString &id);
/// Gives the lock back.
void unlock(int fd);
/// Whether another instance holds the record's lock now.
bool lockedElsewhere(const QString &folder, const QString &id);

/// Removes a record and its summary.
void remove(const QString &folder, const QString &id);
/// Renames a record and its summary out of the way, so they are kept but no longer read.
void setAside(const QString &folder, const QString &id);

} // namespace sorvane::book::store
