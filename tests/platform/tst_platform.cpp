/*
 * Exercises the platform layer from both ends: QtServices with real Qt windows, and
 * ScriptedServices, which replays queued answers and records the calls made. Calls that open a
 * dialog block until it closes, so a test first arms a callback through whenModal or answerBox,
 * then makes the call, then checks answered() and what the callback copied out. The file tests
 * work in a QTemporaryDir of their own and compare bytes, failure kinds and folder listings. The
 * environment, the file size limit and the signal handling are process-wide, so tests that change
 * them put them back before they end.
 */
#include "platform/Captions.h"
#include "platform/Paths.h"
#include "platform/QtServices.h"
#include "platform/SafeFile.h"
#include "platform/ScriptedServices.h"

#include "Modal.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace sorvane::platform;

// QTest carries column values as metatypes, so these enums must be declared before addColumn and
// QFETCH can use them.
Q_DECLARE_METATYPE(sorvane::platform::Buttons)
Q_DECLARE_METATYPE(sorvane::platform::Button)
Q_DECLARE_METATYPE(sorvane::platform::Icon)

namespace {

// Runs `inspect` on the message box once it is shown, then presses button `press` (by caption).
// A caption the box lacks fails the test; the box is closed all the same.
[[nodiscard]] sorvane::testsupport::ModalAnswer answerBox(const std::function<void(QMessageBox *)> &inspect,
                                                          const QString &press)
{
    // Captures by value because the callback runs after answerBox has returned, when its reference
    // parameters may be gone. What `inspect` itself captures by reference must still live until
    // the box closes. A failing QVERIFY here leaves only the callback, not the test, which is why
    // callers check answered() as well.
    return sorvane::testsupport::whenModal([=](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        inspect(box);
        // Names in angle brackets are ways to answer without a button's caption: a key, the
        // window's close box or a mnemonic. They are tested before the captions are searched.
        if (press == QStringLiteral("<Escape>")) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        if (press == QStringLiteral("<Close>")) {
            box->close(); // as the window's close box does
            return;
        }
        // The letter sits at index 5: in "<Alt+o>" the characters 0 to 4 are "<Alt+", so at(5) is
        // 'o'.
        if (press.startsWith(QStringLiteral("<Alt+"))) {
            // A window's Alt keys work while it is the active one, as a shown box is.
            QApplication::setActiveWindow(box);
            // Activation may arrive through the event loop, so this waits for it; a key sent
            // earlier could miss the mnemonic.
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(box));
            QTest::keyClick(box, press.at(5).toLatin1(), Qt::AltModifier);
            // A mnemonic presses its button as a click the user sees, a moment later.
            QTRY_VERIFY(!box->isVisible());
            return;
        }
        // Button texts hold '&' before the mnemonic letter, so it is removed before comparing:
        // "&Oui" matches "Oui". The loop ends with the click, as the click may close the box.
        for (QAbstractButton *b : box->buttons()) {
            if (QString(b->text()).remove(QLatin1Char('&')) == press) {
                b->click();
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no button captioned ") + press));
    });
}

// Gives the captions without mnemonic marks and sorted, since the order of buttons() is not the
// point of the tests. Expected lists must therefore be written in sorted order, as in "Annuler",
// "Non", "Oui".
QStringList captions(QMessageBox *box)
{
    QStringList list;
    for (QAbstractButton *b : box->buttons())
        list << QString(b->text()).remove(QLatin1Char('&'));
    std::sort(list.begin(), list.end());
    return list;
}

// Counts the close events a window gets, then lets QWidget accept them, so the window really
// closes and isVisible() turns false.
class CloseCounter : public QWidget
{
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closes;
        QWidget::closeEvent(event);
    }
};

} // namespace

// QtTest runs the private slots in the order declared. A slot whose name ends in _data fills the
// table for the slot of the same name without that ending, which then runs once per row.
class TestPlatform : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void messageBoxButtons_data();
    void messageBoxButtons();
    void messageBoxShowsPlainTextAndBreaks();
    void clipboardRoundTrip();
    void clipboardWithoutText();
    void closeWindowByCaption_data();
    void closeWindowByCaption();
    void scriptedAnswersAndRecords();
    void fileDialogsAreQtsOwn_data();
    void fileDialogsAreQtsOwn();
    void fileDialogsListInFrench();
    void scriptedFileDialogs();
    void saveFilterGivesTheSuffix_data();
    void saveFilterGivesTheSuffix();
    void readRegularFileRefusesWhatIsNotAFile();
    void privateFolderIsMadeOrRefused();
    void saveFileWritesTheBytesGiven_data();
    void saveFileWritesTheBytesGiven();
    void failedSaveKeepsTheFile_data();
    void failedSaveKeepsTheFile();
    void userDataFileLookup_data();
    void userDataFileLookup();
};

