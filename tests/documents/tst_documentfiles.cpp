// Documents of every kind, made by other programs, read as paragraphs; hostile and damaged
// ones refused with a French reason.
#include "documents/DocumentReader.h"
#include "documents/DocumentWriter.h"
#include "documents/PdfLayout.h"
#include "app/StatusCounts.h"
#include "documents/ZipArchive.h"
#include "platform/ScriptedServices.h"
#include "workspace/Workspace.h"

#include "MainControls.h"
#include "MainFixture.h"

#include <QClipboard>
#include <QGuiApplication>

#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

namespace documents = sorvane::documents;
using sorvane::testsupport::ui;
using documents::Kind;

// The test tables carry a Kind through QVariant, which needs it known as a metatype. The macro has
// to stand outside every namespace and before the first addColumn<Kind>() or QFETCH(Kind, ...)
// that uses it.
Q_DECLARE_METATYPE(documents::Kind)

namespace {

// The build defines the macro as the fixtures' folder. It must expand to a string literal, since
// QStringLiteral takes nothing else, and it needs no closing slash: the places that use it add one
// before the file's name.
const QString kFixtures = QStringLiteral(SORVANE_DOCUMENT_FIXTURES);

// Takes a full path, so the saving tests can read back what they wrote in their temporary folder.
// A file that cannot be opened gives an empty array, not an error, so a wrong path shows up later
// as a failed read or comparison.
QByteArray fixtureAt(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// The same by name within the fixtures' folder. A missing fixture also comes back empty, which is
// why the tests fed from it first check that their bytes are not empty: a refusal test could
// otherwise be handed no document at all.
QByteArray fixture(const QString &name)
{
    QFile file(kFixtures + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Written by its code, since in a literal it would look like an ordinary blank. The expected texts
// write it as %1, and one arg() call fills every %1, so "prix%1: 10%1€" gets both of its no-break
// spaces at once.
const QChar kNbsp(0x00A0);

// What the word processors' documents hold, as the reader must give it.
QString officeText()
{
    // Thirteen paragraphs and the line "Notes": twelve up to "B2", then the note. The tab and the
    // two blanks in "deux  espaces" are kept here, while webText() has both folded into one blank.
    return QStringLiteral("Titre du chapitre\n\n"
                          "Première ligne suite, prix%1: 10%1€.\n\n"
                          "Un\ttab et une note[1].\n\n"
                          "Gardé et visible, deux  espaces.\n\n"
                          "• pomme\n\n• poire\n\n1. un\n\n2. deux\n\n"
                          "A1\n\nB1\n\nA2\n\nB2\n\n"
                          "Notes\n\n[1] Texte de la note.")
        .arg(kNbsp);
}

// The word processor's document (office-source.fodt, made by make-office-fixtures.py) as each of
// its kinds keeps it. Where a kind cannot keep a thing, the difference is the kind's own.
struct OfficeText
{
    // The defaults describe what ODT, DOCX and RTF give, so those rows pass an empty OfficeText.
    // The rows of the other kinds change just the fields in which their kind differs.
    QString tab = QStringLiteral("\t");          // the web page's tab is a blank, folded
    QString noBreak = QString(QChar(0x00A0));    // a PDF's library reads it as a word's gap
    bool labels = true;                          // the book's exporter writes its lists' items bare
    bool cellsApart = true;                      // a PDF sets a row's cells on one line, a tab apart
    QString softHyphen = QString(QChar(0x00AD)); // a PDF has the hyphen it set at a line's end
};

// Gives one list entry for each paragraph, the heading "Notes" included. With the defaults that is
// 10 entries, 4 table cells and 3 closing entries, 17 in all. The summary panel says 16 because
// the heading of the notes is not counted as a paragraph.
QStringList officeParagraphs(const OfficeText &kind)
{
    // Without labels the prefix is an empty string, so an item reads "Arles" instead of "• Arles".
    // The numbers below follow the same rule, which lets one list serve both forms.
    const QString bullet = kind.labels ? QStringLiteral("\u2022 ") : QString();
    const auto number = [&](int n) { return kind.labels ? QStringLiteral("%1. ").arg(n) : QString(); };
    QStringList paragraphs{
        QStringLiteral("Carnet de route"),
        QStringLiteral(
            "Nous sommes partis de Lyon à l'aube, c'est-à-dire vers cinq heures. Le ciel était clair") +
            kind.noBreak + QLatin1Char('!'),
        QStringLiteral("Première ligne du poème et la seconde, sur la même strophe."),
        QStringLiteral("Départ") + kind.noBreak + QLatin1Char(':') + kind.tab +
            QStringLiteral("sept heures trente."),
        QStringLiteral("Le mistral souffle fort[1] en hiver."),
        QStringLiteral("Les étapes"),
        bullet + QStringLiteral("Avignon et son pont"),
        bullet + QStringLiteral("Arles"),
        number(1) + QStringLiteral("Première journée"),
        number(2) + QStringLiteral("Deuxième journée")};
    // The table is walked row by row. Cells apart give four entries, "Ville", "Nuits", "Arles",
    // "deux"; otherwise each row is a single entry such as "Ville\tNuits", and the whole list is
    // 15 entries long instead of 17.
    for (const auto &[left, right] : {std::pair{"Ville", "Nuits"}, std::pair{"Arles", "deux"}}) {
        if (kind.cellsApart)
            paragraphs << QString::fromUtf8(left) << QString::fromUtf8(right);
        else
            paragraphs << QString::fromUtf8(left) + QLatin1Char('\t') + QString::fromUtf8(right);
    }
    // The long word is split around the soft hyphen so that a kind may keep or lose it: with the
    // field cleared the two halves meet as "extraordinairement". "Notes" stands as its own entry
    // because the callers join all entries with the same blank line.
    return paragraphs +
           QStringList{QStringLiteral(
                           "La route suit le fleuve pendant des heures et chacun admire un paysage extra") +
                           kind.softHyphen + QStringLiteral("ordinairement tranquille sous le soleil."),
                       QStringLiteral("Notes"),
                       QStringLiteral("[1] Vent du nord qui descend la vallée du Rhône.")};
}

// Stops after the table because the sample page has no section of notes; the EPUB row adds one
// itself. Its twelve paragraphs are the "12 paragraphes" that the summary of sample.html must
// show.
QString webText()
{
    return QStringLiteral("Titre du chapitre\n\n"
                          "Première ligne suite, prix%1: 10%1€.\n\n"
                          "Un tab et une note[1].\n\n"
                          "Gardé et visible, deux espaces.\n\n"
                          "• pomme\n\n• poire\n\n1. un\n\n2. deux\n\n"
                          "A1\n\nB1\n\nA2\n\nB2")
        .arg(kNbsp);
}

// A zip of the given members, for the hostile documents only: the fixtures come from elsewhere.
QByteArray zipOf(const QList<documents::ZipMember> &members)
{
    // The reason is dropped on purpose of brevity: a zip that cannot be written becomes an empty
    // array, which the tests then report as a failed check on their bytes or a failed read.
    QString reason;
    return documents::writeZip(members, &reason).value_or(QByteArray());
}

// The argument is the whole of word/document.xml, its root element included, and not just what
// stands inside the body. Tests can therefore pass XML that is no Word document at all, such as
// 300 nested "a" elements, and still have a package recognised by its two members.
QByteArray docxWithBody(const QByteArray &documentXml)
{
    return zipOf({{QStringLiteral("[Content_Types].xml"), "<Types/>", false},
                  {QStringLiteral("word/document.xml"), documentXml, false}});
}

// An XHTML page whose body is the markup given: a web page, or a book's chapter.
QByteArray pageOf(const QByteArray &body)
{
    // Web page and book chapter are built from the same markup, so a difference between the two
    // results comes from the readers and not from the input. The epub prefix is declared here
    // because the bodies use epub:type, and XML does not allow a prefix that is not declared.
    return "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\">"
           "<head><title>t</title></head><body>" +
           body + "</body></html>";
}

// A book of one chapter whose body is the markup given.
QByteArray bookOf(const QByteArray &body)
{
    // The members form a chain that must stay in step: container.xml names OEBPS/content.opf, its
    // manifest gives the id c1 to chapter.xhtml, relative to the OPF's own folder, and the spine
    // calls c1. Renaming one link without the next leaves the book without its chapter. The
    // mimetype stands first, as the EPUB format asks.
    return zipOf(
        {{QStringLiteral("mimetype"), "application/epub+zip", true},
         {QStringLiteral("META-INF/container.xml"),
          "<container xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\" version=\"1.0\"><rootfiles>"
          "<rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>"
          "</rootfiles></container>",
          false},
         {QStringLiteral("OEBPS/content.opf"),
          "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\"><manifest>"
          "<item id=\"c1\" href=\"chapter.xhtml\" media-type=\"application/xhtml+xml\"/></manifest>"
          "<spine><itemref idref=\"c1\"/></spine></package>",
          false},
         {QStringLiteral("OEBPS/chapter.xhtml"), pageOf(body), false}});
}

} // namespace

// Qt Test runs the private slots in turn. A slot whose name ends in _data fills the table for the
// slot of the same name without the ending, which then runs once for each row. The class has no
// fields: tests that need the main window make their own fixture, so no test depends on what
// another left.
class TestDocumentFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsEachKind_data();
    void readsEachKind();
    void readsEachCase_data();
    void readsEachCase();
    void kindComesFromTheContent_data();
    void kindComesFromTheContent();
    void refusesBadInput_data();
    void refusesBadInput();
    void entitiesAreNeverExpanded();
    void deepWebPagesAndBooks_data();
    void deepWebPagesAndBooks();
    void notesMarkedAlikeInPagesAndBooks_data();
    void notesMarkedAlikeInPagesAndBooks();
    void pdfLinesBecomeParagraphs_data();
    void pdfLinesBecomeParagraphs();
    void wordProcessorRtf_data();
    void wordProcessorRtf();
    void markdownBreaksAndNotes_data();
    void markdownBreaksAndNotes();
    void wordProcessorFilesOpen_data();
    void wordProcessorFilesOpen();
    void opensInTheSourceEditor_data();
    void opensInTheSourceEditor();
    void refusalLeavesTheEditors();
    void pdfPagesAreTold();
    void loadProgressShowsInTheLinePanel();
    void savedKindsReadBack_data();
    void savedKindsReadBack();
    void savedArchivesFollowTheirRules();
    void savesThroughTheDialog_data();
    void savesThroughTheDialog();
    void bareNameTakesTheFilterKind_data();
    void bareNameTakesTheFilterKind();
};

void TestDocumentFiles::readsEachKind_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("expected");
    // Only the PDF has pages to count; the other kinds must report 0.
    QTest::addColumn<int>("pages");

    // ODT and DOCX share one expected text, so the two readers must agree to the character,
    // including how they write list labels, table cells and note marks.
    QTest::newRow("nominal: ODT") << QStringLiteral("sample.odt") << Kind::Odt << officeText() << 0;
    QTest::newRow("nominal: DOCX") << QStringLiteral("sample.docx") << Kind::Docx << officeText() << 0;
    // The chapter's text is the web page's, with the tab and double blanks folded, and the note
    // follows under its own heading. That makes 13 paragraphs, one more than the page alone.
    QTest::newRow("nominal: EPUB, chapters in spine order, its footnote under Notes")
        << QStringLiteral("sample.epub") << Kind::Epub << webText() + QStringLiteral("\n\nNotes\n\n[1] Texte de la note.")
        << 0;
    QTest::newRow("nominal: HTML") << QStringLiteral("sample.html") << Kind::Html << webText() << 0;
    QTest::newRow("nominal: Markdown")
        << QStringLiteral("sample.md") << Kind::Markdown
        << QStringLiteral("Titre du chapitre\n\n"
                          "Première ligne suite, prix%1: 10%1€.\n\n"
                          "Un\ttab et une note.\n\n"
                          "Gardé et visible, deux espaces.\n\n"
                          "• pomme\n\n• poire\n\n1. un\n\n2. deux\n\n"
                          "A1\n\nB1\n\nA2\n\nB2")
               .arg(kNbsp)
        << 0;
    QTest::newRow("nominal: RTF, hidden text left out")
        << QStringLiteral("sample.rtf") << Kind::Rtf
        << QStringLiteral("Titre du chapitre\n\nPremière ligne suite, prix%1: 10%1€.\n\nUn\ttab et une note.").arg(kNbsp)
        << 0;
    // Three pages are enough for a repeated head to be recognised and dropped; the two-page case
    // in pdfLinesBecomeParagraphs_data() shows that two are not. The text has four paragraphs on
    // three pages, so the two counts cannot be mistaken for each other.
    QTest::newRow("nominal: PDF, running heads and page numbers left out, hyphen joined")
        << QStringLiteral("sample.pdf") << Kind::Pdf
        << QStringLiteral("Le premier paragraphe commence ici et continue sur une deuxieme ligne de traduction "
                          "avant de finir.\n\n"
                          "Un second paragraphe, seul sur sa ligne.\n\n"
                          "Page deux, un paragraphe qui va sur deux lignes.\n\n"
                          "Page trois et fin du texte.")
        << 3;
}

void TestDocumentFiles::readsEachKind()
{
    QFETCH(QString, file);
    QFETCH(Kind, kind);
    QFETCH(QString, expected);
    QFETCH(int, pages);
    QString reason;
    const std::optional<documents::DocumentText> read =
        documents::readDocument(kFixtures + QLatin1Char('/') + file, &reason);
    // Has to precede every use of read: on failure the macro returns from the test, so the lines
    // below never look into an empty optional. The reader's own reason becomes the failure
    // message.
    QVERIFY2(read, qPrintable(reason));
    QCOMPARE(read->kind, kind);
    QCOMPARE(read->text, expected);
    QCOMPARE(read->pages, pages);
    // Every paragraph but the line that heads the notes.
    const int notes = expected.contains(QStringLiteral("\n\nNotes\n\n")) ? 1 : 0;
    // Counted from the expected text by its blank lines. The ODT's text has 13 of them, hence 14
    // blocks, less the heading "Notes": 13 paragraphs. The PDF's has 3 and no notes, so 4.
    QCOMPARE(read->paragraphs, int(expected.count(QStringLiteral("\n\n")) + 1 - notes));
}

// Each fixture here isolates one feature of a kind, so only the text is compared. Kind and counts
// are left to readsEachKind().
void TestDocumentFiles::readsEachCase_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");

