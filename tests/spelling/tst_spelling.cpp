// The spelling of the editors: misspelt words in view underlined without a change to the
// document, suggestions on a right click, the user's words kept, and the settings that turn it
// off or choose the dictionary.
#include "journal/SessionJournal.h"
#include "preferences/PreferencesDialog.h"
#include "spelling/EditorSpelling.h"
#include "spelling/Spelling.h"
#include "text/EditorText.h"
#include "text/TextEditors.h"
#include "workspace/Workspace.h"

#include "MainControls.h"
#include "MainFixture.h"
#include "Modal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <sys/stat.h>

using sorvane::spelling::EditorSpelling;
using sorvane::spelling::Spelling;
using sorvane::testsupport::MainFixture;
using sorvane::testsupport::ui;
using sorvane::testsupport::whenModal;

namespace {

// Tests rely on the offsets: "mazon" fills 3 to 7, "est rouge" 9 to 17 and "tradution" 24 to 32.
// These are the only two words expected to be reported, so the straight apostrophe of "l'homme"
// and the curly one of "l’enfant" must both pass. Changing the text shifts the positions passed to
// rightClick and the pixel ranges.
const QString kText = QStringLiteral("Le mazon est rouge. Une tradution parfaite, l'homme et l’enfant.");

// Keeps the order in which the words are reported, so comparisons against a list also check that
// order.
QStringList words(const QList<EditorSpelling::Misspelt> &found)
{
    QStringList out;
    for (const EditorSpelling::Misspelt &m : found)
        out << m.word;
    return out;
}

// Switches the spelling on with no dictionary named, then runs the event loop until it is open.
// Readiness comes later than configure, so tests wait here before asking for misspelt words; false
// means ten seconds passed.
bool ready(Spelling &spelling)
{
    spelling.configure(true, QString());
    return QTest::qWaitFor([&spelling] { return spelling.isReady(); }, 10000);
}

// Runs `action` on the next menu that pops up, then closes it whatever happened.
class PopupAnswer : public QObject
{
public:
    explicit PopupAnswer(std::function<void(QMenu *)> action) : m_action(std::move(action))
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Stopped before the action runs, so that one object answers a single menu, even if
            // the action itself runs an event loop.
            m_timer.stop();
            m_seen = true;
            m_action(menu);
            // Triggering an action from code does not close its menu, and an open menu would keep
            // the click from returning.
            if (menu->isVisible())
                menu->close();
        });
        m_timer.start();
    }
    bool seen() const { return m_seen; }

private:
    std::function<void(QMenu *)> m_action;
    QTimer m_timer;
    bool m_seen = false;
};

// Separators become "-" so that their place can be compared too. The "&" marking a keyboard
// mnemonic is removed, so "&Copy" reads "Copy"; a shortcut held in the text stays.
QStringList captions(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : QString(a->text()).remove(QLatin1Char('&')));
    return out;
}

// Right-clicks the middle of a word of the editor, as the mouse does.
template <typename Editor> void rightClick(Editor *editor, int position)
{
    QTextCursor at(editor->document());
    at.setPosition(position);
    // The rectangle is that of the caret standing before the character at `position`; two pixels
    // to the right puts the point on the character itself. Coordinates are the viewport's, which
    // is why the event goes to the viewport and not to the editor.
    const QPoint pos = editor->cursorRect(at).center() + QPoint(2, 0);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, editor->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(editor->viewport(), &event);
}

// Null when the editor has no spelling attached, which resultAndCaptureCheckedSourceNot uses to
// tell that the source editor is left out.
EditorSpelling *attached(QWidget *editor)
{
    return editor->findChild<EditorSpelling *>();
}

} // namespace

class TestSpelling : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void underlinesTheWordsInView_data();
    void underlinesTheWordsInView();
    void drawsWithoutTouchingTheDocument();
    void suggestionsOnARightClick();
    void resultEditorKeepsItsOwnMenu();
    void userWordsKeptInTheDataFolder();
    void aLinkInPlaceOfTheWordsIsNeverFollowed();
    void resultAndCaptureCheckedSourceNot();
    void journalSeesNothing();
    void preferencesTurnItOffAndChooseTheDictionary();
};

