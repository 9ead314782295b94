#pragma once

#include <QString>
#include <QStringView>

namespace sorvane::text {

/// Status texts under an editor: "Nombre de lignes" for none, "Une ligne", "n lignes".
QString lineCountText(qsizetype lines);
QString characterCountText(qsizetype characters);

/// Runs of characters other than the space; a NUL character ends the text.
qsizetype countWords(QStringView text);

/// The message of the word count command for the upper and lower editors.
QString wordCountMessage(qsizetype upperWords, qsizetype lowerWords);

} // namespace sorvane::text
