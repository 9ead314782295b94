// The settings values read from and written to the profile text, without any widget.
#include "platform/DesignFont.h"
#include "settings/ProfileFile.h"
#include "settings/SettingsValues.h"

#include <QHash>
#include <QtTest>

#include <functional>
#include <vector>

using sorvane::settings::Mirror;
using sorvane::settings::Mode;
using sorvane::settings::ProfileFile;
using sorvane::settings::readSettings;
using sorvane::settings::SettingsToWrite;
using sorvane::settings::StoredSettings;
using sorvane::settings::writeSettings;

// Makes the optional type usable as a test data column, since Qt Test carries column values
// through the meta-type system. It has to stay at global scope and come before the addColumn and
// QFETCH calls that use the type.
Q_DECLARE_METATYPE(std::optional<sorvane::settings::Mode>)

class TestSettingsValues : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs these private slots in the order declared. A slot whose name ends in _data is
    // not a test: it runs just before the slot of the same name and fills its rows, so the two
    // names must stay in step.
    void designValues();
    void everyKeyReadsBackAsWritten_data();
    void everyKeyReadsBackAsWritten();
    void newFileLaysOutItsSectionsByFirstKey();
    void emptyFileGivesReadDefaults();
    void modes_data();
    void modes();
    void numbersAndTexts_data();
    void numbersAndTexts();
    void writeThenReadGivesTheValuesBack();
    void blockSizeObeysTheField_data();
    void blockSizeObeysTheField();
    void fallbackOption_data();
    void fallbackOption();
    void optionsLeaveTheOldKeysAlone();
    void translationOptions_data();
    void translationOptions();
    void olderFileHasNoTranslationOptions();
    void reviewOptionsOutOfBounds_data();
    void reviewOptionsOutOfBounds();
};

// Checks a Mirror that no file has touched. These values are not what a read of an empty file
// gives: here fontSize is 12, fullScreen is off and the separator is empty, while
// emptyFileGivesReadDefaults expects 23, on and "#".
void TestSettingsValues::designValues()
{
    const Mirror m;
    QVERIFY(m.modeTrad);
    QVERIFY(!m.modeVadel);
    QVERIFY(m.separsStd);
    QVERIFY(!m.separUnique);
    QVERIFY(!m.fullScreen);
    QCOMPARE(m.nameFont, sorvane::platform::designFont());
    QCOMPARE(m.fontSize, QStringLiteral("12"));
    QCOMPARE(m.colorFont, QStringLiteral("$00A00000"));
    QCOMPARE(m.colorBack, QStringLiteral("$00FFC4C4"));
    QCOMPARE(m.uniqueSeparator, QString());
}