void TestSpelling::underlinesTheWordsInView_data()
{
    QTest::addColumn<bool>("plain");
    QTest::newRow("rich-text editor") << false;
    QTest::newRow("plain-text editor") << true;
}

void TestSpelling::underlinesTheWordsInView()
{
    QFETCH(bool, plain);
    QTemporaryDir dir;
    // The words file does not exist in the fresh folder, so no user word can hide a misspelling.
    Spelling spelling(dir.filePath(QStringLiteral("mots.txt")));
    // Declared after `spelling`, so the editor is destroyed first, while the Spelling it is
    // attached to still exists. The base class has no document(), hence the separate `doc`
    // pointer.
    std::unique_ptr<QAbstractScrollArea> editor;
    QTextDocument *doc = nullptr;
    if (plain) {
        auto *e = new QPlainTextEdit;
        spelling.attach(e);
        doc = e->document();
        editor.reset(e);
    } else {
        auto *e = new QTextEdit;
        spelling.attach(e);
        doc = e->document();
        editor.reset(e);
    }
    editor->resize(500, 200);
    // Far below the view, another misspelt word.
    QString text = kText;
    // Three hundred lines cannot fit in a view 200 pixels high, so "faus" on the last one must be
    // missing from the first result.
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("\nUne ligne correcte.");
    text += QStringLiteral("\nUn mot faus ici.");
    doc->setPlainText(text);
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    EditorSpelling *underlines = attached(editor.get());
    QVERIFY(underlines);
    // Nothing before the dictionary is open.
    QVERIFY(underlines->misspeltInView().isEmpty());
    QVERIFY(ready(spelling));
    // The document was set under the editor's caret, which took it to the end: back to the top.
    editor->verticalScrollBar()->setValue(0);
    const QList<EditorSpelling::Misspelt> found = underlines->misspeltInView();
    QCOMPARE(words(found), (QStringList{QStringLiteral("mazon"), QStringLiteral("tradution")}));
    // "Le " takes positions 0 to 2, so "mazon" starts at 3 and is 5 characters long.
    QCOMPARE(found.at(0).position, 3);
    QCOMPARE(found.at(0).length, 5);
    // Scrolled to the end, only what is there now.
    editor->verticalScrollBar()->setValue(editor->verticalScrollBar()->maximum());
    // "mazon" and "tradution" have left the view and must drop out, which shows that the result
    // follows the scroll position and is not a list for the whole document.
    QTRY_COMPARE(words(underlines->misspeltInView()), QStringList{QStringLiteral("faus")});
    // Off: nothing underlined.
    spelling.configure(false, QString());
    QVERIFY(underlines->misspeltInView().isEmpty());
}

