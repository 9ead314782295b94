// The translation helpers in the real program: the block in a site's address, the automatic
// paste of a copied translation, and the user's engine (the real apertium es-fr, and small
// scripts of our own for its failures).
#include "MainControls.h"
#include "MainFixture.h"
#include "Modal.h"
#include "app/MainWindow.h"
#include "capture/CaptureWindow.h"
#include "cutting/BlockCounter.h"
#include "platform/ScriptedServices.h"
#include "platform/ShellTarget.h"
#include "sites/SiteTemplate.h"
#include "text/EditorText.h"
#include "text/TextEditors.h"
#include "translation/Translator.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <sys/resource.h>

using sorvane::testsupport::ui;

using sorvane::platform::ScriptedServices;
using sorvane::testsupport::child;
using sorvane::testsupport::MainFixture;
using sorvane::testsupport::whenModal;

namespace {

constexpr int kEngineWait = 120000;

QByteArray settings(const QByteArray &options, const QByteArray &blockSize = "40", bool vadel = false)
{
    return "[BLOCK]\r\nSize=" + blockSize + "\r\n[PREFERENCES]\r\nModeTrad=" + (vadel ? "0" : "1") +
           "\r\nModeVadel=" + (vadel ? "1" : "0") +
           "\r\nSeparatorS=1\r\nSeparatorU=0\r\nFullScreen=0\r\n[OPTIONS]\r\n" + options;
}

QString sourceText(TMain &m)
{
    return sorvane::text::wholeText(ui(m).richEdBrut->document());
}

QString resultText(TMain &m)
{
    return sorvane::text::wholeText(ui(m).richEdTrad->document());
}

void setSource(TMain &m, const QString &text)
{
    ui(m).richEdBrut->setPlainText(sorvane::text::toEditorText(text));
}

// Three Spanish blocks at a block size of 40, with a blank line and a line break between them.
const QString kSpanish =
    QStringLiteral("Hola, ¿cómo estás?\r\n\r\nEl gato come pescado.\r\nLa casa es grande.");

} // namespace

class TestTranslation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void templates_data();
    void templates();
    void blankBlockSkipsTheEngine();
    void engineRunsBelowTheWindow();
    void chainShowsNoCaptureBoxAndSaysWhenDone();
    void captureWhileATranslationIsAwaitedAsksFirst();
    void lateAnswersArePlacedByTheirBlock();
    void longChainWithAnUnrulySite();
    void onlyTheLastManualCaptureStaysOpen();
    void takingBackACaptureTakesItsPastedTranslation();
    void translationNotAcceptedNeverReachesTheSource_data();
    void translationNotAcceptedNeverReachesTheSource();
    void takingBackTakesTheTranslationToo();
    void engineChildrenEndWithIt_data();
    void engineChildrenEndWithIt();
    void longAddresses_data();
    void longAddresses();
    void placeholderInTheSiteNameIsRefused();
    void vadelTemplateTakesTheBlockOnShow();
    void shippedTemplates();
    void clipboardWatch_data();
    void clipboardWatch();
    void clipboardWatchRefuses_data();
    void clipboardWatchRefuses();
    void engineButtonShownWithACommand();
    void engineBlockByBlock();
    void wholeTextToTheEnd();
    void wholeTextTotalFromTheCounter_data();
    void wholeTextTotalFromTheCounter();
    void wholeTextTimeLines();
    void wholeTextStopped();
    void wholeTextStoppedByARefusal();
    void vadelTranslateAndUndo();
    void failures_data();
    void failures();

private:
    QTemporaryDir m_home;
    QString script(const QString &name, const QByteArray &body);
};

