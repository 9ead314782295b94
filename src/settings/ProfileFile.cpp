#include "settings/ProfileFile.h"

#include <algorithm>
#include <limits>

namespace sorvane::settings {

namespace {

constexpr qsizetype MaxValueLength = 2047;

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Name of the section a header line opens, or nullopt for any other line.
std::optional<QStringView> sectionName(QStringView line)
{
    const QStringView trimmed = ProfileFile::trimBlanks(line);
    if (!trimmed.startsWith(u'['))
        return std::nullopt;
    QStringView name = trimmed.sliced(1);
    // A header without its closing bracket opens no section.
    const qsizetype close = name.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    return ProfileFile::trimBlanks(name.first(close));
}

struct KeyLine
{
    QStringView name;
    QStringView value;
};

// Only meaningful for lines inside a section that are not headers.
std::optional<KeyLine> keyLine(QStringView line)
{
    if (ProfileFile::trimBlanks(line).startsWith(u';'))
        return std::nullopt;
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    return KeyLine{ProfileFile::trimBlanks(line.first(equals)), line.sliced(equals + 1)};
}

bool isBlank(QStringView line)
{
    return ProfileFile::trimBlanks(line).isEmpty();
}

QString withoutLineBreaks(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c != u'\r' && c != u'\n')
            result.append(c);
    }
    return result;
}

QString cleanedValue(QStringView raw)
{
    QStringView value = ProfileFile::trimBlanks(raw);
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            value = value.sliced(1, value.size() - 2);
    }
    qsizetype length = std::min(value.size(), MaxValueLength);
    // The cut never leaves half a surrogate pair, which no file encoding could write back.
    if (length < value.size() && length > 0 && value[length - 1].isHighSurrogate() &&
        value[length].isLowSurrogate())
        --length;
    return value.first(length).toString();
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

std::optional<int> parseHex(QStringView digits)
{
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    quint32 result = 0;
    for (const QChar c : digits) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        result = (result << 4) | quint32(digit);
    }
    // Colours are stored this way, so "$FFFFFFFF" must come back as -1.
    return static_cast<int>(result);
}

} // namespace

// Profile files trim blanks and control characters only: a no-break or thin space is a value.
QStringView ProfileFile::trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.sliced(begin, end - begin);
}

std::optional<int> ProfileFile::parseDecimal(QStringView text)
{
    bool negative = false;
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        negative = text.front() == u'-';
        text = text.sliced(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    // One more than INT_MAX so INT_MIN still parses.
    constexpr qint64 limit = qint64(std::numeric_limits<int>::max()) + 1;
    qint64 result = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < u'0' || u > u'9')
            return std::nullopt;
        result = result * 10 + (u - u'0');
        if (result > limit)
            return std::nullopt;
    }
    if (negative)
        result = -result;
    if (result > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(result);
}

ProfileFile::ProfileFile(const QString &text) : m_buffer(text)
{
    // One pass over the characters: searching separately for CR and LF would
    // rescan the text for each line.
    const qsizetype size = m_buffer.size();
    const QChar *data = m_buffer.constData();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < size) {
        const char16_t c = data[i].unicode();
        if (c == u'\r') {
            const bool crlf = i + 1 < size && data[i + 1] == u'\n';
            m_lines.append(Line{start, i - start, crlf ? LineEnd::CrLf : LineEnd::Cr});
            i += crlf ? 2 : 1;
            start = i;
        } else if (c == u'\n') {
            m_lines.append(Line{start, i - start, LineEnd::Lf});
            ++i;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < size)
        m_lines.append(Line{start, size - start, LineEnd::None});
}

QString ProfileFile::text() const
{
    qsizetype total = 0;
    for (const Line &line : m_lines)
        total += line.length + 2;
    QString result;
    result.reserve(total);
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        result.append(lineText(i));
        result.append(terminator(m_lines.at(i).end));
    }
    return result;
}

std::optional<QString> ProfileFile::value(QStringView section, QStringView key) const
{
    const std::optional<qsizetype> index = findKeyLine(section, key);
    if (!index)
        return std::nullopt;
    return cleanedValue(keyLine(lineText(*index))->value);
}

QString ProfileFile::readText(QStringView section, QStringView key, const QString &fallback) const
{
    return value(section, key).value_or(fallback);
}