namespace {

// One key of the file as the program has always written it: where it goes, what a read of a
// file without it gives, and a value of its own that neither default has.
struct KeyCase
{
    // Needed beside the name because names repeat across sections: Size stands in both FONT and
    // BLOCK, and ColorT in both FONT and BACKGROUND.
    QString section;
    QString name;
    /// What a read of a file without the key gives, as text.
    QString fallback;
    /// Sets the field the key is written from to the value below.
    std::function<void(SettingsToWrite &)> set;
    /// That value as the file holds it.
    QString stored;
    /// What a read gives back for it, as text.
    QString readBack;
    /// The field the key is read into, as text.
    std::function<QString(const StoredSettings &)> read;
};

// Gives a boolean field the same text the file uses for it, so flags can be compared as strings
// with fallback and readBack like the other keys.
QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// In the order the program writes them.
const std::vector<KeyCase> &keyCases()
{
    // Builds a case whose text in the file and text after reading are the same, so one argument
    // fills both fields. Moteur and DernierDossier are stored in quotes and read back without
    // them, which is why those two are built by hand.
    const auto text = [](const char *section, const char *name, const char *fallback, const QString &stored,
                         std::function<void(SettingsToWrite &)> set,
                         std::function<QString(const StoredSettings &)> read) {
        // The braces fill KeyCase by position, so this order follows the struct's declaration and
        // not the lambda's parameters, where stored comes before set.
        return KeyCase{QString::fromLatin1(section), QString::fromLatin1(name), QString::fromUtf8(fallback),
                       std::move(set), stored, stored, std::move(read)};
    };
    // Built once and then shared, so references and addresses taken from it stay valid between
    // calls; everyKeyReadsBackAsWritten tells cases apart by address. Row order matters too:
    // newFileLaysOutItsSectionsByFirstKey derives the expected file from it. Colours are set in
    // hexadecimal but stored in decimal, so 0x123456 becomes 1193046 and 0xBB00 becomes 47872.
    static const std::vector<KeyCase> cases = {
        text("FONT", "Name", "MS Sans Serif", QStringLiteral("Liberation Serif"),
             [](SettingsToWrite &v) { v.fontName = QStringLiteral("Liberation Serif"); },
             [](const StoredSettings &s) { return s.fontName; }),
        text("FONT", "Size", "12", QStringLiteral("17"),
             [](SettingsToWrite &v) { v.fontSize = QStringLiteral("17"); },
             [](const StoredSettings &s) { return QString::number(s.fontSize); }),
        text("BLOCK", "Size", "500", QStringLiteral("730"),
             [](SettingsToWrite &v) { v.blockSize = QStringLiteral("730"); },
             [](const StoredSettings &s) { return s.blockSize; }),
        text("FONT", "ColorT", "65535", QStringLiteral("1193046"),
             [](SettingsToWrite &v) { v.colorT = 0x123456; },
             [](const StoredSettings &s) { return QString::number(s.colorT); }),
        text("BACKGROUND", "ColorT", "10485760", QStringLiteral("6636321"),
             [](SettingsToWrite &v) { v.backT = 0x654321; },
             [](const StoredSettings &s) { return QString::number(s.backT); }),
        text("FONT", "ColorB", "16777215", QStringLiteral("170"),
             [](SettingsToWrite &v) { v.colorB = 0xAA; },
             [](const StoredSettings &s) { return QString::number(s.colorB); }),
        text("BACKGROUND", "ColorB", "19018", QStringLiteral("47872"),
             [](SettingsToWrite &v) { v.backB = 0xBB00; },
             [](const StoredSettings &s) { return QString::number(s.backB); }),
        text("PREFERENCES", "ModeTrad", "1", QStringLiteral("0"),
             [](SettingsToWrite &v) { v.mirror.modeTrad = false; },
             [](const StoredSettings &s) { return flag(s.mirror.modeTrad); }),
        text("PREFERENCES", "ModeVadel", "0", QStringLiteral("1"),
             [](SettingsToWrite &v) { v.mirror.modeVadel = true; },
             [](const StoredSettings &s) { return flag(s.mirror.modeVadel); }),
        text("PREFERENCES", "FullScreen", "1", QStringLiteral("0"),
             [](SettingsToWrite &v) { v.mirror.fullScreen = false; },
             [](const StoredSettings &s) { return flag(s.mirror.fullScreen); }),
        text("PREFERENCES", "UniqueChar", "#", QStringLiteral("§"),
             [](SettingsToWrite &v) { v.mirror.uniqueSeparator = QStringLiteral("§"); },
             [](const StoredSettings &s) { return s.mirror.uniqueSeparator; }),
        text("PREFERENCES", "SeparatorS", "1", QStringLiteral("0"),
             [](SettingsToWrite &v) { v.mirror.separsStd = false; },
             [](const StoredSettings &s) { return flag(s.mirror.separsStd); }),
        text("PREFERENCES", "SeparatorU", "1", QStringLiteral("0"),
             [](SettingsToWrite &v) { v.mirror.separUnique = false; },
             [](const StoredSettings &s) { return flag(s.mirror.separUnique); }),
        text("FONT", "NameCapt", "MS Sans Serif", QStringLiteral("DejaVu Serif"),
             [](SettingsToWrite &v) { v.mirror.nameFont = QStringLiteral("DejaVu Serif"); },
             [](const StoredSettings &s) { return s.mirror.nameFont; }),
        text("FONT", "SizeCapt", "23", QStringLiteral("31"),
             [](SettingsToWrite &v) { v.mirror.fontSize = QStringLiteral("31"); },
             [](const StoredSettings &s) { return s.mirror.fontSize; }),
        text("FONT", "ColorCapt", "$00FF75BA", QStringLiteral("$000000FF"),
             [](SettingsToWrite &v) { v.mirror.colorFont = QStringLiteral("$000000FF"); },
             [](const StoredSettings &s) { return s.mirror.colorFont; }),
        text("BACKGROUND", "ColorCapt", "$00000040", QStringLiteral("clLime"),
             [](SettingsToWrite &v) { v.mirror.colorBack = QStringLiteral("clLime"); },
             [](const StoredSettings &s) { return s.mirror.colorBack; }),
        text("OPTIONS", "CoupeRepli", "0", QStringLiteral("1"),
             [](SettingsToWrite &v) { v.mirror.fallbackCut = true; },
             [](const StoredSettings &s) { return flag(s.mirror.fallbackCut); }),
        text("OPTIONS", "CollerAuto", "0", QStringLiteral("1"),
             [](SettingsToWrite &v) { v.mirror.translation.pasteAuto = true; },
             [](const StoredSettings &s) { return flag(s.mirror.translation.pasteAuto); }),
        text("OPTIONS", "CaptureAuto", "0", QStringLiteral("1"),
             [](SettingsToWrite &v) { v.mirror.translation.captureAuto = true; },
             [](const StoredSettings &s) { return flag(s.mirror.translation.captureAuto); }),
        // Quoted in the file, so blanks and quotes at the ends come back.
        {QStringLiteral("OPTIONS"), QStringLiteral("Moteur"), QString(),
         [](SettingsToWrite &v) { v.mirror.translation.engine = QStringLiteral("trad --vers fr"); },
         QStringLiteral("\"trad --vers fr\""), QStringLiteral("trad --vers fr"),
         [](const StoredSettings &s) { return s.mirror.translation.engine; }},
        text("OPTIONS", "DelaiMoteur", "60", QStringLiteral("90"),
             [](SettingsToWrite &v) { v.mirror.translation.engineDelay = 90; },
             [](const StoredSettings &s) { return QString::number(s.mirror.translation.engineDelay); }),
        {QStringLiteral("OPTIONS"), QStringLiteral("DernierDossier"), QString(),
         [](SettingsToWrite &v) { v.lastFolder = QStringLiteral("/dossier/mes textes"); },
         QStringLiteral("\"/dossier/mes textes\""), QStringLiteral("/dossier/mes textes"),
         [](const StoredSettings &s) { return s.lastFolder; }},
        text("OPTIONS", "Orthographe", "1", QStringLiteral("0"),
             [](SettingsToWrite &v) { v.mirror.review.spelling = false; },
             [](const StoredSettings &s) { return flag(s.mirror.review.spelling); }),
        text("OPTIONS", "Dictionnaire", "", QStringLiteral("fr_BE"),
             [](SettingsToWrite &v) { v.mirror.review.dictionary = QStringLiteral("fr_BE"); },
             [](const StoredSettings &s) { return s.mirror.review.dictionary; }),
        text("OPTIONS", "RapportMin", "50", QStringLiteral("35"),
             [](SettingsToWrite &v) { v.mirror.review.ratioMin = 35; },
             [](const StoredSettings &s) { return QString::number(s.mirror.review.ratioMin); }),
        text("OPTIONS", "RapportMax", "200", QStringLiteral("260"),
             [](SettingsToWrite &v) { v.mirror.review.ratioMax = 260; },
             [](const StoredSettings &s) { return QString::number(s.mirror.review.ratioMax); }),
        text("OPTIONS", "LangueSource", "", QStringLiteral("es"),
             [](SettingsToWrite &v) { v.mirror.review.sourceLanguage = QStringLiteral("es"); },
             [](const StoredSettings &s) { return s.mirror.review.sourceLanguage; }),
        text("OPTIONS", "LangueCible", "", QStringLiteral("fr-CA"),
             [](SettingsToWrite &v) { v.mirror.review.targetLanguage = QStringLiteral("fr-CA"); },
             [](const StoredSettings &s) { return s.mirror.review.targetLanguage; }),
    };
    return cases;
}

} // namespace

