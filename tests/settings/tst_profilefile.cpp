/*
 * Checks that an INI-style text is read, converted and changed key by key while everything not
 * written stays exactly as it was. The functions ending in _data supply rows of input and expected
 * result, and the test of the same stem builds a fresh ProfileFile from each row. Lookups, number
 * parsing and typed reads are tested in turn, then single writes, then a full save of settings
 * through writeCloseSettings, and last round trips of odd or huge texts. The tests share no
 * ProfileFile, so each can run alone. Expected texts spell out CR and LF because the terminators
 * are part of what is compared.
 */
#include "settings/ProfileFile.h"
#include "settings/SettingsValues.h"

#include <QTest>

#include <limits>

using sorvane::settings::ProfileFile;

namespace {

// Deterministic junk that mixes characters the parser cares about with
// arbitrary UTF-16 code units, lone surrogates included.
QString junk(qsizetype size, quint32 seed)
{
    static constexpr char16_t markers[] = {u'\r', u'\n', u'\0', u'[', u']', u'=', u';', u' ', u'"', u'\''};
    // The buffer starts with undefined contents, so the loop has to assign every element before
    // the string is used.
    QString result(size, Qt::Uninitialized);
    for (QChar &c : result) {
        // The multiplication wraps modulo 2^32, which is well defined for an unsigned type. The
        // same seed therefore gives the same text on each run, and a failing case can be repeated.
        seed = seed * 1664525u + 1013904223u;
        // Only the upper 16 bits are used: in a generator with a power-of-two modulus the low bits
        // repeat after short periods. The result also fits one UTF-16 code unit exactly.
        const quint32 pick = seed >> 16;
        if (pick % 4 == 0)
            c = QChar(markers[pick % std::size(markers)]);
        else
            c = QChar(char16_t(pick));
    }
    return result;
}

// Gives the form in which a value is expected back after a write. The parameter is a copy, so the
// caller's string keeps its line breaks.
QString withoutLineBreaks(QString text)
{
    text.remove(u'\r');
    text.remove(u'\n');
    return text;
}

// The seventeen keys the program saves at every close, through the settings module.
void writeCloseSettings(ProfileFile &file)
{
    // Members not assigned below keep what the settings module gives them. The [OPTIONS] lines in
    // the two close tests, such as DelaiMoteur=60, come from there, so a changed default there
    // breaks those tests and not this function.
    sorvane::settings::SettingsToWrite values;
    values.fontName = QStringLiteral("Courier New");
    values.fontSize = QStringLiteral("-13");
    values.blockSize = QStringLiteral("5");
    // The four colours here are integers and come out in decimal. The T pair and the B pair are
    // split by section: colorT lands in [FONT] ColorT and backT in [BACKGROUND] ColorT.
    values.colorT = 0;
    values.backT = 16777215;
    values.colorB = 128;
    values.backB = 12632256;
    // Flags come out as 1 or 0, so this one becomes ModeTrad=1.
    values.mirror.modeTrad = true;
    values.mirror.modeVadel = false;
    values.mirror.fullScreen = false;
    values.mirror.uniqueSeparator = QStringLiteral("§");
    values.mirror.separsStd = true;
    values.mirror.separUnique = false;
    values.mirror.nameFont = QStringLiteral("Arial");
    values.mirror.fontSize = QStringLiteral("9");
    // The two mirror colours are text and are written as given, with no conversion: "$00FF0000"
    // stays in that form in [FONT] ColorCapt, and "clLime" goes to [BACKGROUND] ColorCapt.
    values.mirror.colorFont = QStringLiteral("$00FF0000");
    values.mirror.colorBack = QStringLiteral("clLime");
    sorvane::settings::writeSettings(file, values);
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared
// here. A slot that is renamed must be renamed together with its _data partner, since the two are
// joined by name only.
class TestProfileFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readValue_data();
    void readValue();
    void parseInt_data();
    void parseInt();
    void readInt_data();
    void readInt();
    void readFlag_data();
    void readFlag();
    void readTextFallsBackOnlyWhenMissing();
    void write_data();
    void write();
    void writeNumbersAndFlags();
    void closeSettingsIntoEmptyText();
    void closeSettingsKeepUserLayout();
    void untouchedTextRoundTrips_data();
    void untouchedTextRoundTrips();
    void veryLongLines();
};

// Rows for lookups by section and key. The values are streamed in the order the columns are added,
// and a bare string literal is stored as a QString, so it suits the text columns.
void TestProfileFile::readValue_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    // Separates a key that is absent from one that is present but empty. Where this is false the
    // expected column is only a filler and is not compared.
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("expected");

    // Well above the longest value returned, which is 2047 code units, so the cut is certain to
    // take effect.
    const QString longValue(3000, u'x');
    const QString limit(2047, u'y');