void TestTranslation::initTestCase()
{
    QVERIFY(m_home.isValid());
    for (const char *name :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString path = m_home.filePath(QString::fromLatin1(name));
        QVERIFY(QDir().mkpath(path));
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(name, path.toLocal8Bit());
    }
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

QString TestTranslation::script(const QString &name, const QByteArray &body)
{
    const QString path = m_home.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write("#!/bin/sh\n" + body + "\n");
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// ---- The block in the address ----------------------------------------------------------------

void TestTranslation::templates_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("capture");
    QTest::addColumn<QString>("address");
    const QString google =
        QStringLiteral("https://translate.google.com/?sl=auto&tl=fr&text={bloc}&op=translate");
    const auto at = [](const QString &encoded) {
        return QStringLiteral("https://translate.google.com/?sl=auto&tl=fr&text=") + encoded +
               QStringLiteral("&op=translate");
    };
    QTest::newRow("nominal: accents, a no-break space and an emoji")
        << google << QStringLiteral("¿Qué\u00A0tal? \U0001F600 Bien.") << true
        << at(QStringLiteral("%C2%BFQu%C3%A9%C2%A0tal%3F%20%F0%9F%98%80%20Bien."));
    QTest::newRow("robustness: & # ? + and a line break")
        << google << QStringLiteral("a&b#c+d\r\ne? Resto.") << true
        << at(QStringLiteral("a%26b%23c%2Bd%0D%0Ae%3F%20Resto."));
    QTest::newRow("robustness: no block yet") << google << QStringLiteral("Hola.") << false << at(QString());
    QTest::newRow("nominal: a line without the placeholder")
        << QStringLiteral("https://www.deepl.com/translator") << QStringLiteral("Hola amigo.") << true
        << QStringLiteral("https://www.deepl.com/translator");
}

void TestTranslation::templates()
{
    QFETCH(QString, line);
    QFETCH(QString, source);
    QFETCH(bool, capture);
    QFETCH(QString, address);
    MainFixture f(settings(""));
    QFile sites(f.dir.filePath(QStringLiteral("URL.txt")));
    QVERIFY(sites.open(QIODevice::WriteOnly));
    sites.write(line.toUtf8() + "\r\n");
    sites.close();
    setSource(f.main, source);
    ui(f.main).CheckBoxCapture->setChecked(true);
    if (capture)
        f.main.BtnCopyClick();
    ui(f.main).btnURL->trigger();
    QCOMPARE(ui(f.main).lstBoxURL->count(), 1);
    ui(f.main).lstBoxURL->item(0)->setSelected(true);
    QCOMPARE(f.services.opens.size(), 1);
    QCOMPARE(f.services.opens.last().target, address);
}

void TestTranslation::longAddresses_data()
{
    QTest::addColumn<int>("placeholders");
    QTest::addColumn<QString>("answer"); // to the warning, if one comes
    QTest::addColumn<QString>("box");    // the start of the box shown, empty for none
    QTest::addColumn<bool>("opened");
    // A block of 499 "é" and a full stop takes 2,995 characters in the address.
    QTest::newRow("one: no warning") << 1 << QString() << QString() << true;
    QTest::newRow("past 8,000: warned, opened on Oui")
        << 3 << QStringLiteral("Oui") << QStringLiteral("Avec le bloc, l'adresse fait 9") << true;
    QTest::newRow("past 8,000: warned, kept on Non")
        << 3 << QStringLiteral("Non") << QStringLiteral("Avec le bloc, l'adresse fait 9") << false;
    QTest::newRow("past what a browser takes")
        << 22 << QString() << QStringLiteral("Avec le bloc, l'adresse ferait 65") << false;
    // Refused from its length alone, before the address is built.
    QTest::newRow("20,000 placeholders")
        << 20000 << QString() << QStringLiteral("Avec le bloc, l'adresse ferait 59") << false;
}

void TestTranslation::longAddresses()
{
    QFETCH(int, placeholders);
    QFETCH(QString, answer);
    QFETCH(QString, box);
    QFETCH(bool, opened);
    MainFixture f(settings("", "500"));
    QFile sites(f.dir.filePath(QStringLiteral("URL.txt")));
    QVERIFY(sites.open(QIODevice::WriteOnly));
    QByteArray line = "https://traduction.example/?q=";
    for (int i = 0; i < placeholders; ++i)
        line += "{bloc}";
    sites.write(line + "\n");
    sites.close();
    setSource(f.main, QString(499, QChar(0xE9)) + QLatin1Char('.'));
    ui(f.main).CheckBoxCapture->setChecked(true);
    f.main.BtnCopyClick();
    if (answer == QStringLiteral("Oui"))
        f.services.answer(sorvane::platform::Button::Yes);
    else if (answer == QStringLiteral("Non"))
        f.services.answer(sorvane::platform::Button::No);
    ui(f.main).btnURL->trigger();
    QCOMPARE(ui(f.main).lstBoxURL->count(), 1);
    ui(f.main).lstBoxURL->item(0)->setSelected(true);
    QCOMPARE(f.services.boxes.size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty())
        QVERIFY2(f.services.boxes.at(0).text.startsWith(box), qPrintable(f.services.boxes.at(0).text));
    QCOMPARE(f.services.opens.size(), opened ? 1 : 0);
    QVERIFY(ui(f.main).lstBoxURL->isHidden());
}

// The block never chooses the site: a line with the placeholder in the site's name is not offered.
void TestTranslation::placeholderInTheSiteNameIsRefused()
{
    MainFixture f(settings(""));
    QFile sites(f.dir.filePath(QStringLiteral("URL.txt")));
    QVERIFY(sites.open(QIODevice::WriteOnly));
    sites.write("https://traduction.example/?q={bloc}\nhttps://{bloc}/\n");
    sites.close();
    setSource(f.main, QStringLiteral("evil.example"));
    ui(f.main).CheckBoxCapture->setChecked(true);
    f.main.BtnCopyClick();
    ui(f.main).btnURL->trigger();
    QCOMPARE(ui(f.main).lstBoxURL->count(), 1);
    QCOMPARE(ui(f.main).lstBoxURL->item(0)->text(), QStringLiteral("https://traduction.example/?q={bloc}"));
    QCOMPARE(f.services.boxes.size(), 1);
    QCOMPARE(f.services.boxes.at(0).text,
             QStringLiteral("La ligne 2 du fichier URL.txt place {bloc} dans le nom du site : elle n'est pas "
                            "proposée."));
    QVERIFY(f.services.opens.isEmpty());
}

void TestTranslation::vadelTemplateTakesTheBlockOnShow()
{
    MainFixture f(settings("", "500", true));
    QFile sites(f.dir.filePath(QStringLiteral("URL.txt")));
    QVERIFY(sites.open(QIODevice::WriteOnly));
    sites.write("https://www.bing.com/translator?from=auto-detect&to=fr&text={bloc}\n");
    sites.close();
    setSource(f.main, QStringLiteral("Un gato negro."));
    const auto answer = whenModal([&](QWidget *modal) {
        auto *box = qobject_cast<TBoxCapture *>(modal);
        QVERIFY(box);
        // The user's edit of the block on show is what goes.
        box->richEdCapture->setPlainText(QStringLiteral("Un gato blanco."));
        box->btnURL->trigger();
        auto *list = child<QListWidget>(box->richEdCapture, QStringLiteral("lstBoxURL"));
        QVERIFY(list);
        QTRY_VERIFY(list->isVisible());
        list->item(0)->setSelected(true);
        QVERIFY(list->isHidden());
    });
    f.main.BtnCopyClick();
    QVERIFY(answer.answered());
    QCOMPARE(f.services.opens.size(), 1);
    QCOMPARE(
        f.services.opens.last().target,
        QStringLiteral("https://www.bing.com/translator?from=auto-detect&to=fr&text=Un%20gato%20blanco."));
}

void TestTranslation::shippedTemplates()
{
    QFile file(QStringLiteral(SORVANE_SHIPPED_SITES));
    QVERIFY(file.open(QIODevice::ReadOnly));
    int templates = 0;
    const QString block = QStringLiteral("¿Qué tal? A&B #1 + 2 = 3/4\r\n\U0001F600");
    for (const QString &line :
         QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.contains(sorvane::sites::kBlockPlaceholder))
            continue;
        ++templates;
        const QString address = sorvane::sites::fillSiteTemplate(line, block);
        const QUrl url = sorvane::platform::openableUrl(address);
        QVERIFY2(url.isValid(), qPrintable(address));
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        // The block arrives whole: the address keeps its escapes as written.
        QVERIFY(url.toString(QUrl::FullyEncoded)
                    .contains(QStringLiteral(
                        "%C2%BFQu%C3%A9%20tal%3F%20A%26B%20%231%20%2B%202%20%3D%203%2F4%0D%0A%F0%9F%98%80")));
    }
    QVERIFY(templates >= 3);
}

// ---- The copied translation comes back -------------------------------------------------------

void TestTranslation::clipboardWatch_data()
{
    QTest::addColumn<bool>("pasteAuto");
    QTest::addColumn<bool>("captureAuto");
    QTest::newRow("nominal: paste only") << true << false;
    QTest::newRow("nominal: paste, then the next capture") << true << true;
    QTest::newRow("nominal: the option off does nothing") << false << true;
}

