// The exchange files of the review: TMX memories written and read back, refused when they could
// do harm, and the CSV file of the pairs; the languages they are written in.
#include "review/CsvFormat.h"
#include "review/TmxFormat.h"
#include "settings/ExchangeLanguages.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include "TextLists.h"

using namespace sorvane::review;
using sorvane::settings::LanguagePair;

using sorvane::testsupport::texts;

// Qt Test runs each private slot as a test, and a slot named like another with _data added fills
// the table whose rows that other slot is run on. The TMX tests go both ways: texts pass through
// encodeTmx(), decodeTmx() and tmxPairs() and are compared with what went in, while hand-written
// files from tmx() try what the reader must accept or refuse. The CSV tests check encodeCsv()
// against a small reader of their own and against exact bytes. The last test covers
// exchangeLanguages(), which settles the two languages from the user's options and the engine's
// command line. The tests share no state, so each can run alone.
class TestExchange : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tmxReadsBackWhatItWrote();
    void tmxHasTheStructureOfTmx14();
    void tmxValidatesAgainstTheStructure();
    void tmxReader_data();
    void tmxReader();
    void tmxRefusesWhatCouldHarm_data();
    void tmxRefusesWhatCouldHarm();
    void tmxPairsChooseTheirLanguages_data();
    void tmxPairsChooseTheirLanguages();
    void csvReadsBackWhatItWrote();
    void csvQuotesAsTheRfcSays();
    void engineLanguages_data();
    void engineLanguages();
};

namespace {

// Any text, lone surrogates and control characters too, with the breaks and blanks that matter.
QString anyText(QRandomGenerator &random, int most)
{
    // Mostly characters that XML or CSV treats specially. 0xD83D and 0xDE00 are the two halves of
    // one surrogate pair: drawn one after the other they form a valid character, drawn apart they
    // are lone surrogates, so both cases turn up.
    static const QList<char16_t> picks{u'a',
                                       u'é',
                                       u' ',
                                       u'\r',
                                       u'\n',
                                       u'\t',
                                       u'<',
                                       u'>',
                                       u'&',
                                       u'"',
                                       u'\'',
                                       u']',
                                       u'\u00A0',
                                       u'\u2029',
                                       u'\x01',
                                       u'\x0C',
                                       u'\uFFFE',
                                       char16_t(0xD83D),
                                       char16_t(0xDE00),
                                       u'«',
                                       u'»'};
    QString text;
    // bounded() excludes its upper limit, so the + 1 makes lengths from 0 to most possible. The
    // empty text is thus among the cases. The length counts UTF-16 units, not characters.
    const int size = random.bounded(most + 1);
    for (int i = 0; i < size; ++i)
        text += QChar(picks.at(random.bounded(picks.size())));
    return text;
}

// RFC 4180 read back, for the test: quoted fields with doubled quotes, records ended by CR LF.
QList<QStringList> readCsv(const QByteArray &bytes)
{
    // A record is added only when its CR LF is met, so text after the last CR LF would be lost.
    // The count of records checked by the caller therefore also proves that the writer ends its
    // last record.
    QList<QStringList> records;
    QString text = QString::fromUtf8(bytes);
    // A byte order mark still at the head must go, or it would come before the opening quote and
    // become part of the first field.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList record;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Within quotes, two quotes in a row stand for one and the field goes on; a single one
            // closes it. This test has to come before the one for a closing quote. For example
            // "a""b" gives a"b: the pair at the middle adds one quote, and ++i skips the second.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            record << field;
            // Outside quotes a comma ends the field, and an empty field is kept too, so ,, yields
            // an empty string between its commas.
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            record << field;
            records << record;
            record.clear();
            field.clear();
            // Skips the LF of the pair just matched. A CR or LF alone does not end a record here:
            // it falls to the last branch and stays in the field.
            ++i;
        } else {
            field += c;
        }
    }
    return records;
}

// Wraps a body in the smallest file the tests need. The body and head are pasted in as they are,
// without escaping, so that a row can also pass markup that is broken on purpose; a test that
// needs another srclang gives its own head.
QByteArray tmx(const QByteArray &body, const QByteArray &head = "<header srclang=\"es\" adminlang=\"fr\"/>")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\">" + head + "<body>" + body +
           "</body></tmx>";
}

} // namespace