    QTest::newRow("case: section and key letter case ignored")
        << "[Font]\r\nName=Arial\r\n" << "FONT" << "nAME" << true << "Arial";
    QTest::newRow("spaces: around names and value trimmed")
        << "  [ FONT ]  \r\n\t Name \t=  Arial Black \t\r\n" << "FONT" << "Name" << true << "Arial Black";
    QTest::newRow("value: equals signs after the first belong to it")
        << "[A]\r\nk = a=b\r\n" << "A" << "k" << true << "a=b";
    QTest::newRow("value: empty is found")
        << "[A]\r\nk=\r\n" << "A" << "k" << true << "";
    QTest::newRow("value: only spaces is found empty")
        << "[A]\r\nk=   \r\n" << "A" << "k" << true << "";
    // Shows the order of the steps: blanks outside the quotes go first, then the quotes, and what
    // stood inside them is not trimmed again. Trimming after unquoting would give "a b" instead of
    // " a b ".
    QTest::newRow("quotes: double pair removed, inner spaces kept")
        << "[A]\r\nk=  \" a b \"  \r\n" << "A" << "k" << true << " a b ";
    QTest::newRow("quotes: single pair removed")
        << "[A]\r\nk='x'\r\n" << "A" << "k" << true << "x";
    // Two quotes stand at each end and one is taken from each, so the inner pair stays part of the
    // value.
    QTest::newRow("quotes: only one pair removed")
        << "[A]\r\nk=\"\"x\"\"\r\n" << "A" << "k" << true << "\"x\"";
    QTest::newRow("quotes: empty pair gives empty")
        << "[A]\r\nk=\"\"\r\n" << "A" << "k" << true << "";
    QTest::newRow("quotes: different kinds kept")
        << "[A]\r\nk=\"x'\r\n" << "A" << "k" << true << "\"x'";
    // A single quote is both the first and the last character, so a pair needs a length of at
    // least two. Without that condition the same character would be removed twice.
    QTest::newRow("quotes: lone quote kept")
        << "[A]\r\nk=\"\r\n" << "A" << "k" << true << "\"";
    QTest::newRow("quotes: opening only kept")
        << "[A]\r\nk=\"abc\r\n" << "A" << "k" << true << "\"abc";
    QTest::newRow("length: 2047 characters kept whole")
        << QStringLiteral("[A]\r\nk=") + limit + QStringLiteral("\r\n") << "A" << "k" << true << limit;
    QTest::newRow("length: longer value cut to 2047")
        << QStringLiteral("[A]\r\nk=") + longValue + QStringLiteral("\r\n") << "A" << "k" << true << longValue.left(2047);
    // The value has 2046 + 2 + 1 = 2049 code units, because the emoji takes two. A plain cut at
    // 2047 would keep only the high surrogate, so the result stops at 2046.
    QTest::newRow("length: a surrogate pair across the cut is left out whole")
        << QStringLiteral("[A]\r\nk=") + limit.left(2046) + QStringLiteral("😀z\r\n") << "A" << "k" << true
        << limit.left(2046);
    // The raw value is 2049 characters long with its quotes. Cutting before unquoting would lose
    // the closing quote and leave the opening one in the result.
    QTest::newRow("length: cut after quotes are removed")
        << QStringLiteral("[A]\r\nk=\"") + limit + QStringLiteral("\"\r\n") << "A" << "k" << true << limit;
    QTest::newRow("missing: key")
        << "[A]\r\nother=1\r\n" << "A" << "k" << false << "";
    QTest::newRow("missing: section")
        << "[B]\r\nk=1\r\n" << "A" << "k" << false << "";
    QTest::newRow("missing: key of another section")
        << "[A]\r\nx=1\r\n[B]\r\nk=1\r\n" << "A" << "k" << false << "";
    QTest::newRow("duplicate key: first one wins")
        << "[A]\r\nk=1\r\nk=2\r\n" << "A" << "k" << true << "1";
    // The search ends with the first section of that name, even if the key is not in it. Neither
    // k=2 under [a] nor k=3 under the last [A] may be returned, and k=9 belongs to [B].
    QTest::newRow("duplicate section: only the first is read")
        << "[A]\r\nx=0\r\n[B]\r\nk=9\r\n[a]\r\nk=2\r\n[A]\r\nk=3\r\n" << "A" << "k" << false << "";
    QTest::newRow("duplicate section: a later one of another case is not read")
        << "[A]\r\nx=0\r\n[a]\r\nx=1\r\n" << "A" << "x" << true << "0";
    QTest::newRow("duplicate section: earlier one wins over later")
        << "[A]\r\nk=1\r\n[A]\r\nk=2\r\n" << "A" << "k" << true << "1";
    QTest::newRow("no section: key before any header ignored")
        << "k=1\r\n[A]\r\nx=2\r\n" << "A" << "k" << false << "";
    // Lines ahead of the first header belong to no section at all, which differs from the section
    // with an empty name in the next row.
    QTest::newRow("no section: not reachable as empty name")
        << "k=1\r\n" << "" << "k" << false << "";
    QTest::newRow("empty section name is a section")
        << "[]\r\nk=1\r\n" << "" << "k" << true << "1";
    QTest::newRow("comment: skipped, later key found")
        << "[A]\r\n  ; k=1\r\nk=2\r\n" << "A" << "k" << true << "2";
    // Asks for the key ";k" itself, so the row fails if comment lines are split at the equals sign
    // like other lines.
    QTest::newRow("comment: indented comment is not a key even by its own name")
        << "[A]\r\n \t;k=1\r\n" << "A" << ";k" << false << "";
    QTest::newRow("comment: semicolon inside a key name is a key")
        << "[A]\r\nk;x=1\r\n" << "A" << "k;x" << true << "1";
    // A line with no equals sign does not count as an empty k, so it cannot hide the real k=3
    // below it.
    QTest::newRow("no equals sign: line ignored")
        << "[A]\r\nk\r\nk=3\r\n" << "A" << "k" << true << "3";
    QTest::newRow("header: text after bracket ignored")
        << "[A] trailing\r\nk=1\r\n" << "A" << "k" << true << "1";
    QTest::newRow("header: without its closing bracket opens no section")
        << "[A b \r\nk=1\r\n" << "A b" << "k" << false << "";
    // "[FONT" is neither a header nor a key, so the current section is still A when k=1 is
    // reached.
    QTest::newRow("header: without its closing bracket leaves the key in the section before")
        << "[A]\r\n[FONT\r\nk=1\r\n" << "A" << "k" << true << "1";
    // Trimming must be narrower than QString::trimmed(), which also strips the no-break space.
    // Using that function would turn this value into an empty one.
    QTest::newRow("spaces: no-break space is a value")
        << QString::fromUtf16(u"[A]\r\nk=\u00A0\r\n") << "A" << "k" << true << QString::fromUtf16(u"\u00A0");
    QTest::newRow("spaces: narrow, thin and ideographic spaces are values")
        << QString::fromUtf16(u"[A]\r\nk= \u202F\u2009\u3000 \r\n") << "A" << "k" << true
        << QString::fromUtf16(u"\u202F\u2009\u3000");
    // Trimming also covers control characters such as U+0001, which QString::trimmed() would leave
    // in place. Together with the two rows above, this rules out the ready-made function in both
    // directions.
    QTest::newRow("spaces: blanks and control characters trimmed")
        << QString::fromUtf16(u"[A]\r\nk=\t\u0001 x \u001F\r\n") << "A" << "k" << true << "x";
    // The bracket is tested before the equals sign. Otherwise this line would be read as a key
    // named "[B", and k=1 would fall under A.
    QTest::newRow("header: indented bracket line with equals is a header")
        << "[A]\r\n  [B=1]\r\nk=1\r\n" << "B=1" << "k" << true << "1";
    QTest::newRow("line ends: LF only")
        << "[A]\nx=0\nk=1\n" << "A" << "k" << true << "1";
    // A CR with no LF after it ends a line by itself. If only LF counted, the whole text would be
    // one header line.
    QTest::newRow("line ends: CR only")
        << "[A]\rx=0\rk=1\r" << "A" << "k" << true << "1";
    QTest::newRow("line ends: none after last value")
        << "[A]\r\nk=1" << "A" << "k" << true << "1";
    // clang-format on
}