// `defaultButton` is a position counted from 0 in the order Oui, Non, then the rest: 1 with YesNo
// expects Non as default, 0 expects Oui. In the Escape and close-box rows the default differs from
// the expected answer, so a box that merely returned its default would fail.
void TestPlatform::messageBoxButtons_data()
{
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<QString>("press");
    QTest::addColumn<QStringList>("expectedCaptions");
    QTest::addColumn<QString>("expectedDefault");
    QTest::addColumn<Button>("result");

    QTest::newRow("OK alone") << Buttons::Ok << 0 << QStringLiteral("OK") << QStringList{QStringLiteral("OK")}
                              << QStringLiteral("OK") << Button::Ok;
    QTest::newRow("Oui Non, Oui pressed")
        << Buttons::YesNo << 1 << QStringLiteral("Oui")
        << QStringList{QStringLiteral("Non"), QStringLiteral("Oui")} << QStringLiteral("Non") << Button::Yes;
    // The mnemonic must win over the default: Non is the default here, yet Alt+O has to give
    // Button::Yes.
    QTest::newRow("Oui Non, Alt+O answers Oui")
        << Buttons::YesNo << 1 << QStringLiteral("<Alt+o>")
        << QStringList{QStringLiteral("Non"), QStringLiteral("Oui")} << QStringLiteral("Non") << Button::Yes;
    QTest::newRow("Oui Non, Alt+N answers Non")
        << Buttons::YesNo << 0 << QStringLiteral("<Alt+n>")
        << QStringList{QStringLiteral("Non"), QStringLiteral("Oui")} << QStringLiteral("Oui") << Button::No;
    QTest::newRow("Oui Non, Escape answers Non")
        << Buttons::YesNo << 0 << QStringLiteral("<Escape>")
        << QStringList{QStringLiteral("Non"), QStringLiteral("Oui")} << QStringLiteral("Oui") << Button::No;
    QTest::newRow("Oui Non, the close box answers Non")
        << Buttons::YesNo << 0 << QStringLiteral("<Close>")
        << QStringList{QStringLiteral("Non"), QStringLiteral("Oui")} << QStringLiteral("Oui") << Button::No;
    // The restore question: only a button decides; Escape and the close box leave it for later.
    const QStringList yesNo{QStringLiteral("Non"), QStringLiteral("Oui")};
    // This set shows the same two captions as YesNo, but it can also return Button::Cancel, for
    // which there is no button to press.
    QTest::newRow("Oui Non or later, Non pressed") << Buttons::YesNoOrLater << 0 << QStringLiteral("Non")
                                                   << yesNo << QStringLiteral("Oui") << Button::No;
    QTest::newRow("Oui Non or later, Oui pressed") << Buttons::YesNoOrLater << 0 << QStringLiteral("Oui")
                                                   << yesNo << QStringLiteral("Oui") << Button::Yes;
    QTest::newRow("Oui Non or later, Alt+N answers Non")
        << Buttons::YesNoOrLater << 0 << QStringLiteral("<Alt+n>") << yesNo << QStringLiteral("Oui")
        << Button::No;
    QTest::newRow("Oui Non or later, Escape answers Annuler")
        << Buttons::YesNoOrLater << 0 << QStringLiteral("<Escape>") << yesNo << QStringLiteral("Oui")
        << Button::Cancel;
    QTest::newRow("Oui Non or later, the close box answers Annuler")
        << Buttons::YesNoOrLater << 0 << QStringLiteral("<Close>") << yesNo << QStringLiteral("Oui")
        << Button::Cancel;
    QTest::newRow("Oui Non Annuler, Non by default")
        << Buttons::YesNoCancel << 1 << QStringLiteral("Annuler")
        << QStringList{QStringLiteral("Annuler"), QStringLiteral("Non"), QStringLiteral("Oui")}
        << QStringLiteral("Non") << Button::Cancel;
    QTest::newRow("Oui Non Annuler, Escape answers Annuler")
        << Buttons::YesNoCancel << 1 << QStringLiteral("<Escape>")
        << QStringList{QStringLiteral("Annuler"), QStringLiteral("Non"), QStringLiteral("Oui")}
        << QStringLiteral("Non") << Button::Cancel;
    const QStringList withAppend{QStringLiteral("Ajouter à la fin"), QStringLiteral("Annuler"),
                                 QStringLiteral("Non"), QStringLiteral("Oui")};
    QTest::newRow("overwrite question, Ajouter à la fin pressed")
        << Buttons::YesNoCancelAppend << 1 << QStringLiteral("Ajouter à la fin") << withAppend
        << QStringLiteral("Non") << Button::Append;
    // Ajouter à la fin answers to J, because Annuler answers to A in the three-button box tested
    // below.
    QTest::newRow("overwrite question, Alt+J answers Ajouter à la fin")
        << Buttons::YesNoCancelAppend << 1 << QStringLiteral("<Alt+j>") << withAppend
        << QStringLiteral("Non") << Button::Append;
    QTest::newRow("Oui Non Annuler, Alt+A answers Annuler")
        << Buttons::YesNoCancel << 0 << QStringLiteral("<Alt+a>")
        << QStringList{QStringLiteral("Annuler"), QStringLiteral("Non"), QStringLiteral("Oui")}
        << QStringLiteral("Oui") << Button::Cancel;
    QTest::newRow("overwrite question, Escape answers Annuler")
        << Buttons::YesNoCancelAppend << 1 << QStringLiteral("<Escape>") << withAppend
        << QStringLiteral("Non") << Button::Cancel;
}

