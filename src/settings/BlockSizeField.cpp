/*
 * Decides what the block-size field accepts and shows, through functions that keep no state: they
 * take the field's text or lengths and return a verdict or a new text, which the caller must
 * apply.
 */
#include "settings/BlockSizeField.h"

namespace sorvane::settings {

QString defaultBlockSizeText()
{
    return QString::number(kDefaultBlockSize);
}

QRegularExpression pastedBlockSizePattern()
{
    return QRegularExpression(QStringLiteral("^[0-9]{0,%1}$").arg(kTypedBlockSizeDigits));
}

bool blockSizeKeyAccepted(const QString &typed, qsizetype length, qsizetype selected)
{
    if (typed.isEmpty() || typed == QStringLiteral("\b"))
        return true;
    if (typed.size() != 1 || typed.at(0) < QLatin1Char('0') || typed.at(0) > QLatin1Char('9'))
        return false;
    // With 4 characters and 1 selected, 3 remain and a digit fits; with none selected, 4 < 4
    // fails.
    return length - selected < kTypedBlockSizeDigits;
}

QString blockSizeAfterChange(const QString &text)
{
    return text.isEmpty() ? defaultBlockSizeText() : text;
}

QString blockSizeAfterKeyUp(const QString &text)
{
    return text.startsWith(QLatin1Char('0')) ? defaultBlockSizeText() : text;
}

QString captureCaption(const QString &blockSize)
{
    return QStringLiteral("Capture de chaque bloc un à un de ") + blockSize +
           QStringLiteral(" caractères maximum");
}

} // namespace sorvane::settings