void TestSpelling::drawsWithoutTouchingTheDocument()
{
    QTemporaryDir dir;
    Spelling spelling(dir.filePath(QStringLiteral("mots.txt")));
    QVERIFY(ready(spelling));
    sorvane::text::RichEditor editor;
    editor.resize(600, 200);
    editor.setWholeText(kText);
    // The flag and the undo stack are reset before attach, so the checks at the end also cover
    // attaching. The signal spies and the revision start after it and cover showing, drawing and
    // scrolling.
    editor.document()->setModified(false);
    editor.document()->clearUndoRedoStacks();
    spelling.attach(&editor);
    QSignalSpy textChanged(&editor, &QTextEdit::textChanged);
    QSignalSpy contentsChange(editor.document(), &QTextDocument::contentsChange);
    QSignalSpy contentsChanged(editor.document(), &QTextDocument::contentsChanged);
    const int revision = editor.document()->revision();
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));

    // The layer's pixels under the misspelt word are red, under the right words not.
    QWidget *layer = editor.findChild<QWidget *>(QStringLiteral("spellingLayer"));
    QVERIFY(layer);
    // With equal geometries, a point computed from the editor's cursorRect falls at the same place
    // on the layer.
    QCOMPARE(layer->geometry(), editor.viewport()->geometry());
    // Red pixels under the text between two positions, in a grab of `shown`, whose corner the
    // viewport's stands at `offset` from.
    const auto redIn = [&editor](QWidget *shown, QPoint offset, int from, int to) {
        const QImage shot = shown->grab().toImage();
        QTextCursor a(editor.document());
        a.setPosition(from);
        QTextCursor b(editor.document());
        b.setPosition(to);
        const QRect ra = editor.cursorRect(a).translated(offset);
        const QRect rb = editor.cursorRect(b).translated(offset);
        int red = 0;
        for (int x = ra.left() + 1; x < rb.left(); ++x) {
            for (int y = ra.top() + ra.height() / 2; y <= ra.bottom() + 2 && y < shot.height(); ++y) {
                const QColor c = shot.pixelColor(x, y);
                // Black text fails on its low red, white background on its high green and blue,
                // and no grey can pass since its three channels are equal. Only a clearly red
                // pixel counts.
                if (c.red() > 150 && c.green() < 120 && c.blue() < 120)
                    ++red;
            }
        }
        return red;
    };
    const auto redUnder = [&](int from, int to) { return redIn(editor.viewport(), QPoint(), from, to); };
    // The viewport's own grab does not show its siblings: grab the editor.
    const auto redOnScreen = [&](int from, int to) {
        return redIn(&editor, editor.viewport()->geometry().topLeft(), from, to);
    };
    // Retried because the window may be exposed before the layer has been painted. The checks
    // after it need no retry, as the underline is on screen by then.
    QTRY_VERIFY(redOnScreen(3, 8) > 4); // "mazon"
    QCOMPARE(redOnScreen(9, 18), 0);    // "est rouge"
    QCOMPARE(redUnder(3, 8), 0);        // the editor's own drawing is untouched
    for (int i = 0; i < 5; ++i) {
        // Alternates between 0 and 1 to provoke scrolling; the bar clamps the value if the text
        // fits. The repaint calls draw at once, where update() would leave the drawing for later,
        // after the counts are compared.
        editor.verticalScrollBar()->setValue(i % 2);
        layer->repaint();
        editor.viewport()->repaint();
    }
    QCOMPARE(textChanged.count(), 0);
    QCOMPARE(contentsChange.count(), 0);
    QCOMPARE(contentsChanged.count(), 0);
    // The revision is compared as well as the signals, so an edit made with signals blocked would
    // still show.
    QCOMPARE(editor.document()->revision(), revision);
    QVERIFY(!editor.document()->isModified());
    QVERIFY(!editor.document()->isUndoAvailable());
    QCOMPARE(sorvane::text::wholeText(editor.document()), kText);
}

void TestSpelling::suggestionsOnARightClick()
{
    QTemporaryDir dir;
    Spelling spelling(dir.filePath(QStringLiteral("mots.txt")));
    QVERIFY(ready(spelling));
    QTextEdit editor;
    editor.resize(600, 200);
    editor.setPlainText(kText);
    spelling.attach(&editor);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const int at = int(kText.indexOf(QStringLiteral("tradution")));

    QStringList shown;
    {
        PopupAnswer answer([&shown](QMenu *menu) {
            // Captions are taken before anything is triggered, so they describe the menu as it
            // opened.
            shown = captions(menu);
            for (QAction *a : menu->actions()) {
                if (a->objectName() == QStringLiteral("itemSuggestion") &&
                    a->text() == QStringLiteral("traduction"))
                    a->trigger();
            }
        });
        // "tradution" starts at 24, so this clicks at 27, inside the word. The menu runs before
        // sendEvent returns, so seen() can be checked straight away.
        rightClick(&editor, at + 3);
        QVERIFY(answer.seen());
    }
    // The suggestions first, then the entries of the word, then the editor's own.
    QVERIFY2(shown.size() > 4 && shown.contains(QStringLiteral("traduction")), qPrintable(shown.join(u'|')));
    QCOMPARE(shown.mid(shown.indexOf(QStringLiteral("Ajouter au dictionnaire")), 3),
             (QStringList{QStringLiteral("Ajouter au dictionnaire"), QStringLiteral("Ignorer"),
                          QStringLiteral("-")}));
    QVERIFY(shown.indexOf(QStringLiteral("Ajouter au dictionnaire")) >
            shown.indexOf(QStringLiteral("traduction")));
    // Qt's own entry is named in the language of its loaded translation, so either caption is
    // accepted. filter() matches part of a caption, which allows for a shortcut after the name.
    QVERIFY(shown.filter(QStringLiteral("Copy")).size() + shown.filter(QStringLiteral("Copier")).size() > 0);
    QCOMPARE(editor.toPlainText(),
             QString(kText).replace(QStringLiteral("tradution"), QStringLiteral("traduction")));
    // One undo step brings the word back.
    editor.undo();
    QCOMPARE(editor.toPlainText(), kText);

    // "Ignorer": right for the session, in every editor; nothing written.
    {
        PopupAnswer answer([](QMenu *menu) {
            for (QAction *a : menu->actions()) {
                if (a->objectName() == QStringLiteral("itemIgnorer"))
                    a->trigger();
            }
        });
        // Position 4 is inside "mazon", so only "tradution" may remain afterwards.
        rightClick(&editor, 4);
        QVERIFY(answer.seen());
    }
    QCOMPARE(words(attached(&editor)->misspeltInView()), QStringList{QStringLiteral("tradution")});
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("mots.txt"))));
    // A right word's menu is the editor's own, with nothing of the spelling's.
    {
        PopupAnswer answer([&shown](QMenu *menu) { shown = captions(menu); });
        rightClick(&editor, int(kText.indexOf(QStringLiteral("rouge"))) + 2);
        // Waits, unlike the checks above, because QTextEdit opens its standard menu without
        // blocking: the click returns first and the timer fires later. `answer` must stay alive
        // until then.
        QTRY_VERIFY(answer.seen());
    }
    QVERIFY(!shown.contains(QStringLiteral("Ignorer")));
}