void TestTranslation::clipboardWatch()
{
    QFETCH(bool, pasteAuto);
    QFETCH(bool, captureAuto);
    MainFixture f(settings(QByteArray("CollerAuto=") + (pasteAuto ? "1" : "0") +
                               "\r\nCaptureAuto=" + (captureAuto ? "1" : "0") + "\r\n",
                           "20"));
    QClipboard *clipboard = QApplication::clipboard();
    setSource(f.main, QStringLiteral("Uno dos tres.\r\n\r\nCuatro cinco.\r\nSeis siete."));
    ui(f.main).CheckBoxCapture->setChecked(true);
    f.main.BtnCopyClick();
    QCOMPARE(clipboard->text(), QStringLiteral("Uno dos tres."));
    // Connected after the program's own watch: once a change is counted here, the program has
    // had its turn at it, so what it did not do, it will not do.
    int changes = 0;
    QObject::connect(clipboard, &QClipboard::dataChanged, &f.main, [&changes] { ++changes; });

    // The block itself put back is no translation.
    clipboard->setText(QStringLiteral("Uno dos tres."));
    QTRY_COMPARE(changes, 1);
    QCOMPARE(resultText(f.main), QString());

    clipboard->setText(QStringLiteral("Un deux trois."));
    QTRY_COMPARE(changes, 2);
    if (!pasteAuto) {
        QCOMPARE(resultText(f.main), QString());
        QCOMPARE(sourceText(f.main), QStringLiteral("\r\n\r\nCuatro cinco.\r\nSeis siete."));
        return;
    }
    QCOMPARE(resultText(f.main), QStringLiteral("Un deux trois."));
    if (captureAuto) {
        // The next block is captured by itself and is on the clipboard.
        QTRY_COMPARE(clipboard->text(), QStringLiteral("\r\n\r\nCuatro cinco."));
        QCOMPARE(sourceText(f.main), QStringLiteral("\r\nSeis siete."));
        clipboard->setText(QStringLiteral("Quatre cinq."));
        QCoreApplication::processEvents();
        // The blank line of the block is put back before the pasted translation.
        QTRY_COMPARE(resultText(f.main), QStringLiteral("Un deux trois.\r\n\r\nQuatre cinq."));
        QTRY_COMPARE(clipboard->text(), QStringLiteral("\r\nSeis siete."));
    } else {
        QCOMPARE(f.panel(2), QStringLiteral("Traduction collée automatiquement"));
        // A second foreign text is not taken.
        clipboard->setText(QStringLiteral("Autre chose."));
        QTRY_COMPARE(changes, 3);
        QCOMPARE(resultText(f.main), QStringLiteral("Un deux trois."));
        QCOMPARE(sourceText(f.main), QStringLiteral("\r\n\r\nCuatro cinco.\r\nSeis siete."));
    }
}

// What the watch leaves on the clipboard: the text stays out of the result, the watch stays armed
// for the real answer, and the status bar says why when the copy looked like an answer.
void TestTranslation::clipboardWatchRefuses_data()
{
    QTest::addColumn<bool>("chained");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<QString>("copy");
    QTest::addColumn<QString>("status");

    const QString text = QStringLiteral("text/plain");
    const QString echo = QStringLiteral("Bloc copié non traduit : pas collé, en attente de sa traduction");
    const QString again =
        QStringLiteral("Traduction déjà collée, copiée de nouveau : pas collée (F6 pour la coller)");
    // The block waiting is "\r\n\r\nCuatro cinco.", 17 characters.
    QTest::newRow("robustness: another instance's block, marked")
        << false << text << true << QStringLiteral("Otro documento, otro bloque.") << QString();
    QTest::newRow("robustness: another instance's block, marked, in a chain")
        << true << text << true << QStringLiteral("Otro documento, otro bloque.") << QString();
    QTest::newRow("robustness: a file list only") << false << QStringLiteral("text/uri-list") << false
                                                  << QStringLiteral("file:///etc/passwd\r\n") << QString();
    QTest::newRow("robustness: a picture only")
        << false << QStringLiteral("image/png") << false << QStringLiteral("\x89PNG") << QString();
    QTest::newRow("robustness: one character more than 100 times the block")
        << false << text << false << QString(1701, QLatin1Char('a'))
        << QStringLiteral(
               "Copie de 1701 caractères non collée : trop longue pour traduire le bloc (1700 au plus)");
    QTest::newRow("robustness: two million characters")
        << false << text << false << QString(2000000, QLatin1Char('a'))
        << QStringLiteral(
               "Copie de 2000000 caractères non collée : trop longue pour traduire le bloc (1700 au plus)");
    QTest::newRow("robustness: the block echoed trimmed")
        << false << text << false << QStringLiteral("Cuatro cinco.") << echo;
    QTest::newRow("robustness: the block echoed with its blank line collapsed, in a chain")
        << true << text << false << QStringLiteral("\nCuatro cinco.\n") << echo;
    QTest::newRow("robustness: the last translation copied twice")
        << false << text << false << QStringLiteral("Un deux trois.") << again;
    QTest::newRow("robustness: the last translation again with a trailing space, in a chain")
        << true << text << false << QStringLiteral("Un deux trois. ") << again;
}

void TestTranslation::clipboardWatchRefuses()
{
    QFETCH(bool, chained);
    QFETCH(QString, format);
    QFETCH(bool, marked);
    QFETCH(QString, copy);
    QFETCH(QString, status);
    MainFixture f(
        settings(QByteArray("CollerAuto=1\r\nCaptureAuto=") + (chained ? "1" : "0") + "\r\n", "20"));
    QClipboard *clipboard = QApplication::clipboard();
    int changes = 0;
    setSource(f.main, QStringLiteral("Uno dos tres.\r\n\r\nCuatro cinco.\r\nSeis siete."));
    ui(f.main).CheckBoxCapture->setChecked(true);
    f.main.BtnCopyClick();
    // Every block the program puts on the clipboard carries the mark, beside its plain text.
    QVERIFY(clipboard->mimeData()->hasFormat(QStringLiteral("application/x-sorvane-block")));
    QCOMPARE(clipboard->mimeData()->data(QStringLiteral("text/plain")), QByteArray("Uno dos tres."));
    QObject::connect(clipboard, &QClipboard::dataChanged, &f.main, [&changes] { ++changes; });
    clipboard->setText(QStringLiteral("Un deux trois."));
    QTRY_COMPARE(changes, 1);
    QCOMPARE(resultText(f.main), QStringLiteral("Un deux trois."));
    if (!chained)
        f.main.BtnCopyClick();
    QTRY_COMPARE(clipboard->text(), QStringLiteral("\r\n\r\nCuatro cinco."));
    QVERIFY(clipboard->mimeData()->hasFormat(QStringLiteral("application/x-sorvane-block")));
    QVERIFY(f.main.translator().clipboardWatchArmed());
    const QString panelBefore = f.panel(2);
    const int changesBefore = changes;

    auto *data = new QMimeData;
    if (format == QLatin1String("text/plain"))
        data->setText(copy);
    else
        data->setData(format, copy.toUtf8());
    if (marked)
        data->setData(QStringLiteral("application/x-sorvane-block"), QByteArray("1"));
    clipboard->setMimeData(data);
    QTRY_COMPARE(changes, changesBefore + 1);
    QCOMPARE(resultText(f.main), QStringLiteral("Un deux trois."));
    QCOMPARE(sourceText(f.main), QStringLiteral("\r\nSeis siete."));
    QVERIFY(f.main.translator().clipboardWatchArmed());
    QCOMPARE(f.panel(2), status.isEmpty() ? panelBefore : status);

    // The real answer that follows is still taken, in its place.
    clipboard->setText(QStringLiteral("Quatre cinq."));
    QTRY_COMPARE(changes, changesBefore + 2);
    QCOMPARE(resultText(f.main), QStringLiteral("Un deux trois.\r\n\r\nQuatre cinq."));
    QVERIFY(f.services.boxes.isEmpty());
    if (chained)
        QTRY_COMPARE(clipboard->text(), QStringLiteral("\r\nSeis siete."));
    else
        QVERIFY(!f.main.translator().clipboardWatchArmed());
}