void TestPlatform::messageBoxButtons()
{
    QFETCH(Buttons, buttons);
    QFETCH(int, defaultButton);
    QFETCH(QString, press);
    QFETCH(QStringList, expectedCaptions);
    QFETCH(QString, expectedDefault);
    QFETCH(Button, result);

    QWidget owner;
    owner.show();
    QtServices qt;
    QStringList seenCaptions;
    QString seenDefault;
    QString seenTitle;
    // Armed before messageBox, which does not return until the box is closed. Captions, default
    // and title are copied out while the box is still open, for the comparisons made after the
    // call.
    const auto answer = answerBox(
        [&](QMessageBox *box) {
            seenCaptions = captions(box);
            // A box without a default button gives an empty string, which no row expects, so the
            // comparison fails instead of a null pointer being used.
            seenDefault =
                box->defaultButton() ? QString(box->defaultButton()->text()).remove(QLatin1Char('&')) : QString();
            seenTitle = box->windowTitle();
        },
        press);
    const Button pressed = qt.messageBox(&owner, QStringLiteral("Texte"), QStringLiteral("Titre"),
                                         Icon::Warning, buttons, defaultButton);
    // Comes first because the seen values stay empty if the callback did not run; the later
    // comparisons would then report a misleading cause.
    QVERIFY(answer.answered());
    QCOMPARE(pressed, result);
    QCOMPARE(seenCaptions, expectedCaptions);
    QCOMPARE(seenDefault, expectedDefault);
    QCOMPARE(seenTitle, QStringLiteral("Titre"));
}

// Checks that markup is shown literally and that each "\r\n" becomes one "\n": "\r\n\r\n" must
// arrive as "\n\n", not as four breaks.
void TestPlatform::messageBoxShowsPlainTextAndBreaks()
{
    QtServices qt;
    QString shown;
    // Starts, like the icon below, at a value other than the expected one, so a callback that read
    // nothing cannot pass the comparison.
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    const auto answer = answerBox(
        [&](QMessageBox *box) {
            shown = box->text();
            format = box->textFormat();
            icon = box->icon();
        },
        QStringLiteral("OK"));
    qt.messageBox(nullptr, QStringLiteral("<b>gras</b>\r\n\r\nfin"),
                  QStringLiteral("237 caractères capturés"), Icon::Information, Buttons::Ok);
    QVERIFY(answer.answered());
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(shown, QStringLiteral("<b>gras</b>\n\nfin"));
    QCOMPARE(icon, QMessageBox::Information);
}

void TestPlatform::clipboardRoundTrip()
{
    QtServices qt;
    // Holds a no-break space and a "\r\n", two things a text conversion could quietly change; both
    // must come back as they went in.
    const QString block = QStringLiteral("Quoi\u00A0? Oui.\r\nNon.");
    qt.setClipboardText(block);
    QVERIFY(qt.clipboardHoldsText());
    QCOMPARE(qt.clipboardText(), block);
    // Reads Qt's clipboard directly, so the round trip does not rest only on QtServices agreeing
    // with itself.
    QCOMPARE(QGuiApplication::clipboard()->text(), block);
    // Marked as a block of ours, so no clipboard watch takes it for a translation.
    QVERIFY(
        QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("application/x-sorvane-block")));
    QVERIFY(qt.clipboardOffer().marked);
}

void TestPlatform::clipboardWithoutText()
{
    QtServices qt;
    // A picture offers no text at all, so the text must come back empty. QCOMPARE treats a null
    // and an empty QString as equal.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(picture);
    QVERIFY(!qt.clipboardHoldsText());
    QCOMPARE(qt.clipboardText(), QString());
    // An emptied clipboard must not count as holding text either.
    QGuiApplication::clipboard()->clear();
    QVERIFY(!qt.clipboardHoldsText());
    // A file list alone is no plain text, though Qt would turn it into text.
    auto *files = new QMimeData;
    // Only the URL goes on the clipboard; the file it names is not opened.
    files->setUrls({QUrl::fromLocalFile(QStringLiteral("/etc/passwd"))});
    // The clipboard takes ownership of the QMimeData, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(files);
    QVERIFY(!qt.clipboardHoldsText());
    QCOMPARE(qt.clipboardText(), QString());
    QVERIFY(!qt.clipboardOffer().plainText);
    QVERIFY(!qt.clipboardOffer().marked);
}