    QTest::newRow("DOCX: running header and footer are no body text")
        << QStringLiteral("header.docx") << QStringLiteral("Le corps du texte.");
    // The paragraph holding the anchor is finished before the box is read, so its sentence is not
    // cut in two. Word files may keep a box twice, as a drawing and as a fallback for older
    // programs; reading both would repeat "Dans la zone.".
    QTest::newRow("DOCX: a text box read after the paragraph that anchors it, its fallback copy not again")
        << QStringLiteral("textbox.docx")
        << QStringLiteral("Avant la zone.\n\nLe paragraphe qui la porte continue.\n\nDans la zone.\n\n"
                          "Sa seconde ligne.\n\nAprès la zone.");
    // Shows that the counters are kept for each level: after "1." the sub-level gives "a)", and
    // the next item of the first level goes on to "2." instead of starting again. A paragraph may
    // also have its style's number taken away, as "sans numéro" does.
    QTest::newRow("DOCX: numbers and bullets from paragraph styles, through the style based on")
        << QStringLiteral("stylenumbers.docx")
        << QStringLiteral("1. premier\n\na) sous-point\n\n2. second\n\n– tiret\n\nsans numéro\n\ntexte");
    // A label can be built from several levels: the third one shows "1.2." before its own "a)".
    // Once the first level moves on to 2, the level below starts again, so the last item is 2.1
    // and not 2.3.
    QTest::newRow("ODT: numbers showing the levels above")
        << QStringLiteral("levels.odt")
        << QStringLiteral("1. Un\n\n1.1. Un point un\n\n1.2. Un point deux\n\n1.2.a) Plus bas\n\n2. Deux\n\n"
                          "2.1. Deux point un");
    QTest::newRow("HTML: elements hidden by their style or the hidden attribute left out")
        << QStringLiteral("hidden.html") << QStringLiteral("Visible et lu.\n\nFin visible.");
    // Only the first reference carries a note's marking and gets brackets; the second stays the
    // bare digit it displays, "autre2". The notes keep the labels they show, "1.", "1." and "*",
    // with no new numbering.
    QTest::newRow(
        "HTML: footnotes of every marking at the end, under Notes; a link marked as a note's reads [1]")
        << QStringLiteral("notes.html")
        << QStringLiteral(
               "Un appel[1] et un autre2.\n\nLa suite du texte.\n\nNotes\n\n1. La première note.\n\n"
               "1. La seconde note.\n\n* Une note de livre.");
    QTest::newRow("PDF: paragraphs marked only by the indent of their first line")
        << QStringLiteral("indent.pdf")
        << QStringLiteral("Le premier paragraphe commence par un retrait et continue sur la ligne suivante.\n\n"
                          "Le second paragraphe a aussi son retrait.\n\nUn troisieme commence ici et finit sans retrait.");
}

