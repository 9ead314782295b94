#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace sorvane::settings {

// Editable text of a profile (INI) file. Reads follow the usual profile-file
// rules; writes touch only the line of the key concerned, so a user's own
// layout, comments and line breaks survive a save.
class ProfileFile
{
public:
    ProfileFile() = default;
    explicit ProfileFile(const QString &text);

    QString text() const;

    std::optional<QString> value(QStringView section, QStringView key) const;
    QString readText(QStringView section, QStringView key, const QString &fallback) const;
    int readInt(QStringView section, QStringView key, int fallback) const;
    bool readFlag(QStringView section, QStringView key, bool fallback) const;

    void writeText(QStringView section, QStringView key, const QString &value);
    void writeInt(QStringView section, QStringView key, int value);
    void writeFlag(QStringView section, QStringView key, bool value);

    static std::optional<int> parseInt(QStringView value);
    /// A signed 32-bit decimal whole number (an optional sign, then digits only), or nullopt.
    static std::optional<int> parseDecimal(QStringView text);
    /// The text without its leading and trailing blanks and control characters (code <= 32).
    static QStringView trimBlanks(QStringView text);

private:
    enum class LineEnd : quint8
    {
        None,
        CrLf,
        Lf,
        Cr,
    };

    // A line is a slice of m_buffer plus its own terminator. Slices avoid one
    // allocation per line, which matters for junk files with millions of
    // line breaks. Written content is appended to m_buffer, never edited in
    // place, so the slices of other lines stay valid.
    struct Line
    {
        qsizetype start = 0;
        qsizetype length = 0;
        LineEnd end = LineEnd::None;
    };

    static QStringView terminator(LineEnd end);
    QStringView lineText(qsizetype index) const;
    std::optional<qsizetype> findKeyLine(QStringView section, QStringView key) const;
    std::optional<qsizetype> lastLineOfSection(QStringView section) const;
    void replaceLine(qsizetype index, const QString &content);
    void insertLine(qsizetype index, const QString &content);

    QString m_buffer;
    QList<Line> m_lines;
};

} // namespace sorvane::settings
