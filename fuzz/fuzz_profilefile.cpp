// The settings file codec: any text parses and writes back unchanged; a key written reads back
// as its value after the trimming and quote rules; a write changes its own line only.
#include "FuzzCheck.h"

#include "settings/ProfileFile.h"
#include "settings/SettingsValues.h"
#include "text/AnsiText.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QList>

using namespace sorvane;

namespace {

struct Key
{
    QString section;
    QString key;
};

// The keys the program writes.
const QList<Key> &programKeys()
{
    static const QList<Key> keys = {
        {QStringLiteral("FONT"), QStringLiteral("Name")},
        {QStringLiteral("FONT"), QStringLiteral("Size")},
        {QStringLiteral("BLOCK"), QStringLiteral("Size")},
        {QStringLiteral("FONT"), QStringLiteral("ColorT")},
        {QStringLiteral("BACKGROUND"), QStringLiteral("ColorT")},
        {QStringLiteral("FONT"), QStringLiteral("ColorB")},
        {QStringLiteral("BACKGROUND"), QStringLiteral("ColorB")},
        {QStringLiteral("PREFERENCES"), QStringLiteral("ModeTrad")},
        {QStringLiteral("PREFERENCES"), QStringLiteral("ModeVadel")},
        {QStringLiteral("PREFERENCES"), QStringLiteral("FullScreen")},
        {QStringLiteral("PREFERENCES"), QStringLiteral("UniqueChar")},
        {QStringLiteral("PREFERENCES"), QStringLiteral("SeparatorS")},
        {QStringLiteral("PREFERENCES"), QStringLiteral("SeparatorU")},
        {QStringLiteral("FONT"), QStringLiteral("NameCapt")},
        {QStringLiteral("FONT"), QStringLiteral("SizeCapt")},
        {QStringLiteral("FONT"), QStringLiteral("ColorCapt")},
        {QStringLiteral("BACKGROUND"), QStringLiteral("ColorCapt")},
        // Names that differ from the program's by letter case or blanks only.
        {QStringLiteral("font"), QStringLiteral("NAME")},
        {QStringLiteral("Preferences"), QStringLiteral("uniquechar")},
    };
    return keys;
}

// What a value reads back as: without line breaks, trimmed of blanks and control characters,
// one pair of matching quotes removed, at most 2047 characters without half a surrogate pair.
QString expectedValue(const QString &written)
{
    QString v = written;
    v.remove(QLatin1Char('\r'));
    v.remove(QLatin1Char('\n'));
    qsizetype begin = 0;
    qsizetype end = v.size();
    while (begin < end && v[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && v[end - 1].unicode() <= 0x20)
        --end;
    v = v.mid(begin, end - begin);
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) &&
        v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    qsizetype length = qMin<qsizetype>(v.size(), 2047);
    if (length < v.size() && v[length - 1].isHighSurrogate() && v[length].isLowSurrogate())
        --length;
    return v.left(length);
}

// The file's lines, each with its own line break.
QStringList linesOf(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        else if (text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i + 1 - start));
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

QString withoutBreak(const QString &line)
{
    QString l = line;
    while (l.endsWith(QLatin1Char('\n')) || l.endsWith(QLatin1Char('\r')))
        l.chop(1);
    return l;
}

// After one write: either one line replaced in place (same line break), or one or two new lines
// inserted (the last line may gain a line break); every other line is unchanged.
void checkOneLineWritten(const QString &before, const QString &after)
{
    const QStringList a = linesOf(before);
    const QStringList b = linesOf(after);
    if (a.size() == b.size()) {
        int changed = 0;
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (a[i] == b[i])
                continue;
            ++changed;
            FUZZ_CHECK(a[i].size() - withoutBreak(a[i]).size() == b[i].size() - withoutBreak(b[i]).size());
        }
        FUZZ_CHECK(changed <= 1);
        return;
    }
    const qsizetype inserted = b.size() - a.size();
    FUZZ_CHECK(inserted == 1 || inserted == 2);
    // Some split point k: a's first k lines, then the new lines, then the rest of a. A last
    // line without a break gains one when lines follow it.
    bool found = false;
    for (qsizetype k = 1; k <= a.size() && !found; ++k) {
        bool same = true;
        for (qsizetype i = 0; i < k && same; ++i) {
            const bool gainedBreak =
                i == a.size() - 1 && a[i] == withoutBreak(a[i]) && b[i] == a[i] + QStringLiteral("\r\n");
            same = a[i] == b[i] || gainedBreak;
        }
        for (qsizetype i = k; i < a.size() && same; ++i)
            same = a[i] == b[i + inserted];
        found = same;
    }
    // A new file, or new lines first: nothing of the old text before them.
    if (!found && a.isEmpty())
        found = true;
    FUZZ_CHECK(found);
}