// ---- The engine ---------------------------------------------------------------------------------

void TestTranslation::engineButtonShownWithACommand()
{
    {
        MainFixture f(settings(""));
        QVERIFY(ui(f.main).BtnMoteur->isHidden());
        QCOMPARE(ui(f.main).BtnCopy->width(), 669);
    }
    MainFixture f(settings("Moteur=apertium es-fr\r\n"));
    QVERIFY(ui(f.main).BtnMoteur->isVisible());
    QCOMPARE(ui(f.main).BtnMoteur->text(), QStringLiteral("Traduire avec le moteur"));
    QVERIFY(ui(f.main).BtnCopy->geometry().right() < ui(f.main).BtnMoteur->geometry().left());
    // Beside it, the capture button's caption still fits whole, clear of its check box, whatever N.
    for (const char *size : {"40", "500", "32700"}) {
        ui(f.main).EdtNbrChars->setText(QString::fromLatin1(size));
        QPushButton *capture = ui(f.main).BtnCopy;
        const int clear = ui(f.main).CheckBoxCapture->geometry().right() - capture->x();
        QVERIFY2(capture->fontMetrics().horizontalAdvance(capture->text()) + 2 * clear <= capture->width(),
                 qPrintable(capture->text()));
    }
    // Mode Vadel hides it.
    f.main.workspace().mirror.modeTrad = false;
    f.main.workspace().mirror.modeVadel = true;
    f.main.workspace().showTradControls(false);
    QVERIFY(ui(f.main).BtnMoteur->isHidden());
}

void TestTranslation::engineBlockByBlock()
{
    MainFixture f(settings("Moteur=apertium es-fr\r\n"));
    setSource(f.main, kSpanish);
    const QString clipboardBefore = QStringLiteral("presse-papiers intact");
    QApplication::clipboard()->setText(clipboardBefore);
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(&f.main, Qt::Key_F7);
        QVERIFY(f.main.translator().running());
        // The block stays in the source until its translation is in.
        QVERIFY(ui(f.main).richEdBrut->isReadOnly());
        QTRY_VERIFY_WITH_TIMEOUT(!f.main.translator().running(), kEngineWait);
        QVERIFY(f.services.boxes.isEmpty());
    }
    QCOMPARE(sourceText(f.main), QString());
    QVERIFY(!ui(f.main).richEdBrut->isReadOnly());
    const QStringList lines = resultText(f.main).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines.at(0).startsWith(QStringLiteral("Salut")), qPrintable(lines.at(0)));
    QVERIFY(lines.at(1).isEmpty());
    QVERIFY2(lines.at(2).contains(QStringLiteral("chat")), qPrintable(lines.at(2)));
    QVERIFY2(lines.at(3).contains(QStringLiteral("maison")), qPrintable(lines.at(3)));
    // The engine's block never went through the clipboard.
    QCOMPARE(QApplication::clipboard()->text(), clipboardBefore);
}

void TestTranslation::wholeTextToTheEnd()
{
    MainFixture f(settings("Moteur=apertium es-fr\r\n"));
    // The line break after the last sentence ends the run quietly.
    setSource(f.main, kSpanish + QStringLiteral("\r\n"));
    ui(f.main).itemTraduireTout->trigger();
    QDialog *progress = f.main.translator().progressWindow();
    QVERIFY(progress);
    QVERIFY(progress->isVisible());
    QCOMPARE(child<QLabel>(progress, QStringLiteral("lblBloc"))->text(), QStringLiteral("Bloc 1 / 3"));
    QTRY_VERIFY_WITH_TIMEOUT(!f.main.translator().running(), kEngineWait);
    QVERIFY(!f.main.translator().progressWindow());
    // The line break left after the last block goes with it, and comes back after its translation.
    QCOMPARE(sourceText(f.main), QString());
    QCOMPARE(resultText(f.main).split(QStringLiteral("\r\n")).size(), 5);
    QVERIFY(resultText(f.main).endsWith(QStringLiteral(".\r\n")));
    QVERIFY(f.services.boxes.isEmpty());
}

void TestTranslation::wholeTextTotalFromTheCounter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("background");
    QTest::addColumn<int>("total");
    // The capture button refuses fewer than 10 characters; the engine's run takes them too.
    const QString shortTail = QStringLiteral("El gato come pescado en la casa grande. Sí.");
    QTest::newRow("rule: a last sentence shorter than a capture is a block of the run")
        << shortTail << false << 2;
    QTest::newRow("nominal: counted at once") << kSpanish << false << 3;
    // Still counted when the run starts: the total shows once its count ends.
    QTest::newRow("nominal: counted in the background") << kSpanish << true << 3;
    QTest::newRow("rule: counted in the background, a last sentence shorter than a capture")
        << shortTail << true << 2;
}

void TestTranslation::wholeTextTotalFromTheCounter()
{
    QFETCH(QString, text);
    QFETCH(bool, background);
    QFETCH(int, total);
    const QString path = script(QStringLiteral("lent.sh"), "sleep 0.4; cat");
    MainFixture f(settings("Moteur='" + path.toUtf8() + "'\r\n"));
    if (background)
        f.main.blockCounter().setBackgroundFrom(1);
    setSource(f.main, text);
    ui(f.main).itemTraduireTout->trigger();
    QDialog *progress = f.main.translator().progressWindow();
    QVERIFY(progress);
    auto *label = child<QLabel>(progress, QStringLiteral("lblBloc"));
    QCOMPARE(label->text(),
             background ? QStringLiteral("Bloc 1 / …") : QStringLiteral("Bloc 1 / %1").arg(total));
    QTRY_COMPARE_WITH_TIMEOUT(label->text(), QStringLiteral("Bloc 1 / %1").arg(total), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!f.main.translator().running(), kEngineWait);
    QVERIFY(f.services.boxes.isEmpty());
    QCOMPARE(sourceText(f.main), QString());
    QCOMPARE(f.main.workspace().walk.taken(), qsizetype(total));
}