// Each row swaps the two captions, so each one serves once as the window to close and once as the
// window that must be left alone.
void TestPlatform::closeWindowByCaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("asShown"); // the text the user reads in the title bar
    QTest::newRow("nominal: the preferences")
        << preferencesCaption() << updateServiceCaption() << QStringLiteral("Préférences");
    QTest::newRow("nominal: the update service") << updateServiceCaption() << preferencesCaption()
                                                 << QStringLiteral("Service de mise à jour de Quervio");
}

void TestPlatform::closeWindowByCaption()
{
    QFETCH(QString, caption);
    QFETCH(QString, other);
    QFETCH(QString, asShown);
    // Pins the caption function to the literal title; without this, a changed caption would still
    // pass, as the window below is given the same value.
    QCOMPARE(caption, asShown);
    QtServices qt;
    CloseCounter shown;
    shown.setWindowTitle(caption);
    shown.show();
    // Has a matching title but is never shown: closing by caption must pass it over, and its
    // counter must stay at 0.
    CloseCounter hidden;
    hidden.setWindowTitle(other);
    // Waits until the window is really on screen, so that a refused close below is due to the
    // caption and not to a window that is not up yet.
    QVERIFY(QTest::qWaitForWindowExposed(&shown));

    QVERIFY(!qt.closeWindowByCaption(caption + QLatin1Char(' '))); // exact caption only
    QVERIFY(!qt.closeWindowByCaption(other));                      // not shown
    QCOMPARE(hidden.closes, 0);
    QVERIFY(qt.closeWindowByCaption(caption));
    QCOMPARE(shown.closes, 1); // its close handler ran before the call returned
    QVERIFY(!shown.isVisible());
}

void TestPlatform::scriptedAnswersAndRecords()
{
    QWidget owner;
    {
        ScriptedServices scripted;
        // The cast gives both sides the same pointer type, which QCOMPARE needs.
        QCOMPARE(&services(), static_cast<Services *>(&scripted));
        scripted.answer(Button::Cancel);
        // The queued Cancel differs from the default at position 1, Non, so this answer can only
        // come from the script.
        QCOMPARE(services().messageBox(&owner, QStringLiteral("a"), QStringLiteral("t"), Icon::Question,
                                       Buttons::YesNoCancel, 1),
                 Button::Cancel);
        // Without a scripted answer, the default button.
        QCOMPARE(services().messageBox(nullptr, QStringLiteral("b"), QStringLiteral("t"), Icon::Warning,
                                       Buttons::YesNoCancel, 1),
                 Button::No);
        // Both calls are recorded in call order, the unscripted one included.
        QCOMPARE(scripted.boxes.size(), 2);
        QCOMPARE(scripted.boxes.at(0).owner.data(), &owner);
        QCOMPARE(scripted.boxes.at(0).icon, Icon::Question);
        QCOMPARE(scripted.boxes.at(1).text, QStringLiteral("b"));
        services().shellOpen(nullptr, QStringLiteral("open"), QStringLiteral("https://example.org/"));
        QCOMPARE(scripted.opens.size(), 1);
    }
    // dynamic_cast gives null when the object is of another type, which shows that the scripted
    // services are no longer the current ones.
    QVERIFY(dynamic_cast<ScriptedServices *>(&services()) == nullptr);
}

// The suffix is added in the case the request gives it: "texte" becomes "texte.TXT" although the
// file on disk is texte.txt. A name that already has an extension is returned as typed.
void TestPlatform::fileDialogsAreQtsOwn_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen"); // empty: the dialog is cancelled
    QTest::newRow("open an existing file")
        << false << QStringLiteral("texte.txt") << QStringLiteral("texte.txt");
    // Qt's own check would refuse it; the command finds texte.txt.
    QTest::newRow("open a name typed without extension")
        << false << QStringLiteral("texte") << QStringLiteral("texte.TXT");
    QTest::newRow("save under a new name without extension")
        << true << QStringLiteral("traduction") << QStringLiteral("traduction.TXT");
    QTest::newRow("save with its own extension")
        << true << QStringLiteral("fin.txt") << QStringLiteral("fin.txt");
    QTest::newRow("cancelled") << true << QString() << QString();
}

