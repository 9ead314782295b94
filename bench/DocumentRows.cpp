/*
 * Times how fast PDF, docx and odt files give up their text, against a minimal reading of the same
 * file. documentRows writes generated text as a document, has readDocument and bareCallMs read it
 * in turn, and prints the medians with their ratio. The same file is then opened by the program in
 * a child process, which supplies the stall figure. PDF files are assembled byte by byte in
 * pdfOfText, while the other kinds come from documentBytes.
 */
#include "MainControls.h"
#include "app/MainWindow.h"
#include "book/BookKeeper.h"
#include "book/DocumentRecord.h"
#include "book/RecordStore.h"
#include "capture/CaptureWindow.h"
#include "cutting/BlockCounter.h"
#include "cutting/SourceCut.h"
#include "documents/DocumentReader.h"
#include "documents/DocumentWriter.h"
#include "documents/ZipArchive.h"
#include "info/HelpWindow.h"
#include "journal/JournalFormat.h"
#include "journal/SessionJournal.h"
#include "platform/Paths.h"
#include "platform/ScriptedServices.h"
#include "text/AnsiText.h"
#include "text/TextEditors.h"
#include "text/TextFile.h"
#include "translation/Translator.h"
#include "widgets/StatusPanels.h"
#include "workspace/Workspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>

#include <poppler-qt6.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

#include "Bench.h"

using sorvane::testsupport::ui;

namespace bench {

// ---- Documents of other kinds: time to text against the bare library call ---------------------

// A PDF of the text, 60 lines of at most 80 characters a page, in the standard Helvetica.
QByteArray pdfOfText(const QString &text)
{
    QStringList lines;
    for (const QString &paragraph : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        QString line;
        for (const QString &word : paragraph.split(QLatin1Char(' '))) {
            if (line.size() + word.size() > 80) {
                lines << line;
                line.clear();
            }
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
        // The empty line sets paragraphs apart and counts towards the page's 60.
        lines << line << QString();
    }
    // An object's number is its index plus one: catalog 1, page tree 2, font 3. The references
    // written below rely on this order. The page tree stays empty until the pages are known.
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>", QByteArray(),
                              "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"};
    QByteArray kids;
    // 130 lines make three pages, of 60, 60 and 10 lines.
    for (qsizetype first = 0; first < lines.size(); first += 60) {
        // Lines are 12 points apart from y = 800 down, so the sixtieth sits at 800 - 59 × 12 = 92,
        // still on the 842 point page.
        QByteArray content = "BT /F1 9 Tf 12 TL 40 800 Td\n";
        for (qsizetype i = first; i < qMin(lines.size(), first + 60); ++i) {
            // Must agree with the font's WinAnsiEncoding, or the accented letters would be read
            // back as others.
            QByteArray latin = sorvane::text::encode(lines.at(i), sorvane::text::Encoding::Windows1252);
            // The backslash goes first; later, it would double those put before the parentheses.
            latin.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
            content += "(" + latin + ") Tj T*\n";
        }
        content += "ET";
        // Each page takes two numbers, its own and the next for its content: 4 and 5, then 6 and
        // 7.
        const qsizetype page = objects.size() + 1;
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> "
                   "/Contents " + QByteArray::number(page + 1) + " 0 R >>"
                << "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream";
        kids += QByteArray::number(page) + " 0 R ";
    }
    // Three pages make 9 objects, and (9 - 3) / 2 = 3. The three fixed objects must stay the only
    // ones that are not page pairs.
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number((objects.size() - 3) / 2) + " >>";
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Taken before the object is written, as the cross-reference table points to its first
        // byte. The first is 9, the length of the header line.
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // One more entry than there are objects, for the free entry 0. Entries are 20 bytes long, the
    // space before the newline included, because readers find them by position.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// The bare call: the library alone on the same file as ours, its text thrown away (read, unzip and
// parse; the PDF library's page text).
double bareCallMs(const QString &kind, const QString &path)
{
    QElapsedTimer clock;
    clock.start();
    QFile file(path);
    // A file that cannot be opened gives no bytes, hence no characters and the message below, but
    // a time is still returned.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    qsizetype characters = 0;
    if (kind == QStringLiteral("pdf")) {
        const std::unique_ptr<Poppler::Document> doc = Poppler::Document::loadFromData(bytes);
        // doc is null when the bytes cannot be loaded, and the loop is then skipped. The empty
        // rectangle asks for the whole page's text.
        for (int i = 0; doc && i < doc->numPages(); ++i)
            characters += doc->page(i)->text(QRectF()).size();
    } else {
        // The unzipping is done by the program's own ZipArchive, so its cost is part of the bare
        // figure.
        sorvane::documents::ZipArchive zip(bytes);
        const std::optional<QByteArray> xml =
            zip.read(kind == QStringLiteral("docx") ? QStringLiteral("word/document.xml") : QStringLiteral("content.xml"));
        // A missing part is parsed as empty input, which ends the loop with an error and no
        // characters.
        QXmlStreamReader reader(xml.value_or(QByteArray()));
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::Characters)
                characters += reader.text().size();
        }
    }
    if (characters == 0)
        std::fprintf(stderr, "%s: the bare call read no text\n", qPrintable(kind));
    return msSince(clock);
}