void TestProfileFile::readValue()
{
    QFETCH(QString, text);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(bool, found);
    QFETCH(QString, expected);

    // Being const, the object can only be read here, so the lookup has to work without changing
    // it.
    const ProfileFile file(text);
    const std::optional<QString> value = file.value(section, key);
    QCOMPARE(value.has_value(), found);
    // Dereferencing an empty optional is undefined, so the comparison is made only where a value
    // is expected. The check above has already left the function if the two disagree.
    if (found)
        QCOMPARE(*value, expected);
    // Looking a value up must not tidy the text: spaces, quotes and terminators have to come back
    // as they were given.
    QCOMPARE(file.text(), text);
}

// Rows for the number parser alone, with no trimming or unquoting before it. Invalid rows carry 0
// as a filler, which parseInt() does not compare.
void TestProfileFile::parseInt_data()
{
    // clang-format off
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("expected");

    QTest::newRow("decimal") << "42" << true << 42;
    QTest::newRow("decimal: zero") << "0" << true << 0;
    QTest::newRow("decimal: leading zeros") << "007" << true << 7;
    QTest::newRow("decimal: minus") << "-42" << true << -42;
    QTest::newRow("decimal: plus") << "+42" << true << 42;
    QTest::newRow("decimal: int max") << "2147483647" << true << std::numeric_limits<int>::max();
    // The magnitude 2147483648 is one more than the largest int, so reading the digits into an int
    // first and negating afterwards would overflow here.
    QTest::newRow("decimal: int min") << "-2147483648" << true << std::numeric_limits<int>::min();
    // Decimal numbers must fit the signed range. The same quantity in hexadecimal is accepted
    // below and wraps, so the two forms need separate limits.
    QTest::newRow("decimal: above int max") << "2147483648" << false << 0;
    QTest::newRow("decimal: below int min") << "-2147483649" << false << 0;
    QTest::newRow("decimal: far too long") << "99999999999999999999999" << false << 0;
    QTest::newRow("hex: 0x") << "0xFF" << true << 255;
    QTest::newRow("hex: 0X") << "0XFF" << true << 255;
    QTest::newRow("hex: lower-case digits") << "0xff" << true << 255;
    QTest::newRow("hex: dollar") << "$FF" << true << 255;
    QTest::newRow("hex: dollar lower-case") << "$ff" << true << 255;
    QTest::newRow("hex: 0x with one digit") << "0x0" << true << 0;
    // Hexadecimal digits are taken as a 32-bit pattern and then viewed as signed: all 32 bits set
    // is -1, and the top bit alone is the smallest int.
    QTest::newRow("hex: eight digits wrap to negative") << "$FFFFFFFF" << true << -1;
    QTest::newRow("hex: top bit only") << "0x80000000" << true << std::numeric_limits<int>::min();
    // Nine digits need 33 bits here. The number is refused and not cut down to its low 32 bits,
    // which would give 0.
    QTest::newRow("hex: nine digits") << "0x100000000" << false << 0;
    QTest::newRow("hex: 0x alone") << "0x" << false << 0;
    QTest::newRow("hex: dollar alone") << "$" << false << 0;
    QTest::newRow("hex: bad digits") << "0xZZ" << false << 0;
    QTest::newRow("hex: trailing junk") << "$1G" << false << 0;
    // Once the prefix is removed, "-1" is left, which a general number routine may accept. The
    // sign has to be ruled out separately.
    QTest::newRow("hex: sign after prefix") << "0x-1" << false << 0;
    QTest::newRow("hex: sign before prefix") << "-0x10" << false << 0;
    QTest::newRow("not a number: empty") << "" << false << 0;
    QTest::newRow("not a number: letters") << "abc" << false << 0;
    QTest::newRow("not a number: trailing letters") << "12abc" << false << 0;
    QTest::newRow("not a number: sign alone") << "-" << false << 0;
    QTest::newRow("not a number: inner space") << "1 2" << false << 0;
    // The parser does not trim. The readInt() rows with spaces still succeed because the blanks
    // are removed when the value is looked up.
    QTest::newRow("not a number: outer space") << " 12" << false << 0;
    QTest::newRow("not a number: decimal point") << "1.5" << false << 0;
    // These are Arabic-Indic digits, which QChar::isDigit() accepts. Only the ASCII digits may
    // count here.
    QTest::newRow("not a number: non-ASCII digits") << QString::fromUtf8("\u0661\u0662") << false << 0;
    // clang-format on
}

