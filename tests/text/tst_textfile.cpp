// The encodings module on its own: which bytes are text and how they read, how a file is read
// (what is refused, and why) and how text is added to the end of a file.
#include "text/AnsiText.h"
#include "text/TextFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace sorvane::text;

// Feeds hand-made bytes and fixed-seed random data to the decoding, encoding, reading and
// appending functions, and compares the outcome with expected bytes, texts and messages.
// Byte-level tests call decode, scanUtf8, encode and encodingFor directly; file-level tests build
// a path in a temporary folder of their own, call readTextFile or appendTextFile on it, then check
// the message or the bytes left on disk. The helpers build UTF-16 and French samples and give a
// separate verdict on binary content, so those expectations do not come from the code under test.
// The tests share no state. The metatype declarations let Encoding and FileFormat travel through
// Qt Test's data columns.
Q_DECLARE_METATYPE(sorvane::text::Encoding)
Q_DECLARE_METATYPE(sorvane::text::FileFormat)

namespace {

// UTF-16 bytes written out by hand, one code unit at a time, after the given mark.
QByteArray utf16(const QByteArray &mark, QStringView text, bool little)
{
    // Surrogates get no special care: a character outside the basic plane is already two code
    // units here, and both are written in turn. For example U+20AC splits into low AC and high 20,
    // giving AC 20 in little endian and 20 AC in big endian.
    QByteArray bytes = mark;
    for (QChar c : text) {
        const char low = char(c.unicode() & 0xFF);
        const char high = char(c.unicode() >> 8);
        bytes.append(little ? low : high);
        bytes.append(little ? high : low);
    }
    return bytes;
}
QByteArray utf16le(QStringView text)
{
    return utf16(QByteArray("\xFF\xFE"), text, true);
}
QByteArray utf16be(QStringView text)
{
    return utf16(QByteArray("\xFE\xFF"), text, false);
}

// French prose in UTF-8, n bytes of it, with an accent every few words.
QByteArray frenchUtf8(qsizetype n)
{
    // One piece is 35 bytes with four two-byte sequences, so even a short sample holds far more
    // valid sequences than the few bad bytes the rows put in.
    const QByteArray piece("L'\xC3\xA9t\xC3\xA9 arriv\xC3\xA9, la for\xC3\xAAt chante. ");
    QByteArray bytes;
    while (bytes.size() + piece.size() <= n)
        bytes += piece;
    // The padding is ASCII, so the size is exactly n without cutting a sequence: for n = 1000, 28
    // pieces make 980 bytes and 20 x's follow.
    return bytes + QByteArray(n - bytes.size(), 'x');
}

// The byte put in at a character's start (at or after pos), so that it spoils no other.
QByteArray withByteAt(QByteArray bytes, qsizetype pos, char bad)
{
    // A byte of the form 10xxxxxx continues a character, so the position moves past it to the next
    // lead or ASCII byte. Inserting in the middle of a sequence would make its own bytes bad too
    // and upset the expected counts.
    while (pos < bytes.size() && (static_cast<unsigned char>(bytes[pos]) & 0xC0) == 0x80)
        ++pos;
    // The sample grows by one byte, which is why rows start from 1998 or 1997 bytes to reach
    // 2,000. If no character starts after pos, the byte goes at the end.
    return bytes.insert(pos, bad);
}

// Characters a test can count without the module: NUL and the controls no text uses.
bool oracleBinary(QStringView text)
{
    // Controls are counted against the length in UTF-16 code units, while a single NUL settles the
    // matter at once.
    qsizetype controls = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0)
            return true;
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != 0x0B && u != 0x0C && u != u'\r') || u == 0x7F)
            ++controls;
    }
    // Strictly more than a quarter is binary: 2 controls in 8 characters give 8 > 8, still text; 3
    // in 11 give 12 > 11, binary. An empty text gives 0 > 0 and so counts as text.
    return 4 * controls > text.size();
}

