#include "book/BookKeeper.h"
#include "book/DocumentRecord.h"
#include "book/RecordStore.h"
#include "platform/ScriptedServices.h"
#include "text/TextEditors.h"
#include "widgets/StatusPanels.h"
#include "workspace/Workspace.h"

#include "MainControls.h"
#include "MainFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using sorvane::testsupport::ui;
namespace platform = sorvane::platform;
namespace book = sorvane::book;

namespace {

// Eight sentences: at a block size of 20, each capture takes one (the first 19 characters, then
// 20 with the space before each sentence).
const QString kBook = QStringLiteral("Phrase numéro 1 ok. Phrase numéro 2 ok. Phrase numéro 3 ok. "
                                     "Phrase numéro 4 ok. Phrase numéro 5 ok. Phrase numéro 6 ok. "
                                     "Phrase numéro 7 ok. Phrase numéro 8 ok.");
// Where the walk stands after k blocks.
int after(int k)
{
    return k == 0 ? 0 : 19 + 20 * (k - 1);
}

bool write(const QString &path, const QString &text)
{
    QFile file(path);
    const QByteArray bytes = text.toUtf8();
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One sitting of the user: the main window over the user's data folder, which the sittings share.
struct Sitting : sorvane::testsupport::MainFixture
{
    explicit Sitting(const QString &dataHome) : MainFixture(std::nullopt, dataHome)
    {
        ui(main).CheckBoxCapture->setChecked(true); // captures show no box
        ui(main).EdtNbrChars->setText(QStringLiteral("20"));
        main.bookKeeper().setFlushDelay(0);
    }

    void open(const QString &path)
    {
        services.answerFileDialog(path);
        main.btnOpenClick();
    }

    // A Mode Trad capture, then its translation pasted.
    void translateNext(const QString &translation)
    {
        main.BtnCopyClick();
        QGuiApplication::clipboard()->setText(translation);
        main.BtnPasteTradClick();
    }

    QString source() const { return ui(main).richEdBrut->wholeText(); }
    QString result() const { return ui(main).richEdTrad->wholeText(); }

    // Leaves as the user does: the close's question answered Oui.
    void quit()
    {
        services.answer(platform::Button::Yes);
        main.close();
    }
};

// A first day on the document: opened, its first blocks translated ("T1.", "T2."…), the program
// closed. Gives the result as the editor held it.
QString firstDay(const QString &dataHome, const QString &path, int blocks)
{
    Sitting s(dataHome);
    s.open(path);
    if (!QTest::qWaitFor([&s] { return s.source() == kBook; }))
        QTest::qFail("the document did not open", __FILE__, __LINE__);
    for (int i = 1; i <= blocks; ++i)
        s.translateNext(QStringLiteral("T%1.").arg(i));
    const QString translated = s.result();
    s.quit();
    return translated;
}

} // namespace

class TestBook : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void resumesWhereTheWalkStopped();
    void declinedResumeKeepsTheRecord();
    void savedResultGoesOnInItsFile();
    void changedFileResumesAtItsNextBlock();
    void damagedRecordOpensFromTheStart();
    void recentDocumentsResumeInOneStep();
    void pastedTextHasNoRecord();
    void recentDocumentGoneIsSetAside();
    void sameDocumentOpenedAgainInTheSameWindow();
    void secondInstanceDoesNotForkTheWalk();
    void plantedLinkIsNotFollowed();
};

