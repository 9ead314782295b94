#include "settings/ExchangeLanguages.h"

#include <QRegularExpression>

namespace sorvane::settings {

bool isLanguageCode(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z]{2,3}([-_][A-Za-z0-9]{2,8}){0,2}$"));
    return pattern.match(text).hasMatch();
}

std::optional<LanguagePair> languagesOfEngine(const QString &commandLine)
{
    // Two plain codes joined by a dash or a colon; an engine's own variant ("es-ca_valencia")
    // keeps its suffix on the target.
    static const QRegularExpression pair(
        QStringLiteral("^([a-z]{2,3})[-:]([a-z]{2,3}(?:_[A-Za-z]{2,12})?)$"));
    const QStringList words =
        commandLine.split(QRegularExpression(QStringLiteral("[\\s\"']+")), Qt::SkipEmptyParts);
    // The program's own name is no pair, even when it looks like one.
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QRegularExpressionMatch match = pair.match(words.at(i));
        if (match.hasMatch())
            return LanguagePair{match.captured(1), match.captured(2).section(QLatin1Char('_'), 0, 0)};
    }
    return std::nullopt;
}

LanguagePair exchangeLanguages(const ReviewOptions &options, const QString &engineCommand)
{
    LanguagePair languages{QStringLiteral("en"), QStringLiteral("fr")};
    if (const std::optional<LanguagePair> engine = languagesOfEngine(engineCommand))
        languages = *engine;
    if (isLanguageCode(options.sourceLanguage))
        languages.source = options.sourceLanguage;
    if (isLanguageCode(options.targetLanguage))
        languages.target = options.targetLanguage;
    return languages;
}

bool isFrench(const QString &language)
{
    const QString code = language.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
    return code == QLatin1String("fr") || code == QLatin1String("fra") || code == QLatin1String("fre");
}

} // namespace sorvane::settings