// The progress window's time lines: the estimate appears after the first block, as hours,
// minutes and seconds, each line whole in its window.
void TestTranslation::wholeTextTimeLines()
{
    const QString path = script(QStringLiteral("lent.sh"), "sleep 1; cat");
    MainFixture f(settings("Moteur='" + path.toUtf8() + "'\r\n"));
    setSource(f.main, kSpanish);
    ui(f.main).itemTraduireTout->trigger();
    QDialog *progress = f.main.translator().progressWindow();
    QVERIFY(progress);
    auto *left = child<QLabel>(progress, QStringLiteral("lblRestant"));
    auto *elapsed = child<QLabel>(progress, QStringLiteral("lblTemps"));
    QCOMPARE(left->text(), QString());
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(progress, QStringLiteral("lblBloc"))->text(),
                              QStringLiteral("Bloc 2 / 3"), kEngineWait);
    const QRegularExpression clock(QStringLiteral("^Temps restant estimé : 00:00:0[1-9]$"));
    QVERIFY2(clock.match(left->text()).hasMatch(), qPrintable(left->text()));
    QVERIFY2(
        QRegularExpression(QStringLiteral("^Temps écoulé : 00:00:0[1-9]$")).match(elapsed->text()).hasMatch(),
        qPrintable(elapsed->text()));
    for (QLabel *label : {left, elapsed})
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
                 qPrintable(label->text()));
    f.main.translator().stop();
    QTRY_VERIFY_WITH_TIMEOUT(!f.main.translator().running(), kEngineWait);
}

void TestTranslation::wholeTextStopped()
{
    MainFixture f(settings("Moteur=apertium es-fr\r\n"));
    setSource(f.main, kSpanish);
    ui(f.main).itemTraduireTout->trigger();
    QDialog *progress = f.main.translator().progressWindow();
    QVERIFY(progress);
    child<QPushButton>(progress, QStringLiteral("btnArreter"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!f.main.translator().running(), kEngineWait);
    // The block under way was finished; the rest stays in the source.
    QCOMPARE(sourceText(f.main), QStringLiteral("\r\n\r\nEl gato come pescado.\r\nLa casa es grande."));
    QVERIFY(resultText(f.main).startsWith(QStringLiteral("Salut")));
    QVERIFY(!resultText(f.main).contains(QStringLiteral("\r\n")));
}

void TestTranslation::wholeTextStoppedByARefusal()
{
    MainFixture f(settings("Moteur=apertium es-fr\r\n"));
    const QString rest = QStringLiteral(" una lista sin punto que no se puede cortar nunca jamás");
    setSource(f.main, QStringLiteral("Hola, ¿cómo estás? El gato come pescado.") + rest);
    ui(f.main).itemTraduireTout->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!f.main.translator().running(), kEngineWait);
    QCOMPARE(f.services.boxes.size(), 1);
    QVERIFY(f.services.boxes.at(0).text.startsWith(QStringLiteral("Dans le texte délimité par 40")));
    QCOMPARE(sourceText(f.main), rest);
    QVERIFY(resultText(f.main).contains(QStringLiteral("chat")));
}

void TestTranslation::vadelTranslateAndUndo()
{
    MainFixture f(settings("Moteur=apertium es-fr\r\n", "500", true));
    setSource(f.main, QStringLiteral("\r\nEl gato come pescado."));
    QString translated;
    QString undone;
    const auto answer = whenModal([&](QWidget *modal) {
        auto *box = qobject_cast<TBoxCapture *>(modal);
        QVERIFY(box);
        QVERIFY(box->btnTraduire->isVisible());
        box->btnTraduire->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!box->richEdCapture->isReadOnly(), kEngineWait);
        translated = box->richEdCapture->wholeText();
        box->richEdCapture->undo();
        undone = box->richEdCapture->wholeText();
        box->richEdCapture->redo();
        box->btnOKClick();
    });
    f.main.BtnCopyClick();
    QVERIFY(answer.answered());
    QVERIFY2(translated.startsWith(QStringLiteral("\r\nLe chat")), qPrintable(translated));
    QCOMPARE(undone, QStringLiteral("\r\nEl gato come pescado."));
    QCOMPARE(resultText(f.main), translated);
}

// With "Puis capturer le bloc suivant", the chained captures show no "caractères capturés" box
// (it would stop the chain at each block), and the end of the text says it is done.
void TestTranslation::chainShowsNoCaptureBoxAndSaysWhenDone()
{
    MainFixture f(settings("CollerAuto=1\r\nCaptureAuto=1\r\n", "20"));
    QClipboard *clipboard = QApplication::clipboard();
    setSource(f.main, QStringLiteral("Uno dos tres.\r\n\r\nCuatro cinco."));
    QVERIFY(!ui(f.main).CheckBoxCapture->isChecked());
    // The capture the user asks for shows its box, as always.
    f.main.BtnCopyClick();
    QCOMPARE(f.services.boxes.size(), 1);
    QCOMPARE(f.services.boxes.at(0).title, QStringLiteral("13 caractères capturés"));
    QCOMPARE(clipboard->text(), QStringLiteral("Uno dos tres."));
    clipboard->setText(QStringLiteral("Un deux trois."));
    QTRY_COMPARE(clipboard->text(), QStringLiteral("\r\n\r\nCuatro cinco."));
    QCOMPARE(f.services.boxes.size(), 1);
    clipboard->setText(QStringLiteral("Quatre cinq."));
    QTRY_COMPARE(f.services.boxes.size(), 2);
    QCOMPARE(f.services.boxes.at(1).text, QStringLiteral("Tout le texte a été traité, en 2 blocs."));
    QCOMPARE(resultText(f.main), QStringLiteral("Un deux trois.\r\n\r\nQuatre cinq."));
}

