#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The kinds of document the program opens, told apart by their content first.
namespace sorvane::documents {

enum class Kind
{
    Text,
    Odt,
    Docx,
    Epub,
    Html,
    Markdown,
    Rtf,
    Pdf,
};

/// The kind of a file from its first bytes (kSniffBytes are enough) and, only where the content
/// leaves it open (a zip of unknown content, a text), its name's extension. A zip that is none
/// of the zipped kinds is Text, which the text reader then refuses as no text.
Kind detectKind(QByteArrayView head, const QString &fileName);

/// How many first bytes detectKind needs to see. A zip is told apart by its first member's
/// name, or (DOCX) by a member named anywhere in its directory, so the whole file may be given.
inline constexpr qsizetype kSniffBytes = 64 * 1024;

/// The name the status bar gives the kind ("PDF", "Document ODF"…).
QString kindLabel(Kind kind);

/// The name patterns of every kind opened, for the open dialog ("*.txt", "*.odt"…).
QStringList openedPatterns();

} // namespace sorvane::documents