void TestProfileFile::parseInt()
{
    QFETCH(QString, input);
    QFETCH(bool, valid);
    QFETCH(int, expected);

    const std::optional<int> result = ProfileFile::parseInt(input);
    QCOMPARE(result.has_value(), valid);
    if (valid)
        QCOMPARE(*result, expected);
}

// Rows for lookup and parsing combined. Most use 7 as fallback, a number that none of the valid
// values gives, so a result of 7 can only be the fallback.
void TestProfileFile::readInt_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fallback");
    QTest::addColumn<int>("expected");

    QTest::newRow("number") << "[A]\r\nk=12\r\n" << 7 << 12;
    QTest::newRow("zero is not the fallback") << "[A]\r\nk=0\r\n" << 7 << 0;
    QTest::newRow("spaces around value") << "[A]\r\nk =  $FF  \r\n" << 7 << 255;
    // The quotes are taken off by the lookup before the number is parsed; the parser would refuse
    // them.
    QTest::newRow("quoted number") << "[A]\r\nk=\"-3\"\r\n" << 7 << -3;
    QTest::newRow("empty value gives fallback") << "[A]\r\nk=\r\n" << 7 << 7;
    QTest::newRow("not a number gives fallback") << "[A]\r\nk=abc\r\n" << 7 << 7;
    QTest::newRow("0x alone gives fallback") << "[A]\r\nk=0x\r\n" << 7 << 7;
    QTest::newRow("missing key gives fallback") << "[A]\r\nj=1\r\n" << 7 << 7;
    QTest::newRow("missing section gives fallback") << "[B]\r\nk=1\r\n" << -9 << -9;
    // clang-format on
}

void TestProfileFile::readInt()
{
    QFETCH(QString, text);
    QFETCH(int, fallback);
    QFETCH(int, expected);

    // The names differ in case from the [A] and k of the rows, so each row also depends on the
    // case-insensitive match.
    QCOMPARE(ProfileFile(text).readInt(u"a", u"K", fallback), expected);
}

// A flag is a number: 0 is clear and any other integer is set. In the rows with a valid number the
// fallback is the opposite of the expected result, so a fallback returned by mistake shows up.
void TestProfileFile::readFlag_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fallback");
    QTest::addColumn<bool>("expected");

    QTest::newRow("one is set") << "[A]\r\nk=1\r\n" << false << true;
    QTest::newRow("two is set") << "[A]\r\nk=2\r\n" << false << true;
    QTest::newRow("negative is set") << "[A]\r\nk=-1\r\n" << false << true;
    QTest::newRow("zero is clear despite fallback") << "[A]\r\nk=0\r\n" << true << false;
    QTest::newRow("hex zero is clear") << "[A]\r\nk=0x0\r\n" << true << false;
    QTest::newRow("empty gives fallback set") << "[A]\r\nk=\r\n" << true << true;
    QTest::newRow("empty gives fallback clear") << "[A]\r\nk=\r\n" << false << false;
    // Words are not understood as flags. "yes" fails to parse as a number and gives the fallback,
    // which is false here.
    QTest::newRow("word gives fallback") << "[A]\r\nk=yes\r\n" << false << false;
    QTest::newRow("missing gives fallback") << "[A]\r\n" << true << true;
    // clang-format on
}