// A whole chain of 569 blocks against a site that answers after a while, and now and then
// copies its answer twice (the same, or with a blank more), or first sends the block back
// trimmed: every block is translated exactly once, in its place.
void TestTranslation::longChainWithAnUnrulySite()
{
    MainFixture f(settings("CollerAuto=1\r\nCaptureAuto=1\r\n", "40"));
    QClipboard *clipboard = QApplication::clipboard();
    QString source;
    for (int i = 0; i < 569; ++i)
        source +=
            QStringLiteral("Frase numero %1 del texto.").arg(i) + (i % 7 == 0   ? QStringLiteral("\r\n\r\n")
                                                                   : i % 3 == 0 ? QStringLiteral("\r\n")
                                                                                : QStringLiteral(" "));
    source += QStringLiteral("Fin.");
    setSource(f.main, source);
    ui(f.main).CheckBoxCapture->setChecked(true);

    // The site: whatever block reaches the clipboard, its translation comes back later.
    QRandomGenerator random(569);
    QString lastSeen;
    QSet<QString> sent;
    int answered = 0;
    QObject site;
    const auto later = [&site, &sent](int ms, const QString &text) {
        sent.insert(text);
        QTimer::singleShot(ms, &site, [text] { QApplication::clipboard()->setText(text); });
    };
    QObject::connect(clipboard, &QClipboard::dataChanged, &site, [&] {
        const QString text = clipboard->text();
        if (sent.contains(text) ||
            (!text.contains(QStringLiteral("Frase")) && !text.contains(QStringLiteral("Fin"))))
            return;
        if (text == lastSeen)
            return;
        lastSeen = text;
        ++answered;
        const QString translation =
            text.trimmed().toUpper().replace(QStringLiteral("FRASE"), QStringLiteral("PHRASE"));
        // As on a real site, a second copy comes sooner after the first than the next answer
        // could: the site takes longer to translate than a double Ctrl+C takes.
        const int delay = 6 + int(random.bounded(4));
        switch (random.bounded(5)) {
        case 0: // the block sent back trimmed first
            later(delay - 4, text.trimmed());
            later(delay, translation);
            break;
        case 1: // the answer copied twice
            later(delay, translation);
            later(delay + 2, translation);
            break;
        case 2: // twice, the second with a blank more
            later(delay, translation);
            later(delay + 2, translation + QLatin1Char(' '));
            break;
        default:
            later(delay, translation);
            break;
        }
    });
    f.main.BtnCopyClick();
    QTRY_VERIFY_WITH_TIMEOUT(sourceText(f.main).isEmpty() && !f.main.translator().clipboardWatchArmed(),
                             120000);
    QTest::qWait(50); // a last double copy would land now
    QString expected = source;
    expected = expected.toUpper().replace(QStringLiteral("FRASE"), QStringLiteral("PHRASE"));
    QCOMPARE(resultText(f.main), expected);
    QCOMPARE(answered, f.main.workspace().walk.taken());
}

// F5 while the watch still awaits the last block's translation asks first, Non by default; the
// chain's own capture, which follows a paste, never asks.
void TestTranslation::captureWhileATranslationIsAwaitedAsksFirst()
{
    MainFixture f(settings("CollerAuto=1\r\n", "20"));
    setSource(f.main, QStringLiteral("Uno dos tres.\r\nCuatro cinco."));
    ui(f.main).CheckBoxCapture->setChecked(true);
    f.main.BtnCopyClick();
    QVERIFY(f.main.translator().clipboardWatchArmed());
    QVERIFY(f.services.boxes.isEmpty());
    // The default answer: nothing is captured, the block still awaits its translation.
    f.main.BtnCopyClick();
    QCOMPARE(f.services.boxes.size(), 1);
    QCOMPARE(f.services.boxes.at(0).defaultButton, 1);
    QCOMPARE(f.services.boxes.at(0).buttons, sorvane::platform::Buttons::YesNo);
    QCOMPARE(sourceText(f.main), QStringLiteral("\r\nCuatro cinco."));
    // Oui captures all the same.
    f.services.answer(sorvane::platform::Button::Yes);
    f.main.BtnCopyClick();
    QCOMPARE(f.services.boxes.size(), 2);
    QCOMPARE(sourceText(f.main), QString());
}

// A capture made while the last block's answer is still awaited: the late answer is pasted for
// its own block, with its spacing, and the watch waits on for the next one.
void TestTranslation::lateAnswersArePlacedByTheirBlock()
{
    MainFixture f(settings("CollerAuto=1\r\nCaptureAuto=1\r\n", "20"));
    QClipboard *clipboard = QApplication::clipboard();
    setSource(f.main, QStringLiteral("Uno dos tres.\r\nCuatro cinco.\r\nSeis siete ocho."));
    ui(f.main).CheckBoxCapture->setChecked(true);
    f.main.BtnCopyClick();
    f.services.answer(sorvane::platform::Button::Yes);
    f.main.BtnCopyClick();
    QCOMPARE(clipboard->text(), QStringLiteral("\r\nCuatro cinco."));
    QCOMPARE(sourceText(f.main), QStringLiteral("\r\nSeis siete ocho."));

    clipboard->setText(QStringLiteral("Un deux trois."));
    QTRY_COMPARE(resultText(f.main), QStringLiteral("Un deux trois."));
    // The second block still waits: no new capture, the watch stays armed.
    QVERIFY(f.main.translator().clipboardWatchArmed());
    QCOMPARE(sourceText(f.main), QStringLiteral("\r\nSeis siete ocho."));
    clipboard->setText(QStringLiteral("Quatre cinq."));
    QTRY_COMPARE(resultText(f.main), QStringLiteral("Un deux trois.\r\nQuatre cinq."));
    // Every answer in: the chain goes on with the next block.
    QTRY_COMPARE(sourceText(f.main), QString());
    QTRY_COMPARE(clipboard->text(), QStringLiteral("\r\nSeis siete ocho."));
    QCOMPARE(sourceText(f.main), QString());
}

// Without the watch, a capture means the user has moved on: only the last block captured is
// held open (and comes back after a crash), never every block of a session pasted elsewhere.
void TestTranslation::onlyTheLastManualCaptureStaysOpen()
{
    MainFixture f(settings("", "20"));
    setSource(f.main, QStringLiteral("Uno dos tres.\r\nCuatro cinco.\r\nSeis siete ocho."));
    ui(f.main).CheckBoxCapture->setChecked(true);
    const sorvane::workspace::CaptureWalk &walk = f.main.workspace().walk;
    f.main.BtnCopyClick();
    QCOMPARE(walk.openBlock(), QStringLiteral("Uno dos tres."));
    f.main.BtnCopyClick();
    f.main.BtnCopyClick();
    QCOMPARE(walk.taken(), qsizetype(3));
    QCOMPARE(walk.openBlock(), QStringLiteral("\r\nSeis siete ocho."));
    // A paste by hand answers that last block, not the first.
    QApplication::clipboard()->setText(QStringLiteral("Six sept huit."));
    ui(f.main).richEdTrad->moveCursor(QTextCursor::End);
    f.main.BtnPasteTradClick();
    QCOMPARE(resultText(f.main), QStringLiteral("\r\nSix sept huit."));
    QCOMPARE(walk.openBlock(), QString());
}