// A high surrogate followed by a low one is stepped over as a pair. Whatever surrogate is left is
// alone: a low one with no high before it, or a high one at the end or before something else. D83D
// DE00 passes, while DE00 D83D is caught at its first unit.
bool hasLoneSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

// Any character but lone surrogates: ASCII, Latin-1, the Windows-1252 specials, CJK, emoji.
QString randomText(QRandomGenerator &random, int maxLength)
{
    // Some pieces are traps for a decoder that guesses: in Windows-1252 "Ã©" is C3 A9, which is
    // also UTF-8 for é, and "ÿþ" is FF FE, the UTF-16LE mark. U+FEFF can look like a mark at the
    // start, and a genuine U+FFFD must not be counted as a replacement.
    static const QString pieces[] = {
        QStringLiteral("a"),  QStringLiteral(" "),  QStringLiteral("\r\n"),   QStringLiteral("\n"),
        QStringLiteral("é"),  QStringLiteral("€"),  QStringLiteral("œ"),      QStringLiteral("\u00A0"),
        QStringLiteral("中"), QStringLiteral("😀"),  QStringLiteral("\uFEFF"), QStringLiteral("\uFFFD"),
        QStringLiteral("\t"), QStringLiteral("Ã©"), QStringLiteral("ÿþ"),     QStringLiteral("\u0001")};
    QString text;
    // The upper bound of bounded() is excluded, hence the + 1. The limit counts pieces, not code
    // units, so the text can be longer than maxLength: "\r\n" and the emoji take two units.
    const int n = int(random.bounded(maxLength + 1));
    for (int i = 0; i < n; ++i)
        text += pieces[random.bounded(int(std::size(pieces)))];
    return text;
}

// Returns false if the file cannot be opened or the write is short. The caller wraps it in
// QVERIFY, because a failed check leaves just the function it stands in. The QFile closes on
// return, so the bytes can be read back straight away.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The marker text stands for a failed open, so that an unreadable file cannot pass for an empty
// one in a comparison.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

// Qt Test finds the tests through the private slots, and a slot whose name ends in _data fills the
// table for the slot of the same name. Renaming one of a pair without the other would leave the
// test without its rows.
class TestTextFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodeBytes_data();
    void decodeBytes();
    void scanUtf8_data();
    void scanUtf8();
    void binaryIsRefused_data();
    void binaryIsRefused();
    void anyBytesDecodeOrAreRefused();
    void everyWrittenEncodingReadsBack();
    void utf16ReadsBackExactly();
    void readRefusals_data();
    void readRefusals();
    void readNotices_data();
    void readNotices();
    void appendKeepsTheFilesEncoding_data();
    void appendKeepsTheFilesEncoding();
    void appendRefusals_data();
    void appendRefusals();
};