void TestSpelling::resultEditorKeepsItsOwnMenu()
{
    MainFixture f;
    auto *spelling = f.main.findChild<Spelling *>();
    QVERIFY(spelling);
    QTRY_VERIFY_WITH_TIMEOUT(spelling->isReady(), 10000);
    sorvane::text::ResultEditor *result = ui(f.main).richEdTrad;
    result->setWholeText(kText);
    QStringList shown;
    {
        PopupAnswer answer([&shown](QMenu *menu) { shown = captions(menu); });
        rightClick(result, 5);
        QVERIFY(answer.seen());
    }
    // Its own menu, the word's entries on top.
    const qsizetype save = shown.indexOf(QStringLiteral("Enregistrer sous..."));
    // A missing caption gives -1, so this also fails when either entry is absent. "Ignorer" above
    // index 0 means that another entry of the word precedes it.
    QVERIFY2(save > shown.indexOf(QStringLiteral("Ignorer")) && shown.indexOf(QStringLiteral("Ignorer")) > 0,
             qPrintable(shown.join(u'|')));
    // And it is its own again after.
    QVERIFY(!captions(ui(f.main).ppMenuB).contains(QStringLiteral("Ignorer")));
    QCOMPARE(captions(ui(f.main).ppMenuB).constFirst(), QStringLiteral("Enregistrer sous..."));
}

