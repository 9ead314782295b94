#include "settings/SettingsValues.h"

#include "settings/BlockSizeField.h"
#include "settings/ExchangeLanguages.h"
#include "settings/SettingsKeys.h"

#include <QRegularExpression>

namespace sorvane::settings {

namespace {

// A folder is written between double quotes, so blanks and quotes at its ends read back as they
// are; a name that the line format cannot hold (a line break, too long) is not kept at all.
QString quotedFolder(const QString &folder)
{
    if (folder.contains(QLatin1Char('\r')) || folder.contains(QLatin1Char('\n')) || folder.size() > 2000 ||
        folder.isEmpty())
        return QString();
    return QLatin1Char('"') + folder + QLatin1Char('"');
}

// The reader takes off one pair of enclosing quotes and the outer blanks: a command line that
// begins and ends with a quoted word must come back whole.
QString quotedCommand(const QString &command)
{
    return command.isEmpty() ? QString() : QLatin1Char('"') + command + QLatin1Char('"');
}

// The block-size field holds what typing (at most four digits) or its arrows (up to 32700) can
// put there, never with a leading zero; any other value in the file gives the key's default.
QString blockSizeText(const QString &value, const QString &fallback)
{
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

// The bounds a user may give a translation's length, in percent of its block's.
constexpr int kLowestRatio = 10;
constexpr int kHighestRatio = 1000;

// A dictionary is named like its files ("fr_FR"): nothing that could lead out of its folder.
QString dictionaryName(const QString &value)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,40}$"));
    return pattern.match(value).hasMatch() ? value : QString();
}

QVariant readValue(const ProfileFile &ini, const KeyRow &row)
{
    switch (row.kind) {
    case KeyKind::Text:
        return ini.readText(row.section, row.name, row.fallback.toString());
    case KeyKind::Number:
        return ini.readInt(row.section, row.name, row.fallback.toInt());
    case KeyKind::Flag:
        return ini.readFlag(row.section, row.name, row.fallback.toBool());
    }
    return row.fallback;
}

// Puts the value read for one key where the program takes it.
void take(const KeyRow &row, const QVariant &value, StoredSettings &s)
{
    Mirror &m = s.mirror;
    TranslationOptions &t = m.translation;
    switch (row.key) {
    case Key::FontName:
        s.fontName = value.toString();
        break;
    case Key::FontSize:
        s.fontSize = value.toInt();
        break;
    case Key::BlockSize:
        s.blockSize = blockSizeText(value.toString(), row.fallback.toString());
        break;
    case Key::ColorT:
        s.colorT = value.toInt();
        break;
    case Key::BackT:
        s.backT = value.toInt();
        break;
    case Key::ColorB:
        s.colorB = value.toInt();
        break;
    case Key::BackB:
        s.backB = value.toInt();
        break;
    case Key::ModeTrad:
        m.modeTrad = value.toBool();
        break;
    case Key::ModeVadel:
        m.modeVadel = value.toBool();
        break;
    case Key::FullScreen:
        m.fullScreen = value.toBool();
        break;
    case Key::UniqueChar:
        m.uniqueSeparator = value.toString();
        break;
    case Key::SeparatorS:
        m.separsStd = value.toBool();
        break;
    case Key::SeparatorU:
        m.separUnique = value.toBool();
        break;
    case Key::NameCapt:
        m.nameFont = value.toString();
        break;
    case Key::SizeCapt:
        m.fontSize = value.toString();
        break;
    case Key::ColorCapt:
        m.colorFont = value.toString();
        break;
    case Key::BackCapt:
        m.colorBack = value.toString();
        break;
    case Key::FallbackCut:
        m.fallbackCut = value.toBool();
        break;
    case Key::PasteAuto:
        t.pasteAuto = value.toBool();
        break;
    case Key::CaptureAuto:
        t.captureAuto = value.toBool();
        break;
    case Key::Engine:
        t.engine = value.toString();
        break;
    case Key::EngineDelay: {
        const int delay = value.toInt();
        t.engineDelay = delay >= 1 && delay <= kLongestDelay ? delay : row.fallback.toInt();
        break;
    }
    case Key::LastFolder:
        s.lastFolder = value.toString();
        break;
    case Key::Spelling:
        m.review.spelling = value.toBool();
        break;
    case Key::Dictionary:
        m.review.dictionary = dictionaryName(value.toString());
        break;
    case Key::RatioMin: {
        const int ratio = value.toInt();
        m.review.ratioMin = ratio >= kLowestRatio && ratio <= 100 ? ratio : row.fallback.toInt();
        break;
    }
    case Key::RatioMax: {
        const int ratio = value.toInt();
        m.review.ratioMax = ratio >= 100 && ratio <= kHighestRatio ? ratio : row.fallback.toInt();
        break;
    }
    case Key::SourceLanguage:
        m.review.sourceLanguage = isLanguageCode(value.toString()) ? value.toString() : QString();
        break;
    case Key::TargetLanguage:
        m.review.targetLanguage = isLanguageCode(value.toString()) ? value.toString() : QString();
        break;
    }
}

// What is written for one key: the field's text as it stands, a number or a flag.
QVariant given(Key key, const SettingsToWrite &v)
{
    const Mirror &m = v.mirror;
    const TranslationOptions &t = m.translation;
    switch (key) {
    case Key::FontName:
        return v.fontName;
    case Key::FontSize:
        return v.fontSize;
    case Key::BlockSize:
        return v.blockSize;
    case Key::ColorT:
        return v.colorT;
    case Key::BackT:
        return v.backT;
    case Key::ColorB:
        return v.colorB;
    case Key::BackB:
        return v.backB;
    case Key::ModeTrad:
        return m.modeTrad;
    case Key::ModeVadel:
        return m.modeVadel;
    case Key::FullScreen:
        return m.fullScreen;
    case Key::UniqueChar:
        return m.uniqueSeparator;
    case Key::SeparatorS:
        return m.separsStd;
    case Key::SeparatorU:
        return m.separUnique;
    case Key::NameCapt:
        return m.nameFont;
    case Key::SizeCapt:
        return m.fontSize;
    case Key::ColorCapt:
        return m.colorFont;
    case Key::BackCapt:
        return m.colorBack;
    case Key::FallbackCut:
        return m.fallbackCut;
    case Key::PasteAuto:
        return t.pasteAuto;
    case Key::CaptureAuto:
        return t.captureAuto;
    case Key::Engine:
        return quotedCommand(t.engine);
    case Key::EngineDelay:
        return t.engineDelay;
    case Key::LastFolder:
        return quotedFolder(v.lastFolder);
    case Key::Spelling:
        return m.review.spelling;
    case Key::Dictionary:
        return m.review.dictionary;
    case Key::RatioMin:
        return m.review.ratioMin;
    case Key::RatioMax:
        return m.review.ratioMax;
    case Key::SourceLanguage:
        return m.review.sourceLanguage;
    case Key::TargetLanguage:
        return m.review.targetLanguage;
    }
    return {};
}

} // namespace

StoredSettings readSettings(const ProfileFile &ini)
{
    StoredSettings s;
    for (const KeyRow &row : settingsKeys())
        take(row, readValue(ini, row), s);

    // Mode Vadel's caption wins when both flags are set; with neither the caption stays.
    const Mirror &m = s.mirror;
    if (m.modeVadel)
        s.captionMode = Mode::Vadel;
    else if (m.modeTrad)
        s.captionMode = Mode::Trad;
    s.hideTradControls = m.modeVadel;
    return s;
}

void writeSettings(ProfileFile &ini, const SettingsToWrite &v)
{
    for (const KeyRow &row : settingsKeys()) {
        const QVariant value = given(row.key, v);
        // The fields are written as they hold their values: a size field as its text, even where
        // the key is read as a number.
        switch (value.typeId()) {
        case QMetaType::Bool:
            ini.writeFlag(row.section, row.name, value.toBool());
            break;
        case QMetaType::Int:
            ini.writeInt(row.section, row.name, value.toInt());
            break;
        default:
            ini.writeText(row.section, row.name, value.toString());
            break;
        }
    }
}

} // namespace sorvane::settings