// Runs one request through the real open or save dialog, checks how the dialog was set up, then
// types a name and accepts. The answer must be a full native path, or nullopt when the dialog is
// closed.
void TestPlatform::fileDialogsAreQtsOwn()
{
    QFETCH(bool, save);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    QFile existing(dir.filePath(QStringLiteral("texte.txt")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    // The fields are, in order, title, filter, suffix, folder and file name; the last is empty
    // here, so the name typed below is the only one.
    const FileDialogRequest request{QStringLiteral("Titre du dialogue"),
                                    QStringLiteral("Fichiers TXT (*.txt)"), QStringLiteral("TXT"), dir.path(),
                                    QString()};
    QtServices services;
    QWidget owner;
    const auto dialogAnswer = sorvane::testsupport::whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), request.title);
        QCOMPARE(dialog->nameFilters(), QStringList{request.filter});
        QCOMPARE(dialog->defaultSuffix(), QStringLiteral("TXT"));
        // Compares as QDir, not as text, so two spellings of the same folder are equal.
        QCOMPARE(QDir(dialog->directory()), QDir(dir.path()));
        // Needed by the test itself too: the child widgets looked up below exist only in Qt's own
        // dialog, not in a native one.
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
        QVERIFY(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        QCOMPARE(dialog->acceptMode(), save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        if (typed.isEmpty())
            return; // closed: cancelled
        // Typed into the name field as a user does: selectFile leaves the field alone once it has
        // the focus, which it gets sooner or later depending on the machine.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        // The object name is one Qt gives inside its dialog, so a missing field must stop the
        // callback here rather than crash on a null pointer.
        QVERIFY(name);
        name->setText(typed);
        // accept() is protected in QFileDialog, so it is called by name as a slot. The direct
        // connection runs it at once, before the callback returns.
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    });
    const std::optional<QString> answer =
        save ? services.saveFileDialog(&owner, request) : services.openFileDialog(&owner, request);
    QVERIFY(dialogAnswer.answered());
    // An empty `chosen` stands for a cancelled dialog, which must give nullopt and not an empty
    // path.
    if (chosen.isEmpty())
        QCOMPARE(answer, std::nullopt);
    else
        QCOMPARE(answer, std::optional<QString>(QDir::toNativeSeparators(dir.filePath(chosen))));
}

// The first filter takes its suffix from the request, giving "rapport.TXT" in capitals; the second
// takes it from its own pattern, giving "rapport.odt". An extension that was typed, such as .md,
// is kept whatever the filter.
void TestPlatform::saveFilterGivesTheSuffix_data()
{
    QTest::addColumn<int>("downs"); // filters moved down from the first in the type list
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("filter");
    QTest::newRow("nominal: the text filter, the request's suffix") << 0 << QStringLiteral("rapport")
                                                                    << QStringLiteral("rapport.TXT")
                                                                    << QStringLiteral("Fichiers TXT (*.txt)");
    QTest::newRow("nominal: the ODF filter makes a bare name an .odt")
        << 1 << QStringLiteral("rapport") << QStringLiteral("rapport.odt") << QStringLiteral("Document ODF (*.odt)");
    QTest::newRow("nominal: the name's own extension stays")
        << 1 << QStringLiteral("rapport.md") << QStringLiteral("rapport.md") << QStringLiteral("Document ODF (*.odt)");
}

// The real dialog, the filter picked in its type list as a user does, with the keyboard.
void TestPlatform::saveFilterGivesTheSuffix()
{
    QFETCH(int, downs);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QFETCH(QString, filter);
    QTemporaryDir dir;
    const FileDialogRequest request{QStringLiteral("Enregistrer"),
                                    QStringLiteral("Fichiers TXT (*.txt);;Document ODF (*.odt)"),
                                    QStringLiteral("TXT"), dir.path(), QString()};
    QtServices services;
    QWidget owner;
    const auto dialogAnswer = sorvane::testsupport::whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        QVERIFY(types);
        // A key press makes the combo box emit its activated signal, as a user's choice does;
        // setCurrentIndex would not. It must come before accept, as the chosen filter decides the
        // suffix.
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(types, Qt::Key_Down);
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(typed);
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    });
    QString given;
    // The third argument receives the filter in force when the dialog was accepted.
    const std::optional<QString> answer = services.saveFileDialog(&owner, request, &given);
    QVERIFY(dialogAnswer.answered());
    QCOMPARE(answer, std::optional<QString>(QDir::toNativeSeparators(dir.filePath(chosen))));
    QCOMPARE(given, filter);
}

