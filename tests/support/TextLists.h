#pragma once

#include <QStringList>

#include <initializer_list>

namespace sorvane::testsupport {

/// A list of texts written as UTF-8 literals, for the tables of cases.
inline QStringList texts(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QString::fromUtf8(item);
    return list;
}

} // namespace sorvane::testsupport