// Passes an index instead of the case itself, because KeyCase holds functions and is not
// registered as a meta-type. The row name, such as "[FONT] Size", still tells which key failed.
void TestSettingsValues::everyKeyReadsBackAsWritten_data()
{
    QTest::addColumn<int>("index");
    const std::vector<KeyCase> &cases = keyCases();
    for (int i = 0; i < int(cases.size()); ++i)
        QTest::addRow("[%s] %s", qPrintable(cases[i].section), qPrintable(cases[i].name)) << i;
}

void TestSettingsValues::everyKeyReadsBackAsWritten()
{
    QFETCH(int, index);
    // A reference into the shared list, not a copy: the address comparison at the end would no
    // longer recognise this case if it were copied.
    const KeyCase &c = keyCases().at(index);

    // A file without the key gives its read default, whatever else the file holds.
    QCOMPARE(c.read(readSettings(ProfileFile())), c.fallback);
    // For the Size key of FONT this reads "[FONT]", then "Autre=5". The section exists but the key
    // does not, which must give the same default as a file with no section at all.
    QCOMPARE(c.read(readSettings(ProfileFile(QStringLiteral("[%1]\r\nAutre=5\r\n").arg(c.section)))),
             c.fallback);

    // The value lands on the key's own line, and comes back.
    SettingsToWrite v;
    // Changes one field of a freshly built SettingsToWrite, so a difference from the default file
    // further down can only come from this key.
    c.set(v);
    ProfileFile file;
    writeSettings(file, v);
    // Searches the raw text, so the quotes around Moteur and DernierDossier are checked here as
    // well. The search knows nothing of sections; the lookup on the next line ties the value to
    // its section.
    QVERIFY(file.text().contains(c.name + QLatin1Char('=') + c.stored + QStringLiteral("\r\n")));
    // The lookup returns an optional, and "(none)" keeps a missing key from looking like one that
    // is present with an empty value. For quoted entries it yields the text without the quotes,
    // hence the comparison with readBack.
    QCOMPARE(file.value(c.section, c.name).value_or(QStringLiteral("(none)")), c.readBack);
    // Parses the written text into a new ProfileFile, so the value has to survive the text form
    // and not just the object it was written to.
    QCOMPARE(c.read(readSettings(ProfileFile(file.text()))), c.readBack);

    // Only there: with the field back at its written default, every other line is the same.
    ProfileFile unchanged;
    // The baseline: the file produced when no field has been changed.
    writeSettings(unchanged, SettingsToWrite());
    for (const KeyCase &other : keyCases()) {
        // Compares addresses because both references point into the same static list. The
        // optionals are compared whole, so a key present in one file and absent from the other
        // also fails.
        if (&other != &c)
            QCOMPARE(file.value(other.section, other.name), unchanged.value(other.section, other.name));
    }
}

