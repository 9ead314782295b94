#pragma once

#include "documents/DocumentText.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The zipped kinds: each archive's XML read with QXmlStreamReader, within the bounds of
// DocumentText.h. None with a French reason when the document cannot be read.
namespace sorvane::documents {

std::optional<DocumentText> readOdt(const QByteArray &bytes, QString *reason);
std::optional<DocumentText> readDocx(const QByteArray &bytes, QString *reason);
std::optional<DocumentText> readEpub(const QByteArray &bytes, QString *reason);

} // namespace sorvane::documents
