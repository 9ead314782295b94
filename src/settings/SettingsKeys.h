#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace sorvane::settings {

/// Every key of the settings file, by what it holds.
enum class Key
{
    FontName,
    FontSize,
    BlockSize,
    ColorT,
    BackT,
    ColorB,
    BackB,
    ModeTrad,
    ModeVadel,
    FullScreen,
    UniqueChar,
    SeparatorS,
    SeparatorU,
    NameCapt,
    SizeCapt,
    ColorCapt,
    BackCapt,
    FallbackCut,
    PasteAuto,
    CaptureAuto,
    Engine,
    EngineDelay,
    LastFolder,
    Spelling,
    Dictionary,
    RatioMin,
    RatioMax,
    SourceLanguage,
    TargetLanguage,
};

/// How a key's value is read: the text as it stands, a whole number (decimal, or hexadecimal
/// after 0x or $), or a flag (a number; 0 is off).
enum class KeyKind
{
    Text,
    Number,
    Flag,
};

// One key of the file: where it is, how it is read, and what a read gives when it is missing
// or unreadable.
struct KeyRow
{
    Key key;
    QString section;
    QString name;
    KeyKind kind;
    /// A QString for a Text key, an int for a Number, a bool for a Flag.
    QVariant fallback;
};

/// The keys in the order they are written: the seventeen keys of the first versions, in the
/// order that lays out a new file's sections as the program always has, then the [OPTIONS]
/// section that earlier versions never read.
const QList<KeyRow> &settingsKeys();

} // namespace sorvane::settings
