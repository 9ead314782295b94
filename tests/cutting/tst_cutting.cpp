#include "cutting/BlockCutter.h"

#include <QtTest>

using namespace sorvane::cutting;

Q_DECLARE_METATYPE(sorvane::cutting::CutKind)
Q_DECLARE_METATYPE(sorvane::cutting::Caller)

namespace {

CutSettings settingsFor(qsizetype n, bool unique = false, const QString &separator = QString())
{
    CutSettings s;
    s.blockSize = n;
    s.blockSizeText = QString::number(n);
    s.unique = unique;
    s.uniqueSeparator = separator;
    return s;
}

// Text of `length` letters with a full stop at each of the given positions (from 1).
QString textWithStops(qsizetype length, std::initializer_list<qsizetype> stops)
{
    QString text(length, QLatin1Char('a'));
    for (qsizetype p : stops)
        text[p - 1] = QLatin1Char('.');
    return text;
}

} // namespace

class TestCutting : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cutRule_data();
    void cutRule();
    void onlyTheHeadIsNeeded();
    void blankRest_data();
    void blankRest();
    void refusalMessage_data();
    void refusalMessage();
    void fixedTexts();
};

void TestCutting::cutRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("blockSize");
    QTest::addColumn<bool>("unique");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<CutKind>("kind");
    QTest::addColumn<qsizetype>("length");

    QTest::newRow("nominal: separator exactly at N") << textWithStops(600, {500}) << qsizetype(500) << false
                                                     << QString() << CutKind::Cut << qsizetype(500);
    QTest::newRow("nominal: last separator before N wins")
        << textWithStops(600, {12, 501}) << qsizetype(500) << false << QString() << CutKind::Cut
        << qsizetype(12);
    QTest::newRow("nominal: question and exclamation marks end blocks")
        << QStringLiteral("Quoi? Non! Bon, encore") << qsizetype(15) << false << QString() << CutKind::Cut
        << qsizetype(10);
    QTest::newRow("nominal: shorter text cut at its last separator")
        << QStringLiteral("Un. Deux. trois") << qsizetype(500) << false << QString() << CutKind::Cut
        << qsizetype(9);
    QTest::newRow("robustness: separator at N + 1 only is refused")
        << textWithStops(600, {501}) << qsizetype(500) << false << QString() << CutKind::Refused
        << qsizetype(0);
    QTest::newRow("robustness: shorter text without separator is refused")
        << QStringLiteral("trois quatre cinq") << qsizetype(500) << false << QString() << CutKind::Refused
        << qsizetype(0);
    QTest::newRow("robustness: a carriage return as separator takes its line feed along")
        << QStringLiteral("Un\r\nDeux\r\nTrois") << qsizetype(500) << true << QStringLiteral("\r")
        << CutKind::Cut << qsizetype(10);
    QTest::newRow("robustness: a carriage return whose line feed is beyond N is no cut point")
        << QStringLiteral("Un\r\nDeux\r\nTrois") << qsizetype(9) << true << QStringLiteral("\r")
        << CutKind::Cut << qsizetype(4);
    QTest::newRow("nominal: a line feed as separator ends the block after the pair")
        << QStringLiteral("Un\r\nDeux\r\nTrois") << qsizetype(500) << true << QStringLiteral("\n")
        << CutKind::Cut << qsizetype(10);
    QTest::newRow("nominal: line break after the stop stays in the source")
        << QStringLiteral("Un.\r\nDeux.") << qsizetype(5) << false << QString() << CutKind::Cut
        << qsizetype(3);
    QTest::newRow("nominal: line without separator is no cut point")
        << QStringLiteral("Titre\r\nUne phrase. Reste") << qsizetype(30) << false << QString() << CutKind::Cut
        << qsizetype(18);
    QTest::newRow("nominal: ellipsis straddling N cut after its stop at N")
        << QStringLiteral("Attendez... la suite") << qsizetype(10) << false << QString() << CutKind::Cut
        << qsizetype(10);
    QTest::newRow("nominal: ellipsis within the span stays whole")
        << QStringLiteral("Attendez... la suite") << qsizetype(15) << false << QString() << CutKind::Cut
        << qsizetype(11);
    QTest::newRow("nominal: full stop inside a number ends a block")
        << QStringLiteral("Pi vaut 3.14 environ") << qsizetype(15) << false << QString() << CutKind::Cut
        << qsizetype(10);
    QTest::newRow("unique: only the unique separator counts")
        << QStringLiteral("a.b?c!d#e.f") << qsizetype(10) << true << QStringLiteral("#") << CutKind::Cut
        << qsizetype(8);
    QTest::newRow("unique: only its first character is used")
        << QStringLiteral("a;b#c") << qsizetype(10) << true << QStringLiteral("#;") << CutKind::Cut
        << qsizetype(4);
    QTest::newRow("unique: absent from the span is refused")
        << QStringLiteral("a.b.c.d.e.f#") << qsizetype(10) << true << QStringLiteral("#") << CutKind::Refused
        << qsizetype(0);
    QTest::newRow("unique: empty separator refuses every cut")
        << QStringLiteral("a.b.c.d.e.f") << qsizetype(10) << true << QString() << CutKind::Refused
        << qsizetype(0);
    QTest::newRow("unique: a character outside the basic plane stays whole")
        << QStringLiteral("ab\U0001F600cd") << qsizetype(10) << true << QStringLiteral("\U0001F600")
        << CutKind::Cut << qsizetype(4);
    // Found by fuzzing: a lone high surrogate as separator matched the first half of a pair.
    QTest::newRow("robustness: a lone high surrogate as separator never parts a pair")
        << (QStringLiteral("a") + QChar(0xD800) + QChar(0xDC00) + QStringLiteral("b")) << qsizetype(10)
        << true << QString(QChar(0xD800)) << CutKind::Refused << qsizetype(0);
    QTest::newRow("robustness: a lone high surrogate as separator cuts where it stands alone")
        << (QStringLiteral("a") + QChar(0xD800) + QChar(0xD800) + QChar(0xDC00)) << qsizetype(10) << true
        << QString(QChar(0xD800)) << CutKind::Cut << qsizetype(2);
    QTest::newRow("robustness: block size 0 cuts nothing")
        << QStringLiteral("Un. Deux.") << qsizetype(0) << false << QString() << CutKind::Nothing
        << qsizetype(0);
    QTest::newRow("robustness: negative block size cuts nothing")
        << QStringLiteral("Un. Deux.") << qsizetype(-3) << false << QString() << CutKind::Nothing
        << qsizetype(0);
    QTest::newRow("robustness: empty text")
        << QString() << qsizetype(500) << false << QString() << CutKind::NoText << qsizetype(0);
    QTest::newRow("robustness: block size 1 on a stop")
        << QStringLiteral(".abc") << qsizetype(1) << false << QString() << CutKind::Cut << qsizetype(1);
}