void TestTextFile::decodeBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<int>("replaced");

    // Bytes holding NULs are given with their length, since a QByteArray built from a bare literal
    // stops at the first NUL.
    QTest::newRow("nominal: UTF-16LE with its mark")
        << QByteArray("\xFF\xFEh\0\xE9\0\r\0\n\0", 10) << QStringLiteral("hé\r\n") << Encoding::Utf16Le << 0;
    QTest::newRow("nominal: UTF-16BE with its mark")
        << QByteArray("\xFE\xFF\0h\x20\xAC", 6) << QStringLiteral("h€") << Encoding::Utf16Be << 0;
    // The units read as D83D and DE00, which combine to U+1F600: the low byte comes first within a
    // unit, but the high surrogate still comes before the low one.
    QTest::newRow("nominal: UTF-16LE surrogate pair")
        << QByteArray("\xFF\xFE\x3D\xD8\x00\xDE", 6) << QStringLiteral("😀") << Encoding::Utf16Le << 0;
    QTest::newRow("nominal: UTF-16 mark alone")
        << QByteArray("\xFF\xFE") << QString() << Encoding::Utf16Le << 0;
    // The lone unit becomes one U+FFFD and the letter after it survives. The literal is split
    // because "a" is a hexadecimal digit and would otherwise be taken into the escape before it.
    QTest::newRow("robustness: UTF-16 lone high surrogate")
        << QByteArray("\xFF\xFE\x3D\xD8"
                      "a\0",
                      6)
        << QStringLiteral("\uFFFDa") << Encoding::Utf16Le << 1;
    // The five bytes are the mark, one whole unit and half of another; the half counts as one
    // replaced character.
    QTest::newRow("robustness: UTF-16 odd last byte")
        << QByteArray("\xFE\xFF\0a\0", 5) << QStringLiteral("a\uFFFD") << Encoding::Utf16Be << 1;
    QTest::newRow("nominal: valid UTF-8")
        << QByteArray("\xC3\xA9t\xC3\xA9") << QStringLiteral("été") << Encoding::Utf8 << 0;
    QTest::newRow("nominal: Windows-1252")
        << QByteArray("\xE9t\xE9 \x80") << QStringLiteral("été €") << Encoding::Windows1252 << 0;
    // Bytes below 0x80 read the same in UTF-8 and Windows-1252, and a file without a multi-byte
    // sequence is reported as Windows-1252.
    QTest::newRow("nominal: ASCII") << QByteArray("abc") << QStringLiteral("abc") << Encoding::Windows1252
                                    << 0;

    // One bad byte in 2,000 bytes of French UTF-8: read as UTF-8, the byte replaced.
    QTest::newRow("nominal: nearly UTF-8, one bad byte in 2,000")
        << frenchUtf8(1000) + '\xE9' + frenchUtf8(999)
        << QString::fromUtf8(frenchUtf8(1000)) + QChar(QChar::ReplacementCharacter) +
               QString::fromUtf8(frenchUtf8(999))
        << Encoding::Utf8 << 1;
    // Bytes go in from the highest position down, so that an insertion does not shift the place of
    // the next. Two bad bytes in 2,000 sit exactly on the limit of one per thousand: 2 * 1000 <=
    // 2000.
    const QByteArray twoBad = withByteAt(withByteAt(frenchUtf8(1998), 1500, '\xFF'), 10, '\x80');
    QTest::newRow("edge: two bad bytes in 2,000 is still UTF-8")
        << twoBad << QString() << Encoding::Utf8 << 2;
    // Three bad bytes in the same 2,000 go over the limit, 3 * 1000 > 2000, and the whole text
    // falls back to Windows-1252, where nothing is replaced.
    QTest::newRow("robustness: three bad bytes in 2,000 is Windows-1252")
        << withByteAt(withByteAt(withByteAt(frenchUtf8(1997), 1500, '\xFF'), 600, '\xFE'), 10, '\x80')
        << QString() << Encoding::Windows1252 << 0;
    // One bad byte in 3,000 is within the limit of one per thousand, but there is also just one
    // valid sequence. Bad bytes must be outnumbered by sequences for the text to be read as UTF-8.
    QByteArray fewMultiByte = QByteArray(3000, 'a');
    fewMultiByte.replace(100, 2, "\xC3\xA9");
    fewMultiByte[2000] = '\xE9';
    QTest::newRow("robustness: as many bad bytes as UTF-8 sequences is Windows-1252")
        << fewMultiByte << QString() << Encoding::Windows1252 << 0;
    // At four bytes, one bad byte is far above one per thousand, so the valid C3 A9 is also read
    // byte by byte, as "Ã©".
    QTest::newRow("robustness: a short accent in Windows-1252 beside UTF-8")
        << QByteArray("\xC3\xA9t\xE9") << QStringLiteral("Ã©té") << Encoding::Windows1252 << 0;
    // Each byte of the unfinished sequence is replaced on its own, giving two U+FFFD. The sample
    // holds 2,002 bytes, so two bad ones are still within the limit.
    QByteArray truncated = frenchUtf8(2000);
    truncated += "\xE2\x82";
    QTest::newRow("robustness: a sequence cut at the end")
        << truncated << QString::fromUtf8(frenchUtf8(2000)) + QStringLiteral("\uFFFD\uFFFD") << Encoding::Utf8
        << 2;
    const QByteArray bom = QByteArray("\xEF\xBB\xBF") + withByteAt(frenchUtf8(1200), 500, '\x81');
    QTest::newRow("robustness: UTF-8 with a BOM and a bad byte")
        << bom << QString() << Encoding::Utf8WithBom << 1;
}

