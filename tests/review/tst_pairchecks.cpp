// The review's checks, each a rule on a block and its translation, without any widget.
#include "review/PairChecks.h"

#include <QtTest>

#include "TextLists.h"

using namespace sorvane::review;

using sorvane::testsupport::texts;

// QtTest runs the private slots in the order they are declared, and a slot ending in _data fills
// the table for the slot of the same name. The first three tests take the check functions one by
// one, the fourth takes checkPair, which combines them, and the last takes the wording shown to
// the user.
class TestPairChecks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void eachCheck_data();
    void eachCheck();
    void numbers_data();
    void numbers();
    void counts_data();
    void counts();
    void checkPairSaysOneThingOrTheRest_data();
    void checkPairSaysOneThingOrTheRest();
    void reasonsAreShortAndFrench();
};

namespace {

// A test table stores these as int, so row casts to int and eachCheck casts back. The two spacing
// entries call the same function and differ only in the flag that turns the French rules on.
enum class Rule
{
    Missing,
    Untranslated,
    Numbers,
    Sentence,
    Length,
    Paragraphs,
    Pairing,
    Spacing,
    SpacingNotFrench,
};

// Gives all the check functions one signature so that a single table can drive them. The spacing
// rules look at the translation alone, which is why their rows pass an empty block.
bool applies(Rule rule, const QString &block, const QString &translation)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a rule added without its case. The return after the switch only serves a value outside
    // the enumeration.
    switch (rule) {
    case Rule::Missing:
        return translationMissing(block, translation);
    case Rule::Untranslated:
        return leftUntranslated(block, translation);
    case Rule::Numbers:
        return numbersDiffer(block, translation);
    case Rule::Sentence:
        return sentenceLost(block, translation);
    case Rule::Length:
        // The limits are percentages of the block's length: under 50 is too short, over 200 too
        // long.
        return lengthOutOfBounds(block, translation, 50, 200);
    case Rule::Paragraphs:
        return paragraphsDiffer(block, translation);
    case Rule::Pairing:
        return pairingDiffers(block, translation);
    case Rule::Spacing:
        return spacingWrong(translation, true);
    case Rule::SpacingNotFrench:
        return spacingWrong(translation, false);
    }
    return false;
}

// These are named because both characters look like an ordinary space in source text. They are
// strings, not characters, so that rows can join them to literals with +.
const QString nb = QString(QChar(0x00A0));
const QString nnb = QString(QChar(0x202F));

// French text as written here: ~ for a no-break space, ^ for a narrow one.
QString fr(const char *text)
{
    // The text holds accents and guillemets, so the bytes must be read as UTF-8. Each ~ and ^ is
    // replaced, so neither can appear as itself in a text passed through here.
    QString out = QString::fromUtf8(text);
    out.replace(QLatin1Char('~'), QChar(0x00A0));
    out.replace(QLatin1Char('^'), QChar(0x202F));
    return out;
}

} // namespace