void TestCutting::cutRule()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, blockSize);
    QFETCH(bool, unique);
    QFETCH(QString, separator);
    QFETCH(CutKind, kind);
    QFETCH(qsizetype, length);

    const CutSettings settings = settingsFor(blockSize, unique, separator);
    const CutResult result = cut(text, text.size(), settings);
    QCOMPARE(result.kind, kind);
    QCOMPARE(result.length, length);
    QCOMPARE(separatorPresent(text, text.size(), settings), kind == CutKind::Cut);
}

void TestCutting::onlyTheHeadIsNeeded()
{
    // The window hands the cutter the first N characters and the total length only.
    const QString whole = textWithStops(5000, {40, 90, 4000});
    const CutSettings settings = settingsFor(100);
    const CutResult result = cut(QStringView(whole).left(100), whole.size(), settings);
    QCOMPARE(result.kind, CutKind::Cut);
    QCOMPARE(result.length, qsizetype(90));

    // A head that ends on a carriage return does not show the line feed after it: no cut there.
    const CutResult atReturn =
        cut(QStringLiteral("Un\r\nDeux\r"), 20, settingsFor(9, true, QStringLiteral("\r")));
    QCOMPARE(atReturn.kind, CutKind::Cut);
    QCOMPARE(atReturn.length, qsizetype(4));
}

void TestCutting::blankRest_data()
{
    QTest::addColumn<qsizetype>("cutLength");
    QTest::addColumn<qsizetype>("total");
    QTest::addColumn<qsizetype>("trailingBlanks");
    QTest::addColumn<qsizetype>("blockSize");
    QTest::addColumn<qsizetype>("blockLength");
    QTest::addColumn<qsizetype>("removed");
    QTest::newRow("nominal: a final CR LF goes with the last block")
        << qsizetype(9) << qsizetype(11) << qsizetype(2) << qsizetype(500) << qsizetype(11) << qsizetype(11);
    QTest::newRow("nominal: a rest holding a letter stays for the next cut")
        << qsizetype(9) << qsizetype(13) << qsizetype(2) << qsizetype(500) << qsizetype(9) << qsizetype(9);
    QTest::newRow("nominal: no blank rest at all")
        << qsizetype(9) << qsizetype(20) << qsizetype(0) << qsizetype(500) << qsizetype(9) << qsizetype(9);
    QTest::newRow("edge: blanks exactly filling N go with the block")
        << qsizetype(7) << qsizetype(10) << qsizetype(3) << qsizetype(10) << qsizetype(10) << qsizetype(10);
    QTest::newRow("edge: blanks past N are cleared, not captured")
        << qsizetype(7) << qsizetype(40) << qsizetype(33) << qsizetype(10) << qsizetype(7) << qsizetype(40);
    QTest::newRow("edge: blank separator ending the block counts among the blanks")
        << qsizetype(5) << qsizetype(8) << qsizetype(4) << qsizetype(500) << qsizetype(8) << qsizetype(8);
    QTest::newRow("edge: blanks after a block that ends the text")
        << qsizetype(9) << qsizetype(9) << qsizetype(0) << qsizetype(500) << qsizetype(9) << qsizetype(9);
}