void TestProfileFile::readFlag()
{
    QFETCH(QString, text);
    QFETCH(bool, fallback);
    QFETCH(bool, expected);

    QCOMPARE(ProfileFile(text).readFlag(u"A", u"k", fallback), expected);
}

void TestProfileFile::readTextFallsBackOnlyWhenMissing()
{
    const ProfileFile file(QStringLiteral("[A]\r\nempty=\r\nname= \"Arial\" \r\n"));
    QCOMPARE(file.readText(u"A", u"missing", QStringLiteral("dflt")), QStringLiteral("dflt"));
    QCOMPARE(file.readText(u"B", u"name", QStringLiteral("dflt")), QStringLiteral("dflt"));
    // An empty value counts as found, so the fallback is not used. The numeric reads differ: for
    // them an empty value gives the fallback. QString() is null, but Qt treats null and empty
    // strings as equal in comparisons.
    QCOMPARE(file.readText(u"A", u"empty", QStringLiteral("dflt")), QString());
    QCOMPARE(file.readText(u"A", u"name", QStringLiteral("dflt")), QStringLiteral("Arial"));
}

// Rows giving the whole text before and after one write, so a change to any other line also fails
// the row.
void TestProfileFile::write_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("replace: in place, neighbours untouched")
        << "; mine\r\n[A]\r\nx = 1 ; c\r\nk=old\r\n  y=2\r\n\r\n[B]\r\nk=b\r\n" << "A" << "k" << "new"
        << "; mine\r\n[A]\r\nx = 1 ; c\r\nk=new\r\n  y=2\r\n\r\n[B]\r\nk=b\r\n";
    // The line is rebuilt from the key as spelled in the file, an equals sign and the new value.
    // The caller's "key" serves only to find it, and the indent and the blanks around the old
    // value are lost.
    QTest::newRow("replace: spelling of key kept, spaces dropped")
        << "[a]\r\n  KeY  =  old  \r\n" << "A" << "key" << "v"
        << "[a]\r\nKeY=v\r\n";
    // The terminator belongs to the line and not to the file: k keeps its LF although the other
    // lines end in CR LF.
    QTest::newRow("replace: line keeps its own terminator")
        << "[A]\r\nk=1\nz=2\r\n" << "A" << "k" << "2"
        << "[A]\r\nk=2\nz=2\r\n";
    QTest::newRow("replace: last line stays without terminator")
        << "[A]\r\nk=1" << "A" << "k" << "22"
        << "[A]\r\nk=22";
    QTest::newRow("replace: first of duplicate keys")
        << "[A]\r\nk=1\r\nk=2\r\n" << "A" << "k" << "9"
        << "[A]\r\nk=9\r\nk=2\r\n";
    // Writing picks the same first section as reading. If it changed k=1 in the later [A], a read
    // afterwards would still not find the key.
    QTest::newRow("append: to the first of duplicate sections, the later one untouched")
        << "[A]\r\nx=1\r\n[B]\r\n[A]\r\nk=1\r\n" << "A" << "k" << "9"
        << "[A]\r\nx=1\r\nk=9\r\n[B]\r\n[A]\r\nk=1\r\n";
    QTest::newRow("replace: empty value")
        << "[A]\r\nk=1\r\n" << "A" << "k" << ""
        << "[A]\r\nk=\r\n";
    // A new key goes after the last line of its section that is not blank, so the empty line that
    // separates it from [B] stays where it was.
    QTest::newRow("append: before blank line preceding next section")
        << "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n" << "A" << "k" << "v"
        << "[A]\r\nx=1\r\nk=v\r\n\r\n[B]\r\ny=2\r\n";
    QTest::newRow("append: lines of spaces count as blank")
        << "[A]\r\nx=1\r\n  \t\r\n\r\n[B]\r\n" << "A" << "k" << "v"
        << "[A]\r\nx=1\r\nk=v\r\n  \t\r\n\r\n[B]\r\n";
    // Comments are not blank, so the new key is placed below "; end of A" and not above it.
    QTest::newRow("append: after a trailing comment")
        << "[A]\r\nx=1\r\n; end of A\r\n\r\n[B]\r\n" << "A" << "k" << "v"
        << "[A]\r\nx=1\r\n; end of A\r\nk=v\r\n\r\n[B]\r\n";
    QTest::newRow("append: into the first of duplicate sections")
        << "[A]\r\nx=1\r\n\r\n[A]\r\ny=2\r\n" << "a" << "k" << "v"
        << "[A]\r\nx=1\r\nk=v\r\n\r\n[A]\r\ny=2\r\n";
    QTest::newRow("append: right after header of empty section")
        << "[A]\r\n\r\n[B]\r\n" << "A" << "Key" << "v"
        << "[A]\r\nKey=v\r\n\r\n[B]\r\n";
    QTest::newRow("append: blank lines at end of file stay last")
        << "[A]\r\nx=1\r\n\r\n\r\n" << "A" << "k" << "v"
        << "[A]\r\nx=1\r\nk=v\r\n\r\n\r\n";
    QTest::newRow("append: commented-out key is not reused")
        << "[A]\r\n;k=1\r\n" << "A" << "k" << "v"
        << "[A]\r\n;k=1\r\nk=v\r\n";
    // The header has no terminator, so it is given CR LF before the key is added. Without that the
    // result would be "[A]k=v", where the key is lost as text after the bracket.
    QTest::newRow("append: header is last line without terminator")
        << "[A]" << "A" << "k" << "v"
        << "[A]\r\nk=v\r\n";
    QTest::newRow("append: file without final line break")
        << "[A]\r\nx=1" << "A" << "k" << "v"
        << "[A]\r\nx=1\r\nk=v\r\n";
    // Unlike a new key, a new section does not move ahead of trailing blank lines: it goes after
    // the very end of the text.
    QTest::newRow("new section: at end of text")
        << "[A]\r\nx=1\r\n\r\n" << "B" << "k" << "v"
        << "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n";
    QTest::newRow("new section: file without final line break")
        << "[A]\r\nx=1" << "B" << "k" << "v"
        << "[A]\r\nx=1\r\n[B]\r\nk=v\r\n";
    QTest::newRow("new section: empty text")
        << "" << "B" << "k" << "v"
        << "[B]\r\nk=v\r\n";
    QTest::newRow("new section: key before any header does not count")
        << "k=1\r\n" << "A" << "k" << "v"
        << "k=1\r\n[A]\r\nk=v\r\n";
    QTest::newRow("LF only: replace keeps LF")
        << "[A]\nk=1\nz=2\n" << "A" << "k" << "2"
        << "[A]\nk=2\nz=2\n";
    // An added line ends in CR LF even where its neighbours use LF, and those neighbours are not
    // converted. The text then has mixed ends, which the reader accepts.
    QTest::newRow("LF only: appended line ends with CR LF")
        << "[A]\nx=1\n\n[B]\n" << "A" << "k" << "v"
        << "[A]\nx=1\nk=v\r\n\n[B]\n";
    QTest::newRow("LF only: new section after unterminated line")
        << "[A]\nx=1" << "B" << "k" << "v"
        << "[A]\nx=1\r\n[B]\r\nk=v\r\n";
    QTest::newRow("CR only: replace keeps CR")
        << "[A]\rk=1\r\r[B]\r" << "A" << "k" << "2"
        << "[A]\rk=2\r\r[B]\r";
    // The CR after x=1 and the CR of the blank line are both kept, and the new line is put between
    // them with its own CR LF.
    QTest::newRow("CR only: appended line ends with CR LF")
        << "[A]\rx=1\r\r[B]\r" << "A" << "k" << "v"
        << "[A]\rx=1\rk=v\r\n\r[B]\r";
    QTest::newRow("CR only: new section")
        << "[A]\rx=1\r" << "B" << "k" << "v"
        << "[A]\rx=1\r[B]\r\nk=v\r\n";
    // A break left in a value would split it, and the remainder would be read as further lines,
    // possibly as a key or header. The breaks are dropped and not replaced by spaces: a, b, c and
    // d close up to "abcd".
    QTest::newRow("value: line breaks removed")
        << "[A]\r\nk=1\r\n" << "A" << "k" << "a\r\nb\rc\nd"
        << "[A]\r\nk=abcd\r\n";
    QTest::newRow("value: line breaks removed from appended line")
        << "[A]\r\n" << "A" << "k" << "\r\nx\n"
        << "[A]\r\nk=x\r\n";
    // clang-format on
}