void TestExchange::tmxReadsBackWhatItWrote()
{
    // Property: for any texts, the memory read back holds each pair as xmlSafe() gives it, in order.
    QRandomGenerator random(20260105);
    // The seed is constant, so each run draws the same texts and a failure can be repeated. Rounds
    // hold 0 to 5 pairs, which makes the memory without units one of the cases.
    for (int round = 0; round < 200; ++round) {
        QList<SegmentPair> pairs;
        for (int i = random.bounded(6); i > 0; --i)
            pairs.append({anyText(random, 30), anyText(random, 30)});
        const TmxRead read =
            decodeTmx(encodeTmx(pairs, QStringLiteral("es"), QStringLiteral("fr"), QStringLiteral("1.0")));
        // On failure the macro leaves the test and shows the reader's message. It has to stand
        // before the lines that dereference read.document.
        QVERIFY2(read.document, qPrintable(read.problem));
        QCOMPARE(read.document->sourceLanguage, QStringLiteral("es"));
        QCOMPARE(read.document->units.size(), pairs.size());
        const QList<SegmentPair> back = tmxPairs(*read.document, QStringLiteral("es"), QStringLiteral("fr"));
        // The sizes are compared before the loop because it indexes back with the positions of
        // pairs.
        QCOMPARE(back.size(), pairs.size());
        for (qsizetype i = 0; i < pairs.size(); ++i) {
            QCOMPARE(back[i].source, xmlSafe(pairs[i].source));
            QCOMPARE(back[i].target, xmlSafe(pairs[i].target));
        }
    }
    // Text XML can hold comes back exactly, its CR LF and blanks at the ends included.
    const SegmentPair exact{QStringLiteral("  Uno.\r\nDos <b> & \"tres\"  "),
                            QStringLiteral("\r\nUn.\nDeux]]>\u00A0")};
    const TmxRead read =
        decodeTmx(encodeTmx({exact}, QStringLiteral("es"), QStringLiteral("fr"), QStringLiteral("1.0")));
    // This text needs care from the writer: an XML parser turns a literal CR LF into a single LF,
    // and ]]> may not stand bare in character data. Equality shows that both came through, as did
    // the no-break space at the end.
    QCOMPARE(tmxPairs(*read.document, QStringLiteral("es"), QStringLiteral("fr")), QList<SegmentPair>{exact});
    // Each character XML forbids is replaced by one U+FFFD, not dropped, so the length stays the
    // same. The literals are split because b is a hexadecimal digit: joined, \x01b would be read
    // as one escape.
    QCOMPARE(xmlSafe(QStringLiteral("a\x01"
                                    "b\uFFFE")),
             QStringLiteral("a\uFFFD"
                            "b\uFFFD"));
}

void TestExchange::tmxHasTheStructureOfTmx14()
{
    const QByteArray bytes = encodeTmx({{QStringLiteral("Hola."), QStringLiteral("Salut.")}},
                                       QStringLiteral("es"), QStringLiteral("fr"), QStringLiteral("1.0.0"));
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    QXmlStreamReader xml(bytes);
    // path is the stack of elements now open, and seen records the full path of each element as it
    // opens. For a header inside tmx, path grows to tmx, header, seen gets tmx/header, and the end
    // tag takes path back to tmx before body opens.
    QStringList path;
    QStringList seen;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            path << xml.name().toString();
            seen << path.join(QLatin1Char('/'));
            const QXmlStreamAttributes a = xml.attributes();
            if (xml.name() == u"tmx")
                QCOMPARE(a.value(QStringLiteral("version")), QStringLiteral("1.4"));
            if (xml.name() == u"header") {
                for (const char *required : {"creationtool", "creationtoolversion", "segtype", "o-tmf",
                                             "adminlang", "srclang", "datatype"})
                    QVERIFY2(a.hasAttribute(QString::fromLatin1(required)), required);
                QCOMPARE(a.value(QStringLiteral("srclang")), QStringLiteral("es"));
                QCOMPARE(a.value(QStringLiteral("adminlang")), QStringLiteral("fr"));
            }
            // The stream reader resolves the xml prefix, so the attribute has to be looked up by
            // its namespace and local name. A plain lang attribute would not satisfy this.
            if (xml.name() == u"tuv")
                QVERIFY(a.hasAttribute(QStringLiteral("http://www.w3.org/XML/1998/namespace"),
                                       QStringLiteral("lang")));
        } else if (xml.isEndElement()) {
            path.removeLast();
        }
    }
    // atEnd() is also true after a parse error, so the loop can stop early; without this check a
    // syntax error would only show as a puzzling difference in the list below.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // One pair must give one tu with two tuv, each with its seg, and nothing else. The comparison
    // is exact and in document order, so an element added to the writer's output has to be added
    // here as well.
    QCOMPARE(seen, texts({"tmx", "tmx/header", "tmx/body", "tmx/body/tu", "tmx/body/tu/tuv",
                          "tmx/body/tu/tuv/seg", "tmx/body/tu/tuv", "tmx/body/tu/tuv/seg"}));
    // The loop only asks that each tuv has a language; these two look at the bytes for the values
    // and for the prefix as it is written.
    QVERIFY(bytes.contains("xml:lang=\"es\""));
    QVERIFY(bytes.contains("xml:lang=\"fr\""));
}

