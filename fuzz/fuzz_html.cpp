// The HTML and Markdown readers, through Qt's own parsers. Any bytes are read or refused
// without a crash. And a page written here, paragraphs with inline markup and comments between
// words, reads back as its paragraphs (blanks folded as a page folds them); so does Markdown
// written here, its paragraphs' lines broken softly or hard, with footnotes referred to in them
// and defined on lines of their own, set in where they go on.
#include "DocumentFuzz.h"
#include "FuzzCheck.h"

#include "documents/DocumentReader.h"

#include <QGuiApplication>

using namespace sorvane;

// Starts one Qt application for the process, then runs each input down one of two paths picked by
// its own bytes. Two of the three draws pass the remaining bytes raw to a reader; the third builds
// a page and its expected text side by side, then compares what is read back.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // QGuiApplication keeps references to argc and argv, so they must outlive this call.
    static int argc = 3;
    static char arg0[] = "fuzz_html", arg1[] = "-platform", arg2[] = "offscreen";
    static char *argv[] = {arg0, arg1, arg2, nullptr};
    new QGuiApplication(argc, argv);
    return 0;
}

namespace {

// Words of letters, a sentence's capital first.
QStringList wordsFrom(FuzzedDataProvider &in, int most)
{
    QStringList words;
    const int count = in.ConsumeIntegralInRange(1, most);
    for (int w = 0; w < count; ++w) {
        QString word;
        const int letters = in.ConsumeIntegralInRange(1, 8);
        for (int l = 0; l < letters; ++l)
            word += QChar(u'a' + in.ConsumeIntegralInRange(0, 25));
        if (w == 0)
            word[0] = word[0].toUpper();
        words.append(word);
    }
    return words;
}

void markdownReadsBack(FuzzedDataProvider &in)
{
    QByteArray markdown;
    QStringList paragraphs;
    QStringList notes;
    const int count = in.ConsumeIntegralInRange(1, 8);
    for (int p = 0; p < count; ++p) {
        const QStringList words = wordsFrom(in, 12);
        QString paragraph;
        for (qsizetype w = 0; w < words.size(); ++w) {
            paragraph += (w > 0 ? QStringLiteral(" ") : QString()) + words.at(w);
            markdown += words.at(w).toUtf8();
            if (in.ConsumeIntegralInRange(0, 5) == 0) {
                const QString label = QString::number(notes.size() + 1);
                paragraph += QLatin1Char('[') + label + QLatin1Char(']');
                markdown += "[^" + label.toUtf8() + "]";
                notes.append(QLatin1Char('[') + label + QStringLiteral("] ") + wordsFrom(in, 6).join(u' '));
            }
            if (w + 1 < words.size()) {
                static const char *const breaks[] = {" ", "\n", "  \n", "\\\n", "\n  "};
                markdown += breaks[in.ConsumeIntegralInRange(0, 4)];
            }
        }
        markdown += ".\n\n";
        paragraphs.append(paragraph + QLatin1Char('.'));
    }
    // The definitions, each on its line, some going on over a line set in or a lazy one.
    for (const QString &note : notes) {
        const qsizetype close = note.indexOf(u']');
        QStringList words = note.mid(close + 2).split(u' ');
        markdown += "[^" + note.mid(1, close - 1).toUtf8() + "]: " + words.takeFirst().toUtf8();
        for (const QString &word : words) {
            static const char *const gaps[] = {" ", "\n    ", "\n"};
            markdown += gaps[in.ConsumeIntegralInRange(0, 2)] + word.toUtf8();
        }
        markdown += "\n";
    }
    QString reason;
    const std::optional<documents::DocumentText> read = documents::readMarkdown(markdown, &reason);
    FUZZ_CHECK(read.has_value());
    FUZZ_CHECK(read->text == fuzz::expectedText(paragraphs, notes));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
    case 1: {
        const bool html = in.ConsumeBool();
        const std::vector<uint8_t> raw = in.ConsumeRemainingBytes<uint8_t>();
        const QByteArray bytes(reinterpret_cast<const char *>(raw.data()), qsizetype(raw.size()));
        QString reason;
        const auto read = html ? documents::readHtml(bytes, &reason) : documents::readMarkdown(bytes, &reason);
        FUZZ_CHECK(read.has_value() || !reason.isEmpty());
        return 0;
    }
    case 2:
        markdownReadsBack(in);
        return 0;
    default:
        break;
    }
    const QStringList paragraphs = fuzz::paragraphsFrom(in);
    QStringList expected;
    QByteArray page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>t</title>"
                      "<style>p { color: red }</style></head><body>";
    for (const QString &p : paragraphs) {
        page += "<p>";
        qsizetype at = 0;
        while (at < p.size()) {
            const qsizetype n = in.ConsumeIntegralInRange<qsizetype>(1, p.size() - at);
            const QByteArray words = fuzz::escaped(p.mid(at, n));
            page += in.ConsumeBool() ? "<b>" + words + "</b>" : words;
            if (in.ConsumeIntegralInRange(0, 3) == 0)
                page += "<!-- commentaire -->";
            at += n;
        }
        page += "</p>\n";
        QString folded;
        for (QChar c : p) {
            if (c == u' ' && folded.endsWith(u' '))
                continue;
            folded += c;
        }
        expected.append(folded);
    }
    page += "</body></html>";
    QString reason;
    const std::optional<documents::DocumentText> read = documents::readHtml(page, &reason);
    FUZZ_CHECK(read.has_value());
    FUZZ_CHECK(read->text == fuzz::expectedText(expected));
    return 0;
}