// The file list writes sizes and dates in French, whatever the system's language (the tests
// run in the C locale, where Qt would write "65 bytes" and an English date).
void TestPlatform::fileDialogsListInFrench()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("texte.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(QByteArray(65, 'a')), qint64(65));
    // Writes the buffered bytes out before the time is set; left until close(), that write would
    // change the modification time again.
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(QDateTime(QDate(2026, 12, 16), QTime(9, 5)), QFileDevice::FileModificationTime));
    file.close();
    const FileDialogRequest request{QStringLiteral("Ouvrir"), QStringLiteral("Fichiers TXT (*.txt)"),
                                    QStringLiteral("TXT"), dir.path(), QString()};
    QString size;
    QString date;
    const auto answer = sorvane::testsupport::whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(view);
        QAbstractItemModel *model = view->model();
        // Qt's file model reads the folder in the background, so the row may not be there at once.
        // The index of the file is taken only after this wait.
        QTRY_VERIFY(model->rowCount(view->rootIndex()) == 1);
        const QModelIndex name = model->index(0, 0, view->rootIndex());
        QCOMPARE(name.data().toString(), QStringLiteral("texte.txt"));
        // Column 1 of Qt's file model is the size and column 3 the modification date; column 0,
        // checked above, is the name.
        size = model->index(0, 1, view->rootIndex()).data().toString();
        date = model->index(0, 3, view->rootIndex()).data().toString();
    });
    QtServices services;
    QWidget owner;
    // The callback only reads the list and does not accept, so the dialog ends as cancelled and
    // gives nullopt.
    QCOMPARE(services.openFileDialog(&owner, request), std::nullopt);
    QVERIFY(answer.answered());
    QCOMPARE(size, QStringLiteral("65 octets"));
    // Day and month cannot be confused, since 16 is no month, and 9:05 shows that the hour is
    // padded to two digits.
    QCOMPARE(date, QStringLiteral("16/12/2026 09:05"));
}

void TestPlatform::scriptedFileDialogs()
{
    ScriptedServices services;
    QWidget owner;
    const FileDialogRequest request{QStringLiteral("T"), QStringLiteral("F (*.txt)"), QStringLiteral("TXT"),
                                    QStringLiteral("/d"), QStringLiteral("n")};
    // Open and save dialogs draw on one queue in order: the first answer goes to the open call,
    // the second, a cancel, to the save call.
    services.answerFileDialog(QStringLiteral("/d/a.txt"));
    services.answerFileDialog(std::nullopt);
    QCOMPARE(services.openFileDialog(&owner, request), std::optional<QString>(QStringLiteral("/d/a.txt")));
    QCOMPARE(services.saveFileDialog(&owner, request), std::nullopt);
    // Unscripted: cancelled.
    QCOMPARE(services.openFileDialog(&owner, request), std::nullopt);
    // All three calls are recorded, the cancelled and the unscripted ones too.
    QCOMPARE(services.fileDialogs.size(), qsizetype(3));
    QVERIFY(!services.fileDialogs.at(0).save);
    QVERIFY(services.fileDialogs.at(1).save);
    QCOMPARE(services.fileDialogs.at(1).owner.data(), &owner);
    QCOMPARE(services.fileDialogs.at(1).request.title, QStringLiteral("T"));
    QCOMPARE(services.fileDialogs.at(1).request.fileName, QStringLiteral("n"));
}

void TestPlatform::readRegularFileRefusesWhatIsNotAFile()
{
    using namespace sorvane::platform;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString plain = dir.filePath(QStringLiteral("plain.txt"));
    {
        // The block ends the file's life before it is read, which flushes and closes it.
        QFile f(plain);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The explicit length keeps the zero byte and what follows: 3 + 1 + 3 = 7 bytes. Without
        // it, the literal would end at "abc".
        f.write(QByteArray("abc\0def", 7));
    }
    ReadResult read = readRegularFile(plain, 7);
    QVERIFY(read.bytes.has_value());
    QCOMPARE(*read.bytes, QByteArray("abc\0def", 7));
    // The limit is inclusive: 7 bytes pass with a limit of 7 and are refused with 6. They are
    // refused as a whole, not cut short.
    QCOMPARE(readRegularFile(plain, 6).failure, ReadFailure::TooLarge);
    QCOMPARE(readRegularFile(dir.filePath(QStringLiteral("none")), 10).failure, ReadFailure::Missing);
    // A folder exists but holds no bytes to read, so it is reported as NotRegular and not as
    // Missing.
    QCOMPARE(readRegularFile(dir.path(), 10).failure, ReadFailure::NotRegular);

    // A FIFO with no writer is refused at once instead of blocking the caller for ever.
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QCOMPARE(readRegularFile(fifo, 10).failure, ReadFailure::NotRegular);

    // A link to an endless device is followed and refused, not read without end.
    const QString zero = dir.filePath(QStringLiteral("zero"));
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), zero));
    QCOMPARE(readRegularFile(zero, 10).failure, ReadFailure::NotRegular);
}