void TestTextFile::decodeBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(Encoding, encoding);
    QFETCH(int, replaced);
    const DecodedText decoded = decode(bytes);
    QCOMPARE(decoded.encoding, encoding);
    QCOMPARE(decoded.replaced, qsizetype(replaced));
    // An empty expected text means that the row does not compare the text; such rows rest on the
    // encoding and the counts.
    if (!text.isEmpty())
        QCOMPARE(decoded.text, text);
    // Windows-1252 gives one character per byte, whatever the byte.
    if (encoding == Encoding::Windows1252)
        QCOMPARE(decoded.text.size(), bytes.size());
    // None of the rows holds a genuine U+FFFD in its bytes, so the ones found in the text must all
    // come from replacements.
    QCOMPARE(decoded.text.count(QChar(QChar::ReplacementCharacter)), qsizetype(replaced));
}

void TestTextFile::scanUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("multiByte");
    QTest::addColumn<int>("badBytes");
    QTest::newRow("nominal: two to four bytes")
        << QByteArray("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80") << 3 << 0;
    // C0 80 would spell NUL in two bytes where one is enough, so neither byte is accepted. In
    // these invalid forms the bytes count singly, not as one error for the sequence.
    QTest::newRow("robustness: overlong NUL") << QByteArray("\xC0\x80") << 0 << 2;
    QTest::newRow("robustness: overlong three bytes") << QByteArray("\xE0\x80\xAF") << 0 << 3;
    QTest::newRow("robustness: encoded surrogate") << QByteArray("\xED\xA0\x80") << 0 << 3;
    // F4 90 80 80 would be U+110000, one past the largest code point, whose bytes F4 8F BF BF are
    // accepted in a later row.
    QTest::newRow("robustness: above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << 0 << 4;
    QTest::newRow("robustness: lone continuation") << QByteArray("a\x80z") << 0 << 1;
    // The "z" ends the unfinished sequence without being swallowed by it: E2 and 82 are bad, and
    // the é after it is still counted.
    QTest::newRow("robustness: cut short by ASCII") << QByteArray("\xE2\x82z\xC3\xA9") << 1 << 2;
    QTest::newRow("edge: largest code point") << QByteArray("\xF4\x8F\xBF\xBF") << 1 << 0;
    QTest::newRow("edge: nothing") << QByteArray() << 0 << 0;
}

void TestTextFile::scanUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, multiByte);
    QFETCH(int, badBytes);
    // The name is qualified because the test slot scanUtf8 hides the function of the same name
    // inside this class.
    const Utf8Scan scan = sorvane::text::scanUtf8(bytes);
    QCOMPARE(scan.multiByte, qsizetype(multiByte));
    QCOMPARE(scan.badBytes, qsizetype(badBytes));
}

void TestTextFile::binaryIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("binary");
    QTest::newRow("robustness: a picture's header")
        << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10", 20) << true;
    QTest::newRow("robustness: one NUL in a text") << QByteArray("Bonjour\0tout", 12) << true;
    QTest::newRow("robustness: UTF-16 without its mark") << QByteArray("h\0\xE9\0", 4) << true;
    // QStringLiteral keeps the NUL inside the literal, so three code units are written. The zero
    // bytes of ordinary UTF-16 are harmless; it is a NUL character in the decoded text that makes
    // a file binary.
    QTest::newRow("robustness: UTF-16 holding a NUL") << utf16le(QStringLiteral("a\0b")) << true;
    QTest::newRow("robustness: mostly control characters")
        << QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x0E\x0F"
                      "ab")
        << true;
    QTest::newRow("edge: a quarter control characters is still text")
        << QByteArray("\x1B\x1Bxxxxxx") << false;
    QTest::newRow("edge: just over a quarter") << QByteArray("\x1B\x1B\x1Bxxxxxxxx") << true;
    QTest::newRow("nominal: tabs, form feeds and line breaks") << QByteArray("a\tb\x0C\r\n\x0B\n") << false;
    QTest::newRow("nominal: UTF-16LE text") << utf16le(QStringLiteral("Été\r\n")) << false;
    QTest::newRow("nominal: UTF-16BE text") << utf16be(QStringLiteral("Été")) << false;
    QTest::newRow("edge: an empty file") << QByteArray() << false;
}