void TestBook::resumesWhereTheWalkStopped()
{
    QTemporaryDir data;
    QTemporaryDir docs;
    const QString path = docs.filePath(QStringLiteral("livre.txt"));
    QVERIFY(write(path, kBook));
    const QString translated = firstDay(data.path(), path, 3);
    Sitting s(data.path());
    s.services.answer(platform::Button::Yes);
    s.open(path);
    QTRY_COMPARE(s.source(), kBook.mid(after(3)));
    QCOMPARE(s.services.boxes.size(), qsizetype(1));
    const platform::ScriptedServices::Box box = s.services.boxes.first();
    QCOMPARE(box.title, QStringLiteral("Reprendre"));
    QCOMPARE(box.icon, platform::Icon::Question);
    QCOMPARE(box.buttons, platform::Buttons::YesNo);
    QCOMPARE(box.defaultButton, 0);
    QVERIFY2(box.text.startsWith(QStringLiteral(
                 "Vous avez déjà traduit 3 blocs de ce document (jusqu'au caractère 59), le ")),
             qPrintable(box.text));
    QVERIFY(box.text.endsWith(QStringLiteral(".\r\n\r\nReprendre là où vous vous étiez arrêté ?")));
    // Never saved: the result holds every translation, in order.
    QCOMPARE(s.result(), translated);
    QCOMPARE(s.main.workspace().pairs.size(), qsizetype(3));
    QCOMPARE(s.main.workspace().pairs.headAt(), qint64(after(3)));
    QTRY_COMPARE(s.panel(3), QStringLiteral("Bloc 3 / 8"));
    // The walk goes on from there, its places in the document counted from its start.
    s.translateNext(QStringLiteral("T4."));
    QVERIFY(s.result().startsWith(translated));
    QVERIFY(s.result().endsWith(QStringLiteral("T4.")));
    const sorvane::workspace::BlockPair &fourth = s.main.workspace().pairs.list().at(3);
    QCOMPARE(fourth.block, kBook.mid(after(3), 20));
    QCOMPARE(fourth.first, qint64(after(3) + 1));
    QCOMPARE(fourth.last, qint64(after(4)));
    QTRY_COMPARE(s.panel(3), QStringLiteral("Bloc 4 / 8"));
}

void TestBook::declinedResumeKeepsTheRecord()
{
    QTemporaryDir data;
    QTemporaryDir docs;
    const QString path = docs.filePath(QStringLiteral("livre.txt"));
    QVERIFY(write(path, kBook));
    const QString translated = firstDay(data.path(), path, 2);
    {
        // "Non": the document opens from its start, and the walk stays for another day.
        Sitting s(data.path());
        s.services.answer(platform::Button::No);
        s.open(path);
        QTRY_COMPARE(s.source(), kBook);
        QCOMPARE(s.services.boxes.size(), qsizetype(1));
        QCOMPARE(s.result(), QString());
        QCOMPARE(s.main.workspace().pairs.size(), qsizetype(0));
        s.quit();
    }
    Sitting s(data.path());
    s.services.answer(platform::Button::Yes);
    s.open(path);
    QTRY_COMPARE(s.source(), kBook.mid(after(2)));
    QCOMPARE(s.result(), translated);
}