void TestSettingsValues::newFileLaysOutItsSectionsByFirstKey()
{
    // Each section is made when its first key is written, and takes its keys in the order they
    // are written.
    SettingsToWrite v;
    // Keeps the sections in the order first met, which the hash below cannot do. With the present
    // table that is FONT, BLOCK, BACKGROUND, PREFERENCES, OPTIONS.
    QStringList sections;
    QHash<QString, QString> lines;
    for (const KeyCase &c : keyCases()) {
        // The setters add up on the same object, so in the end each listed key has its own
        // non-default value and a line written from the wrong field shows up.
        c.set(v);
        if (!sections.contains(c.section))
            sections << c.section;
        // Collects lines by section even where the table jumps between them: FONT gets Name and
        // Size, then BLOCK gets its Size, and the later ColorT still goes under FONT after Size.
        lines[c.section] += c.name + QLatin1Char('=') + c.stored + QStringLiteral("\r\n");
    }
    QString expected;
    for (const QString &section : sections)
        expected += QLatin1Char('[') + section + QStringLiteral("]\r\n") + lines.value(section);

    ProfileFile file;
    writeSettings(file, v);
    // Compares the complete text, so a key that writeSettings adds, drops or moves within its
    // section fails here. A new setting therefore needs a row in keyCases at the place where it is
    // written.
    QCOMPARE(file.text(), expected);
}

void TestSettingsValues::emptyFileGivesReadDefaults()
{
    // The read defaults differ from the design values for six keys.
    const StoredSettings s = readSettings(ProfileFile(QString()));
    // The table in keyCases expects "MS Sans Serif" for this same key, so the name returned by
    // designFont and that literal have to change together.
    QCOMPARE(s.fontName, sorvane::platform::designFont());
    QCOMPARE(s.fontSize, 12);
    QCOMPARE(s.blockSize, QStringLiteral("500"));
    // The same defaults appear in keyCases in decimal: 0xFFFF is 65535, 0xA00000 is 10485760,
    // 0xFFFFFF is 16777215 and 0x4A4A is 19018. A changed default has to be updated in both
    // places.
    QCOMPARE(s.colorT, 0x0000FFFF);
    QCOMPARE(s.backT, 0x00A00000);
    QCOMPARE(s.colorB, 0x00FFFFFF);
    QCOMPARE(s.backB, 0x00004A4A);
    QCOMPARE(s.mirror.fontSize, QStringLiteral("23"));
    QCOMPARE(s.mirror.colorFont, QStringLiteral("$00FF75BA"));
    QCOMPARE(s.mirror.colorBack, QStringLiteral("$00000040"));
    QVERIFY(s.mirror.fullScreen);
    QCOMPARE(s.mirror.uniqueSeparator, QStringLiteral("#"));
    // Both separator flags are on after reading an empty file, whereas a Mirror built without a
    // file has only separsStd on.
    QVERIFY(s.mirror.separsStd);
    QVERIFY(s.mirror.separUnique);
    QVERIFY(s.mirror.modeTrad);
    QVERIFY(!s.mirror.modeVadel);
    // The expected value is wrapped in an optional so that both sides of QCOMPARE have the same
    // type. Trad follows from the two defaults, ModeTrad on and ModeVadel off.
    QCOMPARE(s.captionMode, std::optional<Mode>(Mode::Trad));
    QVERIFY(!s.hideTradControls);
}

// Each row gives a small file, the caption mode expected from it and whether the Trad controls are
// hidden. In these rows they are hidden exactly where ModeVadel is 1, whatever ModeTrad says.
void TestSettingsValues::modes_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<std::optional<Mode>>("caption");
    QTest::addColumn<bool>("hidden");

    QTest::newRow("Mode Vadel") << QStringLiteral("[PREFERENCES]\r\nModeTrad=0\r\nModeVadel=1\r\n")
                                << std::optional<Mode>(Mode::Vadel) << true;
    // ModeVadel takes precedence when both are set, so the outcome does not depend on ModeTrad.
    QTest::newRow("both flags: Mode Vadel's caption")
        << QStringLiteral("[PREFERENCES]\r\nModeTrad=1\r\nModeVadel=1\r\n")
        << std::optional<Mode>(Mode::Vadel) << true;
    // Both zeros have to be written out, because a missing ModeTrad reads as 1 and would give
    // Mode::Trad. The empty optional means that no caption mode was chosen, which is different
    // from either mode.
    QTest::newRow("neither flag keeps the caption")
        << QStringLiteral("[PREFERENCES]\r\nModeTrad=0\r\nModeVadel=0\r\n") << std::optional<Mode>() << false;
    // A flag is not limited to 1. If 2 were read as off, ModeVadel's default of 0 would leave
    // neither mode set and the optional would be empty.
    QTest::newRow("2 counts as set") << QStringLiteral("[PREFERENCES]\r\nModeTrad=2\r\n")
                                     << std::optional<Mode>(Mode::Trad) << false;
    // An empty flag is treated like a missing one: ModeTrad falls back to 1 and ModeVadel to 0.
    // Text keys differ, as the empty separator in numbersAndTexts_data shows.
    QTest::newRow("an empty flag gives its default")
        << QStringLiteral("[PREFERENCES]\r\nModeTrad=\r\nModeVadel=\r\n") << std::optional<Mode>(Mode::Trad)
        << false;
}