void TestDocumentFiles::readsEachCase()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    QString reason;
    const std::optional<documents::DocumentText> read =
        documents::readDocument(kFixtures + QLatin1Char('/') + file, &reason);
    QVERIFY2(read, qPrintable(reason));
    QCOMPARE(read->text, expected);
}

// The names are chosen to contradict the bytes, so a row passes only if the content decides.
void TestDocumentFiles::kindComesFromTheContent_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Kind>("kind");
    QTest::newRow("a DOCX named .txt") << fixture(QStringLiteral("sample.docx")) << QStringLiteral("a.txt") << Kind::Docx;
    QTest::newRow("an ODT without extension") << fixture(QStringLiteral("sample.odt")) << QStringLiteral("a") << Kind::Odt;
    QTest::newRow("an EPUB named .zip") << fixture(QStringLiteral("sample.epub")) << QStringLiteral("a.zip") << Kind::Epub;
    QTest::newRow("a PDF named .docx") << fixture(QStringLiteral("sample.pdf")) << QStringLiteral("a.docx") << Kind::Pdf;
    QTest::newRow("RTF named .txt") << fixture(QStringLiteral("sample.rtf")) << QStringLiteral("a.txt") << Kind::Rtf;
    QTest::newRow("HTML named .txt") << fixture(QStringLiteral("sample.html")) << QStringLiteral("a.txt") << Kind::Html;
    // Markdown is the exception: its bytes look like any plain text, so the extension settles it.
    // savedKindsReadBack() shows the other side, where Markdown under a name without extension is
    // detected as Text.
    QTest::newRow("Markdown by its name") << fixture(QStringLiteral("sample.md")) << QStringLiteral("a.md") << Kind::Markdown;
    // The tags stand in the middle of a sentence. Looking for "<html>" or "<body>" anywhere in the
    // bytes would wrongly turn this text into a web page.
    QTest::newRow("a text that speaks of tags stays a text")
        << QByteArray("Mettez <body> puis <html> dans la page.") << QStringLiteral("a.txt") << Kind::Text;
    QTest::newRow("a text named .pdf stays a text") << QByteArray("Bonjour.") << QStringLiteral("a.pdf") << Kind::Text;
    // Being a zip is not enough: without the members that mark an ODT, a DOCX or an EPUB, the
    // answer falls back to Text.
    QTest::newRow("a zip of something else") << zipOf({{QStringLiteral("a.txt"), "x", false}}) << QStringLiteral("a.txt")
                                              << Kind::Text;
}

void TestDocumentFiles::kindComesFromTheContent()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(Kind, kind);
    // Tells a missing fixture from a wrong detection, since both would otherwise fail on the line
    // below.
    QVERIFY(!bytes.isEmpty());
    QCOMPARE(documents::detectKind(bytes, name), kind);
}

void TestDocumentFiles::refusesBadInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Kind>("kind");
    // Holds the start of the reason, not all of it. Several rows stop where the message goes on
    // with a detail that the test does not fix.
    QTest::addColumn<QString>("reason");

    QTest::newRow("robustness: zip bomb")
        << fixture(QStringLiteral("bomb.docx")) << Kind::Docx << QStringLiteral("Son contenu décompressé dépasse 256 Mio.");
    // The tags are balanced, so the XML is well formed and its depth is the one thing to refuse:
    // 300 levels against a limit of 256.
    QTest::newRow("robustness: XML nested 300 deep")
        << docxWithBody(QByteArray("<a>").repeated(300) + QByteArray("</a>").repeated(300)) << Kind::Docx
        << QStringLiteral("Ses éléments XML sont imbriqués sur plus de 256 niveaux.");
    const QByteArray docx = fixture(QStringLiteral("sample.docx"));
    // A zip keeps its directory at its end, so half a file has lost it although the first members
    // are still whole. The next row cuts just 40 bytes, which already reaches into that end.
    QTest::newRow("robustness: truncated DOCX") << docx.first(docx.size() / 2) << Kind::Docx
                                                << QStringLiteral("Le fichier est endommagé ou tronqué");
    const QByteArray odt = fixture(QStringLiteral("sample.odt"));
    QTest::newRow("robustness: truncated ODT") << odt.first(odt.size() - 40) << Kind::Odt
                                               << QStringLiteral("Le fichier est endommagé ou tronqué");
    // The archive itself is sound here, which separates a missing member from a damaged zip: the
    // reason must name the member that was looked for.
    QTest::newRow("robustness: DOCX without its document")
        << zipOf({{QStringLiteral("[Content_Types].xml"), "<Types/>", false}}) << Kind::Docx
        << QStringLiteral("Le fichier est endommagé ou tronqué (l'élément « word/document.xml » manque).");
    // The expected reason ends inside an open parenthesis, because what follows it describes the
    // XML error and may change with the parser.
    QTest::newRow("robustness: XML cut in the middle")
        << docxWithBody("<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p>")
        << Kind::Docx << QStringLiteral("Le fichier est endommagé ou tronqué (XML illisible");
    QTest::newRow("robustness: PDF with a password")
        << fixture(QStringLiteral("locked.pdf")) << Kind::Pdf << QStringLiteral("Le PDF est protégé par un mot de passe");
    QTest::newRow("robustness: scanned PDF") << fixture(QStringLiteral("scan.pdf")) << Kind::Pdf
                                             << QStringLiteral("Le PDF ne contient pas de texte");
    const QByteArray pdf = fixture(QStringLiteral("sample.pdf"));
    QTest::newRow("robustness: PDF cut after its header") << pdf.first(200) << Kind::Pdf
                                                          << QStringLiteral("Le fichier est endommagé ou tronqué");
}

void TestDocumentFiles::refusesBadInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Kind, kind);
    QFETCH(QString, reason);
    QVERIFY(!bytes.isEmpty());
    QString given;
    // The kind is passed in instead of detected, so a damaged file still reaches the reader meant
    // to refuse it, whatever detectKind() would make of the remains.
    const std::optional<documents::DocumentText> read = documents::readDocumentBytes(bytes, kind, &given);
    // On an unexpected success the message shows the first 200 characters that were read. The
    // conditional keeps it from looking into the optional when it is empty, as it is when the test
    // passes.
    QVERIFY2(!read, qPrintable(read ? read->text.left(200) : QString()));
    QVERIFY2(given.startsWith(reason), qPrintable(given));
}

void TestDocumentFiles::entitiesAreNeverExpanded()
{
    // A thousand million laughs: read at once, and no entity the DTD declares is expanded.
    QByteArray dtd = "<?xml version=\"1.0\"?>\n<!DOCTYPE w:document [\n<!ENTITY a \"ha\">\n";
    // Each entity is ten references to the one before: b is ten times a, c ten times b, and so on
    // through nine steps to j. Expanding j would thus give 10^9 copies of "ha", two thousand
    // million characters from a few hundred bytes of input.
    for (char c = 'b'; c <= 'j'; ++c)
        dtd += QByteArray("<!ENTITY ") + c + " \"" + QByteArray("&").append(char(c - 1)).append(';').repeated(10) + "\">\n";
    // The text is written as the UTF-8 bytes C3 A8 for "è". The letter after them, "s", is no
    // hexadecimal digit, so the escape ends where it should.
    dtd += "]>\n<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
           "<w:p><w:r><w:t>avant &j; apr\xC3\xA8s</w:t></w:r></w:p></w:body></w:document>";
    QString reason;
    const std::optional<documents::DocumentText> read = documents::readDocumentBytes(docxWithBody(dtd), Kind::Docx, &reason);
    QVERIFY2(read, qPrintable(reason));
    // Two blanks in a row: one stood before the reference and one after it, and the reference
    // itself left nothing. The document is still read, not refused, and the text around the entity
    // is intact.
    QCOMPARE(read->text, QStringLiteral("avant  après"));
}

void TestDocumentFiles::deepWebPagesAndBooks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Kind>("kind");
    // Pages nested far deeper than any real one: read or refused, never a crash.
    QTest::newRow("robustness: HTML nested 100,000 deep, refused before Qt parses it")
        << QByteArray("<html><body>") + QByteArray("<div><span>").repeated(50000) + "profond" << Kind::Html;
    // Opens 2,000 elements and closes none, yet must be read. In HTML a new list item ends the one
    // before it and its paragraph, so the real depth stays small. A check that merely counted
    // opening tags would refuse this page at the limit of 256.
    QTest::newRow("nominal: HTML of 1,000 paragraphs and list items never closed")
        << QByteArray("<html><body><ul>") + QByteArray("<li><p>profond").repeated(1000) << Kind::Html;
    QTest::newRow("robustness: Markdown quotes nested 10,000 deep") << QByteArray(">").repeated(10000) + " profond" << Kind::Markdown;
    // The groups are never closed, so the reader meets the word at its deepest point and then the
    // end of the data. Unlike the HTML above, this must be read, not refused.
    QTest::newRow("robustness: RTF groups nested 100,000 deep")
        << QByteArray("{\\rtf1 ") + QByteArray("{").repeated(100000) + "profond" << Kind::Rtf;
}