// Writes once, compares the whole text, then reads the value back through the same names. Row
// values must not start or end with blanks or sit in quotes, because reading would strip those and
// the last comparison would fail.
void TestProfileFile::write()
{
    QFETCH(QString, text);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, expected);

    ProfileFile file(text);
    file.writeText(section, key, value);
    QCOMPARE(file.text(), expected);
    // Writing must hit the very line that reading finds.
    QCOMPARE(file.readText(section, key, QStringLiteral("<missing>")), withoutLineBreaks(value));
}

// Covers the typed writers and the order of added keys: each one goes below the one before it in
// the same section.
void TestProfileFile::writeNumbersAndFlags()
{
    ProfileFile file;
    file.writeInt(u"A", u"neg", -42);
    file.writeInt(u"A", u"min", std::numeric_limits<int>::min());
    file.writeFlag(u"A", u"on", true);
    file.writeFlag(u"A", u"off", false);
    QCOMPARE(file.text(), QStringLiteral("[A]\r\nneg=-42\r\nmin=-2147483648\r\non=1\r\noff=0\r\n"));
    QCOMPARE(file.readInt(u"A", u"min", 0), std::numeric_limits<int>::min());
    // Each flag is read with the opposite fallback, so a flag that was not found cannot pass.
    QCOMPARE(file.readFlag(u"A", u"on", false), true);
    QCOMPARE(file.readFlag(u"A", u"off", true), false);

    // Overwriting again must not add lines.
    file.writeInt(u"a", u"NEG", 7);
    QCOMPARE(file.text(), QStringLiteral("[A]\r\nneg=7\r\nmin=-2147483648\r\non=1\r\noff=0\r\n"));
}

