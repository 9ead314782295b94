#include "cutting/BlockSpacing.h"

namespace sorvane::cutting {

namespace {

// Line breaks and blanks, as a translation site trims them.
bool isSpacing(QChar c)
{
    return c.isSpace();
}

qsizetype leadingSpacing(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && isSpacing(text[i]))
        ++i;
    return i;
}

qsizetype trailingSpacing(QStringView text)
{
    qsizetype i = text.size();
    while (i > 0 && isSpacing(text[i - 1]))
        --i;
    return text.size() - i;
}

} // namespace

QString restoreBlockSpacing(const QString &block, const QString &translation)
{
    const qsizetype lead = leadingSpacing(block);
    if (lead == block.size()) {
        // A block of line breaks and blanks only (a fallback cut can give one): the sites give
        // nothing back for it, so it comes back as it was; a text of its own is left alone.
        return leadingSpacing(translation) == translation.size() ? block : translation;
    }
    if (translation.isEmpty())
        return translation;
    const qsizetype trail = trailingSpacing(block);
    QString out = translation;
    if (lead > 0 && !isSpacing(translation.front()))
        out.prepend(QStringView(block).left(lead));
    if (trail > 0 && !isSpacing(translation.back()))
        out.append(QStringView(block).right(trail));
    return out;
}

bool sameTextAsBlock(QStringView text, QStringView block)
{
    // Walks both texts at once past their blanks: no copy, and a large text that differs early
    // costs nothing.
    qsizetype i = 0;
    qsizetype j = 0;
    for (;;) {
        while (i < text.size() && isSpacing(text[i]))
            ++i;
        while (j < block.size() && isSpacing(block[j]))
            ++j;
        if (i == text.size() || j == block.size())
            return i == text.size() && j == block.size();
        if (text[i] != block[j])
            return false;
        ++i;
        ++j;
    }
}

} // namespace sorvane::cutting