void TestSettingsValues::modes()
{
    QFETCH(QString, ini);
    QFETCH(std::optional<Mode>, caption);
    QFETCH(bool, hidden);
    const StoredSettings s = readSettings(ProfileFile(ini));
    QCOMPARE(s.captionMode, caption);
    QCOMPARE(s.hideTradControls, hidden);
}

// Each row sets one key and still states all three expected values, so the other two must come out
// at their read defaults: 0xFFFF, "#" and "$00FF75BA".
void TestSettingsValues::numbersAndTexts_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<int>("colorT");
    QTest::addColumn<QString>("unique");
    QTest::addColumn<QString>("colorCapt");

    // Numbers are accepted with a 0x prefix and, in the next row, with a $ prefix; both give 255.
    // The writer itself produces plain decimal.
    QTest::newRow("0xFF is red") << QStringLiteral("[FONT]\r\nColorT=0xFF\r\n") << 0xFF << QStringLiteral("#")
                                 << QStringLiteral("$00FF75BA");
    QTest::newRow("$FF is red") << QStringLiteral("[FONT]\r\nColorT=$FF\r\n") << 0xFF << QStringLiteral("#")
                                << QStringLiteral("$00FF75BA");
    // Text that is no number gives the default of 65535, not 0, which would be a valid colour.
    QTest::newRow("abc gives the default") << QStringLiteral("[FONT]\r\nColorT=abc\r\n") << 0x0000FFFF
                                           << QStringLiteral("#") << QStringLiteral("$00FF75BA");
    // For this key an empty value is a real value. The default "#" applies only when the key is
    // absent.
    QTest::newRow("an empty separator stays empty") << QStringLiteral("[PREFERENCES]\r\nUniqueChar=\r\n")
                                                    << 0x0000FFFF << QString() << QStringLiteral("$00FF75BA");
    QTest::newRow("a separator of several characters is kept whole")
        << QStringLiteral("[PREFERENCES]\r\nUniqueChar=<->\r\n") << 0x0000FFFF << QStringLiteral("<->")
        << QStringLiteral("$00FF75BA");
    // The no-break space counts as whitespace for QString::trimmed, so trimming the value that way
    // would turn this separator into an empty one.
    QTest::newRow("a no-break space separator is kept")
        << QStringLiteral("[PREFERENCES]\r\nUniqueChar=\u00A0\r\n") << 0x0000FFFF << QStringLiteral("\u00A0")
        << QStringLiteral("$00FF75BA");
    // Reading does not validate colour text, so whatever uses colorFont must be ready for a name
    // that is no colour.
    QTest::newRow("a bad colour text is loaded unchanged")
        << QStringLiteral("[FONT]\r\nColorCapt=clNowhere\r\n") << 0x0000FFFF << QStringLiteral("#")
        << QStringLiteral("clNowhere");
}

void TestSettingsValues::numbersAndTexts()
{
    QFETCH(QString, ini);
    QFETCH(int, colorT);
    QFETCH(QString, unique);
    QFETCH(QString, colorCapt);
    const StoredSettings s = readSettings(ProfileFile(ini));
    QCOMPARE(s.colorT, colorT);
    QCOMPARE(s.mirror.uniqueSeparator, unique);
    // ColorCapt of the FONT section is read into colorFont; the key of the same name in BACKGROUND
    // goes to colorBack.
    QCOMPARE(s.mirror.colorFont, colorCapt);
}