// Starting from nothing fixes the order and spelling in which keys and sections are created, since
// there is no earlier layout to follow. A key added to writeSettings() or moved there must be
// changed in the expected text here and in closeSettingsKeepUserLayout().
void TestProfileFile::closeSettingsIntoEmptyText()
{
    ProfileFile file;
    QCOMPARE(file.text(), QString());
    writeCloseSettings(file);

    const QString expected = QStringLiteral("[FONT]\r\n"
                                            "Name=Courier New\r\n"
                                            "Size=-13\r\n"
                                            "ColorT=0\r\n"
                                            "ColorB=128\r\n"
                                            "NameCapt=Arial\r\n"
                                            "SizeCapt=9\r\n"
                                            "ColorCapt=$00FF0000\r\n"
                                            "[BLOCK]\r\n"
                                            "Size=5\r\n"
                                            "[BACKGROUND]\r\n"
                                            "ColorT=16777215\r\n"
                                            "ColorB=12632256\r\n"
                                            "ColorCapt=clLime\r\n"
                                            "[PREFERENCES]\r\n"
                                            "ModeTrad=1\r\n"
                                            "ModeVadel=0\r\n"
                                            "FullScreen=0\r\n"
                                            "UniqueChar=§\r\n"
                                            "SeparatorS=1\r\n"
                                            "SeparatorU=0\r\n"
                                            "[OPTIONS]\r\n"
                                            "CoupeRepli=0\r\n"
                                            "CollerAuto=0\r\n"
                                            "CaptureAuto=0\r\n"
                                            "Moteur=\r\n"
                                            "DelaiMoteur=60\r\n"
                                            "DernierDossier=\r\n"
                                            "Orthographe=1\r\n"
                                            "Dictionnaire=\r\n"
                                            "RapportMin=50\r\n"
                                            "RapportMax=200\r\n"
                                            "LangueSource=\r\n"
                                            "LangueCible=\r\n");
    QCOMPARE(file.text(), expected);

    // A second close with the same values must leave the file as it is.
    ProfileFile reopened(expected);
    // Keys with empty values, such as Moteur=, matter most here: they must be recognised as
    // present, or each close would add them once more.
    writeCloseSettings(reopened);
    QCOMPARE(reopened.text(), expected);
}

// Saves over a text in which some keys exist and others do not, so replacing, appending and
// creating sections all happen in one run. Existing keys keep their place, spelling and LF, while
// added lines get CR LF.
void TestProfileFile::closeSettingsKeepUserLayout()
{
    // A hand-edited file: comments, foreign keys, odd spacing, LF line ends,
    // a duplicate section and no final line break.
    const QString before = QStringLiteral("; my settings\n"
                                          "\n"
                                          "[Font]\n"
                                          "  name = \"Times\"\n"
                                          "Other=keep me\n"
                                          "\n"
                                          "[PREFERENCES]\n"
                                          "FULLSCREEN=2\n"
                                          "; old=1\n"
                                          "\n"
                                          "[font]\n"
                                          "SizeCapt=10\n"
                                          "[Extra]\n"
                                          "x=y");
    // The later "[font]" is a duplicate: only the first section of a name is written.
    const QString after = QStringLiteral("; my settings\n"
                                         "\n"
                                         "[Font]\n"
                                         "name=Courier New\n"
                                         "Other=keep me\n"
                                         "Size=-13\r\n"
                                         "ColorT=0\r\n"
                                         "ColorB=128\r\n"
                                         "NameCapt=Arial\r\n"
                                         "SizeCapt=9\r\n"
                                         "ColorCapt=$00FF0000\r\n"
                                         "\n"
                                         "[PREFERENCES]\n"
                                         "FULLSCREEN=0\n"
                                         "; old=1\n"
                                         "ModeTrad=1\r\n"
                                         "ModeVadel=0\r\n"
                                         "UniqueChar=§\r\n"
                                         "SeparatorS=1\r\n"
                                         "SeparatorU=0\r\n"
                                         "\n"
                                         "[font]\n"
                                         "SizeCapt=10\n"
                                         "[Extra]\n"
                                         "x=y\r\n"
                                         "[BLOCK]\r\n"
                                         "Size=5\r\n"
                                         "[BACKGROUND]\r\n"
                                         "ColorT=16777215\r\n"
                                         "ColorB=12632256\r\n"
                                         "ColorCapt=clLime\r\n"
                                         "[OPTIONS]\r\n"
                                         "CoupeRepli=0\r\n"
                                         "CollerAuto=0\r\n"
                                         "CaptureAuto=0\r\n"
                                         "Moteur=\r\n"
                                         "DelaiMoteur=60\r\n"
                                         "DernierDossier=\r\n"
                                         "Orthographe=1\r\n"
                                         "Dictionnaire=\r\n"
                                         "RapportMin=50\r\n"
                                         "RapportMax=200\r\n"
                                         "LangueSource=\r\n"
                                         "LangueCible=\r\n");

    ProfileFile file(before);
    writeCloseSettings(file);
    // Three results are easy to misread. FULLSCREEN=2 becomes 0 on its own line, and the other
    // preferences go below "; old=1" because a comment is not blank. SizeCapt is added to the
    // first [Font] although the later [font] has one. The final "x=y" gains CR LF only because
    // [BLOCK] has to start on a new line.
    QCOMPARE(file.text(), after);
}

