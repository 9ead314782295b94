#pragma once

#include <QString>
#include <QtGlobal>

// The machine figures of the about box: their text formats, and where they come from on Linux.
namespace sorvane::info {

/// Digits grouped by three with the separator, minus sign kept ("-1" stays "-1").
QString groupDigits(qint64 value, const QString &separator);

/// The physical memory in Ko: bytes / 1024 rounded, grouped, then " Ko". Zero shows no digit,
/// as the pattern "#,###" does.
QString formatKo(quint64 bytes, const QString &separator);

/// The memory load: "37 %".
QString formatPercent(int percent);

/// A byte count grouped, no decimals, right-aligned in at least 12 characters.
QString formatBytesField(qint64 bytes, const QString &separator);

/// (capacity - free) / capacity * 100, rounded half to even; 0 when the capacity is not positive.
int usedShare(qint64 capacity, qint64 free);

/// The three drive lines.
QString capacityLine(qint64 capacity, const QString &separator);
QString freeSpaceLine(qint64 free, const QString &separator);
QString usedShareLine(qint64 capacity, qint64 free);

/// What /proc/meminfo says: total memory in bytes and the share in use (0 to 100).
struct MemoryStatus
{
    quint64 totalBytes = 0;
    int loadPercent = 0;
};
MemoryStatus parseMeminfo(const QByteArray &meminfo);

/// What /proc/cpuinfo says: the number of logical processors and the revision of the first one
/// as four hexadecimal digits (model, stepping), empty when the file does not give them.
struct ProcessorStatus
{
    int count = 0;
    QString revision;
};
ProcessorStatus parseCpuinfo(const QByteArray &cpuinfo);

/// The figures of this machine.
MemoryStatus memoryStatus();
ProcessorStatus processorStatus();

/// The capacity and the space free for the user of the volume holding the folder; -1 and -1
/// when it cannot be queried.
struct DriveStatus
{
    qint64 capacity = -1;
    qint64 free = -1;
};
DriveStatus driveStatus(const QString &folder);

} // namespace sorvane::info