void TestSpelling::userWordsKeptInTheDataFolder()
{
    MainFixture f;
    auto *spelling = f.main.findChild<Spelling *>();
    QTRY_VERIFY_WITH_TIMEOUT(spelling->isReady(), 10000);
    QVERIFY(spelling->wordsFile().startsWith(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"))));
    ui(f.main).richEdTrad->setWholeText(QStringLiteral("Sorvane traduit, Quervio aussi."));
    EditorSpelling *underlines = attached(ui(f.main).richEdTrad);
    // Neither name is in the dictionary, while "traduit" and "aussi" are, so the two names are all
    // that is reported.
    QCOMPARE(words(underlines->misspeltInView()),
             (QStringList{QStringLiteral("Sorvane"), QStringLiteral("Quervio")}));
    {
        PopupAnswer answer([](QMenu *menu) {
            for (QAction *a : menu->actions()) {
                if (a->objectName() == QStringLiteral("itemAjouterDictionnaire"))
                    a->trigger();
            }
        });
        rightClick(ui(f.main).richEdTrad, 3);
        QVERIFY(answer.seen());
    }
    // The added word stops being underlined at once, and the other name stays, so the addition
    // applies to that word alone.
    QCOMPARE(words(underlines->misspeltInView()), QStringList{QStringLiteral("Quervio")});
    QFile file(spelling->wordsFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file holds one word per line, each ended by a newline.
    QCOMPARE(file.readAll(), QByteArray("Sorvane\n"));
    struct stat st
    {
    };
    QCOMPARE(::stat(QFile::encodeName(spelling->wordsFile()).constData(), &st), 0);
    // The mask drops the file type bits from st_mode. The file must be readable and writable by
    // its owner alone, and its folder open to the owner alone.
    QCOMPARE(int(st.st_mode & 0777), 0600);
    QCOMPARE(::stat(QFile::encodeName(QFileInfo(spelling->wordsFile()).absolutePath()).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0700);
    // Another session of the same user knows the word.
    Spelling later(spelling->wordsFile());
    QVERIFY(ready(later));
    QCOMPARE(later.userWords(), QStringList{QStringLiteral("Sorvane")});
    QCOMPARE(later.verdict(QStringLiteral("Sorvane")), Spelling::Verdict::Right);
    QCOMPARE(later.verdict(QStringLiteral("Quervio")), Spelling::Verdict::Wrong);
    QString problem;
    // Text with a space is refused, and the reason is given through `problem`.
    QVERIFY(!later.addWord(QStringLiteral("deux mots"), &problem));
    QVERIFY(!problem.isEmpty());
}

void TestSpelling::aLinkInPlaceOfTheWordsIsNeverFollowed()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("spelling"));
    QVERIFY(QDir().mkpath(folder));
    // Set explicitly because the mode mkpath gives depends on the umask of whoever runs the test.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString elsewhere = dir.filePath(QStringLiteral("ailleurs.txt"));
    QFile target(elsewhere);
    QVERIFY(target.open(QIODevice::WriteOnly));
    target.write("Quervio\n");
    target.close();
    // This local hides the helper function words() for the rest of the test.
    const QString words = QDir(folder).filePath(QStringLiteral("mots.txt"));
    QVERIFY(QFile::link(elsewhere, words));
    Spelling spelling(words);
    QVERIFY(ready(spelling));
    // Not read through the link...
    QVERIFY(spelling.userWords().isEmpty());
    // ...nor written through it: the link gives way to a file of the program's own.
    QVERIFY(spelling.addWord(QStringLiteral("Sorvane")));
    // Adding a word succeeds although a link stands in the way: the link itself is replaced, and
    // the file it pointed to keeps its single line.
    QVERIFY(!QFileInfo(words).isSymLink());
    QFile kept(elsewhere);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("Quervio\n"));
}

void TestSpelling::resultAndCaptureCheckedSourceNot()
{
    MainFixture f(QByteArray("[PREFERENCES]\r\nModeTrad=0\r\nModeVadel=1\r\nFullScreen=0\r\nSeparatorS=1\r\n"
                             "SeparatorU=0\r\n"));
    auto *spelling = f.main.findChild<Spelling *>();
    QTRY_VERIFY_WITH_TIMEOUT(spelling->isReady(), 10000);
    QVERIFY(attached(ui(f.main).richEdTrad));
    QVERIFY(!attached(ui(f.main).richEdBrut));
    ui(f.main).richEdBrut->setPlainText(QStringLiteral("Un mazon rouge. Une autre frase."));
    QStringList inCapture;
    {
        // Set up before BtnCopyClick, which opens the dialog. QVERIFY inside the lambda leaves
        // only the lambda; `inCapture` then stays empty and the comparison after the block fails
        // too.
        auto answer = whenModal([&inCapture](QWidget *modal) {
            auto *editor = modal->findChild<sorvane::text::RichEditor *>(QStringLiteral("richEdCapture"));
            QVERIFY(editor);
            EditorSpelling *underlines = attached(editor);
            QVERIFY(underlines);
            inCapture = words(underlines->misspeltInView());
        });
        f.main.BtnCopyClick();
    }
    QCOMPARE(inCapture, (QStringList{QStringLiteral("mazon"), QStringLiteral("frase")}));
}

void TestSpelling::journalSeesNothing()
{
    MainFixture f;
    QTemporaryDir folder;
    sorvane::journal::SessionJournal journal(f.main.workspace(), folder.path());
    QVERIFY(journal.start());
    auto *spelling = f.main.findChild<Spelling *>();
    QTRY_VERIFY_WITH_TIMEOUT(spelling->isReady(), 10000);
    ui(f.main).richEdTrad->setWholeText(kText);
    // The edit made by setWholeText is flushed first, so the byte count taken next already
    // includes it and later growth could only come from the spelling.
    journal.sync();
    const qint64 queued = journal.bytesQueued();
    // Drawn, scrolled, drawn again, its menu opened and closed: nothing for the journal.
    for (int i = 0; i < 3; ++i) {
        ui(f.main).richEdTrad->viewport()->repaint();
        ui(f.main).richEdTrad->findChild<QWidget *>(QStringLiteral("spellingLayer"))->repaint();
    }
    {
        // The action does nothing; PopupAnswer closes the menu by itself.
        PopupAnswer answer([](QMenu *) {});
        rightClick(ui(f.main).richEdTrad, 5);
        QVERIFY(answer.seen());
    }
    // Proves that the checker was at work: with nothing found, the byte counts would match for the
    // wrong reason.
    QCOMPARE(words(attached(ui(f.main).richEdTrad)->misspeltInView()).size(), 2);
    // Anything still pending has to be queued before the counts are compared, or a late entry
    // would go unnoticed.
    journal.sync();
    QCOMPARE(journal.bytesQueued(), queued);
    journal.finish();
}

void TestSpelling::preferencesTurnItOffAndChooseTheDictionary()
{
    MainFixture f;
    auto *spelling = f.main.findChild<Spelling *>();
    QTRY_VERIFY_WITH_TIMEOUT(spelling->isReady(), 10000);
    {
        auto answer = whenModal([](QWidget *modal) {
            auto *box = modal->findChild<QCheckBox *>(QStringLiteral("cbOrthographe"));
            auto *dictionaries = modal->findChild<QComboBox *>(QStringLiteral("cbDictionnaire"));
            QVERIFY(box && dictionaries);
            QVERIFY(box->isChecked());
            // The installed dictionaries, the default one chosen.
            QCOMPARE(dictionaries->currentData().toString(), QStringLiteral("fr_FR"));
            // findData gives -1 for an unknown code, so the check that follows also guards the
            // index used to select the entry.
            const int belgian = dictionaries->findData(QStringLiteral("fr_BE"));
            QVERIFY(belgian >= 0);
            QCOMPARE(dictionaries->itemText(belgian), QStringLiteral("Français (Belgique) — fr_BE"));
            dictionaries->setCurrentIndex(belgian);
        });
        f.main.PreferencesClick();
    }
    // The choice must reach both the stored settings and the running Spelling, without a restart.
    QCOMPARE(f.main.workspace().mirror.review.dictionary, QStringLiteral("fr_BE"));
    QCOMPARE(spelling->dictionaryName(), QStringLiteral("fr_BE"));
    // Another dictionary has to be opened, so readiness is awaited again before the next dialog.
    QTRY_VERIFY_WITH_TIMEOUT(spelling->isReady(), 10000);
    {
        auto answer = whenModal([](QWidget *modal) {
            modal->findChild<QCheckBox *>(QStringLiteral("cbOrthographe"))->setChecked(false);
            // The list is disabled as soon as the box is cleared, while the dialog is still open.
            QVERIFY(!modal->findChild<QComboBox *>(QStringLiteral("cbDictionnaire"))->isEnabled());
        });
        f.main.PreferencesClick();
    }
    QVERIFY(!f.main.workspace().mirror.review.spelling);
    QVERIFY(!spelling->isEnabled());
    ui(f.main).richEdTrad->setWholeText(kText);
    QVERIFY(attached(ui(f.main).richEdTrad)->misspeltInView().isEmpty());
    // Its menu is then the result editor's own alone.
    QStringList shown;
    {
        PopupAnswer answer([&shown](QMenu *menu) { shown = captions(menu); });
        // Position 5 is inside "mazon", which would bring up the word's entries if the spelling
        // were still on. The first caption being the editor's own shows that nothing was put on
        // top.
        rightClick(ui(f.main).richEdTrad, 5);
        QVERIFY(answer.seen());
    }
    QCOMPARE(shown.constFirst(), QStringLiteral("Enregistrer sous..."));
}

QTEST_MAIN(TestSpelling)
#include "tst_spelling.moc"