void TestTextFile::binaryIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, binary);
    const std::optional<DecodedText> decoded = decodeDocument(bytes);
    // An empty optional is the refusal. When there is a text, it must be the one decode gives, so
    // the binary check may refuse a file but not alter how it reads.
    QCOMPARE(!decoded, binary);
    if (decoded)
        QCOMPARE(decoded->text, decode(bytes).text);
}

void TestTextFile::anyBytesDecodeOrAreRefused()
{
    // Random bytes of any size, some starting with a mark, some mostly ASCII: never a crash,
    // and either a refusal the oracle agrees with or a text without lone surrogates.
    QRandomGenerator random(20261216);
    static const QByteArray marks[] = {QByteArray(), QByteArray("\xFF\xFE"), QByteArray("\xFE\xFF"),
                                       QByteArray("\xEF\xBB\xBF")};
    for (int round = 0; round < 3000; ++round) {
        // Most inputs stay under 600 bytes to keep the run short; one round in fifty may reach
        // 69,999.
        const int size = int(random.bounded(round % 50 == 0 ? 70000 : 600));
        QByteArray bytes = marks[random.bounded(4)];
        // The share of ASCII is drawn once per round, from 0 to 100 percent, so the rounds range
        // from pure noise to fully printable text. The low digits of r choose the kind of byte and
        // its higher bits the value, from 0x20 to 0x7E for ASCII.
        const int ascii = int(random.bounded(101));
        for (int i = 0; i < size; ++i) {
            const quint32 r = random.generate();
            bytes.append(int(r % 100) < ascii ? char(0x20 + (r >> 8) % 95) : char(r >> 8));
        }
        const std::optional<DecodedText> decoded = decodeDocument(bytes);
        const DecodedText plain = decode(bytes);
        // The oracle judges the decoded text and not the raw bytes, since UTF-16 is full of zero
        // bytes that are not NUL characters.
        QCOMPARE(!decoded, oracleBinary(plain.text));
        QVERIFY(!hasLoneSurrogate(plain.text));
        // Valid UTF-8 reads as UTF-8 exactly when Qt's own decoder finds no error in it.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The decoder works lazily: the conversion to QString is what runs it and sets its error
        // flag, so this line must stay before hasError(). Being stateless, it reports a sequence
        // cut at the end as an error instead of waiting for more bytes.
        const QString ignored = utf8.decode(bytes);
        QCOMPARE(sorvane::text::scanUtf8(bytes).badBytes == 0, !utf8.hasError());
        switch (plain.encoding) {
        case Encoding::Windows1252:
            QCOMPARE(plain.text.size(), bytes.size());
            // Every byte value must survive the round trip, including those to which Windows-1252
            // assigns no printable character.
            QCOMPARE(encode(plain.text, Encoding::Windows1252), bytes);
            break;
        case Encoding::Utf8:
            // Once a byte has become U+FFFD its value is lost, so the original bytes can be
            // expected back only when nothing was replaced.
            if (plain.replaced == 0)
                QCOMPARE(encode(plain.text, Encoding::Utf8), bytes);
            QVERIFY(plain.replaced * 1000 <= bytes.size());
            break;
        case Encoding::Utf16Le:
        case Encoding::Utf16Be:
            // Two bytes are the mark, and an odd last byte still gives one character: 6 bytes give
            // (6 - 1) / 2 = 2 and 7 bytes give 3. A lone surrogate is replaced one for one, so it
            // does not change the length.
            QCOMPARE(plain.text.size(), (bytes.size() - 1) / 2);
            if (plain.replaced == 0)
                QCOMPARE(encode(plain.text, plain.encoding), bytes);
            break;
        case Encoding::Utf8WithBom:
            break;
        }
    }
}