void TestPlatform::privateFolderIsMadeOrRefused()
{
    using namespace sorvane::platform;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // None of the three levels exists yet, so the call must make the parents as well.
    const QString made = dir.filePath(QStringLiteral("a/b/Sorvane"));
    QVERIFY(ensurePrivateFolder(made));
    QFileInfo info(made);
    QVERIFY(info.isDir());
    QCOMPARE(int(info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther)), 0);
    QVERIFY(ensurePrivateFolder(made)); // an existing private folder is fine

    // A link to another folder of the user's is refused, and that folder keeps its mode.
    const QString other = dir.filePath(QStringLiteral("other"));
    QVERIFY(QDir().mkpath(other));
    // Gives the folder mode 0750, which is not private. The group's read right is the mark that
    // shows later whether the folder was touched through the link.
    QVERIFY(QFile::setPermissions(other, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                             QFile::ReadGroup | QFile::ExeGroup));
    const QString link = dir.filePath(QStringLiteral("link"));
    QVERIFY(QFile::link(other, link));
    QVERIFY(!ensurePrivateFolder(link));
    // Had the link been followed and its target made private, this right would be gone.
    QVERIFY(QFileInfo(other).permissions() & QFile::ReadGroup);

    // A file in the folder's place is refused too.
    const QString file = dir.filePath(QStringLiteral("file"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(!ensurePrivateFolder(file));
}

namespace {

// A file that cannot be opened gives a marker rather than empty bytes; otherwise a missing file
// would pass where an emptied one is expected.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// False when the file cannot be opened or when write takes fewer bytes than given.
bool putFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every byte value, in an order of their own, seeded so a failure repeats.
QByteArray randomBytes(qsizetype size)
{
    // The seed depends on the size alone, so a given size gives the same bytes on every run.
    QRandomGenerator random(quint32(size) + 1);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

// Hidden and system entries are included so that a leftover temporary file cannot go unseen.
// Sorting by name makes the result comparable with a fixed list.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

void TestPlatform::saveFileWritesTheBytesGiven_data()
{
    QTest::addColumn<QByteArray>("before"); // empty: no file yet
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("throughLink");

    // The device buffers 16 KiB: sizes on each side of it go through it or straight to the file.
    for (const qsizetype size : {0, 1, 16383, 16384, 16385, 200000}) {
        // The cast matches %lld, since qsizetype need not be a long long on every platform.
        QTest::addRow("nominal: a new file of %lld random bytes", qlonglong(size))
            << QByteArray() << randomBytes(size) << false;
    }
    // 5000 bytes give way to 11, so anything left of the old content would show as extra length.
    // The new content also holds a "\r\n" and a zero byte, which must be saved unchanged.
    QTest::newRow("nominal: a longer file replaced, no old tail left")
        << QByteArray(5000, 'x') << QByteArray("court\r\n\0fin", 11) << false;
    QTest::newRow("nominal: a file emptied") << QByteArray("ancien") << QByteArray() << false;
    QTest::newRow("nominal: a link written through, to what it names")
        << QByteArray("ancien") << randomBytes(3000) << true;
}

void TestPlatform::saveFileWritesTheBytesGiven()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, throughLink);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("fichier.txt"));
    const QString link = dir.filePath(QStringLiteral("lien.txt"));
    if (!before.isEmpty())
        QVERIFY(putFile(file, before));
    if (throughLink)
        QVERIFY(QFile::link(file, link));

    // The new content goes through the link when the row asks for it, but is checked below in the
    // file the link names.
    const std::optional<SaveFailure> failure = saveFile(throughLink ? link : file, bytes);

    // The message is built only when there is a failure, as reading an empty optional is
    // undefined.
    QVERIFY2(!failure, failure ? qPrintable(failure->text) : "");
    QCOMPARE(contentsOf(file), bytes);
    if (throughLink)
        QVERIFY(QFileInfo(link).isSymLink());
    // Nothing left beside it.
    QStringList expected{QStringLiteral("fichier.txt")};
    if (throughLink)
        expected << QStringLiteral("lien.txt");
    // The names are in the sorted order entriesOf gives, fichier.txt before lien.txt.
    QCOMPARE(entriesOf(dir.path()), expected);
}

void TestPlatform::failedSaveKeepsTheFile_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<bool>("folderExists");

    // No file may grow past 16 bytes (root ignores file modes, not this limit).
    QTest::newRow("robustness: a short save, refused only when its buffer is flushed")
        << qsizetype(100) << true;
    // 100 bytes fit in the 16 KiB buffer, so that save meets the limit only at the flush; 100000
    // bytes do not fit and meet it during the write. The two failures thus come from different
    // calls.
    QTest::newRow("robustness: a long save, refused as it is written") << qsizetype(100000) << true;
    QTest::newRow("robustness: a folder that does not exist") << qsizetype(100) << false;
}

