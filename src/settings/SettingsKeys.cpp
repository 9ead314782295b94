/*
 * Builds the one table that ties each setting to its section and key name in the profile file, the
 * kind of value it holds and its default. The table is made inside a function on the first call,
 * then handed out unchanged by reference. A section and a name together identify a row, since some
 * names appear under two sections.
 */
#include "settings/SettingsKeys.h"

#include "platform/DesignFont.h"
#include "settings/BlockSizeField.h"

namespace sorvane::settings {

// The lambda runs once, even if several threads make the first call together, and later calls skip
// it.
const QList<KeyRow> &settingsKeys()
{
    // Built on first use: a table of texts at namespace scope would depend on the order in which
    // the program's globals are made.
    static const QList<KeyRow> rows = [] {
        // Changing the spelling of a section or key name, beyond letter case, makes values already
        // saved under the old one unreachable through ProfileFile, which matches names without
        // regard to case.
        const QString font = QStringLiteral("FONT");
        const QString block = QStringLiteral("BLOCK");
        const QString background = QStringLiteral("BACKGROUND");
        const QString preferences = QStringLiteral("PREFERENCES");
        const QString options = QStringLiteral("OPTIONS");
        // Asked for once and used by two rows, so both font defaults agree and stay fixed for the
        // whole run.
        const QString designFont = platform::designFont();
        using K = KeyKind;
        // The kind must suit the default beside it: colours under K::Number are integers, while
        // ColorCapt and BackCapt are texts in the "$" form. With blue in the high byte,
        // "$00FF75BA" reads as blue FF, green 75, red BA.
        return QList<KeyRow>{
            {Key::FontName, font, QStringLiteral("Name"), K::Text, designFont},
            {Key::FontSize, font, QStringLiteral("Size"), K::Number, 12},
            {Key::BlockSize, block, QStringLiteral("Size"), K::Text, defaultBlockSizeText()},
            {Key::ColorT, font, QStringLiteral("ColorT"), K::Number, 0x0000FFFF},
            {Key::BackT, background, QStringLiteral("ColorT"), K::Number, 0x00A00000},
            {Key::ColorB, font, QStringLiteral("ColorB"), K::Number, 0x00FFFFFF},
            {Key::BackB, background, QStringLiteral("ColorB"), K::Number, 0x00004A4A},
            {Key::ModeTrad, preferences, QStringLiteral("ModeTrad"), K::Flag, true},
            {Key::ModeVadel, preferences, QStringLiteral("ModeVadel"), K::Flag, false},
            {Key::FullScreen, preferences, QStringLiteral("FullScreen"), K::Flag, true},
            {Key::UniqueChar, preferences, QStringLiteral("UniqueChar"), K::Text, QStringLiteral("#")},
            {Key::SeparatorS, preferences, QStringLiteral("SeparatorS"), K::Flag, true},
            {Key::SeparatorU, preferences, QStringLiteral("SeparatorU"), K::Flag, true},
            {Key::NameCapt, font, QStringLiteral("NameCapt"), K::Text, designFont},
            {Key::SizeCapt, font, QStringLiteral("SizeCapt"), K::Text, QStringLiteral("23")},
            {Key::ColorCapt, font, QStringLiteral("ColorCapt"), K::Text, QStringLiteral("$00FF75BA")},
            {Key::BackCapt, background, QStringLiteral("ColorCapt"), K::Text, QStringLiteral("$00000040")},
            {Key::FallbackCut, options, QStringLiteral("CoupeRepli"), K::Flag, false},
            {Key::PasteAuto, options, QStringLiteral("CollerAuto"), K::Flag, false},
            {Key::CaptureAuto, options, QStringLiteral("CaptureAuto"), K::Flag, false},
            {Key::Engine, options, QStringLiteral("Moteur"), K::Text, QString()},
            {Key::EngineDelay, options, QStringLiteral("DelaiMoteur"), K::Number, 60},
            {Key::LastFolder, options, QStringLiteral("DernierDossier"), K::Text, QString()},
            {Key::Spelling, options, QStringLiteral("Orthographe"), K::Flag, true},
            {Key::Dictionary, options, QStringLiteral("Dictionnaire"), K::Text, QString()},
            {Key::RatioMin, options, QStringLiteral("RapportMin"), K::Number, 50},
            {Key::RatioMax, options, QStringLiteral("RapportMax"), K::Number, 200},
            {Key::SourceLanguage, options, QStringLiteral("LangueSource"), K::Text, QString()},
            {Key::TargetLanguage, options, QStringLiteral("LangueCible"), K::Text, QString()},
        };
    }();
    // The reference stays valid until the program's statics are destroyed, so callers need no
    // copy.
    return rows;
}

} // namespace sorvane::settings
