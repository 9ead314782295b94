#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace sorvane::platform {

namespace {

QString g_programFolder;

} // namespace

QString programFolder()
{
    return g_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g_programFolder;
}

void setProgramFolder(const QString &folder)
{
    g_programFolder = folder;
}

bool runsInstalled(const QString &folder)
{
    const QFileInfo info(folder);
    // The install folder counts as installed even for a user who may write there (root).
    return !info.isDir() || !info.isWritable() ||
           QDir(folder) == QDir(QStringLiteral(SORVANE_INSTALL_BINDIR));
}

QString userSettingsFilePath()
{
    // Named here rather than after the application, so every copy of the program shares it.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Sorvane/Sorvane.ini"));
}

QString settingsFilePath(const QString &folder)
{
    const QString beside = QDir(folder).filePath(QStringLiteral("Sorvane.ini"));
    return QFileInfo::exists(beside) ? beside : userSettingsFilePath();
}

bool mayCreateSettingsFile(const QString &folder)
{
    return settingsFilePath(folder) == userSettingsFilePath();
}

QString userDataFolder()
{
    // Spelt like the configuration and cache folders, not after the application's name.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Sorvane"));
}

QString dataFilePath(const QString &name, const QString &folder)
{
    const QString beside = QDir(folder).filePath(name);
    if (QFileInfo::exists(beside) || !runsInstalled(folder))
        return beside;
    QStringList candidates;
    candidates << QDir(userDataFolder()).filePath(name);
    // Older versions read the user's files from a lowercase folder: a file left there still
    // counts. The system data folders are lowercase too.
    for (const QString &dataDir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        candidates << QDir(dataDir).filePath(QStringLiteral("sorvane/") + name);
    // The install prefix's own data folder, which the standard list may not hold (/usr/local).
    candidates << QDir(folder).filePath(QStringLiteral("../share/sorvane/") + name);
    for (QString &candidate : candidates) {
        // Cleaned before the look-up, so the folder named before ".." need not exist.
        candidate = QDir::cleanPath(candidate);
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return beside;
}

} // namespace sorvane::platform
