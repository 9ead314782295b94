// A screen reader names every control of every window: each has an accessible name of its own
// (its caption, its hint's words or a name given to it), not an empty "push button" or "text".
#include "EveryWindow.h"
#include "MainFixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <QTextEdit>
#include <QtTest>

namespace {

// A part of a composite control (the line of a spin box or a combo box, a tab bar's scroll
// arrows) is named by the control itself.
bool isPartOfAControl(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QComboBox *>(p) ||
            qobject_cast<const QTabBar *>(p))
            return true;
        if (p->isWindow())
            break;
    }
    return false;
}

// What a user reaches or reads: buttons, fields, editors, lists, and the texts drawn by a widget
// of our own. Plain labels are named by their text already.
bool isControl(const QWidget *w)
{
    if (qobject_cast<const QScrollBar *>(w) || isPartOfAControl(w))
        return false;
    if (qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
        qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w) ||
        qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
        qobject_cast<const QAbstractItemView *>(w))
        return true;
    // A widget that takes the focus, or paints a text of its own, is a control too.
    return (w->focusPolicy() & Qt::TabFocus) || w->inherits("sorvane::widgets::ShadowLabel");
}

QString describe(const QWidget *w)
{
    return QStringLiteral("%1 (%2)").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()));
}

} // namespace

class TestAccessible : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyControlHasAName_data();
    void everyControlHasAName();
};

void TestAccessible::everyControlHasAName_data()
{
    QTest::addColumn<QString>("window");
    for (const QString &name : sorvane::testsupport::everyWindow())
        QTest::newRow(qPrintable(name)) << name;
}

void TestAccessible::everyControlHasAName()
{
    QFETCH(QString, window);
    sorvane::testsupport::MainFixture f;
    std::unique_ptr<QWidget> made = sorvane::testsupport::makeWindow(window, f);
    QWidget *w = made ? made.get() : &f.main;
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));

    QStringList unnamed;
    int controls = 0;
    for (QWidget *child : w->findChildren<QWidget *>()) {
        if (child->window() != w || !child->isVisibleTo(w) || !isControl(child))
            continue;
        ++controls;
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(child);
        QVERIFY2(face, qPrintable(describe(child)));
        const QString name = face->text(QAccessible::Name).trimmed();
        if (name.isEmpty())
            unnamed << describe(child);
        // A button with a caption is read by its caption, not by its hint.
        const auto *button = qobject_cast<QAbstractButton *>(child);
        if (button && !button->text().isEmpty() && !qobject_cast<const QToolButton *>(button))
            QCOMPARE(name.simplified(), QString(button->text()).remove(QLatin1Char('&')).simplified());
    }
    // The walk found the window's controls at all.
    QVERIFY(controls > 0);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
}

QTEST_MAIN(TestAccessible)
#include "tst_accessible.moc"