void TestPairChecks::eachCheck_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<bool>("flagged");
    // The values must be streamed in the order of the columns above and with their exact types;
    // QtTest stops the run on a mismatch, hence int(rule).
    const auto row = [](const char *name, Rule rule, const QString &block, const QString &translation,
                        bool flagged) {
        QTest::newRow(name) << int(rule) << block << translation << flagged;
    };
    const QString sentence = QStringLiteral("El tren salió tarde.");

    row("missing: empty translation", Rule::Missing, sentence, QString(), true);
    row("missing: blanks and breaks only", Rule::Missing, sentence, QStringLiteral(" \r\n\t"), true);
    row("missing: a translation", Rule::Missing, sentence, QStringLiteral("Le train partit tard."), false);
    // The block decides first: with nothing to translate, an empty translation is complete.
    row("missing: a blank block wants nothing", Rule::Missing, QStringLiteral("\r\n\r\n"), QString(), false);

    row("untranslated: the block again", Rule::Untranslated, QStringLiteral("The quick brown fox jumps."),
        QStringLiteral("The quick brown fox jumps."), true);
    // The break inside the block matches the plain space in the translation and the final break
    // matches nothing, so a change of layout alone does not hide a copied text.
    row("untranslated: blanks and breaks aside", Rule::Untranslated,
        QStringLiteral("The quick brown fox\r\njumps.\r\n"), QStringLiteral("The quick brown fox jumps."),
        true);
    // This row and the next fix the threshold: a copy of three words passes and a copy of four is
    // flagged. Short lists of names are often the same in both languages.
    row("untranslated: three words may stay as they are", Rule::Untranslated,
        QStringLiteral("Madrid, París, Roma."), QStringLiteral("Madrid, París, Roma."), false);
    row("untranslated: four words may not", Rule::Untranslated, QStringLiteral("Madrid, París, Roma, Lima."),
        QStringLiteral("Madrid, París, Roma, Lima."), true);
    row("untranslated: one word changed", Rule::Untranslated, QStringLiteral("The quick brown fox jumps."),
        QStringLiteral("The quick brown fox saute."), false);
    row("untranslated: case counts", Rule::Untranslated, QStringLiteral("the quick brown fox jumps."),
        QStringLiteral("The quick brown fox jumps."), false);

    // Order does not matter, since a translation may move its numbers: 3 and 12 agree with 12 and
    // 3. Repeats do matter, as the row with 7 twice shows.
    row("numbers: the same", Rule::Numbers, QStringLiteral("Tengo 3 gatos y 12 perros."),
        QStringLiteral("J'ai 12 chiens et 3 chats."), false);
    row("numbers: one changed", Rule::Numbers, QStringLiteral("Tengo 3 gatos."),
        QStringLiteral("J'ai 4 chats."), true);
    row("numbers: one lost", Rule::Numbers, QStringLiteral("En 1990 y 1991."), QStringLiteral("En 1990."),
        true);
    row("numbers: one counted twice", Rule::Numbers, QStringLiteral("7 y 7."), QStringLiteral("7."), true);
    // Both forms reduce to the digits 15, so the change of decimal mark is not seen as a change of
    // number.
    row("numbers: a decimal comma for a point", Rule::Numbers, QStringLiteral("Pesa 1.5 kilos."),
        QStringLiteral("Il pèse 1,5 kilo."), false);
    row("numbers: a no-break space in a thousand", Rule::Numbers, QStringLiteral("Cuesta 10000 euros."),
        QStringLiteral("Il coûte 10") + nb + QStringLiteral("000 euros."), false);
    row("numbers: a narrow no-break space", Rule::Numbers, QStringLiteral("Cuesta 10.000 euros."),
        QStringLiteral("Il coûte 10") + nnb + QStringLiteral("000 euros."), false);
    row("numbers: none in either", Rule::Numbers, sentence, QStringLiteral("Le train partit tard."), false);
    // This is flagged although the translation is right: only digits are compared, and the 2 has
    // no digit to answer it.
    row("numbers: digits written out are no digits", Rule::Numbers, QStringLiteral("Son 2."),
        QStringLiteral("Ils sont deux."), true);

    row("sentence: as many ends", Rule::Sentence, QStringLiteral("Uno. ¿Dos? ¡Tres!"),
        fr("Un. Deux~? Trois~!"), false);
    row("sentence: one dropped", Rule::Sentence, QStringLiteral("Uno. Dos. Tres."),
        QStringLiteral("Un. Trois."), true);
    // The rule works in one direction only. One end becoming two passes, while three becoming two
    // is flagged.
    row("sentence: one more is fine", Rule::Sentence, QStringLiteral("Uno y dos."),
        QStringLiteral("Un. Et deux."), false);
    // Three points in a row count as one end, just like the single ellipsis character, so both
    // sides have two ends.
    row("sentence: an ellipsis ends once", Rule::Sentence, QStringLiteral("Pues... no."),
        QStringLiteral("Eh bien… non."), false);
    row("sentence: a decimal point ends nothing", Rule::Sentence, QStringLiteral("Pesa 1.5 kilos. Mucho."),
        QStringLiteral("Il pèse 1,5 kilo, beaucoup."), true);
    // An end still counts when a closing quote follows it, even with a no-break space between them
    // as in the French. Both sides come to two.
    row("sentence: the end inside quotes", Rule::Sentence, QStringLiteral("Dijo «basta.» Y se fue."),
        fr("Il dit «~assez.~» Et il partit."), false);

    // This has 39 characters by plain count. The translations below have 42 (about 107 percent), 9
    // (about 23 percent) and 87 (about 223 percent), so one falls inside the limits and one on
    // either side of them.
    const QString forty = QStringLiteral("Cuarenta letras para medir la longitud.");
    row("length: about the same", Rule::Length, forty,
        QStringLiteral("Quarante lettres pour mesurer la longueur."), false);
    row("length: less than half", Rule::Length, forty, QStringLiteral("Quarante."), true);
    row("length: more than twice", Rule::Length, forty,
        forty + QLatin1Char(' ') + forty + QStringLiteral(" Encore."), true);
    // Three characters against 26 is far above 200 percent, yet nothing is flagged: on so short a
    // block the ratio means nothing.
    row("length: a short block tells nothing", Rule::Length, QStringLiteral("Sí."),
        QStringLiteral("Oui, bien sûr, tout à fait."), false);
    row("length: blanks around do not count", Rule::Length,
        forty + QStringLiteral("\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"),
        QStringLiteral("Quarante lettres pour mesurer la longueur."), false);

    row("paragraphs: the same breaks", Rule::Paragraphs, QStringLiteral("Uno.\r\nDos.\r\n"),
        QStringLiteral("Un.\r\nDeux.\r\n"), false);
    row("paragraphs: two joined", Rule::Paragraphs, QStringLiteral("Uno.\r\nDos.\r\n"),
        QStringLiteral("Un. Deux.\r\n"), true);
    // A run of breaks counts as one, so a blank line between paragraphs equals a single break.
    row("paragraphs: a blank line collapsed counts once", Rule::Paragraphs,
        QStringLiteral("Uno.\r\n\r\nDos."), QStringLiteral("Un.\r\nDeux."), false);
    // Unlike sentence ends, breaks are compared in both directions: none becoming one is flagged
    // too.
    row("paragraphs: one added", Rule::Paragraphs, QStringLiteral("Uno. Dos."),
        QStringLiteral("Un.\r\nDeux."), true);

    row("pairing: balanced both", Rule::Pairing, QStringLiteral("Dijo «sí» (claro)."),
        fr("Il dit «~oui~» (bien sûr)."), false);
    row("pairing: quote style changed", Rule::Pairing, QStringLiteral("Dijo “sí”."),
        QStringLiteral("Il dit « oui »."), false);
    row("pairing: a closing quote lost", Rule::Pairing, QStringLiteral("Dijo «sí»."),
        QStringLiteral("Il dit « oui."), true);
    row("pairing: a bracket lost", Rule::Pairing, QStringLiteral("Uno (dos)."), QStringLiteral("Un (deux."),
        true);
    // Both sides leave the same quote open. The rule compares how each is balanced and does not
    // demand balance, because cutting a text into blocks can separate a quotation's two ends.
    row("pairing: a block cut inside a quotation", Rule::Pairing, QStringLiteral("«Uno. Dos."),
        QStringLiteral("« Un. Deux."), false);
    // A straight quote looks the same opening and closing, so only its number can be judged: two
    // in the block, one in the translation.
    row("pairing: straight quotes by pairs", Rule::Pairing, QStringLiteral("Dijo \"sí\"."),
        QStringLiteral("Il dit \"oui."), true);

    row("spacing: clean French", Rule::Spacing, QString(),
        fr("Vraiment~? Oui~! Voici~: un, deux~; «~trois~»."), false);
    row("spacing: double space", Rule::Spacing, QString(), QStringLiteral("Un  deux."), true);
    // Spaces that follow a break are layout. Only a run of spaces inside a line is a fault, and
    // the next row exempts those ending a line as well.
    row("spacing: a line's indent is no double space", Rule::Spacing, QString(),
        QStringLiteral("Un.\r\n    Deux."), false);
    row("spacing: blanks ending a line", Rule::Spacing, QString(), QStringLiteral("Un.   \r\nDeux."), false);
    row("spacing: space before a comma", Rule::Spacing, QString(), QStringLiteral("Un , deux."), true);
    // French wants a space before this mark, but a no-break one; a plain space could leave the
    // mark alone at the start of a line. The colon row below has no space at all and is flagged
    // too.
    row("spacing: plain space before a question mark", Rule::Spacing, QString(), QStringLiteral("Vraiment ?"),
        true);
    row("spacing: no space before a colon", Rule::Spacing, QString(), QStringLiteral("Voici: un."), true);
    row("spacing: plain space before a closing quote", Rule::Spacing, QString(), fr("«~oui »"), true);
    row("spacing: narrow no-break space", Rule::Spacing, QString(), fr("Vraiment^?"), false);
    // Only the first mark needs the space; a mark directly after another belongs to the same
    // ending.
    row("spacing: marks of one ending together", Rule::Spacing, QString(), fr("Quoi~?!"), false);
    // The colon here and in the next row is not punctuation, standing between digits or before
    // slashes, so no space is asked for.
    row("spacing: an hour", Rule::Spacing, QString(), QStringLiteral("À 10:30 précises."), false);
    row("spacing: an address", Rule::Spacing, QString(), QStringLiteral("Voir https://exemple.fr."), false);
    // With the French rules off, marks may follow the word directly. The double space in the next
    // row is still flagged.
    row("spacing: other languages keep their own typography", Rule::SpacingNotFrench, QString(),
        QStringLiteral("Really? Yes: really!"), false);
    row("spacing: a double space in any language", Rule::SpacingNotFrench, QString(),
        QStringLiteral("Yes  really."), true);
}