void TestExchange::tmxValidatesAgainstTheStructure()
{
    // A validating parser of its own, with the structure written from the format's description.
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // QSKIP leaves the function and reports the test as skipped, so a machine without the tool
    // does not fail here.
    if (xmllint.isEmpty())
        QSKIP("xmllint is not installed (scripts/install-deps.sh --tests)");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("memoire.tmx"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(encodeTmx({{QStringLiteral("Uno.\r\nDos."), QStringLiteral("Un.\r\nDeux.")},
                          {QStringLiteral("<Tres> & \"cuatro\""), QStringLiteral("«\u00A0Trois\u00A0»")}},
                         QStringLiteral("es"), QStringLiteral("fr"), QStringLiteral("1.0.0")));
    // Closing flushes Qt's write buffer. Without it xmllint, a separate process, could read an
    // empty or partial file.
    file.close();
    QProcess lint;
    // The structure is named on the command line because --dtdvalid checks against that file
    // whatever the document itself declares. The macro is a string literal that the compiler joins
    // with the file name.
    lint.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("--dtdvalid"),
                         QStringLiteral(SORVANE_REVIEW_FIXTURES "/tmx14-structure.dtd"), path});
    // Returns false if the process could not start or is still running after 30 seconds, so the
    // exit code is read only once there is one.
    QVERIFY(lint.waitForFinished(30000));
    QVERIFY2(lint.exitCode() == 0, lint.readAllStandardError().constData());
}

void TestExchange::tmxReader_data()
{
    // The names and types here must match the QFETCH lines of tmxReader(). A bare literal is
    // stored as a QString, which is why the rows build the bytes column as a QByteArray
    // explicitly.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::newRow("nominal: two variants") << tmx("<tu><tuv xml:lang=\"es\"><seg>Hola.</seg></tuv><tuv "
                                                  "xml:lang=\"fr\"><seg>Salut.</seg></tuv></tu>")
                                           << "Hola."
                                           << "Salut.";
    // The contents of bpt, ept, ph and it are left out, those of hi are kept. The Spanish segment
    // thus adds up from "Hola", the blank after ept, "amigo" and the final stop.
    QTest::newRow("nominal: formatting codes left out, highlighted text kept")
        << tmx("<tu><tuv xml:lang=\"es\"><seg><bpt i=\"1\">&lt;b&gt;</bpt>Hola<ept i=\"1\">&lt;/b&gt;</ept> "
               "<hi>amigo</hi><ph>{1}</ph>.</seg></tuv><tuv xml:lang=\"fr\"><seg>Salut <it "
               "pos=\"begin\">x</it>ami.</seg></tuv></tu>")
        << "Hola amigo."
        << "Salut ami.";
    QTest::newRow("nominal: notes and properties are no text")
        << tmx("<tu><prop type=\"x\">p</prop><note>n</note><tuv "
               "xml:lang=\"es\"><note>n</note><seg>Hola.</seg></tuv>"
               "<tuv xml:lang=\"fr\"><seg>Salut.</seg></tuv></tu>")
        << "Hola."
        << "Salut.";
    // Covers three things at once: lang without the xml prefix, codes in capitals, and a region,
    // FR-FR, that must still answer to the "fr" asked for.
    QTest::newRow("nominal: an older file's lang")
        << tmx("<tu><tuv lang=\"ES\"><seg>Hola.</seg></tuv><tuv lang=\"FR-FR\"><seg>Salut.</seg></tuv></tu>")
        << "Hola."
        << "Salut.";
    // The French variant comes first, so a reader that took source and target by position would
    // swap them.
    QTest::newRow("nominal: target first, regions named")
        << tmx("<tu><tuv xml:lang=\"fr-FR\"><seg>Salut.</seg></tuv><tuv "
               "xml:lang=\"es-ES\"><seg>Hola.</seg></tuv></tu>")
        << "Hola."
        << "Salut.";
    // The CR LF is written as character references, which a parser does not normalise, so it must
    // come back whole. The last reference lies beyond U+FFFF and becomes two UTF-16 units.
    QTest::newRow("nominal: character references and CDATA")
        << tmx("<tu><tuv xml:lang=\"es\"><seg>A&#13;&#10;B &amp; &#x1F600;</seg></tuv>"
               "<tuv xml:lang=\"fr\"><seg><![CDATA[<C>]]></seg></tuv></tu>")
        << QStringLiteral("A\r\nB & \U0001F600") << "<C>";
    // A document type that only names an outside file is accepted. It is the bracketed internal
    // subset that gets a file refused, as the rows of the refusal test show.
    QTest::newRow("nominal: an external document type is not fetched")
        << QByteArray(
               "<?xml version=\"1.0\"?><!DOCTYPE tmx SYSTEM \"tmx14.dtd\"><tmx version=\"1.4\"><header "
               "srclang=\"es\"/><body><tu><tuv xml:lang=\"es\"><seg>Hola.</seg></tuv><tuv "
               "xml:lang=\"fr\"><seg>"
               "Salut.</seg></tuv></tu></body></tmx>")
        << "Hola."
        << "Salut.";
    const QString utf16 =
        QStringLiteral("\uFEFF<?xml version=\"1.0\" encoding=\"UTF-16\"?><tmx version=\"1.4\"><header "
                       "srclang=\"es\"/><body><tu><tuv xml:lang=\"es\"><seg>Año.</seg></tuv><tuv "
                       "xml:lang=\"fr\"><seg>Année.</seg></tuv></tu></body></tmx>");
    // The text is in the machine's own byte order, and the U+FEFF at its head tells the parser
    // which one that is. Each unit takes two bytes, hence the size times 2; QByteArray copies
    // them, so the row does not depend on the local string.
    QTest::newRow("nominal: in UTF-16")
        << QByteArray(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2)
        << QStringLiteral("Año.") << QStringLiteral("Année.");
}