// Texts chosen for hard line splitting or for size. None may hold a key named "missing" in section
// A, since the test asserts that it is absent.
void TestProfileFile::untouchedTextRoundTrips_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QString();
    QTest::newRow("no final line break") << QStringLiteral("[A]\r\nk=1");
    // Read from the left, the ends are CR LF, CR, CR LF, LF, CR, then LF after b and a final CR.
    // Each CR takes an LF with it only when the LF follows directly.
    QTest::newRow("mixed line ends") << QStringLiteral("a\r\n\r\r\n\n\rb\n\r");
    QTest::newRow("only line breaks") << QStringLiteral("\r\n\n\r\r\n\r");
    QTest::newRow("CR LF split as CR then LF stays") << QStringLiteral("[A]\r\r\n\n\r\nk=1\r");
    // The length of 16 has to be given, because fromUtf16() would otherwise stop at the first NUL,
    // after three characters. It must be counted again if the literal changes.
    QTest::newRow("NUL characters") << QString::fromUtf16(u"[A]\0\r\nk=\0v\0\r\n\0\0\0", 16);
    QTest::newRow("every Latin-1 byte") << [] {
        QString all;
        for (int i = 0; i < 256; ++i)
            all.append(QChar(char16_t(i)));
        return all;
    }();
    QTest::newRow("binary junk") << junk(200'000, 1);
    // A million empty lines make any work that grows with the square of the line count show up as
    // a very slow test.
    QTest::newRow("a million LF") << QString(1'000'000, u'\n');
    QTest::newRow("a million CR") << QString(1'000'000, u'\r');
    QTest::newRow("10 MB line without break") << QString(10 * 1024 * 1024, u'a');
    // A line made only of blanks is the longest case for trimming, which has to pass over all of
    // it before it knows that nothing is left.
    QTest::newRow("10 MB line of spaces after a header")
        << QStringLiteral("[A]\r\n") + QString(10 * 1024 * 1024, u' ');
}

// Runs two lookups first and only then takes the text, so a reader that changes or caches lines
// wrongly is caught as well as a lossy split.
void TestProfileFile::untouchedTextRoundTrips()
{
    QFETCH(QString, text);

    const ProfileFile file(text);
    // Reads scan every line and must not disturb anything.
    QVERIFY(!file.value(u"A", u"missing").has_value());
    (void)file.readInt(u"A", u"k", 5);
    const QString back = file.text();
    // QVERIFY rather than QCOMPARE: a failure message would hold megabytes.
    QVERIFY2(back == text, qPrintable(QStringLiteral("sizes %1 vs %2").arg(back.size()).arg(text.size())));
}

// Uses lines of 10 × 1024 × 1024 = 10485760 characters to check that length alone breaks neither
// lookup nor writing.
void TestProfileFile::veryLongLines()
{
    const qsizetype tenMegabytes = 10 * 1024 * 1024;

    // A huge value is read cut to the limit.
    const QString hugeValue = QStringLiteral("[A]\r\nk=") + QString(tenMegabytes, u'v');
    // Not const, because the same object is read first and written afterwards.
    ProfileFile valueFile(hugeValue);
    QCOMPARE(valueFile.value(u"A", u"k"), std::optional<QString>(QString(2047, u'v')));

    // Replacing it drops the huge line and keeps the rest.
    valueFile.writeText(u"A", u"k", QStringLiteral("short"));
    // The huge line was the last one and had no terminator, so its short replacement gets none
    // either.
    QCOMPARE(valueFile.text(), QStringLiteral("[A]\r\nk=short"));

    // A huge header without its closing bracket opens no section: it stays as it is, and the
    // section written goes after it.
    const QString hugeHeader = u'[' + QString(tenMegabytes, u'h');
    ProfileFile headerFile(hugeHeader);
    headerFile.writeText(u"A", u"k", QStringLiteral("v"));
    const QString written = headerFile.text();
    // The prefix check and the size check below together amount to full equality. Comparing the
    // strings with QCOMPARE could put the huge text into a failure message.
    QVERIFY(written.startsWith(hugeHeader + QStringLiteral("\r\n[A]\r\nk=v\r\n")));
    // The 12 added characters are CR LF to end the header line (2), [A] with CR LF (5) and k=v
    // with CR LF (5).
    QCOMPARE(written.size(), hugeHeader.size() + 12);
}

// Generates a main() that creates no application object, so a test added here cannot rely on an
// event loop or on QCoreApplication. The .moc include has to follow the class, because Q_OBJECT is
// used in a source file and the generated code needs the full class definition.
QTEST_APPLESS_MAIN(TestProfileFile)

#include "tst_profilefile.moc"