// The names fetched must be those of the columns. A failure is reported under its row's name,
// which is why each name starts with its rule.
void TestPairChecks::eachCheck()
{
    QFETCH(int, rule);
    QFETCH(QString, block);
    QFETCH(QString, translation);
    QFETCH(bool, flagged);
    QCOMPARE(applies(Rule(rule), block, translation), flagged);
}

void TestPairChecks::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("numbers");
    // The list is sorted as text, not by value: "12" comes before "3". Sorting is what lets two
    // texts be compared whatever order their numbers come in.
    QTest::newRow("nominal: groups sorted") << QStringLiteral("12 y 3") << texts({"12", "3"});
    QTest::newRow("nominal: decimal marks drop out") << QStringLiteral("1,5 o 1.5") << texts({"15", "15"});
    // A plain space joins two groups only when three digits follow it. "10 000" is one number,
    // while "1990 30" in the next row stays two.
    QTest::newRow("nominal: thousands with a plain space before three digits")
        << QStringLiteral("10 000 euros") << texts({"10000"});
    QTest::newRow("nominal: a plain space elsewhere separates")
        << QStringLiteral("en 1990 30 personas") << texts({"1990", "30"});
    // Leading zeros go, so 07 equals 7, but a lone 0 must survive as "0" and not become an empty
    // string.
    QTest::newRow("nominal: leading zeros") << QStringLiteral("a las 07 y 0") << texts({"0", "7"});
    QTest::newRow("nominal: a dash separates") << QStringLiteral("1990-2000") << texts({"1990", "2000"});
    QTest::newRow("robustness: a mark at the end") << QStringLiteral("Son 12.") << texts({"12"});
    // The Arabic three is kept as it stands and not turned into 3. It sorts last because its code
    // point is higher.
    QTest::newRow("robustness: digits of other scripts") << QStringLiteral("٣ y 3") << texts({"3", "٣"});
}