// The row's name takes part in the test: a refusal is expected exactly when it contains "refused".
// Renaming a row can therefore change what is checked.
void TestDocumentFiles::deepWebPagesAndBooks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Kind, kind);
    QString reason;
    const std::optional<documents::DocumentText> read = documents::readDocumentBytes(bytes, kind, &reason);
    if (read)
        QVERIFY(read->text.contains(QStringLiteral("profond")));
    else
        QVERIFY(!reason.isEmpty());
    // Only the page nested too deep is refused, saying why.
    QCOMPARE(!read, QByteArray(QTest::currentDataTag()).contains("refused"));
    if (!read)
        QCOMPARE(reason, QStringLiteral("Ses éléments HTML sont imbriqués sur plus de 256 niveaux."));
}

void TestDocumentFiles::notesMarkedAlikeInPagesAndBooks_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("page"); // the web page's text
    // An empty cell stands for "same as the page", so a row spells out a second text only where
    // the two kinds are meant to differ.
    QTest::addColumn<QString>("book"); // the book's; empty: the page's

    const QString noted = QStringLiteral("Un appel[1].\n\nNotes\n\n[1] La note.");
    // The link back inside the note supplies the note's own mark: its "1" becomes "[1]", matching
    // the "[1]" made from the reference in the text. The note is then set under Notes, away from
    // the place where its element stood.
    QTest::newRow("nominal: epub:type noteref and footnote, the note's link back its mark")
        << QByteArray("<p>Un appel<a epub:type=\"noteref\" href=\"#n1\">1</a>.</p>"
                      "<aside epub:type=\"footnote\" id=\"n1\"><p><a href=\"#r1\">1</a> La note.</p></aside>")
        << noted << QString();
    QTest::newRow("nominal: role doc-noteref and doc-endnote")
        << QByteArray("<p>Un appel<a role=\"doc-noteref\" href=\"#n1\">1</a>.</p>"
                      "<div role=\"doc-endnote\"><p><a href=\"#r1\">1</a> La note.</p></div>")
        << noted << QString();
    // Here the link back already has its brackets and touches the next word. The result must still
    // be "[1] La note.", neither "[[1]]" nor without a blank, so the brackets and the space are
    // settled when the mark is written, not copied from the page.
    QTest::newRow("nominal: a word processor's class on the link, epub:type rearnote")
        << QByteArray("<p>Un appel<a class=\"x sdendnoteanc\" href=\"#n1\">1</a>.</p>"
                      "<section epub:type=\"rearnote\"><p><a href=\"#r1\">[1]</a>La note.</p></section>")
        << noted << QString();
    // "retour" has exactly six characters, the longest link that still counts as a mark. The
    // second note's link leads to another page, so its "2" is plain text and gets no brackets,
    // though its element still goes under Notes.
    QTest::newRow("nominal: any short link back is the mark, a link out of the page none")
        << QByteArray("<p>Un appel<a epub:type=\"noteref\" href=\"#n1\">*</a>.</p>"
                      "<aside epub:type=\"footnote\"><p><a href=\"#r1\">retour</a> La note.</p></aside>"
                      "<aside epub:type=\"footnote\"><p><a href=\"autre.html\">2</a> Une autre.</p></aside>")
        << QStringLiteral("Un appel[*].\n\nNotes\n\n[retour] La note.\n\n2 Une autre.") << QString();
    // "au texte" has eight characters, two above the limit. Just the mark is lost: the element
    // remains a footnote and is moved under Notes as before.
    QTest::newRow("nominal: a link back longer than six characters stays text")
        << QByteArray("<p>Un appel.</p><aside epub:type=\"footnote\"><p><a href=\"#r1\">au texte</a> La "
                      "note.</p></aside>")
        << QStringLiteral("Un appel.\n\nNotes\n\nau texte La note.") << QString();
    // Marks of web pages a book's chapter does not take.
    QTest::newRow("page only: a word processor's id and the class footnotes")
        << QByteArray("<p>Un appel.</p><div id=\"sdfootnote1\"><p>Première.</p></div>"
                      "<div class=\"footnotes\"><p>Seconde.</p></div>")
        << QStringLiteral("Un appel.\n\nNotes\n\nPremière.\n\nSeconde.")
        << QStringLiteral("Un appel.\n\nPremière.\n\nSeconde.");
}

// The page and the book follow one set of rules for their notes' marks.
void TestDocumentFiles::notesMarkedAlikeInPagesAndBooks()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, page);
    QFETCH(QString, book);
    QString reason;
    // Both readers get the very same markup, wrapped as a page and then as a book's chapter. The
    // page is checked first, so a failure there is not mistaken for one of the book.
    const std::optional<documents::DocumentText> fromPage =
        documents::readDocumentBytes(pageOf(body), Kind::Html, &reason);
    QVERIFY2(fromPage, qPrintable(reason));
    QCOMPARE(fromPage->text, page);
    const std::optional<documents::DocumentText> fromBook =
        documents::readDocumentBytes(bookOf(body), Kind::Epub, &reason);
    QVERIFY2(fromBook, qPrintable(reason));
    QCOMPARE(fromBook->text, book.isEmpty() ? page : book);
}

