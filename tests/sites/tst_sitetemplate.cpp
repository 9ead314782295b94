/*
 * Checks how an address line is filled with a block of text: {bloc} gives way to the block,
 * percent-encoded, and a line without it comes back unchanged. One table gives lines, blocks and
 * the addresses expected; another gives places for the placeholder and whether each is allowed. A
 * last test compares the length told beforehand with the real one on 500 generated pairs, so that
 * the two calculations cannot drift apart unnoticed. The tests share no state and can run in any
 * order.
 */
#include "sites/SiteTemplate.h"

#include <QtTest>

using sorvane::sites::fillSiteTemplate;

class TestSiteTemplate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test finds a slot's rows through the slot of the same name ending in _data, so the two
    // must be renamed together.
    void fill_data();
    void fill();
    void placeholderPlace_data();
    void placeholderPlace();
    void lengthKnownBeforeFilling();
};

void TestSiteTemplate::fill_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("address");

    const QString google =
        QStringLiteral("https://translate.google.com/?sl=auto&tl=fr&text={bloc}&op=translate");
    // Takes text already encoded by hand, so the expected address does not depend on the code
    // being tested.
    const auto at = [](const QString &encoded) {
        return QStringLiteral("https://translate.google.com/?sl=auto&tl=fr&text=") + encoded +
               QStringLiteral("&op=translate");
    };
    QTest::newRow("nominal: unreserved characters stay")
        << google << QStringLiteral("Hola-mundo_1.2~") << at(QStringLiteral("Hola-mundo_1.2~"));
    // Each UTF-8 byte gets its own escape: ¿ is C2 BF and é is C3 A9. A space becomes %20, not a
    // plus sign.
    QTest::newRow("nominal: accents as UTF-8 bytes")
        << google << QStringLiteral("¿Qué tal?") << at(QStringLiteral("%C2%BFQu%C3%A9%20tal%3F"));
    QTest::newRow("nominal: a no-break space")
        << google << QStringLiteral("Bonjour\u00A0!") << at(QStringLiteral("Bonjour%C2%A0%21"));
    // Left as they are, & or # would end the text parameter early, and a bare % could be read as
    // the start of an escape.
    QTest::newRow("robustness: the address's own delimiters")
        << google << QStringLiteral("a&b#c?d+e=f/g%") << at(QStringLiteral("a%26b%23c%3Fd%2Be%3Df%2Fg%25"));
    QTest::newRow("robustness: line breaks")
        << google << QStringLiteral("Uno.\r\nDos.") << at(QStringLiteral("Uno.%0D%0ADos."));
    // The emoji is two UTF-16 units in the QString but four UTF-8 bytes, so the pair has to be
    // encoded as one character.
    QTest::newRow("robustness: an emoji outside the basic plane")
        << google << QStringLiteral("ok \U0001F600") << at(QStringLiteral("ok%20%F0%9F%98%80"));
    QTest::newRow("robustness: no block yet") << google << QString() << at(QString());
    QTest::newRow("nominal: a line without the placeholder keeps the block out")
        << QStringLiteral("https://www.deepl.com/translator") << QStringLiteral("Hola.")
        << QStringLiteral("https://www.deepl.com/translator");
    QTest::newRow("nominal: the placeholder twice")
        << QStringLiteral("x{bloc}y{bloc}") << QStringLiteral("a b") << QStringLiteral("xa%20bya%20b");
    QTest::newRow("robustness: the placeholder's own text in the block is not read again")
        << QStringLiteral("q={bloc}") << QStringLiteral("{bloc}") << QStringLiteral("q=%7Bbloc%7D");
}

void TestSiteTemplate::fill()
{
    QFETCH(QString, line);
    QFETCH(QString, block);
    QFETCH(QString, address);
    QCOMPARE(fillSiteTemplate(line, block), address);
    QCOMPARE(sorvane::sites::filledLength(line, block), address.size());
}

void TestSiteTemplate::placeholderPlace_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("in the query") << QStringLiteral("https://translate.example/?text={bloc}") << true;
    QTest::newRow("in the path") << QStringLiteral("https://translate.example/t/{bloc}") << true;
    QTest::newRow("in the fragment") << QStringLiteral("https://translate.example/#fr/{bloc}") << true;
    QTest::newRow("a line without it") << QStringLiteral("https://translate.example/") << true;
    QTest::newRow("the site's name") << QStringLiteral("https://{bloc}/") << false;
    QTest::newRow("part of the site's name") << QStringLiteral("https://fr.{bloc}.example/x") << false;
    QTest::newRow("the user part") << QStringLiteral("https://{bloc}@translate.example/") << false;
    QTest::newRow("the port") << QStringLiteral("https://translate.example:{bloc}/") << false;
    QTest::newRow("the scheme") << QStringLiteral("{bloc}://translate.example/") << false;
    QTest::newRow("the whole line") << QStringLiteral("{bloc}") << false;
    QTest::newRow("a mail's body") << QStringLiteral("mailto:moi@example.org?body={bloc}") << true;
    QTest::newRow("a mail's address") << QStringLiteral("mailto:{bloc}@example.org") << false;
    // One placeholder out of place is enough to refuse the line, even if another is well placed.
    QTest::newRow("once in place, once not")
        << QStringLiteral("https://{bloc}.example/?q={bloc}") << false;
}

void TestSiteTemplate::placeholderPlace()
{
    QFETCH(QString, line);
    QFETCH(bool, allowed);
    QCOMPARE(sorvane::sites::placeholderInPlace(line), allowed);
}

// Generated lines and blocks: the length told beforehand is the filled address's.
void TestSiteTemplate::lengthKnownBeforeFilling()
{
    // The fixed seed gives the same pairs on each run, so a failure can be replayed.
    QRandomGenerator random(2026);
    // "{bl" followed by "oc}" forms a placeholder across two pieces, while either alone must stay
    // plain text.
    const QString pieces[] = {QStringLiteral("{bloc}"), QStringLiteral("a"), QStringLiteral("é"),
                              QStringLiteral("{bl"), QStringLiteral("oc}"), QStringLiteral("%"),
                              QStringLiteral("😀"), QStringLiteral(" "), QStringLiteral("~")};
    for (int round = 0; round < 500; ++round) {
        QString line;
        QString block;
        // The count runs from 0 to 11, so empty lines and blocks can come up. The 9 below must
        // stay the number of pieces.
        for (int i = random.bounded(12); i > 0; --i)
            line += pieces[random.bounded(9)];
        for (int i = random.bounded(12); i > 0; --i)
            block += pieces[random.bounded(9)];
        QCOMPARE(sorvane::sites::filledLength(line, block), fillSiteTemplate(line, block).size());
    }
}

QTEST_APPLESS_MAIN(TestSiteTemplate)
#include "tst_sitetemplate.moc"