void TestExchange::tmxReader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, source);
    QFETCH(QString, target);
    const TmxRead read = decodeTmx(bytes);
    QVERIFY2(read.document, qPrintable(read.problem));
    const QList<SegmentPair> pairs = tmxPairs(*read.document, QStringLiteral("es"), QStringLiteral("fr"));
    QCOMPARE(pairs.size(), 1);
    QCOMPARE(pairs[0].source, source);
    QCOMPARE(pairs[0].target, target);
}

void TestExchange::tmxRefusesWhatCouldHarm_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // A fragment looked for in the French message of the refusal. It shows that the file was
    // refused for the right reason, so rewording a message in the reader can mean changing a row
    // here.
    QTest::addColumn<QString>("why");
    // Its text refers to the entity a. One row declares that entity as an external file and
    // another leaves it undeclared, and the two must be refused for different reasons.
    const QByteArray unit = "<tu><tuv xml:lang=\"es\"><seg>&a;</seg></tuv></tu>";
    // Here &b; would expand to only 5 times 10 letters. The refusal must come from the declaration
    // itself, not from the size of the expanded text.
    QTest::newRow("robustness: entities declared (billion laughs)")
        << QByteArray(
               "<?xml version=\"1.0\"?><!DOCTYPE tmx [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
               "\"&a;&a;&a;&a;&a;\">]>"
               "<tmx version=\"1.4\"><header srclang=\"es\"/><body><tu><tuv xml:lang=\"es\"><seg>&b;</seg>"
               "</tuv></tu></body></tmx>")
        << "type de document";
    QTest::newRow("robustness: an external entity")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE tmx [<!ENTITY a SYSTEM \"file:///etc/passwd\">]><tmx>"
                      "<body>") +
               unit + "</body></tmx>"
        << "type de document";
    // Nothing is declared between the brackets, yet the file is refused: the presence of an
    // internal subset is enough.
    QTest::newRow("robustness: an empty internal subset")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE tmx []><tmx version=\"1.4\"><body/></tmx>")
        << "type de document";
    QTest::newRow("robustness: an entity never declared") << tmx(unit) << "XML";
    QTest::newRow("robustness: not a memory")
        << QByteArray("<?xml version=\"1.0\"?><html><body/></html>") << "TMX";
    QTest::newRow("robustness: no XML at all") << QByteArray("Bonjour, ceci n'est pas un fichier.") << "XML";
    QTest::newRow("robustness: empty") << QByteArray() << "";
    // The prologue, header and opening of body take 101 bytes, so the 120 kept end inside the tuv
    // tag, just after the quote that opens the value of xml:lang.
    QTest::newRow("robustness: cut short") << tmx("<tu><tuv xml:lang=\"es\"><seg>Hola").left(120) << "XML";
    // Twenty nested hi lie within tmx, body, tu, tuv and seg, 25 levels in all. The XML is well
    // formed, so only a limit on depth can refuse it.
    QTest::newRow("robustness: nested too deep")
        << tmx("<tu><tuv xml:lang=\"es\"><seg>" + QByteArray("<hi>").repeated(20) + "x" +
               QByteArray("</hi>").repeated(20) + "</seg></tuv></tu>")
        << "profond";
    // One byte over the limit. Blanks alone are no XML either, so the expected word shows that the
    // size is what gets reported, not the syntax.
    QTest::newRow("robustness: too large") << QByteArray(kTmxMaxBytes + 1, ' ') << "Mo";
}