void TestDocumentFiles::pdfLinesBecomeParagraphs_data()
{
    QTest::addColumn<QList<documents::PdfPage>>("pages");
    QTest::addColumn<QString>("expected");

    const auto line = [](const QString &text, double top) { return documents::PdfLine{text, 72, top, top + 12}; };
    QList<documents::PdfPage> heads;
    // Four pages with the same head at 30, body text at 100 and a number at 800. The numbers run
    // 7, 14, 21, 28, so they differ on every page and do not follow one another by one, yet they
    // must still be recognised as page numbers.
    for (int n = 1; n <= 4; ++n) {
        heads.append({842, {line(QStringLiteral("Chapitre premier"), 30), line(QStringLiteral("Texte %1.").arg(n), 100),
                            line(QString::number(n * 7), 800)}});
    }
    // One page in four has other text at the head's place: it stays.
    heads[2].lines[0].text = QStringLiteral("Autre titre");
    // The head is on three pages out of four and goes from those three. On the third page the
    // other title stays, and it comes before "Texte 3." because it stands higher on the page.
    QTest::newRow("running heads and page numbers on most pages go")
        << heads << QStringLiteral("Texte 1.\n\nTexte 2.\n\nAutre titre\n\nTexte 3.\n\nTexte 4.");
    QTest::newRow("two pages: nothing is a running head")
        << QList<documents::PdfPage>{{842, {line(QStringLiteral("Titre"), 30), line(QStringLiteral("Un."), 100)}},
                                     {842, {line(QStringLiteral("Titre"), 30), line(QStringLiteral("Deux."), 100)}}}
        << QStringLiteral("Titre\n\nUn.\n\nTitre\n\nDeux.");
    // "traduc-" and "tion" close up into one word. "Jean-" comes before a capital and "1914-"
    // before a digit, so their hyphens may belong to the text: they are kept, and the lines are
    // joined with an ordinary blank.
    QTest::newRow("hyphen joined only before a lower-case letter")
        << QList<documents::PdfPage>{{842,
                                      {line(QStringLiteral("une traduc-"), 100), line(QStringLiteral("tion et Jean-"), 114),
                                       line(QStringLiteral("Pierre, 1914-"), 128), line(QStringLiteral("1918."), 142)}}}
        << QStringLiteral("une traduction et Jean- Pierre, 1914- 1918.");
    // "Un." ends at 112 and the next line starts at 128, a gap of 16, so a paragraph ends there.
    // "lignes et" follows after a gap of 2. The page's end alone breaks nothing, so "la suite."
    // goes on with it, and "Fin.", 18 below, starts anew.
    QTest::newRow("a gap of a blank line ends the paragraph; a paragraph goes on to the next page")
        << QList<documents::PdfPage>{{842,
                                      {line(QStringLiteral("Un."), 100), line(QStringLiteral("Deux"), 128),
                                       line(QStringLiteral("lignes et"), 142)}},
                                     {842, {line(QStringLiteral("la suite."), 100), line(QStringLiteral("Fin."), 130)}}}
        << QStringLiteral("Un.\n\nDeux lignes et la suite.\n\nFin.");

    // Lines with their right edges and first words' widths, 14 points apart, no gap between
    // paragraphs: the column's right edge is that of its longest line, 500.
    const auto placed = [](const QString &text, double top, double right, double firstWord, int flow = 0) {
        // Adds to a line what the room test needs: where it ends, and how wide its first word is.
        // The same flow number fills both of the last two values, and its default of 0 puts all
        // the lines of a case in one flow.
        return documents::PdfLine{text, 72, top, top + 12, right, firstWord, flow, flow};
    };
    // "et finie court." ends at 200 and the next word needs 30, well inside 500, so the paragraph
    // ends. "de la" ends at 498 and the next word needs 60, which does not fit: the lines join
    // despite the capital. "Un vers coupé court" leaves room too, but "et" is lower case, so it
    // continues.
    QTest::newRow(
        "a line ended with room for the next line's first word ends its paragraph, unless lower case follows")
        << QList<documents::PdfPage>{{842,
                                      {placed(QStringLiteral("Une ligne pleine jusqu'au bord de la colonne"),
                                              100, 500, 20),
                                       placed(QStringLiteral("et finie court."), 114, 200, 10),
                                       placed(QStringLiteral("Titre sans point"), 128, 180, 30),
                                       placed(QStringLiteral("Le texte continue jusqu'au bord de la"), 142,
                                              498, 20),
                                       placed(QStringLiteral("Colonne, ce mot long n'y tenait pas."), 156,
                                              300, 60),
                                       placed(QStringLiteral("Un vers coupé court"), 170, 200, 15),
                                       placed(QStringLiteral("et sa suite."), 184, 150, 15)}}}
        << QStringLiteral(
               "Une ligne pleine jusqu'au bord de la colonne et finie court.\n\nTitre sans point\n\n"
               "Le texte continue jusqu'au bord de la Colonne, ce mot long n'y tenait pas.\n\n"
               "Un vers coupé court et sa suite.");
    // The first line fills the column and the second starts in lower case, so the two rules above
    // would both join them. The change of flow from 0 to 1 must outweigh these.
    QTest::newRow("text the library does not see running on, as a heading, starts a paragraph")
        << QList<documents::PdfPage>{{842,
                                      {placed(QStringLiteral("Chapitre un"), 100, 500, 60, 0),
                                       placed(QStringLiteral("il commence en minuscule."), 114, 500, 10, 1)}}}
        << QStringLiteral("Chapitre un\n\nil commence en minuscule.");
    // A fragment of a line, placed by its own left and right edges. Its whole width is given as
    // the width of its first word, as if it were one word.
    const auto piece = [](const QString &text, double left, double right, double top) {
        return documents::PdfLine{text, left, top, top + 12, right, right - left};
    };
    // Pieces with the same top belong to one line, and the distance between them picks the
    // separator. From 78 to 86 is 8 points, a blank; from 120 to 150 is 30, a tab; from 100 to 300
    // is 200, still a single tab.
    QTest::newRow("pieces of one line read apart: a tab across a wide gap, a space across a narrow one")
        << QList<documents::PdfPage>{{842,
                                      {piece(QStringLiteral("1"), 72, 78, 100),
                                       piece(QStringLiteral("et un."), 86, 120, 100),
                                       piece(QStringLiteral("Départ :"), 72, 120, 114),
                                       piece(QStringLiteral("sept heures."), 150, 220, 114),
                                       piece(QStringLiteral("Ville"), 72, 100, 128),
                                       piece(QStringLiteral("Nuits"), 300, 330, 128)}}}
        << QStringLiteral("1 et un.\n\nDépart :\tsept heures.\n\nVille\tNuits");
    // Nine points high against the twelve of line(), which is how the case makes a note's text
    // smaller than the body.
    const auto small = [](const QString &text, double top) {
        return documents::PdfLine{text, 72, top, top + 9, 300, 10};
    };
    // "1" and "2." open notes because the body has [1] and [2]; the full stop after the 2 is
    // dropped. No [3] exists, so "3 Sans appel." continues note 2. The line at 700 begins with a
    // number as well, but it is of body size and stays in the text.
    QTest::newRow(
        "footnotes at the foot of the page, set small and opened by a mark's number, go under Notes "
        "with the small lines after them")
        << QList<documents::PdfPage>{{842,
                                      {line(QStringLiteral("Le vent[1] souffle, et[2] fort."), 100),
                                       line(QStringLiteral("Deux"), 128),
                                       line(QStringLiteral("lignes."), 142),
                                       line(QStringLiteral("1914 ne fut pas une note."), 700),
                                       small(QStringLiteral("1 Une note sur"), 760),
                                       small(QStringLiteral("deux lignes."), 770),
                                       small(QStringLiteral("2. La seconde."), 780),
                                       small(QStringLiteral("3 Sans appel."), 790)}}}
        << QStringLiteral(
               "Le vent[1] souffle, et[2] fort.\n\nDeux lignes.\n\n1914 ne fut pas une note.\n\nNotes\n\n"
               "[1] Une note sur deux lignes.\n\n[2] La seconde. 3 Sans appel.");
}

void TestDocumentFiles::pdfLinesBecomeParagraphs()
{
    QFETCH(QList<documents::PdfPage>, pages);
    QFETCH(QString, expected);
    // The pages are built by hand and given straight to the layout step. Positions are exact this
    // way, and no PDF file or PDF library takes part in the result.
    QCOMPARE(documents::pdfText(pages).text, expected);
}

void TestDocumentFiles::wordProcessorRtf_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
    // Each \cell ends a paragraph, while \row adds none of its own: otherwise an empty one would
    // appear between "Nuits" and "Arles".
    QTest::newRow("nominal: a table's cells are paragraphs, row by row")
        << QByteArray("{\\rtf1 \\trowd\\intbl Ville\\cell Nuits\\cell\\row\\trowd\\intbl Arles\\cell "
                      "deux\\cell\\row Fin.\\par}")
        << QStringLiteral("Ville\n\nNuits\n\nArles\n\ndeux\n\nFin.");
    QTest::newRow("nominal: list labels set apart by one space, a heading's empty label none")
        << QByteArray(
               "{\\rtf1 {\\listtext\\pard\\plain \\tab}Titre\\par"
               "{\\listtext\\pard\\plain  \\u8226\\'95\\tab}pomme\\par{\\*\\pntext 2.\\tab}poire\\par}")
        << QStringLiteral("Titre\n\n\u2022 pomme\n\n2. poire");
    // The notes are written in two ways: the first starred and inside the raised group, the second
    // not starred and after it. Both take the next number at their mark. The tab or blank after
    // the note's own mark becomes one space, and \par inside the second note starts a new
    // paragraph there.
    QTest::newRow("nominal: notes numbered at their marks, under Notes, their mark set apart by one space")
        << QByteArray(
               "{\\rtf1 Un{\\super \\chftn{\\*\\footnote \\chftn\\pard\\plain \\tab Premi\\'e8re.}} et "
               "deux{\\super \\chftn}{\\footnote {\\super \\chftn} Seconde,\\par en deux.}.\\par Fin.\\par}")
        << QStringLiteral("Un[1] et deux[2].\n\nFin.\n\nNotes\n\n[1] Première.\n\n[2] Seconde,\n\nen deux.");
    // The visible mark must read [1]. Had the header's note or the hidden \chftn been counted, the
    // numbering in the text would begin higher.
    QTest::newRow("robustness: a note inside a header is left out with it; hidden marks are no marks")
        << QByteArray(
               "{\\rtf1 {\\header En-t\\'eate{\\footnote cach\\'e9e}}{\\v \\chftn}Texte{\\super \\chftn}"
               "{\\*\\footnote \\chftn  Note.}\\par}")
        << QStringLiteral("Texte[1]\n\nNotes\n\n[1] Note.");
    // The data ends with two groups still open. What was gathered for the note is kept under
    // Notes, and it has no number because no \chftn was met.
    QTest::newRow("robustness: a note never closed ends the document")
        << QByteArray("{\\rtf1 Texte{\\footnote Note sans fin")
        << QStringLiteral("Texte\n\nNotes\n\nNote sans fin");
}

void TestDocumentFiles::wordProcessorRtf()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QString reason;
    const std::optional<documents::DocumentText> read = documents::readRtf(rtf, &reason);
    QVERIFY2(read, qPrintable(reason));
    QCOMPARE(read->text, expected);
}