void TestPairChecks::numbers()
{
    QFETCH(QString, text);
    QFETCH(QStringList, numbers);
    QCOMPARE(numbersOf(text), numbers);
}

void TestPairChecks::counts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("ends");
    QTest::addColumn<int>("breaks");
    QTest::newRow("empty") << QString() << 0 << 0 << 0;
    QTest::newRow("one sentence") << QStringLiteral("El gato duerme.") << 3 << 1 << 0;
    QTest::newRow("no end mark") << QStringLiteral("El gato duerme") << 3 << 0 << 0;
    // A mark ends a sentence only when a word comes before it, so this text has no end at all.
    QTest::newRow("marks alone end nothing") << QStringLiteral("... ?!") << 0 << 0 << 0;
    QTest::newRow("punctuation is no word") << QStringLiteral("Uno , dos — tres") << 3 << 0 << 0;
    // The double break counts once, the single one once, and the one closing the text once: three
    // in all.
    QTest::newRow("paragraphs") << QStringLiteral("Uno.\r\n\r\nDos.\r\nTres.\r\n") << 3 << 3 << 3;
    QTest::newRow("end before a closing bracket") << QStringLiteral("(Uno.) Dos.") << 2 << 2 << 0;
}

void TestPairChecks::counts()
{
    QFETCH(QString, text);
    QFETCH(int, words);
    QFETCH(int, ends);
    QFETCH(int, breaks);
    QCOMPARE(wordCount(text), words);
    QCOMPARE(sentenceEnds(text), ends);
    QCOMPARE(paragraphBreaks(text), breaks);
}

