#pragma once

#include <QString>
#include <QStringView>

// How books and web pages mark their notes, for the readers of both: the element that holds a
// note, the link in the text that refers to it, and the mark as every kind writes it ("[1]").
namespace sorvane::documents {

/// The attributes of an element that say what it is for, as written.
struct NoteAttributes
{
    QStringView id;
    QStringView type; ///< epub:type
    QStringView role;
    QStringView classes; ///< the class attribute, its names set apart by spaces
};

/// Whether an element of a book's chapter holds a note: epub:type footnote, endnote or rearnote,
/// role doc-footnote or doc-endnote.
bool holdsNote(const NoteAttributes &attributes);

/// The same in a web page, where word processors also mark a note by an id of their own
/// (sdfootnote1, sdendnote2) and page makers by the class footnotes or endnotes.
bool holdsPageNote(const NoteAttributes &attributes);

/// Whether a link (an a element) refers to a note: epub:type noteref, role doc-noteref, or a
/// word processor's class sdfootnoteanc or sdendnoteanc.
bool refersToNote(const NoteAttributes &attributes);

/// Whether a link that opens a note, before any of its text, may be the link back to its mark:
/// it leads within the page ("#…").
bool linksBack(QStringView href);

/// Whether the text of such a link is a mark ("1", "[12]", "*") and not words: one to six
/// characters.
bool isBacklinkMark(QStringView mark);

/// The mark as every kind writes it: "[1]" for "1"; a mark in brackets already stays as it is.
QString bracketedMark(const QString &mark);

} // namespace sorvane::documents
