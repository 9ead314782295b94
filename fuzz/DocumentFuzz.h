#pragma once

#include "documents/ZipArchive.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <fuzzer/FuzzedDataProvider.h>

// What the document targets share: paragraphs drawn from the fuzzer's bytes, the text a reader
// must give for them (by the rule every reader keeps, written here again from its statement),
// and XML escapes.
namespace sorvane::fuzz {

// Paragraphs of printable Latin-1 characters, no-break spaces and runs of spaces included.
inline QStringList paragraphsFrom(FuzzedDataProvider &in)
{
    QStringList paragraphs;
    const int count = in.ConsumeIntegralInRange(0, 12);
    for (int i = 0; i < count; ++i) {
        const std::string bytes = in.ConsumeRandomLengthString(80);
        QString p;
        for (unsigned char b : bytes) {
            if (b >= 0x20 && b != 0x7F && !(b >= 0x80 && b < 0xA0))
                p += QChar(char16_t(b));
        }
        paragraphs.append(p);
    }
    return paragraphs;
}

// Paragraphs with nothing but blanks are none; spaces at either end go; then one blank line
// between paragraphs.
inline QString expectedText(const QStringList &paragraphs, const QStringList &notes = {})
{
    const auto kept = [](const QStringList &list) {
        QStringList out;
        for (QString p : list) {
            bool blank = true;
            for (QChar c : p)
                blank = blank && c.isSpace();
            if (blank)
                continue;
            while (p.startsWith(u' '))
                p.remove(0, 1);
            while (p.endsWith(u' '))
                p.chop(1);
            out.append(p);
        }
        return out;
    };
    QString text = kept(paragraphs).join(QStringLiteral("\n\n"));
    const QStringList keptNotes = kept(notes);
    if (!keptNotes.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\n\n")) + QStringLiteral("Notes\n\n") +
                keptNotes.join(QStringLiteral("\n\n"));
    return text;
}

inline QByteArray escaped(const QString &text)
{
    return text.toHtmlEscaped().toUtf8();
}

inline QByteArray zipped(const QList<documents::ZipMember> &members)
{
    QString reason;
    return documents::writeZip(members, &reason).value_or(QByteArray());
}

} // namespace sorvane::fuzz