void TestSettingsValues::writeThenReadGivesTheValuesBack()
{
    // Generated values over a file that already holds lines of its own; values are written as
    // the fields hold them, so a value with surrounding blanks or a line break is out of scope.
    const QStringList texts = {QStringLiteral("#"),      QStringLiteral("§"),   QStringLiteral("\u00A0"),
                               QStringLiteral("→"),      QStringLiteral("a b"), QStringLiteral("$00FF75BA"),
                               QStringLiteral("clNavy"), QStringLiteral(";x"),  QStringLiteral("[y]"),
                               QStringLiteral("=")};
    // A fixed seed gives the same 500 rounds on each run, so a failure can be reproduced.
    quint32 seed = 7;
    const auto next = [&seed] {
        // Unsigned arithmetic wraps modulo 2 to the 32nd, which the generator relies on. From seed
        // 7 the first state is 1025555898, next returns 4006077, and modulo the ten texts that
        // picks index 7, ";x", as the first font name.
        seed = seed * 1664525u + 1013904223u;
        // Drops the eight lowest bits, which repeat with short periods in this kind of generator;
        // the very lowest just alternates, so next() % 2 would too. The 24 bits left also fit an
        // int without overflow.
        return seed >> 8;
    };
    // Holds a comment, a foreign section and a lower-case [font] with a line of its own, so
    // writing is tested against a file that is not in the writer's own layout.
    const QString original = QStringLiteral("; mine\r\n[Other]\r\nk=v\r\n[font]\r\nExtra=1\r\n");
    for (int round = 0; round < 500; ++round) {
        SettingsToWrite v;
        v.fontName = texts.at(int(next() % texts.size()));
        v.fontSize = QString::number(int(next() % 90) + 1);
        // Stays within 1 to 32700 because any other size is read back as 500, and the comparison
        // below would then fail.
        v.blockSize = QString::number(int(next() % 32700) + 1); // what the field can hold
        v.colorT = int(next() & 0xFFFFFF);
        v.backT = int(next() & 0xFFFFFF);
        v.colorB = int(next() & 0xFFFFFF);
        v.backB = int(next() & 0xFFFFFF);
        // An alias into v, so filling m fills what is written, and m can later be compared with
        // the mirror that was read.
        Mirror &m = v.mirror;
        m.modeTrad = next() % 2;
        // The two modes are kept opposite, as are the two separator flags below. Files with both
        // mode flags set or neither are covered by modes_data.
        m.modeVadel = !m.modeTrad;
        m.separsStd = next() % 2;
        m.separUnique = !m.separsStd;
        m.fullScreen = next() % 2;
        m.nameFont = texts.at(int(next() % texts.size()));
        m.fontSize = QString::number(int(next() % 90));
        m.colorFont = texts.at(int(next() % texts.size()));
        m.colorBack = texts.at(int(next() % texts.size()));
        m.uniqueSeparator = texts.at(int(next() % texts.size()));
        m.fallbackCut = next() % 2;

        ProfileFile file(original);
        writeSettings(file, v);
        const QString written = file.text();
        // The original text must remain an unbroken prefix: nothing in it is reordered, recased or
        // dropped, and new lines come after it.
        QVERIFY(written.startsWith(QStringLiteral("; mine\r\n[Other]\r\nk=v\r\n[font]\r\nExtra=1\r\n")));
        const StoredSettings back = readSettings(ProfileFile(written));
        QCOMPARE(back.mirror, m);
        QCOMPARE(back.fontName, v.fontName);
        // The font size is written as text but read as an int, so it is turned back into text to
        // compare.
        QCOMPARE(QString::number(back.fontSize), v.fontSize);
        QCOMPARE(back.blockSize, v.blockSize);
        QCOMPARE(back.colorT, v.colorT);
        QCOMPARE(back.backB, v.backB);

        // A second write of the same values changes nothing.
        ProfileFile again(written);
        // Writing to a file that already has the keys must replace their values in place.
        // Appending would add duplicate lines and make the text grow on each save.
        writeSettings(again, v);
        QCOMPARE(again.text(), written);
    }
}

// The accepted form is the digits 0 to 9 without a leading zero, for a number from 1 to 32700.
// Anything else gives 500; a value outside the range is not pulled to the nearest bound.
void TestSettingsValues::blockSizeObeysTheField_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("loaded");

    // Qt Test stores plain string literals as QString, so they fit the QString columns without
    // QStringLiteral.
    QTest::newRow("nominal: four digits") << "9999"
                                          << "9999";
    QTest::newRow("nominal: one digit") << "7"
                                        << "7";
    QTest::newRow("edge: the arrows' largest value") << "32700"
                                                     << "32700";
    QTest::newRow("robustness: past the arrows' range") << "32701"
                                                        << "500";
    // 1048576 nines, far beyond any integer type, so the reader must refuse the value without
    // relying on an overflowed conversion.
    QTest::newRow("robustness: a megabyte of digits") << QString(1024 * 1024, QLatin1Char('9')) << "500";
    QTest::newRow("robustness: a leading zero") << "0042"
                                                << "500";
    QTest::newRow("robustness: zero") << "0"
                                      << "500";
    QTest::newRow("robustness: not digits") << "abc"
                                            << "500";
    // QString::toInt would accept this as 50, so a successful conversion is not enough of a check;
    // the characters themselves matter.
    QTest::newRow("robustness: a sign") << "+50"
                                        << "500";
    // Arabic-Indic digits one and two. QChar::isDigit is true for them, so a check built on it
    // would let them through.
    QTest::newRow("robustness: other digits than 0 to 9") << QStringLiteral("\u0661\u0662") << "500";
    QTest::newRow("robustness: empty value") << ""
                                             << "500";
}

void TestSettingsValues::blockSizeObeysTheField()
{
    QFETCH(QString, value);
    QFETCH(QString, loaded);
    // The value ends the text with no line break after it, so these rows also require the last
    // line to be read when it is unterminated.
    const StoredSettings s = readSettings(ProfileFile(QStringLiteral("[BLOCK]\r\nSize=") + value));
    QCOMPARE(s.blockSize, loaded);
}

