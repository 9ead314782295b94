/*
 * Turns a parsed RTF document into a QTextDocument. Paragraph and run settings are first
 * translated into Qt block and character formats, then a single cursor writes the paragraphs in
 * order into the target, whose earlier content is dropped. Bytes that do not parse as RTF are
 * decoded and set as plain text instead.
 */
#include "info/RtfDocument.h"

#include "text/AnsiText.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace sorvane::info {

namespace {

// Twips at the screen's 96 dots per inch: 15 twips to the pixel.
qreal pixels(int twips)
{
    return twips / 15.0;
}

Qt::Alignment alignment(rtf::Align align)
{
    switch (align) {
    case rtf::Align::Center:
        return Qt::AlignHCenter;
    case rtf::Align::Right:
        return Qt::AlignRight;
    case rtf::Align::Justify:
        return Qt::AlignJustify;
    case rtf::Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

QTextBlockFormat blockFormat(const rtf::ParaFormat &para)
{
    QTextBlockFormat format;
    format.setAlignment(alignment(para.align));
    format.setLeftMargin(pixels(para.leftTwips));
    format.setRightMargin(pixels(para.rightTwips));
    // Negative for a hanging indent: with 720 twips at the left and -360 here, the first line
    // starts at 48 - 24 = 24 pixels.
    format.setTextIndent(pixels(para.firstLineTwips));
    format.setTopMargin(pixels(para.spaceBeforeTwips));
    format.setBottomMargin(pixels(para.spaceAfterTwips));
    // A hanging indent has an implicit tab stop at the left indent, where the text after a
    // bullet or a number lines up; the layout counts tab stops from the first line's start.
    if (para.firstLineTwips < 0 && para.leftTwips > 0)
        format.setTabPositions({QTextOption::Tab(pixels(-para.firstLineTwips), QTextOption::LeftTab)});
    return format;
}

QTextCharFormat charFormat(const rtf::CharFormat &chars)
{
    QTextCharFormat format;
    format.setFontWeight(chars.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(chars.italic);
    format.setFontUnderline(chars.underline);
    format.setFontStrikeOut(chars.strike);
    format.setFontPointSize(chars.halfPoints / 2.0);
    if (!chars.family.isEmpty())
        format.setFontFamilies({chars.family});
    // Left unset when the run names no colour, so the text follows the palette of the widget
    // showing it.
    if (chars.foreground)
        format.setForeground(QColor::fromRgb(QRgb(*chars.foreground)));
    if (chars.background)
        format.setBackground(QColor::fromRgb(QRgb(*chars.background)));
    return format;
}

} // namespace

void buildDocument(const rtf::Document &source, QTextDocument *target, const std::atomic<bool> *stop)
{
    target->clear();
    QTextCursor cursor(target);
    cursor.beginEditBlock();
    bool first = true;
    qsizetype count = 0;
    for (const rtf::Paragraph &paragraph : source.paragraphs) {
        // The flag is looked at before every 256th paragraph; a stop seen at the first look leaves
        // 255 in the target. Leaving by break still reaches endEditBlock, which must match
        // beginEditBlock.
        if (stop && ++count % 256 == 0 && stop->load())
            break;
        const QTextBlockFormat block = blockFormat(paragraph.format);
        // A paragraph without runs has no first format to take. Otherwise the first run's format
        // also dresses the label.
        const QTextCharFormat blockChars =
            paragraph.runs.isEmpty() ? QTextCharFormat() : charFormat(paragraph.runs.first().format);
        // A cleared document still holds one empty block: the first paragraph takes it over, as
        // inserting another would leave a blank line on top.
        if (first) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(blockChars);
            first = false;
        } else {
            cursor.insertBlock(block, blockChars);
        }
        if (!paragraph.label.isEmpty())
            cursor.insertText(paragraph.label, blockChars);
        for (const rtf::Run &run : paragraph.runs)
            cursor.insertText(run.text, charFormat(run.format));
    }
    cursor.endEditBlock();
}

bool loadRichOrPlain(const QByteArray &bytes, QTextDocument *target)
{
    if (const std::optional<rtf::Document> document = rtf::read(bytes)) {
        buildDocument(*document, target);
        return true;
    }
    // Replaces whatever the target held; false tells the caller that the formatting was not read.
    target->setPlainText(text::decode(bytes).text);
    return false;
}

} // namespace sorvane::info