void TestBook::savedResultGoesOnInItsFile()
{
    QTemporaryDir data;
    QTemporaryDir docs;
    const QString path = docs.filePath(QStringLiteral("livre.txt"));
    const QString out = docs.filePath(QStringLiteral("traduction.txt"));
    QVERIFY(write(path, kBook));
    QString all; // every translation, as the result editor took them
    {
        Sitting s(data.path());
        s.open(path);
        QTRY_COMPARE(s.source(), kBook);
        s.translateNext(QStringLiteral("T1."));
        s.translateNext(QStringLiteral("T2."));
        all = s.result();
        s.services.answerFileDialog(out);
        s.main.btnEnregistrerClick();
        QCOMPARE(s.result(), QString());
        s.quit();
    }
    QString unsaved;
    {
        // Saved and nothing added since: the result stays empty, its file goes on.
        Sitting s(data.path());
        s.services.answer(platform::Button::Yes);
        s.open(path);
        QTRY_COMPARE(s.source(), kBook.mid(after(2)));
        QCOMPARE(s.result(), QString());
        s.translateNext(QStringLiteral("T3."));
        all += s.result();
        s.services.boxes.clear();
        s.services.answerFileDialog(out);
        s.services.answer(platform::Button::Append);
        s.main.btnEnregistrerClick();
        QCOMPARE(s.services.fileDialogs.last().request.fileName, QStringLiteral("traduction.txt"));
        QCOMPARE(s.services.fileDialogs.last().request.folder, docs.path());
        QCOMPARE(s.services.boxes.size(), qsizetype(1));
        QCOMPARE(s.services.boxes.first().buttons, platform::Buttons::YesNoCancelAppend);
        QCOMPARE(s.services.boxes.first().defaultButton, 3); // "Ajouter à la fin"
        s.translateNext(QStringLiteral("T4."));
        unsaved = s.result();
        s.quit();
    }
    // Added since the last save: the result holds what the file does not have yet.
    Sitting s(data.path());
    s.services.answer(platform::Button::Yes);
    s.open(path);
    QTRY_COMPARE(s.source(), kBook.mid(after(4)));
    QCOMPARE(s.result(), unsaved);
    s.translateNext(QStringLiteral("T5."));
    all += s.result();
    s.services.answerFileDialog(out);
    s.services.answer(platform::Button::Append);
    s.main.btnEnregistrerClick();
    // Every block's translation once, in order (each addition after a line break of its own).
    const QString saved = QString::fromUtf8(bytesOf(out));
    QCOMPARE(QString(saved).remove(QStringLiteral("\r\n")), QString(all).remove(QStringLiteral("\r\n")));
    qsizetype at = -1;
    for (int i = 1; i <= 5; ++i) {
        QCOMPARE(saved.count(QStringLiteral("T%1.").arg(i)), qsizetype(1));
        QVERIFY(saved.indexOf(QStringLiteral("T%1.").arg(i)) > at);
        at = saved.indexOf(QStringLiteral("T%1.").arg(i));
    }
}

void TestBook::changedFileResumesAtItsNextBlock()
{
    QTemporaryDir data;
    QTemporaryDir docs;
    const QString path = docs.filePath(QStringLiteral("livre.txt"));
    QVERIFY(write(path, kBook));
    const QString translated = firstDay(data.path(), path, 2);
    // The user added a title at the start and changed the end: the walk resumes at its third
    // sentence all the same.
    const QString changed = QStringLiteral("Titre.\n") + kBook.left(150) + QStringLiteral(" Fin changée.");
    QVERIFY(write(path, changed));
    Sitting s(data.path());
    s.services.answer(platform::Button::Yes);
    s.open(path);
    QTRY_VERIFY(s.source().startsWith(QStringLiteral(" Phrase numéro 3 ok.")));
    // "Titre." and its line break, then the two blocks taken.
    QVERIFY(s.services.boxes.first().text.contains(QStringLiteral("(jusqu'au caractère 47)")));
    QCOMPARE(s.source(), changed.mid(7 + after(2)));
    QCOMPARE(s.result(), translated);
}

void TestBook::damagedRecordOpensFromTheStart()
{
    QTemporaryDir data;
    QTemporaryDir docs;
    const QString path = docs.filePath(QStringLiteral("livre.txt"));
    QVERIFY(write(path, kBook));
    QString folder;
    {
        Sitting s(data.path());
        s.open(path);
        QTRY_COMPARE(s.source(), kBook);
        s.translateNext(QStringLiteral("T1."));
        folder = s.main.bookKeeper().folder();
        s.quit();
    }
    const QStringList records = QDir(folder).entryList({QStringLiteral("*.record")}, QDir::Files);
    QCOMPARE(records.size(), qsizetype(1));
    QFile file(QDir(folder).filePath(records.first()));
    QVERIFY(file.open(QIODevice::ReadWrite));
    file.seek(30);
    QVERIFY(file.write("\xFF\xFF\xFF\xFF") == 4);
    file.close();
    Sitting s(data.path());
    s.open(path);
    QTRY_COMPARE(s.source(), kBook);
    QVERIFY(s.services.boxes.isEmpty());
    // Set aside under another name, never deleted.
    QCOMPARE(QDir(folder).entryList({records.first() + QStringLiteral(".set-aside-*")}, QDir::Files).size(),
             qsizetype(1));
}

