#pragma once

#include "settings/SettingsValues.h"

#include <QString>

#include <optional>

// The two languages a translation memory is written in: the user's choice, else the pair the
// engine's command names, else English into French.
namespace sorvane::settings {

struct LanguagePair
{
    QString source;
    QString target;

    friend bool operator==(const LanguagePair &, const LanguagePair &) = default;
};

/// Whether a text is a language code as translation memories write them: "fr", "es-ES", "pt_BR",
/// "spa".
bool isLanguageCode(const QString &text);

/// The pair an engine's command line names as one word of its arguments, "es-fr" or "en:fr"
/// ("apertium es-fr"); none when no argument is such a pair.
std::optional<LanguagePair> languagesOfEngine(const QString &commandLine);

/// The languages in force: each one chosen in the options, else the engine's, else "en" and "fr".
LanguagePair exchangeLanguages(const ReviewOptions &options, const QString &engineCommand);

/// Whether a language is French, whatever its region ("fr", "fr-CA", "fra").
bool isFrench(const QString &language);

} // namespace sorvane::settings
