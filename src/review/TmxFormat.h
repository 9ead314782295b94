#pragma once

#include "review/SegmentPair.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// Translation memories in TMX 1.4, the exchange format of translation tools: written for the
// pairs, read back as outside input. The reader takes any bytes: it refuses a file past the
// limits below, and a document type that declares anything of its own (entities are never
// expanded); it reads the text of each segment, leaving out the formatting codes it may hold.
namespace sorvane::review {

inline constexpr qsizetype kTmxMaxBytes = 64 * 1024 * 1024;
inline constexpr int kTmxMaxDepth = 16;
inline constexpr qsizetype kTmxMaxUnits = 500000;
inline constexpr qsizetype kTmxMaxVariants = 64;

struct TmxVariant
{
    QString language;
    QString text;

    friend bool operator==(const TmxVariant &, const TmxVariant &) = default;
};

struct TmxUnit
{
    QList<TmxVariant> variants;

    friend bool operator==(const TmxUnit &, const TmxUnit &) = default;
};

struct TmxDocument
{
    /// The header's srclang ("es", or "*all*").
    QString sourceLanguage;
    QString adminLanguage;
    QList<TmxUnit> units;

    friend bool operator==(const TmxDocument &, const TmxDocument &) = default;
};

/// The text as XML 1.0 can hold it: each character it cannot (most control characters, lone
/// surrogates, U+FFFE and U+FFFF) becomes U+FFFD.
QString xmlSafe(QStringView text);

/// A TMX 1.4 file in UTF-8: a header naming the source language, then one unit per pair with a
/// variant in each language. The texts are written as xmlSafe() gives them.
QByteArray encodeTmx(const QList<SegmentPair> &pairs, const QString &sourceLanguage,
                     const QString &targetLanguage, const QString &toolVersion);

struct TmxRead
{
    std::optional<TmxDocument> document;
    /// Why not, in French, when the file was refused.
    QString problem;
};
TmxRead decodeTmx(QByteArrayView bytes);

/// Whether a variant's language is the one wanted: the same code, or the same language when one
/// of them names no region ("es" and "es-ES").
bool sameLanguage(const QString &language, const QString &wanted);

/// Each unit's source and target texts: the source is the variant in `sourceLanguage` (else the
/// header's, else the first), the target the variant in `targetLanguage`, else the first other
/// one. Units without both are left out.
QList<SegmentPair> tmxPairs(const TmxDocument &document, const QString &sourceLanguage,
                            const QString &targetLanguage);

} // namespace sorvane::review