void TestDocumentFiles::markdownBreaksAndNotes_data()
{
    QTest::addColumn<QByteArray>("markdown");
    QTest::addColumn<QString>("expected");
    // All three lines end up in one paragraph with single blanks: neither the two trailing spaces
    // nor the backslash remains. The first line ends in \r\n and the others in \n, so both endings
    // are covered.
    QTest::newRow("nominal: a hard break, by two spaces or a backslash, is a break inside the paragraph")
        << QByteArray("Un vers  \r\net le suivant\\\nla fin.\n\nDeux.\n")
        << QStringLiteral("Un vers et le suivant la fin.\n\nDeux.");
    // The definitions stand before "Fin." but are moved after it. A line set in by four blanks
    // belongs to the note, even after an empty line, so "Et revient." is its second paragraph. A
    // named note keeps its name as its mark, "[pluie]".
    QTest::newRow("nominal: footnotes under Notes, their references read [1], a note's lines set in go on it")
        << QByteArray(
               "Le vent[^1] et la pluie[^pluie].\n\n[^1]: Du nord,\n    qui souffle.\n\n    Et revient.\n"
               "[^pluie]: *Fine*.\n\nFin.\n")
        << QStringLiteral("Le vent[1] et la pluie[pluie].\n\nFin.\n\nNotes\n\n[1] Du nord, qui "
                          "souffle.\n\nEt revient.\n\n"
                          "[pluie] Fine.");
    // Inside the fence the backslash is no hard break and "[^1]:" defines no note, so nothing goes
    // under Notes. Each line of the code becomes a paragraph of its own.
    QTest::newRow("robustness: fenced code keeps its backslashes and what looks like a note")
        << QByteArray("```\nligne\\\n[^1]: pas une note\n```\n")
        << QStringLiteral("ligne\\\n\n[^1]: pas une note");
    // A reference needs a name without a blank right after the caret: "[^ espace]" has the blank
    // and "[^]" has no name. In the escaped one the backslashes go, but the caret stays, where a
    // true reference would read "[1]".
    QTest::newRow("robustness: a caret in brackets that is no reference stays, an escaped one too")
        << QByteArray("Un [^ espace] et [^] et \\[^1\\].\n")
        << QStringLiteral("Un [^ espace] et [^] et [^1].");
}

void TestDocumentFiles::markdownBreaksAndNotes()
{
    QFETCH(QByteArray, markdown);
    QFETCH(QString, expected);
    QString reason;
    const std::optional<documents::DocumentText> read = documents::readMarkdown(markdown, &reason);
    QVERIFY2(read, qPrintable(reason));
    QCOMPARE(read->text, expected);
}

void TestDocumentFiles::wordProcessorFilesOpen_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("paragraphs");
    QTest::addColumn<QString>("summary");

    // One list for three kinds, so ODT, DOCX and RTF must open with exactly the same paragraphs,
    // and only the summary tells them apart.
    const QStringList office = officeParagraphs({});
    QTest::newRow("nominal: ODT") << QStringLiteral("office.odt") << office
                                  << QStringLiteral("Document ODF, 16 paragraphes");
    QTest::newRow("nominal: DOCX") << QStringLiteral("office.docx") << office
                                   << QStringLiteral("Document Word, 16 paragraphes");
    QTest::newRow("nominal: RTF") << QStringLiteral("office.rtf") << office
                                  << QStringLiteral("RTF, 16 paragraphes");
    OfficeText web;
    web.tab = QStringLiteral(" ");
    QTest::newRow("nominal: HTML, its tab a blank as web pages fold them")
        << QStringLiteral("office.html") << officeParagraphs(web)
        << QStringLiteral("Page web, 16 paragraphes");
    QTest::newRow("nominal: Markdown made from the ODT by another converter, which writes the tab as a blank")
        << QStringLiteral("office.md") << officeParagraphs(web) << QStringLiteral("Markdown, 16 paragraphes");
    // The exporter writes the tab as fifteen no-break spaces and a space, the lists' items
    // without their bullets or numbers: the book holds no more.
    OfficeText book;
    // This must match the book to the character, since the editor's whole text is compared. The
    // first block captured below contains this run as well, so its length counts all sixteen
    // characters.
    book.tab = QString(15, QChar(0x00A0)) + QLatin1Char(' ');
    book.labels = false;
    QTest::newRow("nominal: EPUB, as its exporter writes tabs and lists")
        << QStringLiteral("office.epub") << officeParagraphs(book)
        << QStringLiteral("Livre EPUB, 16 paragraphes");
    // Emptying the soft hyphen makes the expected word whole, and the row's cells share one entry
    // with a tab between them. The summary of a PDF gives its pages, so the smaller number of
    // paragraphs does not show there.
    OfficeText pdf;
    pdf.noBreak = QStringLiteral(" ");
    pdf.cellsApart = false;
    pdf.softHyphen.clear();
    QTest::newRow("nominal: PDF, paragraphs by the room left at their lines' end, the hyphen joined, the "
                  "note at the end")
        << QStringLiteral("office.pdf") << officeParagraphs(pdf) << QStringLiteral("PDF, 1 page");
}

// The documents of a real word processor, opened through the open dialog: their paragraphs,
// then a first block that takes the heading, the no-break spaces, the soft break and the tab.
void TestDocumentFiles::wordProcessorFilesOpen()
{
    QFETCH(QString, file);
    QFETCH(QStringList, paragraphs);
    QFETCH(QString, summary);
    // The editor's text uses \r\n while the readers give \n, so the paragraphs are joined in the
    // editor's form.
    const QString shown = paragraphs.join(QStringLiteral("\r\n\r\n"));

    sorvane::testsupport::MainFixture f;
    TMain &m = f.main;
    // The answer has to be waiting before the button is clicked, because the click asks for the
    // file at once.
    f.services.answerFileDialog(kFixtures + QLatin1Char('/') + file);
    m.btnOpenClick();
    // Loading may go on after the click has returned, so the comparison is repeated until the text
    // arrives or the time runs out. The checks below rely on it: the panel and the copy would
    // otherwise see an unfinished load.
    QTRY_COMPARE(ui(m).richEdBrut->wholeText(), shown);
    QVERIFY(f.services.boxes.isEmpty());
    QCOMPARE(f.panel(2), summary);

    const QString first = paragraphs.first(4).join(QStringLiteral("\r\n\r\n"));
    ui(m).CheckBoxCapture->setChecked(true);
    // size() counts UTF-16 units, with two for each \r\n. The number typed must count the same way
    // as the editor does, or the block would end in the wrong place.
    ui(m).EdtNbrChars->setText(QString::number(first.size()));
    ui(m).BtnCopy->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), first);
    // Copying also takes the block out of the source. What remains begins with the \r\n\r\n that
    // followed the fourth paragraph, so no character is lost or doubled at the cut.
    QCOMPARE(ui(m).richEdBrut->wholeText(), shown.mid(first.size()));
}

void TestDocumentFiles::opensInTheSourceEditor_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("dialog"); // else named on the command line or dropped
    QTest::addColumn<QString>("summary");
    QTest::newRow("ODT from the dialog") << QStringLiteral("sample.odt") << true
                                         << QStringLiteral("Document ODF, 13 paragraphes");
    QTest::newRow("DOCX dropped") << QStringLiteral("sample.docx") << false
                                  << QStringLiteral("Document Word, 13 paragraphes");
    QTest::newRow("EPUB from the dialog") << QStringLiteral("sample.epub") << true
                                          << QStringLiteral("Livre EPUB, 13 paragraphes");
    QTest::newRow("HTML dropped") << QStringLiteral("sample.html") << false << QStringLiteral("Page web, 12 paragraphes");
    QTest::newRow("Markdown from the dialog") << QStringLiteral("sample.md") << true
                                              << QStringLiteral("Markdown, 12 paragraphes");
    QTest::newRow("RTF dropped") << QStringLiteral("sample.rtf") << false << QStringLiteral("RTF, 3 paragraphes");
    QTest::newRow("PDF from the dialog") << QStringLiteral("sample.pdf") << true << QStringLiteral("PDF, 3 pages");
}

