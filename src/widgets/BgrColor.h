#pragma once

#include <QColor>

namespace sorvane::widgets {

// Colours travel as 24-bit numbers $00BBGGRR: blue, green and red bytes.
inline QColor colorFromBgr(quint32 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

inline int bgrFromColor(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

} // namespace sorvane::widgets