void TestPairChecks::checkPairSaysOneThingOrTheRest_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<int>("flags");
    // It holds two sentence ends and one number, so each row below can upset one property and
    // leave the others alone.
    const QString block = QStringLiteral("El viaje empezó en 1990. Los viajeros llevaban maletas.");
    QTest::newRow("nominal: a good translation")
        << block << QStringLiteral("Le voyage commença en 1990. Les voyageurs portaient des valises.") << true
        << 0;
    QTest::newRow("nominal: not answered yet") << block << QString() << false << int(flagOf(Check::Missing));
    // A blank translation has also lost the number and both sentences, but Missing silences the
    // rest so that the user reads one cause.
    QTest::newRow("nominal: missing says only that")
        << block << QStringLiteral("  ") << true << int(flagOf(Check::Missing));
    QTest::newRow("nominal: untranslated says only that")
        << block << block << true << int(flagOf(Check::Untranslated));
    // Dropping the first sentence takes 1990 with it, so two flags are set together. The 36
    // characters left are about 65 percent of the block's 55, and Length stays quiet.
    QTest::newRow("nominal: a sentence and its number lost")
        << block << QStringLiteral("Les voyageurs portaient des valises.") << true
        << int(flagOf(Check::Numbers) | flagOf(Check::LostSentence));
    // A space before the full stop and a double space later give one flag, as a check is either
    // set or not. The number and the sentence count are not disturbed by them.
    QTest::newRow("nominal: typography only")
        << block << QStringLiteral("Le voyage commença en 1990 . Les voyageurs portaient  des valises.")
        << true << int(flagOf(Check::Spacing));
    QTest::newRow("robustness: a blank block") << QStringLiteral("\r\n") << QString() << false << 0;
}

void TestPairChecks::checkPairSaysOneThingOrTheRest()
{
    QFETCH(QString, block);
    QFETCH(QString, translation);
    QFETCH(bool, answered);
    QFETCH(int, flags);
    QCOMPARE(int(checkPair(block, translation, answered, CheckLimits{})), flags);
}

void TestPairChecks::reasonsAreShortAndFrench()
{
    QCOMPARE(reasonOf(Check::LostSentence), QStringLiteral("Phrase perdue ?"));
    QCOMPARE(reasonOf(Check::Numbers), QStringLiteral("Nombres différents"));
    QCOMPARE(reasonOf(Check::Untranslated), QStringLiteral("Non traduit"));
    QSet<QString> seen;
    // Casting the index works because the checks are numbered from 0 without gaps; a new one must
    // keep to that and raise kCheckCount.
    for (int i = 0; i < kCheckCount; ++i) {
        const QString reason = reasonOf(Check(i));
        // A reason must be short, at most 28 characters, and unlike every other, or the user could
        // not tell two checks apart.
        QVERIFY(!reason.isEmpty() && reason.size() <= 28);
        QVERIFY(!seen.contains(reason));
        seen.insert(reason);
    }
    // The flags are or-ed together, which keeps no order, so reasonsOf sets its own: Missing comes
    // first although it is written second here.
    QCOMPARE(reasonsOf(flagOf(Check::Numbers) | flagOf(Check::Missing)),
             QStringLiteral("Traduction manquante, Nombres différents"));
    QCOMPARE(reasonsOf(0), QString());
}

// This main creates no GUI application, which is enough as no widget is used. The moc file
// included after it is needed because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestPairChecks)
#include "tst_pairchecks.moc"
