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

QString withLineFeeds(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\r')) {
            out += QLatin1Char('\n');
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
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
    if (text == block)
        return true;
    return withLineFeeds(text) == withLineFeeds(block);
}

} // namespace sorvane::cutting