void TestTextFile::everyWrittenEncodingReadsBack()
{
    QRandomGenerator random(1252);
    const Encoding written[] = {Encoding::Windows1252, Encoding::Utf8, Encoding::Utf8WithBom,
                                Encoding::Utf16Le, Encoding::Utf16Be};
    for (int round = 0; round < 2000; ++round) {
        const QString text = randomText(random, round % 100 == 0 ? 3000 : 40);
        for (const Encoding preferred : written) {
            // The preferred encoding is a wish: when it cannot hold the text, or would read back
            // as something else, another one must be chosen. The round trip below holds for the
            // encoding chosen.
            const Encoding chosen = encodingFor(text, preferred);
            const QByteArray bytes = encode(text, chosen);
            const DecodedText back = decode(bytes);
            QCOMPARE(back.text, text);
            QCOMPARE(back.replaced, qsizetype(0));
            // UTF-16 is always kept; Windows-1252 only when it reads back as itself.
            if (preferred == Encoding::Utf16Le || preferred == Encoding::Utf16Be)
                QCOMPARE(chosen, preferred);
            if (chosen == Encoding::Windows1252)
                QCOMPARE(back.encoding, Encoding::Windows1252);
        }
    }
}

void TestTextFile::utf16ReadsBackExactly()
{
    // Any code units that pair their surrogates, NULs and control characters included, in both
    // byte orders, against UTF-16 written here by hand.
    QRandomGenerator random(16);
    for (int round = 0; round < 2000; ++round) {
        QString text(qsizetype(random.bounded(200)), Qt::Uninitialized);
        // The string starts uninitialized, so every unit is filled before it is read. Surrogates
        // drawn at random would mostly be unpaired and become U+FFFD, so they are turned into "x";
        // the emoji added at the end guarantees one real pair.
        for (QChar &c : text)
            c = QChar(char16_t(random.bounded(0x10000)));
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i].isSurrogate())
                text[i] = QChar(u'x');
        }
        text += QStringLiteral("😀");
        for (const bool little : {true, false}) {
            const QByteArray bytes = little ? utf16le(text) : utf16be(text);
            QCOMPARE(encode(text, little ? Encoding::Utf16Le : Encoding::Utf16Be), bytes);
            // decode is called and not decodeDocument, which would refuse the texts that contain a
            // NUL.
            const DecodedText back = decode(bytes);
            QCOMPARE(back.encoding, little ? Encoding::Utf16Le : Encoding::Utf16Be);
            QCOMPARE(back.text, text);
            QCOMPARE(back.replaced, qsizetype(0));
        }
    }
}

void TestTextFile::readRefusals_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("robustness: a FIFO, never waited on")
        << QStringLiteral("fifo") << QStringLiteral("C'est un tube (FIFO), pas un fichier.");
    QTest::newRow("robustness: a device")
        << QStringLiteral("device") << QStringLiteral("C'est un périphérique, pas un fichier.");
    QTest::newRow("robustness: a loop of links")
        << QStringLiteral("loop")
        << QStringLiteral("Le chemin mène à une boucle de liens symboliques, pas à un fichier.");
    QTest::newRow("robustness: a folder")
        << QStringLiteral("folder") << QStringLiteral("C'est un dossier, pas un fichier.");
    QTest::newRow("robustness: missing")
        << QStringLiteral("missing") << QStringLiteral("Le fichier est introuvable.");
    QTest::newRow("robustness: a link to nothing")
        << QStringLiteral("dangling") << QStringLiteral("Le fichier est introuvable.");
    QTest::newRow("robustness: a picture")
        << QStringLiteral("binary")
        << QStringLiteral("Ce n'est pas un fichier texte : il contient des octets nuls ou des caractères de "
                          "contrôle (une image ou un programme, peut-être).");
    QTest::newRow("robustness: over 1 GiB, refused before it is read")
        << QStringLiteral("huge")
        << QStringLiteral("Le fichier est trop grand : Sorvane ouvre les fichiers d'au plus 1 Gio.");
}