void TestBook::recentDocumentsResumeInOneStep()
{
    QTemporaryDir data;
    QTemporaryDir docs;
    const QString path = docs.filePath(QStringLiteral("Le Tour du monde.txt"));
    QVERIFY(write(path, kBook));
    const QString translated = firstDay(data.path(), path, 3);
    Sitting s(data.path());
    QMenu *recent = nullptr;
    for (QAction *a : ui(s.main).Options1->actions()) {
        if (a->menu() && a->menu()->objectName() == QStringLiteral("itemDocumentsRecents"))
            recent = a->menu();
    }
    QVERIFY(recent);
    QCOMPARE(recent->title(), QStringLiteral("Documents &récents"));
    // The open button's arrow shows the same list.
    auto *openButton =
        qobject_cast<QToolButton *>(ui(s.main).StandardToolBar->widgetForAction(ui(s.main).btnOpen));
    QVERIFY(openButton);
    QCOMPARE(openButton->popupMode(), QToolButton::MenuButtonPopup);
    QCOMPARE(openButton->menu(), recent);
    Q_EMIT recent->aboutToShow();
    QAction *entry = recent->actions().value(0);
    QVERIFY(entry);
    // 59 of the document's 159 characters: 37 %.
    QCOMPARE(entry->text(), QStringLiteral("37 %  —  Le Tour du monde.txt"));
    entry->trigger();
    QTRY_COMPARE(s.source(), kBook.mid(after(3)));
    QVERIFY(s.services.boxes.isEmpty());
    QCOMPARE(s.result(), translated);

    // Forgotten: gone from the list, and the document opens from its start with no question.
    QMenu *forget = nullptr;
    for (QAction *a : recent->actions()) {
        if (a->menu() && a->menu()->objectName() == QStringLiteral("itemOublierDocument"))
            forget = a->menu();
    }
    QVERIFY(forget);
    QCOMPARE(forget->actions().value(0)->text(), QStringLiteral("Le Tour du monde.txt"));
    forget->actions().value(0)->trigger();
    Q_EMIT recent->aboutToShow();
    QCOMPARE(recent->actions().size(), qsizetype(1));
    QCOMPARE(recent->actions().first()->text(), QStringLiteral("Aucun document"));
    QVERIFY(!recent->actions().first()->isEnabled());
    s.main.bookKeeper().sync();
    QVERIFY(
        QDir(s.main.bookKeeper().folder()).entryList({QStringLiteral("*.record")}, QDir::Files).isEmpty());
}

void TestBook::pastedTextHasNoRecord()
{
    QTemporaryDir data;
    Sitting s(data.path());
    ui(s.main).richEdBrut->setWholeText(kBook);
    s.translateNext(QStringLiteral("T1."));
    QCOMPARE(s.main.workspace().pairs.size(), qsizetype(1));
    QCOMPARE(s.main.workspace().pairs.recordId(), QString());
    s.main.bookKeeper().sync();
    QVERIFY(s.main.bookKeeper().recent().isEmpty());
}

void TestBook::recentDocumentGoneIsSetAside()
{
    QTemporaryDir data;
    QTemporaryDir docs;
    const QString path = docs.filePath(QStringLiteral("parti.txt"));
    QVERIFY(write(path, kBook));
    firstDay(data.path(), path, 1);
    QVERIFY(QFile::remove(path));
    Sitting s(data.path());
    QMenu *recent = nullptr;
    for (QAction *a : ui(s.main).Options1->actions()) {
        if (a->menu() && a->menu()->objectName() == QStringLiteral("itemDocumentsRecents"))
            recent = a->menu();
    }
    QVERIFY(recent);
    Q_EMIT recent->aboutToShow();
    QVERIFY(recent->actions().value(0)->text().endsWith(QStringLiteral("parti.txt")));
    recent->actions().value(0)->trigger();
    // The open says the file is missing; the record is renamed out of the way, not deleted.
    QCOMPARE(s.services.boxes.size(), qsizetype(1));
    QVERIFY(s.services.boxes.first().text.contains(QStringLiteral("parti.txt")));
    QCOMPARE(s.source(), QString());
    s.main.bookKeeper().sync();
    const QDir folder(s.main.bookKeeper().folder());
    QVERIFY(folder.entryList({QStringLiteral("*.record")}, QDir::Files).isEmpty());
    QCOMPARE(folder.entryList({QStringLiteral("*.record.set-aside-*")}, QDir::Files).size(), qsizetype(1));
    Q_EMIT recent->aboutToShow();
    QCOMPARE(recent->actions().first()->text(), QStringLiteral("Aucun document"));
}