// Maj+F5 after a pasted translation: the block goes back to the source and its translation
// leaves the result, so the next paste does not double it.
void TestTranslation::takingBackACaptureTakesItsPastedTranslation()
{
    MainFixture f(settings("", "20"));
    setSource(f.main, QStringLiteral("Uno dos tres.\r\nCuatro cinco."));
    ui(f.main).richEdTrad->setPlainText(QStringLiteral("Avant."));
    ui(f.main).CheckBoxCapture->setChecked(true);
    f.main.BtnCopyClick();
    QApplication::clipboard()->setText(QStringLiteral(" Un deux trois."));
    ui(f.main).richEdTrad->moveCursor(QTextCursor::End);
    f.main.BtnPasteTradClick();
    QCOMPARE(resultText(f.main), QStringLiteral("Avant. Un deux trois."));
    ui(f.main).richEdBrut->setFocus();
    QTest::keyClick(ui(f.main).richEdBrut, Qt::Key_F5, Qt::ShiftModifier);
    QCOMPARE(sourceText(f.main), QStringLiteral("Uno dos tres.\r\nCuatro cinco."));
    QCOMPARE(resultText(f.main), QStringLiteral("Avant."));
}

void TestTranslation::translationNotAcceptedNeverReachesTheSource_data()
{
    QTest::addColumn<bool>("stepBack"); // "Bloc précédent" rather than Escape
    QTest::newRow("Escape") << false;
    QTest::newRow("Bloc précédent") << true;
}

// In the capture window, a block translated with "Traduire" and not accepted goes back to the
// source as it was before the translation; the translation is dropped.
void TestTranslation::translationNotAcceptedNeverReachesTheSource()
{
    QFETCH(bool, stepBack);
    const QString path = script(QStringLiteral("majuscules.sh"), "tr a-z A-Z");
    MainFixture f(settings("Moteur='" + path.toUtf8() + "'\r\n", "14", true));
    setSource(f.main, QStringLiteral("Uno dos. Tres cuatro."));
    QString shown;
    const auto answer = whenModal([&](QWidget *modal) {
        auto *box = qobject_cast<TBoxCapture *>(modal);
        QVERIFY(box);
        if (stepBack)
            box->btnOKClick(); // "Uno dos." accepted, " Tres cuatro." on show
        // F7, the main window's key for the engine, works here too.
        QTest::keyClick(box->richEdCapture, Qt::Key_F7);
        QTRY_VERIFY_WITH_TIMEOUT(!box->richEdCapture->isReadOnly(), kEngineWait);
        shown = box->richEdCapture->wholeText();
        if (stepBack)
            box->btnPrecedent->click();
        QTest::keyClick(box->richEdCapture, Qt::Key_Escape);
    });
    f.main.BtnCopyClick();
    QVERIFY(answer.answered());
    QCOMPARE(shown, stepBack ? QStringLiteral(" TRES CUATRO.") : QStringLiteral("UNO DOS."));
    QCOMPARE(sourceText(f.main), QStringLiteral("Uno dos. Tres cuatro."));
    QCOMPARE(resultText(f.main), QString());
}

void TestTranslation::failures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("delay");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing program") << QString() << QByteArray() << QByteArray("60")
                                     << QStringLiteral(
                                            "Le programme du moteur de traduction est introuvable : "
                                            "\"sorvane-pas-de-tel-moteur\".");
    QTest::newRow("exit 1 with a message")
        << QStringLiteral("echoue.sh")
        << QByteArray("cat >/dev/null; echo 'langue inconnue : xx' >&2; exit 1") << QByteArray("60")
        << QStringLiteral("code de sortie 1) : rien n'a été ajouté.\r\n\r\n"
                          "langue inconnue : xx");
    QTest::newRow("time limit passed") << QStringLiteral("dort.sh") << QByteArray("exec sleep 30")
                                       << QByteArray("1") << QStringLiteral("n'a pas répondu en 1 s");
    QTest::newRow("binary output") << QStringLiteral("binaire.sh")
                                   << QByteArray("cat >/dev/null; printf 'ab\\000cd'") << QByteArray("60")
                                   << QStringLiteral("n'est pas du texte");
    QTest::newRow("invalid UTF-8") << QStringLiteral("latin1.sh")
                                   << QByteArray("cat >/dev/null; printf 'caf\\351'") << QByteArray("60")
                                   << QStringLiteral("n'est pas du texte");
    QTest::newRow("huge output") << QStringLiteral("bavard.sh")
                                 << QByteArray("cat >/dev/null; head -c 200000 /dev/zero | tr '\\000' a")
                                 << QByteArray("60") << QStringLiteral("dépasse 100 fois la taille du bloc");
    QTest::newRow("unclosed quote") << QString() << QByteArray("'") << QByteArray("60")
                                    << QStringLiteral("un guillemet n'est pas fermé");
}

void TestTranslation::failures()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, delay);
    QFETCH(QString, message);
    QByteArray command = "sorvane-pas-de-tel-moteur";
    if (!name.isEmpty())
        command = "'" + script(name, body).toUtf8() + "' --option";
    else if (!body.isEmpty())
        command = "cat " + body;
    MainFixture f(settings("Moteur=" + command + "\r\nDelaiMoteur=" + delay + "\r\n"));
    const QString source = QStringLiteral("Hola amigo.\r\nEl gato come pescado.");
    setSource(f.main, source);
    ui(f.main).richEdTrad->setPlainText(QStringLiteral("déjà là"));
    for (bool whole : {false, true}) {
        f.services.boxes.clear();
        if (whole)
            ui(f.main).itemTraduireTout->trigger();
        else
            f.main.BtnMoteurClick();
        QTRY_VERIFY_WITH_TIMEOUT(!f.main.translator().running(), kEngineWait);
        QCOMPARE(f.services.boxes.size(), 1);
        QVERIFY2(f.services.boxes.at(0).text.contains(message), qPrintable(f.services.boxes.at(0).text));
        QCOMPARE(f.services.boxes.at(0).title, QStringLiteral("Traduction"));
        QCOMPARE(sourceText(f.main), source);
        QCOMPARE(resultText(f.main), QStringLiteral("déjà là"));
        QVERIFY(!ui(f.main).richEdBrut->isReadOnly());
    }
}