void TestTextFile::readRefusals()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = dir.filePath(QStringLiteral("document.txt"));
    // The POSIX calls below take the name in the file system's own encoding. A kind without a
    // branch, "missing", creates nothing and leaves the path absent.
    const QByteArray native = QFile::encodeName(path);
    if (kind == QLatin1String("fifo")) {
        // Opening a FIFO to read normally blocks until someone writes to it, so an open before the
        // check on the kind of file could hang this test.
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
    } else if (kind == QLatin1String("device")) {
        path = QStringLiteral("/dev/null");
    } else if (kind == QLatin1String("loop")) {
        const QByteArray other = QFile::encodeName(dir.filePath(QStringLiteral("other.txt")));
        // The two links point at each other, so following either one never reaches a file.
        QCOMPARE(::symlink(other.constData(), native.constData()), 0);
        QCOMPARE(::symlink(native.constData(), other.constData()), 0);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("document.txt")));
    } else if (kind == QLatin1String("dangling")) {
        // A relative target is looked up from the link's own folder, where no such file is made.
        QCOMPARE(::symlink("nowhere.txt", native.constData()), 0);
    } else if (kind == QLatin1String("binary")) {
        QVERIFY(writeFile(path, QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)));
    } else if (kind == QLatin1String("huge")) {
        // A sparse file: it takes no room on the disk, and reading it would take 1 GiB of memory.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One byte over the limit is the smallest size that must be refused.
        QVERIFY(file.resize(kLargestTextFile + 1));
    }
    QString got = QStringLiteral("<none>");
    FileFormat format{Encoding::Utf8, LineBreaks::Lf};
    QVERIFY(!readTextFile(path, &got, &format));
    QCOMPARE(got, reason);
    // Adding text refuses the same paths for the same reasons, so a missing file is not created by
    // an append.
    QVERIFY(!appendTextFile(path, QStringLiteral("ajout"), &got));
    QCOMPARE(got, reason);
}

void TestTextFile::readNotices_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<int>("replaced");
    QTest::addColumn<FileFormat>("format");
    // The French sample has no line break at all, and a file without one is reported as CR LF. The
    // next row puts a line feed in front to obtain LF.
    QTest::newRow("nominal: one bad byte")
        << withByteAt(frenchUtf8(3000), 100, '\x92')
        << QStringLiteral("Le fichier contient 1 octet illisible en UTF-8, remplacé par « \uFFFD ».") << 1
        << FileFormat{Encoding::Utf8, LineBreaks::CrLf};
    QTest::newRow("nominal: two bad bytes, LF")
        << QByteArray("\n") + withByteAt(withByteAt(frenchUtf8(3000), 2000, '\x93'), 100, '\x92')
        << QStringLiteral("Le fichier contient 2 octets illisibles en UTF-8, remplacés par « \uFFFD ».") << 2
        << FileFormat{Encoding::Utf8, LineBreaks::Lf};
    // In UTF-16 the notice counts characters and not bytes: the added "x" is half a code unit and
    // is shown as one U+FFFD.
    QTest::newRow("robustness: half a UTF-16 character")
        << utf16be(QStringLiteral("Été\r\n")) + 'x'
        << QStringLiteral("Le fichier contient 1 caractère illisible en UTF-16, remplacé par « \uFFFD ».")
        << 1 << FileFormat{Encoding::Utf16Be, LineBreaks::CrLf};
    QTest::newRow("nominal: UTF-16 with LF") << utf16le(QStringLiteral("Été\nfin")) << QString() << 0
                                             << FileFormat{Encoding::Utf16Le, LineBreaks::Lf};
    QTest::newRow("nominal: valid UTF-8")
        << frenchUtf8(100) << QString() << 0 << FileFormat{Encoding::Utf8, LineBreaks::CrLf};
}