void TestBook::sameDocumentOpenedAgainInTheSameWindow()
{
    // Opened again while its walk goes on in this window: its own walk, up to the last block,
    // is offered.
    QTemporaryDir data;
    QTemporaryDir docs;
    const QString path = docs.filePath(QStringLiteral("livre.txt"));
    QVERIFY(write(path, kBook));
    Sitting s(data.path());
    s.open(path);
    QTRY_COMPARE(s.source(), kBook);
    s.translateNext(QStringLiteral("T1."));
    s.translateNext(QStringLiteral("T2."));
    const QString translated = s.result();
    ui(s.main).richEdTrad->clear();
    s.services.answer(platform::Button::Yes);
    s.open(path);
    QTRY_COMPARE(s.source(), kBook.mid(after(2)));
    QCOMPARE(s.services.boxes.size(), qsizetype(1));
    QCOMPARE(s.result(), translated);
    QCOMPARE(s.main.workspace().pairs.size(), qsizetype(2));
}

void TestBook::secondInstanceDoesNotForkTheWalk()
{
    QTemporaryDir data;
    QTemporaryDir docs;
    const QString path = docs.filePath(QStringLiteral("livre.txt"));
    QVERIFY(write(path, kBook));
    firstDay(data.path(), path, 1);
    Sitting first(data.path());
    first.services.answer(platform::Button::Yes);
    first.open(path);
    QTRY_COMPARE(first.source(), kBook.mid(after(1)));
    first.translateNext(QStringLiteral("T2."));
    // A second window on the same document while the first works on it: no question, its own
    // walk from the start; the first one's record goes on untouched.
    Sitting second(data.path());
    second.open(path);
    QTRY_COMPARE(second.source(), kBook);
    QVERIFY(second.services.boxes.isEmpty());
    QVERIFY(second.main.bookKeeper().currentId() != first.main.bookKeeper().currentId());
    second.translateNext(QStringLiteral("X1."));
    first.translateNext(QStringLiteral("T3."));
    first.main.bookKeeper().sync();
    second.main.bookKeeper().sync();
    const book::store::Loaded kept =
        book::store::load(first.main.bookKeeper().folder(), first.main.bookKeeper().currentId());
    QVERIFY(kept.record);
    QCOMPARE(kept.record->pairs.size(), qsizetype(3));
    QVERIFY(kept.record->pairs.at(2).translation.contains(QStringLiteral("T3.")));
}

void TestBook::plantedLinkIsNotFollowed()
{
    // Someone put a link where the records' folder goes: nothing is written through it, and the
    // program works on without records.
    QTemporaryDir data;
    QTemporaryDir elsewhere;
    QTemporaryDir docs;
    QVERIFY(QDir().mkpath(data.filePath(QStringLiteral("Sorvane"))));
    QVERIFY(QFile::link(elsewhere.path(), data.filePath(QStringLiteral("Sorvane/documents"))));
    const QString path = docs.filePath(QStringLiteral("livre.txt"));
    QVERIFY(write(path, kBook));
    Sitting s(data.path());
    s.open(path);
    QTRY_COMPARE(s.source(), kBook);
    s.translateNext(QStringLiteral("T1."));
    s.main.bookKeeper().sync();
    QVERIFY(QDir(elsewhere.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    QCOMPARE(s.main.workspace().pairs.size(), qsizetype(1));
}

QTEST_MAIN(TestBook)
#include "tst_book.moc"