void TestDocumentFiles::opensInTheSourceEditor()
{
    QFETCH(QString, file);
    QFETCH(bool, dialog);
    QFETCH(QString, summary);
    const QString path = kFixtures + QLatin1Char('/') + file;
    QString reason;
    // The reader's own result serves as the expected text, with its line ends changed to the
    // editor's. This test is thus about the way into the editor; whether the text itself is right
    // is left to readsEachKind().
    const std::optional<documents::DocumentText> read = documents::readDocument(path, &reason);
    QVERIFY2(read, qPrintable(reason));
    QString shown = read->text;
    shown.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));

    sorvane::testsupport::MainFixture f;
    TMain &m = f.main;
    // An earlier text shows that opening replaces the content instead of adding to it.
    ui(m).richEdBrut->setWholeText(QStringLiteral("Ancien texte."));
    if (dialog) {
        f.services.answerFileDialog(path);
        m.btnOpenClick();
        QCOMPARE(f.services.fileDialogs.size(), qsizetype(1));
        // The text files' filter comes first, every kind opened second.
        const QStringList filters = f.services.fileDialogs.first().request.filter.split(QStringLiteral(";;"));
        QCOMPARE(filters.size(), qsizetype(2));
        QCOMPARE(filters.at(0), QStringLiteral("Fichier texte  (*.TXT)"));
        QVERIFY(filters.at(1).startsWith(QStringLiteral("Tous les documents (")));
        QVERIFY(filters.at(1).contains(QLatin1String("*.") + QFileInfo(file).suffix()));
    } else {
        // A file that is not chosen in the dialog goes straight to this call, so no dialog answer
        // is prepared.
        m.openDocumentFile(path);
    }
    QTRY_COMPARE(ui(m).richEdBrut->wholeText(), shown);
    QVERIFY(f.services.boxes.isEmpty());
    QCOMPARE(f.panel(2), summary);
    // Saved later, the result is a text in UTF-8, as a pasted text's is.
    QVERIFY(!m.workspace().sourceFormat);

    // The first block, up to the first full stop, is captured exactly.
    const QString first = shown.left(shown.indexOf(QLatin1Char('.')) + 1);
    ui(m).CheckBoxCapture->setChecked(true);
    ui(m).EdtNbrChars->setText(QString::number(first.size()));
    ui(m).BtnCopy->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), first);
    QCOMPARE(ui(m).richEdBrut->wholeText(), shown.mid(first.size()));
}

void TestDocumentFiles::refusalLeavesTheEditors()
{
    sorvane::testsupport::MainFixture f;
    TMain &m = f.main;
    ui(m).richEdBrut->setWholeText(QStringLiteral("Reste\r\nici."));
    // The translation is filled too, so that a refusal which cleared either of the two editors
    // would be noticed.
    ui(m).richEdTrad->setWholeText(QStringLiteral("Traduit."));
    const QString path = kFixtures + QStringLiteral("/locked.pdf");
    f.services.answerFileDialog(path);
    m.btnOpenClick();
    // The refusal may come after the click has returned, so the box is waited for. Exactly one is
    // expected: a second message about the same failure would fail here.
    QTRY_COMPARE(f.services.boxes.size(), qsizetype(1));
    // The box joins the path, in the system's own notation, with the reader's reason. The reason
    // is compared in full here, where refusesBadInput() checks just its beginning.
    QCOMPARE(f.services.boxes.first().text,
             QStringLiteral("Impossible d'ouvrir le fichier \"") + QDir::toNativeSeparators(path) +
                 QStringLiteral("\". Le PDF est protégé par un mot de passe : il ne peut pas être lu."));
    QCOMPARE(ui(m).richEdBrut->wholeText(), QStringLiteral("Reste\r\nici."));
    QCOMPARE(ui(m).richEdTrad->wholeText(), QStringLiteral("Traduit."));
    // A refused load must also end the loading state, and not merely leave the old text in place.
    QVERIFY(!ui(m).richEdBrut->isLoading());
}

void TestDocumentFiles::pdfPagesAreTold()
{
    QList<QPair<int, int>> told;
    QString reason;
    const std::optional<documents::DocumentText> read = documents::readDocument(
        kFixtures + QStringLiteral("/sample.pdf"), &reason, [&told](int done, int total) { told.append({done, total}); });
    QVERIFY2(read, qPrintable(reason));
    // The callback is called once for each page, counting from 1 up to the total, so a display can
    // reach 3 of 3.
    QCOMPARE(told, (QList<QPair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
}

void TestDocumentFiles::loadProgressShowsInTheLinePanel()
{
    sorvane::testsupport::MainFixture f;
    TMain &m = f.main;
    ui(m).richEdBrut->setWholeText(QStringLiteral("Ancien texte."));
    // Two semaphores hold the loader still at a known point. The first tells the test that 37 has
    // been reported; the second keeps the loader from finishing until the panel has been read.
    // Without them the text could arrive before the percentage was looked at.
    QSemaphore reported;
    QSemaphore release;
    ui(m).richEdBrut->loadInBackground(
        [&](const sorvane::text::SourceEditor::LoadProgress &progress) {
            progress(37);
            reported.release();
            release.acquire();
            return std::optional<QString>(QStringLiteral("Nouveau."));
        },
        nullptr);
    // Waits five seconds at most, so a loader that never starts makes the test fail instead of
    // hanging.
    QVERIFY(reported.tryAcquire(1, 5000));
    // The panel is refreshed by hand, so the check does not depend on when the window would do it.
    sorvane::app::showSourceCounts(m.workspace());
    QCOMPARE(f.panel(0), QStringLiteral("… 37 %"));
    // Must come before the wait for the text: until then the loader is blocked and "Nouveau."
    // cannot arrive.
    release.release();
    QTRY_COMPARE(ui(m).richEdBrut->wholeText(), QStringLiteral("Nouveau."));
}

// Texts as the editor holds a translated document: paragraphs a blank line apart, with accents,
// no-break spaces, tabs, markup characters of every kind saved and symbols beyond 16 bits.
QStringList generatedTexts()
{
    // Many pieces mean something to a format when they open a paragraph, such as "1.", "# titre",
    // "+" or ">", and "&nbsp;" is meant as six plain characters. A writer that left one unescaped
    // would give back a list, a heading or a blank. The emoji takes two UTF-16 units.
    static const QStringList pieces{
        QStringLiteral("mot"),   QStringLiteral("été"),   QStringLiteral("«\u00A0citation\u00A0»"),
        QStringLiteral("a\tb"),  QStringLiteral("1."),    QStringLiteral("# titre"),
        QStringLiteral("*gras*"), QStringLiteral("_x_"),   QStringLiteral("<b>&amp;</b>"),
        QStringLiteral("|"),     QStringLiteral("\\"),   QStringLiteral("- tiret"),
        QStringLiteral("`code`"), QStringLiteral("[lien](x)"), QStringLiteral("\U0001F600"),
        QStringLiteral("fin."),  QStringLiteral("!"),     QStringLiteral("+"),
        QStringLiteral(">"),     QStringLiteral("deux  espaces"), QStringLiteral("&nbsp;"),
        QStringLiteral("'\"")};
    // A fixed seed gives the same 40 texts on every run and for every kind, so a failure can be
    // repeated. Adding a piece or a call to random changes all the texts that follow.
    QRandomGenerator random(20261216);
    QStringList texts;
    for (int t = 0; t < 40; ++t) {
        QStringList paragraphs;
        // The upper bound is left out of the range: one to five paragraphs here, and one to seven
        // pieces in each below. No paragraph is empty, since an empty one could not be told from
        // the blank line between two.
        const int count = random.bounded(1, 6);
        for (int p = 0; p < count; ++p) {
            QStringList words;
            const int n = random.bounded(1, 8);
            for (int w = 0; w < n; ++w)
                words << pieces.at(random.bounded(int(pieces.size())));
            // Single blanks between the pieces, so the double blank inside "deux  espaces" is a
            // run that the writer must preserve by itself.
            paragraphs << words.join(QLatin1Char(' '));
        }
        texts << paragraphs.join(QStringLiteral("\r\n\r\n"));
    }
    return texts;
}

void TestDocumentFiles::savedKindsReadBack_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("ODT") << Kind::Odt;
    QTest::newRow("DOCX") << Kind::Docx;
    QTest::newRow("HTML") << Kind::Html;
    QTest::newRow("Markdown") << Kind::Markdown;
}

void TestDocumentFiles::savedKindsReadBack()
{
    // Written and read back for all 40 texts. The comparison is exact, so whatever a writer
    // escapes the matching reader must restore, to the last blank.
    QFETCH(Kind, kind);
    for (const QString &text : generatedTexts()) {
        QString reason;
        const std::optional<QByteArray> bytes = documents::documentBytes(text, kind, &reason);
        // The name has no extension, so the content must be enough. Markdown has no sign of its
        // own and comes out as Text, which is why the read below is given the kind instead of the
        // detected one.
        QVERIFY2(bytes, qPrintable(reason));
        // Read as the kind its content says, not as the kind it was written as.
        QCOMPARE(documents::detectKind(*bytes, QStringLiteral("résultat")), kind == Kind::Markdown ? Kind::Text : kind);
        const std::optional<documents::DocumentText> read = documents::readDocumentBytes(*bytes, kind, &reason);
        QVERIFY2(read, qPrintable(reason));
        QString expected = text;
        // The editor's \r\n goes in and the readers give \n, so only the line ends are changed
        // before comparing.
        expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(read->text, expected);
    }
}

void TestDocumentFiles::savedArchivesFollowTheirRules()
{
    QString reason;
    const QString text = QStringLiteral("Un.\r\n\r\nDeux.");
    const std::optional<QByteArray> odt = documents::documentBytes(text, Kind::Odt, &reason);
    QVERIFY2(odt, qPrintable(reason));
    documents::ZipArchive odf(*odt);
    QVERIFY(odf.isValid());
    // An ODF package: the mimetype first and stored, so it is read without inflating, and a manifest.
    QCOMPARE(odf.names().value(0), QStringLiteral("mimetype"));
    // Compressed, the type could no longer be seen as plain bytes near the start of the file,
    // where programs look for it.
    QVERIFY(odf.isStored(QStringLiteral("mimetype")));
    QCOMPARE(odf.read(QStringLiteral("mimetype")).value_or(QByteArray()), QByteArray("application/vnd.oasis.opendocument.text"));
    QVERIFY(odf.read(QStringLiteral("META-INF/manifest.xml")).value_or(QByteArray()).contains("content.xml"));

    const std::optional<QByteArray> docx = documents::documentBytes(text, Kind::Docx, &reason);
    QVERIFY2(docx, qPrintable(reason));
    documents::ZipArchive word(*docx);
    QVERIFY(word.isValid());
    // An Open Packaging package: content types naming the main part, the relationship to it.
    QCOMPARE(word.names().value(0), QStringLiteral("[Content_Types].xml"));
    // Compared as raw bytes, so the order of the two attributes and the single blank between them
    // matter. A writer that swapped them would still be valid XML but would fail here.
    QVERIFY(word.read(QStringLiteral("[Content_Types].xml"))
                .value_or(QByteArray())
                .contains("PartName=\"/word/document.xml\" "
                          "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\""));
    QVERIFY(word.read(QStringLiteral("_rels/.rels")).value_or(QByteArray()).contains("Target=\"word/document.xml\""));
    QVERIFY(word.contains(QStringLiteral("word/document.xml")));
}

void TestDocumentFiles::savesThroughTheDialog_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Kind>("kind");
    // Decides both the answer given to the question and the buttons it must show.
    QTest::addColumn<bool>("appendOffered");
    QTest::newRow("ODT: replaced, never appended to") << QStringLiteral("r.odt") << Kind::Odt << false;
    QTest::newRow("DOCX: replaced, never appended to") << QStringLiteral("r.docx") << Kind::Docx << false;
    QTest::newRow("HTML: appended before its end") << QStringLiteral("r.html") << Kind::Html << true;
    QTest::newRow("Markdown: appended at its end") << QStringLiteral("r.md") << Kind::Markdown << true;
}