QString fuzzedValue(FuzzedDataProvider &in)
{
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: {
        const std::string s = in.ConsumeRandomLengthString(64);
        return QString::fromUtf8(s.data(), qsizetype(s.size()));
    }
    case 1: {
        const std::string s = in.ConsumeRandomLengthString(64);
        return text::decodeWindows1252(QByteArrayView(s.data(), qsizetype(s.size())));
    }
    case 2:
        return QString::number(in.ConsumeIntegral<int>());
    default: {
        // Long values, past the 2047-character limit.
        const std::string s = in.ConsumeRandomLengthString(8);
        return QString::fromLatin1(s.data(), qsizetype(s.size()))
            .repeated(in.ConsumeIntegralInRange<int>(0, 700));
    }
    }
}

// A name a user could give a key or a section: one line, no blank or control character at
// either end, not a comment or a header, and no character that ends the name.
bool wellFormedName(const QString &name, bool section)
{
    if (name.isEmpty() || name.front().unicode() <= 0x20 || name.back().unicode() <= 0x20)
        return false;
    if (name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\n')))
        return false;
    if (section)
        return !name.contains(QLatin1Char(']'));
    return !name.contains(QLatin1Char('=')) && !name.startsWith(QLatin1Char(';')) &&
           !name.startsWith(QLatin1Char('['));
}

// A block size the block-size field can hold: typed (up to four digits) or set by its arrows (up
// to 32700), without a leading zero.
bool fieldHolds(const QString &blockSize)
{
    bool ok = false;
    const int n = blockSize.toInt(&ok);
    return ok && n >= 1 && n <= 32700 && QString::number(n) == blockSize;
}

QString loadedBlockSize(const QString &value)
{
    return fieldHolds(value) ? value : QStringLiteral("500");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const std::string fileBytes = in.ConsumeRandomLengthString(4096);
    const QString original = text::decode(QByteArray(fileBytes.data(), qsizetype(fileBytes.size()))).text;

    settings::ProfileFile ini(original);
    FUZZ_CHECK(ini.text() == original);
    const settings::StoredSettings read = settings::readSettings(ini);
    FUZZ_CHECK(read.fontName.size() <= 2047 && fieldHolds(read.blockSize));

    // Writes, one at a time, each read back at once and again at the end.
    QList<std::pair<Key, QString>> written;
    const int writes = in.ConsumeIntegralInRange<int>(0, 8);
    for (int w = 0; w < writes && in.remaining_bytes() > 0; ++w) {
        Key key = programKeys().at(in.ConsumeIntegralInRange<qsizetype>(0, programKeys().size() - 1));
        const bool anyName = in.ConsumeIntegralInRange<int>(0, 3) == 0;
        if (anyName)
            key = Key{fuzzedValue(in).left(40), fuzzedValue(in).left(40)};
        const QString value = fuzzedValue(in);
        const QString before = ini.text();
        ini.writeText(key.section, key.key, value);
        const QString after = ini.text();
        checkOneLineWritten(before, after);
        // Any name writes one line; a name a user could type also reads back.
        if (anyName && !(wellFormedName(key.section, true) && wellFormedName(key.key, false)))
            break;
        FUZZ_CHECK(ini.value(key.section, key.key) == expectedValue(value));
        FUZZ_CHECK(settings::ProfileFile(after).value(key.section, key.key) == expectedValue(value));
        written.append({key, value});
    }
    const settings::ProfileFile reread(ini.text());
    for (qsizetype i = 0; i < written.size(); ++i) {
        // A later write of the same key (in any letter case) wins.
        bool overwritten = false;
        for (qsizetype j = i + 1; j < written.size(); ++j) {
            overwritten =
                overwritten ||
                (written[j].first.section.compare(written[i].first.section, Qt::CaseInsensitive) == 0 &&
                 written[j].first.key.compare(written[i].first.key, Qt::CaseInsensitive) == 0);
        }
        if (!overwritten)
            FUZZ_CHECK(reread.value(written[i].first.section, written[i].first.key) ==
                       expectedValue(written[i].second));
    }

    // All the program's settings written over the file read back as written.
    settings::SettingsToWrite all;
    all.fontName = fuzzedValue(in);
    all.fontSize = fuzzedValue(in);
    all.blockSize = fuzzedValue(in);
    all.colorT = in.ConsumeIntegral<int>();
    all.backT = in.ConsumeIntegral<int>();
    all.colorB = in.ConsumeIntegral<int>();
    all.backB = in.ConsumeIntegral<int>();
    all.mirror.modeTrad = in.ConsumeBool();
    all.mirror.modeVadel = in.ConsumeBool();
    all.mirror.fullScreen = in.ConsumeBool();
    all.mirror.separsStd = in.ConsumeBool();
    all.mirror.separUnique = in.ConsumeBool();
    all.mirror.uniqueSeparator = fuzzedValue(in);
    all.mirror.nameFont = fuzzedValue(in);
    all.mirror.fontSize = fuzzedValue(in);
    all.mirror.colorFont = fuzzedValue(in);
    all.mirror.colorBack = fuzzedValue(in);
    settings::ProfileFile target(original);
    settings::writeSettings(target, all);
    const settings::StoredSettings back = settings::readSettings(settings::ProfileFile(target.text()));
    FUZZ_CHECK(back.fontName == expectedValue(all.fontName));
    FUZZ_CHECK(back.blockSize == loadedBlockSize(expectedValue(all.blockSize)));
    FUZZ_CHECK(back.colorT == all.colorT && back.backT == all.backT);
    FUZZ_CHECK(back.colorB == all.colorB && back.backB == all.backB);
    FUZZ_CHECK(back.mirror.modeTrad == all.mirror.modeTrad);
    FUZZ_CHECK(back.mirror.modeVadel == all.mirror.modeVadel);
    FUZZ_CHECK(back.mirror.fullScreen == all.mirror.fullScreen);
    FUZZ_CHECK(back.mirror.separsStd == all.mirror.separsStd);
    FUZZ_CHECK(back.mirror.separUnique == all.mirror.separUnique);
    FUZZ_CHECK(back.mirror.uniqueSeparator == expectedValue(all.mirror.uniqueSeparator));
    FUZZ_CHECK(back.mirror.nameFont == expectedValue(all.mirror.nameFont));
    FUZZ_CHECK(back.mirror.fontSize == expectedValue(all.mirror.fontSize));
    FUZZ_CHECK(back.mirror.colorFont == expectedValue(all.mirror.colorFont));
    FUZZ_CHECK(back.mirror.colorBack == expectedValue(all.mirror.colorBack));

    // Numbers: what parses is a 32-bit value written as decimal, $hex or 0xhex.
    const std::string number = in.ConsumeRandomLengthString(16);
    const QString numberText = QString::fromLatin1(number.data(), qsizetype(number.size()));
    if (const std::optional<int> n = settings::ProfileFile::parseInt(numberText)) {
        bool ok = false;
        const bool hex =
            numberText.startsWith(QLatin1Char('$')) ||
            (numberText.size() > 2 && numberText.startsWith(QLatin1String("0x"), Qt::CaseInsensitive));
        const qint64 reference =
            hex ? qint64(int(numberText.mid(numberText.startsWith(QLatin1Char('$')) ? 1 : 2).toUInt(&ok, 16)))
                : numberText.toLongLong(&ok);
        FUZZ_CHECK(ok && reference == *n);
    }
    FUZZ_CHECK(settings::ProfileFile::parseInt(QString::number(in.ConsumeIntegral<int>())).has_value());
    return 0;
}