void TestSettingsValues::fallbackOption_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("fallback");

    // A file with no OPTIONS section, used as the start of each row so that the option is the one
    // thing that varies.
    const QString old =
        QStringLiteral("[FONT]\r\nName=Arial\r\n[BLOCK]\r\nSize=300\r\n[PREFERENCES]\r\nModeTrad=1\r\n");
    QTest::newRow("a file of an earlier version reads as off") << old << false;
    QTest::newRow("on") << old + QStringLiteral("[OPTIONS]\r\nCoupeRepli=1\r\n") << true;
    QTest::newRow("off") << old + QStringLiteral("[OPTIONS]\r\nCoupeRepli=0\r\n") << false;
    QTest::newRow("section without the key") << old + QStringLiteral("[OPTIONS]\r\nAutre=1\r\n") << false;
    QTest::newRow("robustness: not a number")
        << old + QStringLiteral("[OPTIONS]\r\nCoupeRepli=oui\r\n") << false;
    // Adds a second BLOCK section holding the key. CoupeRepli counts only under OPTIONS, so the
    // option stays off.
    QTest::newRow("robustness: the key in another section")
        << old + QStringLiteral("[BLOCK]\r\nCoupeRepli=1\r\n") << false;
}

void TestSettingsValues::fallbackOption()
{
    QFETCH(QString, file);
    QFETCH(bool, fallback);
    QCOMPARE(readSettings(ProfileFile(file)).mirror.fallbackCut, fallback);
}

void TestSettingsValues::optionsLeaveTheOldKeysAlone()
{
    // A file written with the option on, read by the rules of an earlier version (the four old
    // sections only), gives every one of the seventeen values as before.
    SettingsToWrite v;
    v.fontName = QStringLiteral("Arial");
    v.fontSize = QStringLiteral("14");
    v.blockSize = QStringLiteral("720");
    v.colorT = 0x123456;
    v.mirror.fallbackCut = true;
    v.mirror.uniqueSeparator = QStringLiteral("#");
    ProfileFile withOption;
    writeSettings(withOption, v);
    const QString written = withOption.text();
    // The search string includes the section header, so CoupeRepli has to be the first key under
    // OPTIONS. The position found is also where the text is cut below.
    const qsizetype options = written.indexOf(QStringLiteral("[OPTIONS]\r\nCoupeRepli=1\r\n"));
    QVERIFY(options > 0);
    // After the old sections; the other options follow it in the same section.
    QVERIFY(options > written.indexOf(QStringLiteral("SeparatorU=")));

    // Everything before the OPTIONS header, which stands for what a reader that knows only the old
    // sections would use.
    const QString oldPart = written.left(options);
    StoredSettings asBefore = readSettings(ProfileFile(oldPart));
    StoredSettings now = readSettings(ProfileFile(written));
    QVERIFY(now.mirror.fallbackCut);
    QVERIFY(!asBefore.mirror.fallbackCut);
    // Levels the one mirror value that was deliberately changed in the new section, so the mirrors
    // can be compared as a whole. The other options were left at their defaults and need no such
    // step.
    now.mirror.fallbackCut = false;
    QCOMPARE(now.mirror, asBefore.mirror);
    QCOMPARE(now.fontName, asBefore.fontName);
    QCOMPARE(now.blockSize, asBefore.blockSize);
    QCOMPARE(now.colorT, asBefore.colorT);

    // With the option off the old part is the same, byte for byte.
    v.mirror.fallbackCut = false;
    ProfileFile withoutOption;
    writeSettings(withoutOption, v);
    // Tests a prefix, not the whole text, because the OPTIONS section is still written with
    // CoupeRepli=0.
    QVERIFY(withoutOption.text().startsWith(oldPart));
}

void TestSettingsValues::translationOptions_data()
{
    QTest::addColumn<bool>("pasteAuto");
    QTest::addColumn<bool>("captureAuto");
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("delay");
    QTest::newRow("nominal: all off, no engine") << false << false << QString() << 60;
    QTest::newRow("nominal: both boxes and an engine")
        << true << true << QStringLiteral("apertium es-fr") << 5;
    // The engine line already begins and ends with a quote. Written bare, it would lose that outer
    // pair on reading, so it depends on the writer adding a pair of its own.
    QTest::newRow("robustness: a line quoted at both ends")
        << true << false << QStringLiteral("\"/mon dossier/tr.sh\" \"es fr\"") << 120;
    // The blanks at both ends survive because the stored value is enclosed in quotes. The delay of
    // 1 is accepted, while 0 is refused in olderFileHasNoTranslationOptions.
    QTest::newRow("robustness: single quotes and outer blanks")
        << false << true << QStringLiteral(" 'a b' c ") << 1;
    // The value contains an equals sign itself, so the key has to end at the first one on the line
    // and the rest must stay whole.
    QTest::newRow("robustness: accents and an equals sign")
        << false << false << QStringLiteral("traduire --vers=français") << 86400;
}