void TestDocumentFiles::savesThroughTheDialog()
{
    QFETCH(QString, name);
    QFETCH(Kind, kind);
    QFETCH(bool, appendOffered);
    sorvane::testsupport::MainFixture f;
    TMain &m = f.main;
    const QString path = f.dir.filePath(name);
    // Has no-break spaces, quotation marks, a tab and two paragraphs, so that the file on disk,
    // and not just the bytes in memory, is shown to keep them.
    const QString first = QStringLiteral("Premier\u00A0: «\u00A0un\u00A0».\r\n\r\nSecond\tparagraphe.");
    ui(m).richEdTrad->setWholeText(first);
    f.services.answerFileDialog(path);
    m.btnEnregistrerClick();
    // The file does not exist yet, so it must be written without any question.
    QVERIFY(f.services.boxes.isEmpty());
    QCOMPARE(f.services.fileDialogs.first().request.filter.split(QStringLiteral(";;")).value(0),
             QStringLiteral("Fichiers TXT (*.txt)"));
    QString reason;
    std::optional<documents::DocumentText> read = documents::readDocumentBytes(fixtureAt(path), kind, &reason);
    QVERIFY2(read, qPrintable(reason));
    QCOMPARE(read->text, QString(first).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // A save empties the translation. The second part of the test therefore has to put a new text
    // in before it saves again.
    QCOMPARE(ui(m).richEdTrad->wholeText(), QString());

    // The file exists now: the question offers "Ajouter à la fin" only where it is safe.
    const QByteArray before = fixtureAt(path);
    ui(m).richEdTrad->setWholeText(QStringLiteral("Troisième."));
    f.services.answerFileDialog(path);
    // Two answers are prepared for the second save: the path for the dialog and a button for the
    // question about the existing file. An ODT or a DOCX is answered with Cancel, as appending is
    // not offered.
    f.services.answer(appendOffered ? sorvane::platform::Button::Append : sorvane::platform::Button::Cancel);
    m.btnEnregistrerClick();
    QCOMPARE(f.services.boxes.size(), qsizetype(1));
    QCOMPARE(f.services.boxes.first().buttons,
             appendOffered ? sorvane::platform::Buttons::YesNoCancelAppend : sorvane::platform::Buttons::YesNoCancel);
    const QByteArray after = fixtureAt(path);
    // After Cancel the file must be unchanged to the byte, and there is nothing appended to read
    // back.
    if (!appendOffered) {
        QCOMPARE(after, before);
        return;
    }
    // What the file held is there byte for byte; the new paragraph follows the old ones.
    if (kind == Kind::Markdown) {
        QVERIFY(after.startsWith(before));
    } else {
        // The new paragraph goes in before the closing tag of the body. The old file is cut at
        // that point: the new one must begin with the first part and end with the second, so
        // nothing but the insertion differs.
        const qsizetype end = before.lastIndexOf("</body>");
        QVERIFY(after.startsWith(before.first(end)) && after.endsWith(before.sliced(end)));
    }
    read = documents::readDocumentBytes(after, kind, &reason);
    QVERIFY2(read, qPrintable(reason));
    // The old paragraphs, a blank line, then the new one: appending must separate the two, or
    // "Troisième." would run on from "Second paragraphe.".
    QCOMPARE(read->text, QString(first).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) + QStringLiteral("\n\nTroisième."));
}

void TestDocumentFiles::bareNameTakesTheFilterKind_data()
{
    QTest::addColumn<QString>("filter"); // empty: left at the first
    QTest::addColumn<QString>("saved");
    QTest::addColumn<Kind>("kind");
    // The extension added for a text is in capitals, as the row expects, while those of the other
    // kinds are in small letters.
    QTest::newRow("text filter: .TXT") << QString() << QStringLiteral("rapport.TXT") << Kind::Text;
    QTest::newRow("ODF filter: .odt") << QStringLiteral("Document ODF (*.odt)") << QStringLiteral("rapport.odt") << Kind::Odt;
    QTest::newRow("Word filter: .docx") << QStringLiteral("Document Word (*.docx)") << QStringLiteral("rapport.docx")
                                        << Kind::Docx;
    QTest::newRow("web filter: .html") << QStringLiteral("Page web (*.html)") << QStringLiteral("rapport.html")
                                       << Kind::Html;
    QTest::newRow("Markdown filter: .md") << QStringLiteral("Markdown (*.md)") << QStringLiteral("rapport.md")
                                          << Kind::Markdown;
}

void TestDocumentFiles::bareNameTakesTheFilterKind()
{
    QFETCH(QString, filter);
    QFETCH(QString, saved);
    QFETCH(Kind, kind);
    sorvane::testsupport::MainFixture f;
    TMain &m = f.main;
    const QString text = QStringLiteral("Premier.\r\n\r\nSecond.");
    ui(m).richEdTrad->setWholeText(text);
    // The name typed bare, the filter chosen in the dialog.
    f.services.answerFileDialog(f.dir.filePath(QStringLiteral("rapport")), filter);
    m.btnEnregistrerClick();
    QVERIFY(f.services.boxes.isEmpty());
    // The folder must hold this one file. A file left under the bare name "rapport", or a second
    // copy with another extension, would fail here.
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList{saved});
    const QByteArray bytes = fixtureAt(f.dir.filePath(saved));
    // The saved name is passed along because Markdown is known by its extension alone: the same
    // bytes without ".md" would be detected as Text.
    QCOMPARE(documents::detectKind(bytes, saved), kind);
    if (kind == Kind::Text)
        return;
    QString reason;
    const std::optional<documents::DocumentText> read = documents::readDocumentBytes(bytes, kind, &reason);
    QVERIFY2(read, qPrintable(reason));
    QCOMPARE(read->text, QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Makes the application object that the controls and the clipboard need, then runs the slots. The
// class has Q_OBJECT and is defined in a .cpp file, so the code generated by moc is included
// below, after the class is complete.
QTEST_MAIN(TestDocumentFiles)
#include "tst_documentfiles.moc"
