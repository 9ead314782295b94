/*
 * Decides from an element's attributes, or a link's text, whether it is part of a note, and writes
 * marks in brackets. The functions keep no state, so each may be called alone and in any order.
 * Class names are matched whole, while types and roles are searched for a substring, so
 * "footnotes" counts as "footnote" does.
 */
#include "documents/NoteMarks.h"

#include <QStringTokenizer>

#include <algorithm>

namespace sorvane::documents {

namespace {

bool hasClass(QStringView classes, QStringView name)
{
    for (const QStringView c : QStringTokenizer(classes, u' ', Qt::SkipEmptyParts)) {
        if (c == name)
            return true;
    }
    return false;
}

// A word processor's numbered id: the prefix, then digits alone.
bool officeNoteId(QStringView id)
{
    // "sdfootnote12" passes; "sdfootnote" alone and "sdfootnote1sym" do not.
    for (const QStringView prefix : {QStringView(u"sdfootnote"), QStringView(u"sdendnote")}) {
        if (id.startsWith(prefix) && id.size() > prefix.size() &&
            std::all_of(id.cbegin() + prefix.size(), id.cend(), [](QChar c) { return c.isDigit(); }))
            return true;
    }
    return false;
}

} // namespace

bool holdsNote(const NoteAttributes &a)
{
    return a.type.contains(u"footnote") || a.type.contains(u"endnote") || a.type.contains(u"rearnote") ||
           a.role.contains(u"doc-footnote") || a.role.contains(u"doc-endnote");
}

bool holdsPageNote(const NoteAttributes &a)
{
    return holdsNote(a) || officeNoteId(a.id) || hasClass(a.classes, u"footnotes") ||
           hasClass(a.classes, u"endnotes");
}

bool refersToNote(const NoteAttributes &a)
{
    return hasClass(a.classes, u"sdfootnoteanc") || hasClass(a.classes, u"sdendnoteanc") ||
           a.role.contains(u"doc-noteref") || a.type.contains(u"noteref");
}

bool linksBack(QStringView href)
{
    // A link with a file name before the "#" is refused, even if it names the same page.
    return href.startsWith(u'#');
}

bool isBacklinkMark(QStringView mark)
{
    return !mark.isEmpty() && mark.size() <= 6;
}

QString bracketedMark(const QString &mark)
{
    // Only the opening bracket is looked at.
    return mark.startsWith(u'[') ? mark : QLatin1Char('[') + mark + QLatin1Char(']');
}

} // namespace sorvane::documents