void TestExchange::tmxRefusesWhatCouldHarm()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    const TmxRead read = decodeTmx(bytes);
    // A refusal gives no document at all, not even the units read before the trouble was met.
    QVERIFY(!read.document);
    QVERIFY2(read.problem.contains(why), qPrintable(read.problem));
    QVERIFY(!read.problem.isEmpty());
}

void TestExchange::tmxPairsChooseTheirLanguages_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("wantedSource");
    QTest::addColumn<QString>("wantedTarget");
    // Source then target, as the texts of the segments chosen. Each segment holds its own language
    // code without the region, so the en-GB variant reads "en" and the result names the variant it
    // came from.
    QTest::addColumn<QStringList>("expected");
    // One unit in three languages: es, en-GB, fr.
    QTest::newRow("nominal: the languages wanted") << "es"
                                                   << "es"
                                                   << "fr" << texts({"es", "fr"});
    // Matching works both ways: "en" finds the variant en-GB, and "fr-CA" finds the variant that
    // is only "fr".
    QTest::newRow("nominal: a region matches its language") << "es"
                                                            << "en"
                                                            << "fr-CA" << texts({"en", "fr"});
    // No variant is in German, so the source falls back to the header's srclang, en-GB, although
    // es comes first in the unit.
    QTest::newRow("nominal: the header's source when ours is missing") << "en-GB"
                                                                       << "de"
                                                                       << "fr" << texts({"en", "fr"});
    // Italian is missing, and es is already the source, so the next variant in file order, en,
    // becomes the target.
    QTest::newRow("nominal: the first other variant when the target is missing")
        << "es"
        << "es"
        << "it" << texts({"es", "en"});
    // The header's *all* names no single language and German is missing, so the first variant, es,
    // is the source; Italian is missing too, which leaves en as the target.
    QTest::newRow("robustness: every language declared source") << "*all*"
                                                                << "de"
                                                                << "it" << texts({"es", "en"});
}

void TestExchange::tmxPairsChooseTheirLanguages()
{
    QFETCH(QString, header);
    QFETCH(QString, wantedSource);
    QFETCH(QString, wantedTarget);
    QFETCH(QStringList, expected);
    const TmxRead read =
        decodeTmx(tmx("<tu><tuv xml:lang=\"es\"><seg>es</seg></tuv><tuv xml:lang=\"en-GB\"><seg>en</seg>"
                      "</tuv><tuv xml:lang=\"fr\"><seg>fr</seg></tuv></tu>",
                      "<header srclang=\"" + header.toUtf8() + "\"/>"));
    QVERIFY(read.document);
    const QList<SegmentPair> pairs = tmxPairs(*read.document, wantedSource, wantedTarget);
    QCOMPARE(pairs.size(), 1);
    // The extra parentheses keep the commas within the braces from being taken as separators of
    // the macro's arguments.
    QCOMPARE((QStringList{pairs[0].source, pairs[0].target}), expected);
}