void TestTextFile::readNotices()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, notice);
    QFETCH(int, replaced);
    QFETCH(FileFormat, format);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("livre.txt"));
    QVERIFY(writeFile(path, bytes));
    QString reason;
    // The starting value differs from every expected notice, so a file that reads without loss
    // must have its notice emptied, not left untouched.
    QString got = QStringLiteral("<unset>");
    FileFormat read;
    const std::optional<QString> text = readTextFile(path, &reason, &read, &got);
    QVERIFY2(text, qPrintable(reason));
    QCOMPARE(got, notice);
    QVERIFY(read == format);
    QCOMPARE(text->count(QChar(QChar::ReplacementCharacter)), qsizetype(replaced));
}

void TestTextFile::appendKeepsTheFilesEncoding_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("nominal: UTF-16LE with CR LF keeps its order, mark and breaks")
        << utf16le(QStringLiteral("Été\r\n")) << QStringLiteral("œuvre €\r\nfin")
        << utf16le(QStringLiteral("Été\r\nœuvre €\r\nfin"));
    // The file does not end with a break, so one is added before the new text. It is a lone LF
    // like the file's own, and the CR LF inside the added text becomes LF too.
    QTest::newRow("nominal: UTF-16BE with LF, a break added first")
        << utf16be(QStringLiteral("un\ndeux")) << QStringLiteral("trois 😀\r\nquatre")
        << utf16be(QStringLiteral("un\ndeux\ntrois 😀\nquatre"));
    // The second EF BB BF is the U+FEFF that starts the added text, kept as a character; the
    // append puts no mark of its own before it. The literal is split because "d" and "e" would
    // extend the hexadecimal escape.
    QTest::newRow("nominal: UTF-8 with a BOM, no second BOM")
        << QByteArray("\xEF\xBB\xBFun\r\n") << QStringLiteral("\uFEFFdeux")
        << QByteArray("\xEF\xBB\xBFun\r\n\xEF\xBB\xBF"
                      "deux");
    QTest::newRow("nominal: Windows-1252 stays so")
        << QByteArray("caf\xE9\r\n") << QStringLiteral("th\u00E9 \u20AC")
        << QByteArray("caf\xE9\r\nth\xE9 \x80");
}

void TestTextFile::appendKeepsTheFilesEncoding()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, added);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("traduction.txt"));
    QVERIFY(writeFile(path, before));
    QString reason;
    QVERIFY2(appendTextFile(path, added, &reason), qPrintable(reason));
    QCOMPARE(readFile(path), after);
}

void TestTextFile::appendRefusals_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("reason");
    QTest::newRow("robustness: Windows-1252 cannot hold the text")
        << QByteArray("caf\xE9\r\n") << QStringLiteral("中文")
        << QStringLiteral("Le fichier est enregistré en Windows-1252, qui ne peut pas représenter certains "
                          "caractères du texte (\"中\", \"文\") : ajoutez-le plutôt à un nouveau fichier.");
    // The file ends in the middle of a code unit, so the first byte added would pair with the
    // stray "x" and shift all that follows. The text is refused although UTF-16 can hold every
    // character of it.
    QTest::newRow("robustness: half a UTF-16 character at the end")
        << utf16le(QStringLiteral("un")) + 'x' << QStringLiteral("deux")
        << QStringLiteral("Le fichier est enregistré en UTF-16, qui ne peut pas représenter certains "
                          "caractères du texte (des caractères qui se liraient autrement) : ajoutez-le "
                          "plutôt à un nouveau fichier.");
}

void TestTextFile::appendRefusals()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, added);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("traduction.txt"));
    QVERIFY(writeFile(path, before));
    QString got;
    QVERIFY(!appendTextFile(path, added, &got));
    QCOMPARE(got, reason);
    // A refusal must leave the file byte for byte as it was, without a partial write or an added
    // line break.
    QCOMPARE(readFile(path), before);
}

// No application object is created, as none of these tests needs an event loop. The moc output is
// included after it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_APPLESS_MAIN(TestTextFile)

#include "tst_textfile.moc"