// Makes a save fail, then checks that a reason is reported, that the old content is intact and
// that nothing was left in the folder. For the missing folder, the last check also shows that it
// was not created.
void TestPlatform::failedSaveKeepsTheFile()
{
    QFETCH(qsizetype, size);
    QFETCH(bool, folderExists);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("fichier.txt"));
    const QByteArray original = "ancien contenu";
    // Must be done before the limit is lowered, so that the setup does not depend on it.
    QVERIFY(putFile(file, original));
    const QString target = folderExists ? file : dir.filePath(QStringLiteral("absent/fichier.txt"));

    std::optional<SaveFailure> failure;
    if (folderExists) {
        rlimit saved{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Only the soft limit is changed. The hard limit stays as it was, so the process may raise
        // the soft one again afterwards.
        rlimit low = saved;
        low.rlim_cur = 16;
        // Growing a file past the limit raises SIGXFSZ, which by default ends the process. With
        // the signal ignored, the write fails with an error that saveFile can report.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // No check may stand between here and the restoring calls: a failing QVERIFY returns at
        // once and would leave the 16-byte limit on the rest of the run. The results are kept and
        // checked afterwards.
        const bool lowered = ::setrlimit(RLIMIT_FSIZE, &low) == 0;
        failure = saveFile(target, randomBytes(size));
        const bool restored = ::setrlimit(RLIMIT_FSIZE, &saved) == 0;
        std::signal(SIGXFSZ, previousHandler);
        QVERIFY(lowered);
        QVERIFY(restored);
    } else {
        failure = saveFile(target, randomBytes(size));
    }

    QVERIFY(failure);
    QVERIFY(failure->error != QFileDevice::NoError);
    QVERIFY(!failure->text.isEmpty());
    QCOMPARE(contentsOf(file), original);
    QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("fichier.txt")});
}

namespace {

// Sets an environment variable for one scope, whatever way the scope is left.
class ScopedEnv
{
public:
    // The old state is read in the initializers, before the body overwrites it. `m_had` is needed
    // because qgetenv gives empty bytes both for an unset variable and for one set to nothing.
    ScopedEnv(const char *name, const QString &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, QFile::encodeName(value));
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    // A copy would restore the variable a second time, at the end of its own scope.
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; string literals, as used
    // below, do.
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

void TestPlatform::userDataFileLookup_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("expected");

    // Listed in the order of the lookup, so mid(n) removes the n places that come first: mid(1)
    // leaves old, system and prefix, and old must win.
    const QStringList all{QStringLiteral("new"), QStringLiteral("old"), QStringLiteral("system"),
                          QStringLiteral("prefix")};
    QTest::newRow("the new folder wins") << true << all << QStringLiteral("new");
    QTest::newRow("the old lowercase folder when the new has none")
        << true << all.mid(1) << QStringLiteral("old");
    QTest::newRow("the system data folder when the user has none")
        << true << all.mid(2) << QStringLiteral("system");
    QTest::newRow("the installation's own data folder last") << true << all.mid(3) << QStringLiteral("prefix");
    QTest::newRow("none: beside the executable, for the message") << true << QStringList() << QStringLiteral("beside");
    // The four other places all have the file and the one beside the program does not, yet that
    // path is expected: a build run must not pick up installed data.
    QTest::newRow("run from a build: beside, even when missing") << false << all << QStringLiteral("beside");
}

void TestPlatform::userDataFileLookup()
{
    QFETCH(bool, installed);
    QFETCH(QStringList, present);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Resolves links in the temporary path, so the texts compared at the end do not differ merely
    // in how the same folder is spelled.
    const QString root = QDir(dir.path()).canonicalPath();
    // Points the user's and the system's data folders into the temporary one, so files on the
    // machine cannot sway the result. Both must be set before the lookup and stay in force to the
    // end of the test.
    const ScopedEnv dataHome("XDG_DATA_HOME", root + QStringLiteral("/home/.local/share"));
    const ScopedEnv dataDirs("XDG_DATA_DIRS", root + QStringLiteral("/system"));
    // A folder that does not exist cannot be written: the program runs installed.
    const QString program = root + (installed ? QStringLiteral("/prefix/bin") : QStringLiteral("/build"));
    // Creating the folder makes it writable, which is what marks a run from a build.
    if (!installed)
        QVERIFY(QDir().mkpath(program));

    // Maps the short names used in the table to full paths. The new and old folders differ only in
    // the case of their first letter, so the test needs a file system that tells the two apart.
    const QHash<QString, QString> places{
        {QStringLiteral("new"), root + QStringLiteral("/home/.local/share/Sorvane/URL.txt")},
        {QStringLiteral("old"), root + QStringLiteral("/home/.local/share/sorvane/URL.txt")},
        {QStringLiteral("system"), root + QStringLiteral("/system/sorvane/URL.txt")},
        {QStringLiteral("prefix"), root + QStringLiteral("/prefix/share/sorvane/URL.txt")},
        {QStringLiteral("beside"), program + QStringLiteral("/URL.txt")},
    };
    for (const QString &place : present) {
        const QString path = places.value(place);
        // Creates the data folders but never prefix/bin, so the installed rows keep a program
        // folder that does not exist.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(place.toUtf8());
    }

    QCOMPARE(userDataFolder(), root + QStringLiteral("/home/.local/share/Sorvane"));
    // The path is compared, not the content. It is expected even when no file is there, as in the
    // two "beside" rows.
    QCOMPARE(dataFilePath(QStringLiteral("URL.txt"), program), places.value(expected));
}

// Supplies main() with the application object the widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
