/*
 * Turns the text of /proc/meminfo and /proc/cpuinfo, and Qt's volume information, into small
 * status structures, and formats numbers for display. Reading is kept apart from parsing:
 * memoryStatus() and processorStatus() fetch the bytes and pass them to parseMeminfo() and
 * parseCpuinfo(), which accept any bytes. A file that cannot be opened arrives as empty bytes,
 * which give a default memory status and a processor count taken from Qt instead.
 */
#include "info/SystemFigures.h"

#include <QFile>
#include <QList>
#include <QStorageInfo>
#include <QThread>

#include <cmath>

namespace sorvane::info {

namespace {

QByteArray readProcFile(const QString &path)
{
    // Files under /proc report a size of zero: read until the end.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// "MemTotal:       16314512 kB" -> 16314512; -1 when the key is missing.
qint64 meminfoKb(const QList<QByteArray> &lines, QByteArrayView key)
{
    for (const QByteArray &line : lines) {
        // The whole trimmed name must match, so "Cached" does not pick up the "SwapCached" line.
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || QByteArrayView(line).first(colon).trimmed() != key)
            continue;
        QByteArray value = line.mid(colon + 1).trimmed();
        if (value.endsWith("kB"))
            value.chop(2);
        bool ok = false;
        const qint64 kb = value.trimmed().toLongLong(&ok);
        // The first matching line decides; an unreadable or negative value counts as missing.
        return ok && kb >= 0 ? kb : -1;
    }
    return -1;
}

} // namespace

QString groupDigits(qint64 value, const QString &separator)
{
    const bool negative = value < 0;
    // The magnitude as unsigned, so the smallest qint64 does not overflow.
    const quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    const QString digits = QString::number(magnitude);
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // Separates wherever a multiple of three digits remains: 1234567 breaks before i = 1 (6
        // left) and i = 4 (3 left), giving 1, 234 and 567.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += separator;
        grouped += digits.at(i);
    }
    return negative ? QLatin1Char('-') + grouped : grouped;
}

QString formatKo(quint64 bytes, const QString &separator)
{
    // Whole kilo-octets, a half rounded away from zero as a number pattern does.
    const quint64 ko = bytes / 1024 + (bytes % 1024 >= 512 ? 1 : 0);
    // Zero shows no digit, only the unit, so 511 bytes give " Ko" and 512 give "1 Ko".
    const QString number = ko == 0 ? QString() : groupDigits(qint64(ko), separator);
    return number + QStringLiteral(" Ko");
}

QString formatPercent(int percent)
{
    return QStringLiteral("%1 %").arg(percent);
}

QString formatBytesField(qint64 bytes, const QString &separator)
{
    // Pads to 12 characters to line the figures up; a longer number is kept whole, not cut.
    return groupDigits(bytes, separator).rightJustified(12, QLatin1Char(' '));
}

int usedShare(qint64 capacity, qint64 free)
{
    if (capacity <= 0)
        return 0;
    // Capacity 8 with 7 free gives 12.5, which the rounding below turns into 12.
    const double share = double(capacity - free) / double(capacity) * 100.0;
    // The default rounding mode rounds a value halfway between two integers to the even one.
    return int(std::nearbyint(share));
}

QString capacityLine(qint64 capacity, const QString &separator)
{
    return QStringLiteral("Capacité totale : ") + formatBytesField(capacity, separator) +
           QStringLiteral(" octets");
}

QString freeSpaceLine(qint64 free, const QString &separator)
{
    return QStringLiteral("Espace libre    : ") + formatBytesField(free, separator) +
           QStringLiteral(" octets");
}

QString usedShareLine(qint64 capacity, qint64 free)
{
    return QStringLiteral("Espace utilisé  : %1 %").arg(usedShare(capacity, free));
}

MemoryStatus parseMeminfo(const QByteArray &meminfo)
{
    const QList<QByteArray> lines = meminfo.split('\n');
    const qint64 totalKb = meminfoKb(lines, "MemTotal");
    // Also keeps the division below from meeting a zero total.
    if (totalKb <= 0)
        return {};
    qint64 availableKb = meminfoKb(lines, "MemAvailable");
    if (availableKb < 0) {
        // Kernels before 3.14: free memory plus the caches that can be dropped.
        const qint64 freeKb = meminfoKb(lines, "MemFree");
        const qint64 buffersKb = meminfoKb(lines, "Buffers");
        const qint64 cachedKb = meminfoKb(lines, "Cached");
        availableKb = qMax<qint64>(freeKb, 0) + qMax<qint64>(buffersKb, 0) + qMax<qint64>(cachedKb, 0);
    }
    // Holds the available amount within the total, so the load stays between 0 and 100.
    availableKb = qBound<qint64>(0, availableKb, totalKb);
    MemoryStatus status;
    status.totalBytes = quint64(totalKb) * 1024;
    // For example 16000000 kB in total with 4000000 available gives 75.
    status.loadPercent = int(std::lround(double(totalKb - availableKb) * 100.0 / double(totalKb)));
    return status;
}

ProcessorStatus parseCpuinfo(const QByteArray &cpuinfo)
{
    ProcessorStatus status;
    int model = -1;
    int stepping = -1;
    for (const QByteArray &line : cpuinfo.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray key = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        // Each "processor" line opens a new block. Model and stepping are taken only while the
        // count is at most 1, so they describe the first processor.
        if (key == "processor") {
            ++status.count;
        } else if (status.count <= 1 && key == "model" && model < 0) {
            bool ok = false;
            const int v = value.toInt(&ok);
            model = ok ? v : -1;
        } else if (status.count <= 1 && key == "stepping" && stepping < 0) {
            bool ok = false;
            const int v = value.toInt(&ok);
            stepping = ok ? v : -1;
        }
    }
    // Both must fit in two hexadecimal digits: model 158 and stepping 10 give "9e0a". Otherwise
    // the revision keeps its default.
    if (model >= 0 && model <= 0xFF && stepping >= 0 && stepping <= 0xFF)
        status.revision =
            QStringLiteral("%1%2").arg(model, 2, 16, QLatin1Char('0')).arg(stepping, 2, 16, QLatin1Char('0'));
    return status;
}

MemoryStatus memoryStatus()
{
    return parseMeminfo(readProcFile(QStringLiteral("/proc/meminfo")));
}

ProcessorStatus processorStatus()
{
    ProcessorStatus status = parseCpuinfo(readProcFile(QStringLiteral("/proc/cpuinfo")));
    // Some architectures list no "processor" lines; the scheduler still knows the count.
    if (status.count <= 0)
        status.count = QThread::idealThreadCount();
    return status;
}

DriveStatus driveStatus(const QString &folder)
{
    const QStorageInfo storage(folder);
    if (!storage.isValid() || !storage.isReady() || storage.bytesTotal() <= 0)
        return {};
    // bytesAvailable() is what the current user may still write, so space reserved by the file
    // system counts as used.
    return {storage.bytesTotal(), storage.bytesAvailable()};
}

} // namespace sorvane::info