void TestExchange::csvReadsBackWhatItWrote()
{
    // Property: any Unicode texts, quotes, commas and line breaks among them, come back exactly.
    QRandomGenerator random(4180);
    // Rounds hold 0 to 4 pairs. Unlike in TMX, control characters and U+FFFE are expected back
    // unchanged, since CSV has no such ban.
    for (int round = 0; round < 300; ++round) {
        QList<SegmentPair> pairs;
        for (int i = random.bounded(5); i > 0; --i) {
            SegmentPair pair{anyText(random, 20), anyText(random, 20)};
            // UTF-8 cannot hold a lone surrogate: such texts are not Unicode.
            for (QString *text : {&pair.source, &pair.target})
                *text = QString::fromUtf8(text->toUtf8());
            // Ensures that every record has a comma and a quote to protect, whatever was drawn. A
            // source a," is written "a,""" and read back as a, then the comma, then one quote from
            // the doubled pair, before the third quote closes the field.
            pair.source += QStringLiteral(",\"");
            pairs.append(pair);
        }
        const QList<QStringList> records = readCsv(encodeCsv(pairs));
        QCOMPARE(records.size(), pairs.size());
        for (qsizetype i = 0; i < pairs.size(); ++i)
            QCOMPARE(records[i], (QStringList{pairs[i].source, pairs[i].target}));
    }
}

void TestExchange::csvQuotesAsTheRfcSays()
{
    const QByteArray bytes = encodeCsv(
        {{QStringLiteral("Dijo \"sí\", claro."), QStringLiteral("Il a dit «\u00A0oui\u00A0»,\r\nbien sûr.")},
         {QString(), QStringLiteral("x")}});
    // The exact bytes fix what a round trip would not show: the UTF-8 byte order mark at the head,
    // quotes around every field, the empty one included, and CR LF after the last record too. The
    // CR LF inside the second field stays as it is.
    QCOMPARE(bytes, QByteArray("\xEF\xBB\xBF\"Dijo \"\"s\xC3\xAD\"\", claro.\",\"Il a dit "
                               "\xC2\xAB\xC2\xA0oui\xC2\xA0\xC2\xBB,\r\n"
                               "bien s\xC3\xBBr.\"\r\n\"\",\"x\"\r\n"));
}

void TestExchange::engineLanguages_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::newRow("nominal: a pair named") << "apertium es-fr"
                                           << "es"
                                           << "fr";
    QTest::newRow("nominal: with options before it") << "apertium -u es-fr"
                                                     << "es"
                                                     << "fr";
    QTest::newRow("nominal: a colon") << "trans -b en:fr"
                                      << "en"
                                      << "fr";
    // The engine's own suffix is cut off at the underscore, so ca_valencia gives ca.
    QTest::newRow("nominal: a variant of the engine's own") << "apertium es-ca_valencia"
                                                            << "es"
                                                            << "ca";
    // The quotes belong to the command line, not to the words: the pair is found only once they
    // are taken off.
    QTest::newRow("nominal: quoted") << "'/opt/mt/run' \"de-fr\""
                                     << "de"
                                     << "fr";
    // Without a pair in the command the languages fall back to English and French, as in the rows
    // after this one. The dashes of an option must not pass for the hyphen of a pair.
    QTest::newRow("robustness: no pair") << "mon-traducteur --rapide"
                                         << "en"
                                         << "fr";
    // The first word is the program to run, so it is not searched, even when it looks just like a
    // pair.
    QTest::newRow("robustness: the program's own name") << "es-fr"
                                                        << "en"
                                                        << "fr";
    QTest::newRow("robustness: no command") << ""
                                            << "en"
                                            << "fr";
    QTest::newRow("robustness: capitals are no codes here") << "apertium ES-FR"
                                                            << "en"
                                                            << "fr";
}

void TestExchange::engineLanguages()
{
    QFETCH(QString, command);
    QFETCH(QString, source);
    QFETCH(QString, target);
    // Default options stand for a user who has chosen nothing, so the result comes from the
    // command or from the fallback.
    const LanguagePair languages = sorvane::settings::exchangeLanguages({}, command);
    QCOMPARE(languages.source, source);
    QCOMPARE(languages.target, target);
    // A choice of the user's wins over the engine's.
    sorvane::settings::ReviewOptions chosen;
    // Only the target is chosen. The checks below show that the two languages are settled
    // separately: the target becomes fr-CA while the source still comes from the command.
    chosen.targetLanguage = QStringLiteral("fr-CA");
    QCOMPARE(sorvane::settings::exchangeLanguages(chosen, command).target, QStringLiteral("fr-CA"));
    QCOMPARE(sorvane::settings::exchangeLanguages(chosen, command).source, source);
    // French with a region counts as French, while fy, another language code that starts with the
    // same letter, does not.
    QVERIFY(sorvane::settings::isFrench(QStringLiteral("fr-CA")));
    QVERIFY(!sorvane::settings::isFrench(QStringLiteral("fy")));
}

// Supplies main() with a QCoreApplication and no GUI, so the tests run without a display. The moc
// include after it is needed because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestExchange)
#include "tst_exchange.moc"