void TestCutting::blankRest()
{
    QFETCH(qsizetype, cutLength);
    QFETCH(qsizetype, total);
    QFETCH(qsizetype, trailingBlanks);
    QFETCH(qsizetype, blockSize);
    QFETCH(qsizetype, blockLength);
    QFETCH(qsizetype, removed);
    const CutExtent extent = withBlankRest(cutLength, total, trailingBlanks, blockSize);
    QCOMPARE(extent.blockLength, blockLength);
    QCOMPARE(extent.removed, removed);
}

void TestCutting::refusalMessage_data()
{
    QTest::addColumn<qsizetype>("total");
    QTest::addColumn<QString>("blockSizeText");
    QTest::addColumn<bool>("unique");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<Caller>("caller");
    QTest::addColumn<QString>("expected");

    const QString shortStd =
        QStringLiteral("Le nombre de caractères dans le texte est de 120, donc inférieur aux 500 "
                       "caractères paramétrés, et il n'existe plus aucun séparateur de référence.");
    QTest::newRow("shorter, standard, Mode Trad")
        << qsizetype(120) << QStringLiteral("500") << false << QString() << Caller::ModeTrad << shortStd;
    QTest::newRow("shorter, standard, capture window")
        << qsizetype(120) << QStringLiteral("500") << false << QString() << Caller::ModeVadel << shortStd;
    QTest::newRow("shorter, unique") << qsizetype(120) << QStringLiteral("500") << true << QStringLiteral("#")
                                     << Caller::ModeTrad
                                     << QStringLiteral(
                                            "Le nombre de caractères dans le texte est de 120, donc "
                                            "inférieur aux 500 caractères paramétrés, et il n'existe plus "
                                            "aucun séparateur \"#\" de référence.");
    QTest::newRow("longer, unique") << qsizetype(900) << QStringLiteral("500") << true << QStringLiteral("#")
                                    << Caller::ModeVadel
                                    << QStringLiteral(
                                           "Dans le texte délimité par 500 caractères, n'existe plus aucun "
                                           "séparateur \"#\" de référence.");
    QTest::newRow("longer, unique but empty")
        << qsizetype(900) << QStringLiteral("500") << true << QString() << Caller::ModeTrad
        << QStringLiteral("Dans le texte délimité par 500 caractères, n'existe "
                          "plus aucun séparateur \"\" de référence.");
    const QString longStd = QStringLiteral(
        "Dans le texte délimité par 500 caractères, n'existe plus aucun séparateur de référence.");
    QTest::newRow("longer, standard, Mode Trad")
        << qsizetype(900) << QStringLiteral("500") << false << QString() << Caller::ModeTrad << longStd;
    QTest::newRow("longer, standard, pre-check")
        << qsizetype(900) << QStringLiteral("500") << false << QString() << Caller::PreCheck << longStd;
    QTest::newRow("longer, standard, capture window names N and the point")
        << qsizetype(900) << QStringLiteral("500") << false << QString() << Caller::ModeVadel
        << QStringLiteral(
               "Dans le texte délimité par 500 caractères, n'existe plus aucun \"point\" de référence.");
    QTest::newRow("equal length counts as longer")
        << qsizetype(500) << QStringLiteral("500") << false << QString() << Caller::ModeTrad << longStd;
}

void TestCutting::refusalMessage()
{
    QFETCH(qsizetype, total);
    QFETCH(QString, blockSizeText);
    QFETCH(bool, unique);
    QFETCH(QString, separator);
    QFETCH(Caller, caller);
    QFETCH(QString, expected);

    CutSettings settings = settingsFor(blockSizeText.toInt(), unique, separator);
    settings.blockSizeText = blockSizeText;
    QCOMPARE(sorvane::cutting::refusalMessage(total, settings, caller), expected);
}

void TestCutting::fixedTexts()
{
    QCOMPARE(noTextMessage(), QStringLiteral("Aucun texte n'est contenu afin d'être traité."));
    QCOMPARE(capturedText(1), QStringLiteral("1 caractères capturés"));
    QCOMPARE(capturedText(237), QStringLiteral("237 caractères capturés"));
}

QTEST_APPLESS_MAIN(TestCutting)
#include "tst_cutting.moc"