void TestSettingsValues::translationOptions()
{
    QFETCH(bool, pasteAuto);
    QFETCH(bool, captureAuto);
    QFETCH(QString, engine);
    QFETCH(int, delay);
    SettingsToWrite v;
    // Filled by position, so the order must match the members of TranslationOptions. Swapping the
    // two booleans would still compile.
    v.mirror.translation = {pasteAuto, captureAuto, engine, delay};
    ProfileFile file;
    writeSettings(file, v);
    const QString written = file.text();
    // The new section comes after the seventeen keys, which keep their order.
    const qsizetype options = written.indexOf(QStringLiteral("[OPTIONS]"));
    QVERIFY(options > written.indexOf(QStringLiteral("SeparatorU=")));
    QVERIFY(written.indexOf(QStringLiteral("[PREFERENCES]")) < options);
    QCOMPARE(readSettings(ProfileFile(written)).mirror.translation, v.mirror.translation);
}

void TestSettingsValues::olderFileHasNoTranslationOptions()
{
    const QString older = QStringLiteral("[FONT]\r\nName=Arial\r\n[PREFERENCES]\r\nModeTrad=1\r\n");
    QCOMPARE(readSettings(ProfileFile(older)).mirror.translation, sorvane::settings::TranslationOptions{});
    // Nonsense time limits give the default.
    for (const char *delay : {"0", "-3", "abc", "999999"}) {
        // Out-of-range delays are replaced, not clamped: 999999 gives 60 and not the largest delay
        // allowed, and -3 gives 60 and not the smallest.
        const QString text = QStringLiteral("[OPTIONS]\r\nDelaiMoteur=") + QString::fromLatin1(delay);
        QCOMPARE(readSettings(ProfileFile(text)).mirror.translation.engineDelay, 60);
    }
    // Section and key are in lower case and the engine has no quotes. Names are therefore matched
    // without regard to case, and the quotes the writer adds are optional when reading.
    const QString handWritten = QStringLiteral("[options]\r\ncollerauto=1\r\nMoteur=apertium es-fr\r\n");
    const auto t = readSettings(ProfileFile(handWritten)).mirror.translation;
    QVERIFY(t.pasteAuto);
    QCOMPARE(t.engine, QStringLiteral("apertium es-fr"));
}

// Each row is one line of the OPTIONS section, the name of the field to look at and its expected
// text. The ratios are percentages, so "one" in the row names is 100.
void TestSettingsValues::reviewOptionsOutOfBounds_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    // What no user could have chosen reads as the default.
    QTest::newRow("robustness: ratio below its floor") << "RapportMin=5" << "min" << "50";
    // Refused by its own limit, not by comparison with the maximum: RapportMax is absent and reads
    // as 200, which is still above 120.
    QTest::newRow("robustness: minimum above one") << "RapportMin=120" << "min" << "50";
    QTest::newRow("robustness: maximum below one") << "RapportMax=90" << "max" << "200";
    QTest::newRow("robustness: maximum past its ceiling") << "RapportMax=5000" << "max" << "200";
    // The lowest ratio accepted; together with the row for 5 it shows that the floor itself is
    // allowed.
    QTest::newRow("nominal: bounds themselves") << "RapportMin=10" << "min" << "10";
    // Slashes and dots make the name invalid and the result is empty, so a dictionary name from
    // the file cannot lead to another folder.
    QTest::newRow("robustness: dictionary name with a path") << "Dictionnaire=../../etc/fr" << "dictionary" << "";
    QTest::newRow("robustness: dictionary name with a blank") << "Dictionnaire=fr FR" << "dictionary" << "";
    QTest::newRow("nominal: dictionary name") << "Dictionnaire=en_GB-ise" << "dictionary" << "en_GB-ise";
    QTest::newRow("robustness: language that is no code") << "LangueSource=espagnol!" << "source" << "";
    QTest::newRow("robustness: language of one letter") << "LangueCible=f" << "target" << "";
    // The region may follow an underscore, as here, or a hyphen, as in the "fr-CA" of keyCases,
    // and the text is kept as written.
    QTest::newRow("nominal: language with its region") << "LangueCible=pt_BR" << "target" << "pt_BR";
}

void TestSettingsValues::reviewOptionsOutOfBounds()
{
    QFETCH(QString, line);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    const sorvane::settings::ReviewOptions r =
        readSettings(ProfileFile(QStringLiteral("[OPTIONS]\r\n") + line + QStringLiteral("\r\n"))).mirror.review;
    // Maps the field names used in the rows to the values read, with numbers turned into text, so
    // that one comparison serves them all.
    const QHash<QString, QString> read{{QStringLiteral("min"), QString::number(r.ratioMin)},
                                       {QStringLiteral("max"), QString::number(r.ratioMax)},
                                       {QStringLiteral("dictionary"), r.dictionary},
                                       {QStringLiteral("source"), r.sourceLanguage},
                                       {QStringLiteral("target"), r.targetLanguage}};
    // A name missing from the hash gives an empty string, which equals the expected text of
    // several rows. A new row must therefore spell its field exactly as one of the keys above.
    QCOMPARE(read.value(field), expected);
}

// Provides a main with a QCoreApplication and no GUI, so the tests run without a display. The moc
// output is included after it because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TestSettingsValues)
#include "tst_settingsvalues.moc"