void documentRows(const QString &kind)
{
    QTemporaryDir dir;
    std::printf("\n%s: time to text through our reader against the bare library call, and the window's longest "
                "stall while the program opens it\n",
                qPrintable(kind));
    std::printf("%-7s %10s %10s %6s %12s\n", "text", "bare (ms)", "ours (ms)", "ratio", "stall open");
    for (const auto &[label, size] : QList<QPair<QString, qsizetype>>{{QStringLiteral("1 MB"), 1000 * 1000},
                                                                      {QStringLiteral("10 MB"), 10 * 1000 * 1000}}) {
        const QString text = frenchText(size);
        QString reason;
        const std::optional<QByteArray> bytes =
            kind == QStringLiteral("pdf")
                ? std::optional<QByteArray>(pdfOfText(text))
                : sorvane::documents::documentBytes(text, kind == QStringLiteral("docx") ? sorvane::documents::Kind::Docx
                                                                                      : sorvane::documents::Kind::Odt,
                                                    &reason);
        // kind is also the file's extension. Both sizes use the same path, the second replacing
        // the first.
        const QString path = dir.filePath(QStringLiteral("document.") + kind);
        QFile file(path);
        // A document that could not be built or written whole ends the table here, without the
        // remaining rows.
        if (!bytes || !file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size())
            return;
        // Closed before the timing, so that buffered bytes are in the file when it is opened again
        // by its path.
        file.close();
        // Five turns on the same file, the bare call and ours alternating and taking turns to go
        // first, each figure the median: on a shared machine one run of each drifts by half, and
        // the one that runs second finds the heap the first left.
        std::vector<double> bares;
        std::vector<double> ourTimes;
        const auto ourCallMs = [&] {
            QElapsedTimer clock;
            clock.start();
            // A failed read is reported on stderr, but its time still enters the median.
            if (!sorvane::documents::readDocument(path, &reason))
                std::fprintf(stderr, "%s: %s\n", qPrintable(kind), qPrintable(reason));
            return msSince(clock);
        };
        // Turns 0, 2 and 4 begin with the bare call, 1 and 3 with ours; the median is the third of
        // the five sorted times.
        for (int turn = 0; turn < 5; ++turn) {
            if (turn % 2 == 0) {
                bares.push_back(bareCallMs(kind, path));
                ourTimes.push_back(ourCallMs());
            } else {
                ourTimes.push_back(ourCallMs());
                bares.push_back(bareCallMs(kind, path));
            }
        }
        const double bare = median(bares);
        const double ours = median(ourTimes);
        // Started after the timed turns, so the child does not compete with them. The stall stays
        // at -1 if the child does not print its four figures.
        const OpenFigures open = runOpenChild(QStringLiteral("program"), path);
        // A ratio above 1 means our reader is the slower: 150 ms against 100 gives 1.50.
        std::printf("%-7s %10.1f %10.1f %6.2f %12.1f\n", qPrintable(label), bare, ours, ours / bare, open.stallMs);
        std::fflush(stdout);
    }
}

} // namespace bench
