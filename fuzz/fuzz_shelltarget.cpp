// Which targets may be opened: whatever the text, the answer is nothing, a web address with a
// host, a mail address with mail fields only, or an existing local document that is no program.
#include "FuzzCheck.h"

#include "platform/ShellTarget.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrlQuery>

using namespace sorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Relative names are looked for in an empty folder, and one holding a document and a program.
    static QTemporaryDir folder;
    static const bool prepared = [] {
        QFile document(folder.filePath(QStringLiteral("notes.txt")));
        QFile program(folder.filePath(QStringLiteral("run")));
        const bool ok = document.open(QIODevice::WriteOnly) && document.write("text") == 4 &&
                        program.open(QIODevice::WriteOnly) && program.write("#!/bin/sh\n") == 10;
        program.close();
        return ok && program.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }();
    FUZZ_CHECK(prepared);

    const QString target = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QUrl url = platform::openableUrl(target, folder.path());
    if (!url.isValid())
        return 0;
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) {
        FUZZ_CHECK(!url.host().isEmpty());
    } else if (scheme == QStringLiteral("file")) {
        const QFileInfo file(url.toLocalFile());
        FUZZ_CHECK(file.isFile() && !file.isExecutable());
        FUZZ_CHECK(file.fileName() != QStringLiteral("run"));
    } else {
        FUZZ_CHECK(scheme == QStringLiteral("mailto"));
        // Only the fields a message needs reach the mail program.
        for (const auto &[name, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
            const QString field = name.toLower();
            FUZZ_CHECK(field == QStringLiteral("to") || field == QStringLiteral("cc") ||
                       field == QStringLiteral("bcc") || field == QStringLiteral("subject") ||
                       field == QStringLiteral("body"));
        }
    }
    return 0;
}
