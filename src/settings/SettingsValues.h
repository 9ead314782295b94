#pragma once

#include "platform/DesignFont.h"
#include "settings/ModeCaption.h"
#include "settings/ProfileFile.h"

#include <QString>

#include <optional>

namespace sorvane::settings {

// The translation helpers' options, in the [OPTIONS] section: off, no engine and 60 s without it.
struct TranslationOptions
{
    /// Append by itself the first foreign text copied after a capture.
    bool pasteAuto = false;
    /// After such a paste, capture the next block.
    bool captureAuto = false;
    /// The engine's command line; empty means no engine.
    QString engine;
    /// Seconds an engine may take over one block.
    int engineDelay = 60;

    friend bool operator==(const TranslationOptions &, const TranslationOptions &) = default;
};

// The review desk's options, in the [OPTIONS] section.
struct ReviewOptions
{
    /// Misspelt words underlined in the result and capture editors.
    bool spelling = true;
    /// The spelling dictionary by name ("fr_FR"); empty for the French one found first.
    QString dictionary;
    /// How much shorter or longer than its block a translation may be, in percent of the block.
    int ratioMin = 50;
    int ratioMax = 200;
    /// The languages a translation memory is written in ("es", "fr"); empty for those the engine's
    /// command names.
    QString sourceLanguage;
    QString targetLanguage;

    friend bool operator==(const ReviewOptions &, const ReviewOptions &) = default;
};

// The settings mirror: the current mode, separators and capture-window looks. Every window
// that needs them reads them here; the settings file, the preferences dialog and the capture
// window write them. The defaults are the design values, kept for a run without a settings file.
struct Mirror
{
    bool modeTrad = true;
    bool modeVadel = false;
    bool separsStd = true;
    bool separUnique = false;
    bool fullScreen = false;
    /// The capture editor's font name, size and colours, kept as the texts the file stores.
    QString nameFont = platform::designFont();
    QString fontSize = QStringLiteral("12");
    QString colorFont = QStringLiteral("$00A00000");
    QString colorBack = QStringLiteral("$00FFC4C4");
    /// The unique separator as typed; the cutter uses its first character.
    QString uniqueSeparator;
    /// With no separator in the span, cut after the last line break, else the last blank.
    bool fallbackCut = false;
    TranslationOptions translation;
    ReviewOptions review;

    friend bool operator==(const Mirror &, const Mirror &) = default;
};

// What the settings file gives, in the form its readers take it.
struct StoredSettings
{
    QString fontName;
    int fontSize = 12;
    QString blockSize;
    /// Editor colours as $00BBGGRR numbers: text and background of the source (T) and result (B).
    int colorT = 0;
    int backT = 0;
    int colorB = 0;
    int backB = 0;
    Mirror mirror;
    /// The mode whose caption shows; none keeps the design caption.
    std::optional<Mode> captionMode;
    /// Whether the controls that exist for Mode Trad only are hidden.
    bool hideTradControls = false;
    /// [OPTIONS] DernierDossier: the folder of the last document opened or saved; empty for none.
    QString lastFolder;
};

/// Reads the seventeen keys with their defaults (a missing key or a bad number gives its
/// default), and the options of later versions (missing: off).
StoredSettings readSettings(const ProfileFile &ini);

// What the program writes back: the main window's fields as they stand, and the mirror.
struct SettingsToWrite
{
    QString fontName;
    QString fontSize;
    QString blockSize;
    int colorT = 0;
    int backT = 0;
    int colorB = 0;
    int backB = 0;
    Mirror mirror;
    QString lastFolder;
};

/// Writes all seventeen keys, in the order that lays out a new file's sections as the program
/// always has, then the [OPTIONS] section; every other line of the file is kept.
void writeSettings(ProfileFile &ini, const SettingsToWrite &values);

} // namespace sorvane::settings