// With the fallback cut, a blank line before a long line without a full stop makes a block of
// line breaks alone. An engine that answers nothing for it (as some do) is never asked: the
// block goes to the result as it is, and the run goes on to the end.
void TestTranslation::blankBlockSkipsTheEngine()
{
    const QString path = script(QStringLiteral("sans-vides.sh"), "sed '/^$/d'");
    MainFixture f(settings("Moteur='" + path.toUtf8() + "'\r\nCoupeRepli=1\r\n", "500"));
    const QString line = QStringLiteral("palabra ").repeated(77) + QStringLiteral("fin."); // 620
    setSource(f.main, QStringLiteral("Una frase.\r\n\r\n") + line);
    ui(f.main).itemTraduireTout->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!f.main.translator().running(), kEngineWait);
    QVERIFY2(f.services.boxes.isEmpty(), qPrintable(f.services.boxes.value(0).text));
    QCOMPARE(sourceText(f.main), QString());
    QCOMPARE(resultText(f.main), QStringLiteral("Una frase.\r\n\r\n") + line);
    // And F7 on such a block alone goes through too.
    setSource(f.main, QStringLiteral("\r\n\r\nOtra frase."));
    ui(f.main).richEdTrad->clear();
    QTest::keyClick(&f.main, Qt::Key_F7);
    QTRY_VERIFY_WITH_TIMEOUT(!f.main.translator().running(), kEngineWait);
    QVERIFY(f.services.boxes.isEmpty());
}

void TestTranslation::engineRunsBelowTheWindow()
{
    // The engine and what it starts are nicer than the program: the window's thread is served
    // first on a busy machine.
    const QString path =
        script(QStringLiteral("nice.sh"), "cat >/dev/null; echo \"Nice $(nice) $(sh -c nice).\"");
    MainFixture f(settings("Moteur='" + path.toUtf8() + "'\r\n"));
    errno = 0;
    const int own = getpriority(PRIO_PROCESS, 0);
    QCOMPARE(errno, 0);
    setSource(f.main, QStringLiteral("Una frase."));
    QTest::keyClick(&f.main, Qt::Key_F7);
    QTRY_VERIFY_WITH_TIMEOUT(!f.main.translator().running(), kEngineWait);
    QVERIFY2(f.services.boxes.isEmpty(), qPrintable(f.services.boxes.value(0).text));
    const QStringList words = resultText(f.main).trimmed().chopped(1).split(QLatin1Char(' '));
    QCOMPARE(words.size(), 3);
    QCOMPARE(words.at(0), QStringLiteral("Nice"));
    QVERIFY2(words.at(1).toInt() > own || own == 19, qPrintable(resultText(f.main)));
    QCOMPARE(words.at(2), words.at(1)); // what the engine starts is as nice
    QCOMPARE(getpriority(PRIO_PROCESS, 0), own);
}

// Maj+F5 after F7: the block goes back to the source and its translation leaves the result, so
// the next F7 does not double it. Once the user has changed the result's end, the step back is
// refused rather than cutting into the user's text.
void TestTranslation::takingBackTakesTheTranslationToo()
{
    const QString path = script(QStringLiteral("majuscules.sh"), "tr a-z A-Z");
    MainFixture f(settings("Moteur='" + path.toUtf8() + "'\r\n", "500"));
    setSource(f.main, QStringLiteral("Una frase.\r\nOtra frase."));
    ui(f.main).richEdTrad->setPlainText(QStringLiteral("Avant."));
    ui(f.main).richEdTrad->moveCursor(QTextCursor::End);
    ui(f.main).richEdBrut->setFocus();
    const auto translate = [&f] {
        QTest::keyClick(&f.main, Qt::Key_F7);
        QTRY_VERIFY_WITH_TIMEOUT(!f.main.translator().running(), kEngineWait);
    };
    translate();
    QCOMPARE(resultText(f.main), QStringLiteral("Avant.UNA FRASE.\r\nOTRA FRASE."));
    // Ctrl+Z in the result would leave the block in neither editor: refused, and said.
    QTest::keyClick(ui(f.main).richEdTrad, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(resultText(f.main), QStringLiteral("Avant.UNA FRASE.\r\nOTRA FRASE."));
    QCOMPARE(f.panel(2),
             QStringLiteral("Ctrl+Z n'enlève pas un bloc traduit : Maj+F5 le remet dans le texte source"));
    ui(f.main).richEdBrut->setFocus();
    QTest::keyClick(ui(f.main).richEdBrut, Qt::Key_F5, Qt::ShiftModifier);
    QCOMPARE(sourceText(f.main), QStringLiteral("Una frase.\r\nOtra frase."));
    QCOMPARE(resultText(f.main), QStringLiteral("Avant."));
    translate();
    QCOMPARE(resultText(f.main), QStringLiteral("Avant.UNA FRASE.\r\nOTRA FRASE."));
    QVERIFY(f.services.boxes.isEmpty());

    // An edit at the result's end: the step back is refused and both editors stay as they are.
    ui(f.main).richEdTrad->moveCursor(QTextCursor::End);
    QTest::keyClicks(ui(f.main).richEdTrad, QStringLiteral(" Corrige."));
    QVERIFY(!ui(f.main).itemAnnulerCapture->isEnabled());
    ui(f.main).richEdBrut->setFocus();
    QTest::keyClick(ui(f.main).richEdBrut, Qt::Key_F5, Qt::ShiftModifier);
    QCOMPARE(sourceText(f.main), QString());
    QCOMPARE(resultText(f.main), QStringLiteral("Avant.UNA FRASE.\r\nOTRA FRASE. Corrige."));
}

void TestTranslation::engineChildrenEndWithIt_data()
{
    QTest::addColumn<QByteArray>("last"); // what the script does after starting its child
    QTest::addColumn<QByteArray>("delay");
    QTest::newRow("answered") << QByteArray("cat") << QByteArray("60");
    QTest::newRow("time limit passed") << QByteArray("exec sleep 30") << QByteArray("1");
}

// An engine that starts a program in the background (a script's "&") does not leave it running
// once its block is done, whether it answered or was stopped.
void TestTranslation::engineChildrenEndWithIt()
{
    QFETCH(QByteArray, last);
    QFETCH(QByteArray, delay);
    const QString pidFile = m_home.filePath(QStringLiteral("enfant.pid"));
    QFile::remove(pidFile);
    const QString path =
        script(QStringLiteral("fourche.sh"), "sleep 100 & echo $! > '" + pidFile.toUtf8() + "'\n" + last);
    MainFixture f(settings("Moteur='" + path.toUtf8() + "'\r\nDelaiMoteur=" + delay + "\r\n"));
    setSource(f.main, QStringLiteral("Hola amigo."));
    f.main.BtnMoteurClick();
    QTRY_VERIFY_WITH_TIMEOUT(!f.main.translator().running(), kEngineWait);
    QFile file(pidFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pid = file.readAll().trimmed();
    QVERIFY(!pid.isEmpty());
    // Gone, or dead and waiting for its parent to collect it.
    const auto gone = [&pid] {
        QFile stat(QStringLiteral("/proc/") + QString::fromLatin1(pid) + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        return close > 0 && line.mid(close + 2, 1) == "Z";
    };
    QTRY_VERIFY(gone());
}

QTEST_MAIN(TestTranslation)
#include "tst_translation.moc"
