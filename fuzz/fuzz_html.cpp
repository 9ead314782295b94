// The HTML and Markdown readers, through Qt's own parsers. Any bytes are read or refused
// without a crash. And a page written here, paragraphs with inline markup and comments between
// words, reads back as its paragraphs (blanks folded as a page folds them).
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0:
    case 1: {
        const bool html = in.ConsumeBool();
        const std::vector<uint8_t> raw = in.ConsumeRemainingBytes<uint8_t>();
        const QByteArray bytes(reinterpret_cast<const char *>(raw.data()), qsizetype(raw.size()));
        QString reason;
        const auto read = html ? documents::readHtml(bytes, &reason) : documents::readMarkdown(bytes, &reason);
        // A refusal must come with a reason.
        FUZZ_CHECK(read.has_value() || !reason.isEmpty());
        return 0;
    }
    default:
        break;
    }
    const QStringList paragraphs = fuzz::paragraphsFrom(in);
    QStringList expected;
    // The title and the style rule must not show up in the text read back.
    QByteArray page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>t</title>"
                      "<style>p { color: red }</style></head><body>";
    for (const QString &p : paragraphs) {
        page += "<p>";
        qsizetype at = 0;
        while (at < p.size()) {
            // At least one character is taken each time, so the loop ends; a cut may fall inside a
            // word or a run of blanks.
            const qsizetype n = in.ConsumeIntegralInRange<qsizetype>(1, p.size() - at);
            const QByteArray words = fuzz::escaped(p.mid(at, n));
            page += in.ConsumeBool() ? "<b>" + words + "</b>" : words;
            if (in.ConsumeIntegralInRange(0, 3) == 0)
                page += "<!-- commentaire -->";
            at += n;
        }
        page += "</p>\n";
        QString folded;
        // Folding works on the whole paragraph, so blanks split by a tag or comment still count as
        // one run: "a", three spaces, "b" becomes "a b".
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