int ProfileFile::readInt(QStringView section, QStringView key, int fallback) const
{
    const std::optional<QString> text = value(section, key);
    if (!text)
        return fallback;
    return parseInt(*text).value_or(fallback);
}

bool ProfileFile::readFlag(QStringView section, QStringView key, bool fallback) const
{
    return readInt(section, key, fallback ? 1 : 0) != 0;
}

void ProfileFile::writeText(QStringView section, QStringView key, const QString &value)
{
    // Line breaks in any part would split the line and corrupt the file.
    const QString cleanSection = withoutLineBreaks(section);
    const QString cleanKey = withoutLineBreaks(key);
    const QString cleanValue = withoutLineBreaks(value);

    if (const std::optional<qsizetype> index = findKeyLine(cleanSection, cleanKey)) {
        // Keep the user's spelling of the key.
        const QStringView name = keyLine(lineText(*index))->name;
        replaceLine(*index, name.toString() + u'=' + cleanValue);
        return;
    }
    if (const std::optional<qsizetype> last = lastLineOfSection(cleanSection)) {
        insertLine(*last + 1, cleanKey + u'=' + cleanValue);
        return;
    }
    insertLine(m_lines.size(), u'[' + cleanSection + u']');
    insertLine(m_lines.size(), cleanKey + u'=' + cleanValue);
}

void ProfileFile::writeInt(QStringView section, QStringView key, int value)
{
    writeText(section, key, QString::number(value));
}

void ProfileFile::writeFlag(QStringView section, QStringView key, bool value)
{
    writeText(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

std::optional<int> ProfileFile::parseInt(QStringView value)
{
    // "0x" alone is too short for a prefix and then fails as a decimal.
    if (value.size() > 2 && value[0] == u'0' && (value[1] == u'x' || value[1] == u'X'))
        return parseHex(value.sliced(2));
    if (value.startsWith(u'$'))
        return parseHex(value.sliced(1));
    return ProfileFile::parseDecimal(value);
}

QStringView ProfileFile::terminator(LineEnd end)
{
    switch (end) {
    case LineEnd::CrLf:
        return u"\r\n";
    case LineEnd::Lf:
        return u"\n";
    case LineEnd::Cr:
        return u"\r";
    case LineEnd::None:
        break;
    }
    return {};
}

QStringView ProfileFile::lineText(qsizetype index) const
{
    const Line &line = m_lines.at(index);
    return QStringView(m_buffer).sliced(line.start, line.length);
}

std::optional<qsizetype> ProfileFile::findKeyLine(QStringView section, QStringView key) const
{
    // Lines before the first header belong to no section, not even "[]". Of two sections of
    // the same name only the first is read and written.
    bool inSection = false;
    bool seen = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QStringView line = lineText(i);
        if (const std::optional<QStringView> name = sectionName(line)) {
            if (inSection)
                return std::nullopt;
            inSection = !seen && sameName(*name, section);
            seen = seen || inSection;
            continue;
        }
        if (!inSection)
            continue;
        if (const std::optional<KeyLine> entry = keyLine(line); entry && sameName(entry->name, key))
            return i;
    }
    return std::nullopt;
}

std::optional<qsizetype> ProfileFile::lastLineOfSection(QStringView section) const
{
    qsizetype i = 0;
    for (; i < m_lines.size(); ++i) {
        const std::optional<QStringView> name = sectionName(lineText(i));
        if (name && sameName(*name, section))
            break;
    }
    if (i == m_lines.size())
        return std::nullopt;

    // Blank lines at the end of a section separate it from the next one and
    // must stay there.
    qsizetype last = i;
    for (++i; i < m_lines.size(); ++i) {
        const QStringView line = lineText(i);
        if (sectionName(line))
            break;
        if (!isBlank(line))
            last = i;
    }
    return last;
}

void ProfileFile::replaceLine(qsizetype index, const QString &content)
{
    Line &line = m_lines[index];
    line.start = m_buffer.size();
    line.length = content.size();
    m_buffer.append(content);
}

void ProfileFile::insertLine(qsizetype index, const QString &content)
{
    // Only the last line can lack a terminator; it needs one before anything
    // can follow it.
    if (index > 0 && m_lines.at(index - 1).end == LineEnd::None)
        m_lines[index - 1].end = LineEnd::CrLf;
    m_lines.insert(index, Line{m_buffer.size(), content.size(), LineEnd::CrLf});
    m_buffer.append(content);
}

} // namespace sorvane::settings
