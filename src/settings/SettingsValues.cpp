#include "settings/SettingsValues.h"

#include "settings/BlockSizeField.h"

namespace sorvane::settings {

namespace {

const QString kFont = QStringLiteral("FONT");
const QString kBlock = QStringLiteral("BLOCK");
const QString kBackground = QStringLiteral("BACKGROUND");
const QString kPreferences = QStringLiteral("PREFERENCES");
// Later versions' settings, after the four sections that earlier versions read.
const QString kOptions = QStringLiteral("OPTIONS");
const QString kSansSerif = QStringLiteral("MS Sans Serif");
const QString kLastFolder = QStringLiteral("DernierDossier");

// A folder is written between double quotes, so blanks and quotes at its ends read back as they
// are; a name that the line format cannot hold (a line break, too long) is not kept at all.
QString quotedFolder(const QString &folder)
{
    if (folder.contains(QLatin1Char('\r')) || folder.contains(QLatin1Char('\n')) || folder.size() > 2000 ||
        folder.isEmpty())
        return QString();
    return QLatin1Char('"') + folder + QLatin1Char('"');
}

// The block-size field holds what typing (at most four digits) or its arrows (up to 32700) can
// put there, never with a leading zero; any other value in the file gives the key's default.
QString blockSizeText(const QString &value)
{
    const QString fallback = defaultBlockSizeText();
    if (value.isEmpty() || value.size() > 5 || value.at(0) == QLatin1Char('0'))
        return fallback;
    for (const QChar c : value) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return fallback;
    }
    return value.toInt() <= kLargestBlockSize ? value : fallback;
}

// A time limit the user could not mean: below a second, or beyond a day.
constexpr int kLongestDelay = 86400;

TranslationOptions readTranslationOptions(const ProfileFile &ini)
{
    TranslationOptions t;
    t.pasteAuto = ini.readFlag(kOptions, QStringLiteral("CollerAuto"), false);
    t.captureAuto = ini.readFlag(kOptions, QStringLiteral("CaptureAuto"), false);
    t.engine = ini.readText(kOptions, QStringLiteral("Moteur"), QString());
    const int delay = ini.readInt(kOptions, QStringLiteral("DelaiMoteur"), 60);
    t.engineDelay = delay >= 1 && delay <= kLongestDelay ? delay : 60;
    return t;
}

void writeTranslationOptions(ProfileFile &ini, const TranslationOptions &t)
{
    ini.writeFlag(kOptions, QStringLiteral("CollerAuto"), t.pasteAuto);
    ini.writeFlag(kOptions, QStringLiteral("CaptureAuto"), t.captureAuto);
    // The reader takes off one pair of enclosing quotes and the outer blanks: a command line
    // that begins and ends with a quoted word must come back whole.
    ini.writeText(kOptions, QStringLiteral("Moteur"),
                  t.engine.isEmpty() ? QString() : QLatin1Char('"') + t.engine + QLatin1Char('"'));
    ini.writeInt(kOptions, QStringLiteral("DelaiMoteur"), t.engineDelay);
}

} // namespace

StoredSettings readSettings(const ProfileFile &ini)
{
    StoredSettings s;
    s.fontName = ini.readText(kFont, QStringLiteral("Name"), kSansSerif);
    s.fontSize = ini.readInt(kFont, QStringLiteral("Size"), 12);
    s.blockSize = blockSizeText(ini.readText(kBlock, QStringLiteral("Size"), defaultBlockSizeText()));
    s.colorT = ini.readInt(kFont, QStringLiteral("ColorT"), 0x0000FFFF);
    s.backT = ini.readInt(kBackground, QStringLiteral("ColorT"), 0x00A00000);
    s.colorB = ini.readInt(kFont, QStringLiteral("ColorB"), 0x00FFFFFF);
    s.backB = ini.readInt(kBackground, QStringLiteral("ColorB"), 0x00004A4A);

    Mirror &m = s.mirror;
    m.nameFont = ini.readText(kFont, QStringLiteral("NameCapt"), kSansSerif);
    m.fontSize = ini.readText(kFont, QStringLiteral("SizeCapt"), QStringLiteral("23"));
    m.colorFont = ini.readText(kFont, QStringLiteral("ColorCapt"), QStringLiteral("$00FF75BA"));
    m.colorBack = ini.readText(kBackground, QStringLiteral("ColorCapt"), QStringLiteral("$00000040"));
    m.modeTrad = ini.readFlag(kPreferences, QStringLiteral("ModeTrad"), true);
    m.modeVadel = ini.readFlag(kPreferences, QStringLiteral("ModeVadel"), false);
    m.fullScreen = ini.readFlag(kPreferences, QStringLiteral("FullScreen"), true);
    m.uniqueSeparator = ini.readText(kPreferences, QStringLiteral("UniqueChar"), QStringLiteral("#"));
    m.separsStd = ini.readFlag(kPreferences, QStringLiteral("SeparatorS"), true);
    m.separUnique = ini.readFlag(kPreferences, QStringLiteral("SeparatorU"), true);
    m.fallbackCut = ini.readFlag(kOptions, QStringLiteral("CoupeRepli"), false);
    m.translation = readTranslationOptions(ini);

    // Mode Vadel's caption wins when both flags are set; with neither the caption stays.
    if (m.modeVadel)
        s.captionMode = Mode::Vadel;
    else if (m.modeTrad)
        s.captionMode = Mode::Trad;
    s.hideTradControls = m.modeVadel;
    s.lastFolder = ini.readText(kOptions, kLastFolder, QString());
    return s;
}

void writeSettings(ProfileFile &ini, const SettingsToWrite &v)
{
    const Mirror &m = v.mirror;
    ini.writeText(kFont, QStringLiteral("Name"), v.fontName);
    ini.writeText(kFont, QStringLiteral("Size"), v.fontSize);
    ini.writeText(kBlock, QStringLiteral("Size"), v.blockSize);
    ini.writeInt(kFont, QStringLiteral("ColorT"), v.colorT);
    ini.writeInt(kBackground, QStringLiteral("ColorT"), v.backT);
    ini.writeInt(kFont, QStringLiteral("ColorB"), v.colorB);
    ini.writeInt(kBackground, QStringLiteral("ColorB"), v.backB);
    ini.writeFlag(kPreferences, QStringLiteral("ModeTrad"), m.modeTrad);
    ini.writeFlag(kPreferences, QStringLiteral("ModeVadel"), m.modeVadel);
    ini.writeFlag(kPreferences, QStringLiteral("FullScreen"), m.fullScreen);
    ini.writeText(kPreferences, QStringLiteral("UniqueChar"), m.uniqueSeparator);
    ini.writeFlag(kPreferences, QStringLiteral("SeparatorS"), m.separsStd);
    ini.writeFlag(kPreferences, QStringLiteral("SeparatorU"), m.separUnique);
    ini.writeText(kFont, QStringLiteral("NameCapt"), m.nameFont);
    ini.writeText(kFont, QStringLiteral("SizeCapt"), m.fontSize);
    ini.writeText(kFont, QStringLiteral("ColorCapt"), m.colorFont);
    ini.writeText(kBackground, QStringLiteral("ColorCapt"), m.colorBack);
    ini.writeFlag(kOptions, QStringLiteral("CoupeRepli"), m.fallbackCut);
    writeTranslationOptions(ini, m.translation);
    ini.writeText(kOptions, kLastFolder, quotedFolder(v.lastFolder));
}

} // namespace sorvane::settings
